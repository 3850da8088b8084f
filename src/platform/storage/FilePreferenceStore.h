#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/storage/MapPreferenceStore.h"

namespace vh {

// The preference store kept as one JSON file ("<name>.json") in the storage
// folder. It is read once when made, keeping every setting it can read: a
// torn or partly corrupt file loses only the settings that are damaged, and
// is kept beside the new one as "<name>.json.unreadable" (one copy, the
// latest) before it is replaced. Every change rewrites the whole file
// atomically, so a crash leaves the values of the last completed change; a
// write that would leave the file as it is (a value set to what it holds, a
// flush after none) is skipped, so a start that changes nothing costs no
// disk write.
class FilePreferenceStore final : public MapPreferenceStore {
  public:
    // `name` must be a plain file name and `folder` given; otherwise the
    // store keeps values in memory only and reports every write as refused,
    // as it does for a value larger than it reads back, and for a file it
    // could not read whole nor keep a copy of.
    FilePreferenceStore(std::filesystem::path folder, const std::string& name);

    bool flush() override;

    const std::filesystem::path& file() const { return file_; }
    // Where a file that could not be read whole is kept.
    std::filesystem::path unreadableCopy() const;

    // The file's content for a set of values, and the values a content holds
    // (none for anything that is not a JSON object).
    static std::string encode(const std::map<std::string, std::string>& values);
    static std::map<std::string, std::string> decode(const std::string& text);

  private:
    std::filesystem::path file_;
    // The values the file is known to hold; none until it was read whole or
    // written.
    std::optional<std::map<std::string, std::string>> onDisk_;
    bool mayReplaceFile_ = true;
};

}  // namespace vh
