#include "platform/storage/FilePreferenceStore.h"

#include <nlohmann/json.hpp>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileNames.h"
#include "platform/storage/PreferenceFileReader.h"

namespace vh {
namespace {

// Preferences are a few short texts; a setting far larger is not ours.
constexpr size_t kMaxMemberBytes = 4 << 20;

std::string encoded(const std::string& text) {
    // Invalid UTF-8 is replaced rather than refused, so a stray byte in one
    // value cannot make the whole store unwritable.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One setting as the file holds it, and as the reader measures it.
std::string member(const std::string& property, const std::string& value) {
    return encoded(property) + ": " + encoded(value);
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path folder, const std::string& name) {
    // Without a storage folder the name alone would be a file wherever the
    // client was started.
    if (!FileNames::isPlainName(name) || folder.empty()) return;
    file_ = std::move(folder) / (name + ".json");
    // A save cut short leaves its temporary file; the file itself still
    // holds the values of the save before.
    std::error_code error;
    std::filesystem::remove(AtomicFile::temporaryFor(file_), error);
    PreferenceFileReader reader(kMaxMemberBytes);
    if (!AtomicFile::readInPieces(file_, [&](std::string_view piece) { reader.feed(piece); })) {
        return;
    }
    reader.finish();
    values() = reader.values();
    if (reader.intact()) {
        onDisk_ = values();
        return;
    }
    // What could not be read may still be the player's: the file is kept as
    // it was before a new one replaces it, and a store that cannot keep it
    // leaves it in place.
    mayReplaceFile_ = std::filesystem::copy_file(
        file_, unreadableCopy(), std::filesystem::copy_options::overwrite_existing, error);
}

std::filesystem::path FilePreferenceStore::unreadableCopy() const {
    std::filesystem::path copy = file_;
    return copy += ".unreadable";
}

std::string FilePreferenceStore::encode(const std::map<std::string, std::string>& values) {
    if (values.empty()) return "{}\n";
    std::string text = "{";
    for (const auto& [property, value] : values) {
        text.append(text.size() == 1 ? "\n " : ",\n ").append(member(property, value));
    }
    return text.append("\n}\n");
}

std::map<std::string, std::string> FilePreferenceStore::decode(const std::string& text) {
    PreferenceFileReader reader(kMaxMemberBytes);
    reader.feed(text);
    reader.finish();
    return reader.values();
}

bool FilePreferenceStore::flush() {
    if (file_.empty() || !mayReplaceFile_) return false;
    if (onDisk_ == values()) return true;
    // A setting this store would not read back would be lost at the next
    // start: the file on disk is kept instead.
    for (const auto& [property, value] : values()) {
        if (member(property, value).size() > kMaxMemberBytes) return false;
    }
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (!AtomicFile::write(file_, encode(values()))) return false;
    onDisk_ = values();
    return true;
}

}  // namespace vh
