#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "platform/storage/FileStore.h"

namespace vh {

// Files on disk. Asynchronous reads advance by a bounded number of bytes per
// poll, so a large file never holds up a frame. Background writes go to one
// worker thread, started by the first, which touches nothing but the files
// it is handed; the store's end waits for the writes still queued.
class DiskFileStore final : public FileStore {
  public:
    struct Folders {
        std::filesystem::path app;
        std::filesystem::path storage;
        std::filesystem::path documents;
    };

    explicit DiskFileStore(Folders folders, size_t bytesPerPoll = 1 << 20);
    ~DiskFileStore() override;
    DiskFileStore(const DiskFileStore&) = delete;
    DiskFileStore& operator=(const DiskFileStore&) = delete;

    // The folders of an installed client: the packaged assets folder given,
    // SDL's preference path for the application as storage, and the user's
    // documents folder (XDG_DOCUMENTS_DIR, else ~/Documents).
    static Folders applicationFolders(const std::filesystem::path& assets,
                                      const std::string& organisation,
                                      const std::string& application);

    bool exists(Folder folder, const std::string& name) const override;
    std::optional<std::string> read(Folder folder, const std::string& name) const override;
    void readAsync(Folder folder, const std::string& name, ReadDone done) override;
    bool write(Folder folder, const std::string& name, std::string_view bytes) override;
    bool writeUnsynced(Folder folder, const std::string& name, std::string_view bytes) override;
    void writeAsync(Folder folder, const std::string& name, std::string bytes,
                    WriteDone done) override;
    // Blocks until every background write handed over so far has ended (their
    // completions still come on polls): for the end of a run and for tests
    // that look at the disk.
    void finishWrites();
    bool remove(Folder folder, const std::string& name) override;
    std::vector<std::string> list(Folder folder) const override;
    std::optional<std::string> nativePath(Folder folder, const std::string& name) const override;
    void poll() override;

    const Folders& folders() const { return folders_; }

  private:
    struct Reading;
    struct Writer;
    // The folder's path on disk; empty when the device has none.
    const std::filesystem::path& base(Folder folder) const;
    std::optional<std::filesystem::path> resolve(Folder folder, const std::string& name) const;
    bool writeFile(Folder folder, const std::string& name, std::string_view bytes, bool synced);

    Folders folders_;
    size_t bytesPerPoll_;
    uint64_t nextReading_ = 1;
    std::map<uint64_t, std::unique_ptr<Reading>> readings_;
    // Made with the first background write; the completions wait here for
    // the poll that reports what the worker did.
    std::unique_ptr<Writer> writer_;
    uint64_t nextWrite_ = 1;
    std::map<uint64_t, WriteDone> writing_;
};

}  // namespace vh
