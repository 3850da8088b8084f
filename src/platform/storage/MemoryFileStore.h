#pragma once

#include <deque>
#include <map>

#include "platform/storage/FileStore.h"

namespace vh {

// Files in memory for headless runs. A test seeds the packaged files with
// put(); names are checked exactly as on disk. A background write lands on
// the next poll(), where its completion is told, so a test sees the file
// missing until then.
class MemoryFileStore final : public FileStore {
  public:
    bool exists(Folder folder, const std::string& name) const override;
    std::optional<std::string> read(Folder folder, const std::string& name) const override;
    void readAsync(Folder folder, const std::string& name, ReadDone done) override;
    bool write(Folder folder, const std::string& name, std::string_view bytes) override;
    void writeAsync(Folder folder, const std::string& name, std::string bytes,
                    WriteDone done) override;
    bool remove(Folder folder, const std::string& name) override;
    std::vector<std::string> list(Folder folder) const override;
    std::optional<std::string> nativePath(Folder, const std::string&) const override {
        return std::nullopt;
    }
    void poll() override;

    // Places a file in any folder, the read-only one included.
    void put(Folder folder, const std::string& name, std::string bytes);
    // While set, every write fails, as on a full or read-only device.
    void setRefuseWrites(bool refuse) { refuseWrites_ = refuse; }

  private:
    std::map<std::string, std::string>& files(Folder folder);
    const std::map<std::string, std::string>& files(Folder folder) const;

    std::map<std::string, std::string> folders_[3];
    std::deque<std::function<void()>> answers_;
    bool refuseWrites_ = false;
};

}  // namespace vh
