#include "platform/storage/DiskFileStore.h"
#include "platform/runtime/Guarded.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/storage/AtomicFile.h"

namespace vh {
namespace {

// A synchronous read is meant for small files; anything larger than this
// must go through readAsync.
constexpr size_t kMaxSyncRead = 16 << 20;

std::filesystem::path documentsFolder() {
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / "Documents";
    }
    return {};
}

}  // namespace

struct DiskFileStore::Reading {
    std::ifstream stream;
    std::string bytes;
    ReadDone done;
    bool failed = false;
};

DiskFileStore::DiskFileStore(Folders folders, size_t bytesPerPoll)
    : folders_(std::move(folders)), bytesPerPoll_(bytesPerPoll > 0 ? bytesPerPoll : 1) {}

DiskFileStore::~DiskFileStore() = default;

DiskFileStore::Folders DiskFileStore::applicationFolders(const std::filesystem::path& assets,
                                                         const std::string& organisation,
                                                         const std::string& application) {
    Folders folders;
    folders.app = assets;
    if (char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str())) {
        folders.storage = pref;
        SDL_free(pref);
    }
    folders.documents = documentsFolder();
    return folders;
}

const std::filesystem::path& DiskFileStore::base(Folder folder) const {
    switch (folder) {
        case Folder::App:
            return folders_.app;
        case Folder::Storage:
            return folders_.storage;
        case Folder::Documents:
            break;
    }
    return folders_.documents;
}

std::optional<std::filesystem::path> DiskFileStore::resolve(Folder folder,
                                                            const std::string& name) const {
    if (!acceptsName(folder, name)) return std::nullopt;
    const std::filesystem::path& folderPath = base(folder);
    if (folderPath.empty()) return std::nullopt;
    return folderPath / name;
}

bool DiskFileStore::exists(Folder folder, const std::string& name) const {
    auto path = resolve(folder, name);
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

std::optional<std::string> DiskFileStore::read(Folder folder, const std::string& name) const {
    auto path = resolve(folder, name);
    if (!path) return std::nullopt;
    return AtomicFile::read(*path, kMaxSyncRead);
}

void DiskFileStore::readAsync(Folder folder, const std::string& name, ReadDone done) {
    auto reading = std::make_unique<Reading>();
    reading->done = std::move(done);
    auto path = resolve(folder, name);
    std::error_code error;
    if (path && std::filesystem::is_regular_file(*path, error)) {
        reading->stream.open(*path, std::ios::binary);
    }
    reading->failed = !reading->stream.is_open();
    readings_[nextReading_++] = std::move(reading);
}

bool DiskFileStore::write(Folder folder, const std::string& name, std::string_view bytes) {
    return writeFile(folder, name, bytes, true);
}

bool DiskFileStore::writeUnsynced(Folder folder, const std::string& name, std::string_view bytes) {
    return writeFile(folder, name, bytes, false);
}

bool DiskFileStore::writeFile(Folder folder, const std::string& name, std::string_view bytes,
                              bool synced) {
    if (folder == Folder::App) return false;
    auto path = resolve(folder, name);
    if (!path) return false;
    std::error_code error;
    std::filesystem::create_directories(path->parent_path(), error);
    return AtomicFile::write(*path, bytes, synced);
}

bool DiskFileStore::remove(Folder folder, const std::string& name) {
    if (folder == Folder::App) return false;
    auto path = resolve(folder, name);
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error) &&
           std::filesystem::remove(*path, error);
}

std::vector<std::string> DiskFileStore::list(Folder folder) const {
    std::vector<std::string> names;
    const std::filesystem::path& folderPath = base(folder);
    std::error_code error;
    if (folderPath.empty()) return names;
    for (std::filesystem::directory_iterator it(folderPath, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Hidden files are the atomic writes' temporaries, not content.
        if (name.empty() || name[0] == '.') continue;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> DiskFileStore::nativePath(Folder folder, const std::string& name) const {
    auto path = resolve(folder, name);
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error)) return std::nullopt;
    return path->string();
}

void DiskFileStore::poll() {
    // Readings started by a callback wait for the next poll.
    std::vector<uint64_t> ids;
    for (const auto& [id, reading] : readings_) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = readings_.find(id);
        if (it == readings_.end()) continue;
        Reading& reading = *it->second;
        if (!reading.failed) {
            const size_t before = reading.bytes.size();
            reading.bytes.resize(before + bytesPerPoll_);
            reading.stream.read(reading.bytes.data() + before,
                                static_cast<std::streamsize>(bytesPerPoll_));
            reading.bytes.resize(before + static_cast<size_t>(reading.stream.gcount()));
            if (!reading.stream.eof() && !reading.stream.good()) reading.failed = true;
            if (reading.stream.good()) continue;
        }
        std::unique_ptr<Reading> finished = std::move(it->second);
        readings_.erase(it);
        std::optional<std::string> result;
        if (!finished->failed) result = std::move(finished->bytes);
        if (finished->done) runGuarded([&] { finished->done(std::move(result)); });
    }
}

}  // namespace vh
