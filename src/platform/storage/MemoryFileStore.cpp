/*
 * Keeps one map of names to bytes per folder, plus a queue of answers that poll() runs in order.
 * Direct calls act on the maps at once, while readAsync() and writeAsync() only queue work.
 */
#include "platform/storage/MemoryFileStore.h"

namespace vh {

std::map<std::string, std::string>& MemoryFileStore::files(Folder folder) {
    // The enum value is the index: App is 0, Storage 1, Documents 2. A further folder needs a
    // larger folders_ array.
    return folders_[static_cast<int>(folder)];
}

const std::map<std::string, std::string>& MemoryFileStore::files(Folder folder) const {
    return folders_[static_cast<int>(folder)];
}

bool MemoryFileStore::exists(Folder folder, const std::string& name) const {
    return acceptsName(folder, name) && files(folder).count(name) > 0;
}

std::optional<std::string> MemoryFileStore::read(Folder folder, const std::string& name) const {
    if (!exists(folder, name)) return std::nullopt;
    return files(folder).at(name);
}

void MemoryFileStore::readAsync(Folder folder, const std::string& name, ReadDone done) {
    // The bytes are read now and only delivered by poll(), so a background write still queued is
    // not in them.
    answers_.push_back([done = std::move(done), bytes = read(folder, name)] {
        if (done) done(bytes);
    });
}

bool MemoryFileStore::write(Folder folder, const std::string& name, std::string_view bytes) {
    if (folder == Folder::App || refuseWrites_ || !acceptsName(folder, name)) return false;
    files(folder)[name] = std::string(bytes);
    return true;
}

void MemoryFileStore::writeAsync(Folder folder, const std::string& name, std::string bytes,
                                 WriteDone done) {
    answers_.push_back([this, folder, name, bytes = std::move(bytes), done = std::move(done)] {
        // The refusal checks run here, at poll() time, so setRefuseWrites() called after
        // writeAsync() still decides the result.
        const bool written = write(folder, name, bytes);
        if (done) done(written);
    });
}

bool MemoryFileStore::remove(Folder folder, const std::string& name) {
    if (folder == Folder::App || !acceptsName(folder, name)) return false;
    return files(folder).erase(name) > 0;
}

std::vector<std::string> MemoryFileStore::list(Folder folder) const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files(folder)) {
        // Only the files directly in the folder, as on disk.
        if (name.find('/') == std::string::npos) names.push_back(name);
    }
    return names;
}

void MemoryFileStore::poll() {
    // Emptying the queue first lets a callback queue more work without disturbing this loop; that
    // work waits for the next poll().
    auto due = std::move(answers_);
    answers_.clear();
    for (auto& answer : due) answer();
}

void MemoryFileStore::put(Folder folder, const std::string& name, std::string bytes) {
    files(folder)[name] = std::move(bytes);
}

}  // namespace vh
