/*
 * Names are resolved to paths inside one of three folders, and file work is done either at once,
 * in slices on poll(), or on a worker thread. readAsync() and writeAsync() only register work;
 * their callbacks run from poll(), on the thread that calls it. The loop and the worker share just
 * the Writer's queue, results and flags, guarded by its mutex, while the callbacks stay in maps
 * keyed by id that the worker never touches. Writes to the app folder are refused on every path.
 */
#include "platform/storage/DiskFileStore.h"
#include "platform/runtime/Guarded.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/storage/AtomicFile.h"

namespace vh {
namespace {

// A synchronous read is meant for small files; anything larger than this
// must go through readAsync.
constexpr size_t kMaxSyncRead = 16 << 20;

// A variable that is set but empty counts as unset. With neither variable usable the path is
// empty, and resolve() then refuses every name in that folder.
std::filesystem::path documentsFolder() {
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / "Documents";
    }
    return {};
}

}  // namespace

// One asynchronous read in progress: poll() appends to bytes until the stream ends, then hands
// them to done.
struct DiskFileStore::Reading {
    std::ifstream stream;
    std::string bytes;
    ReadDone done;
    bool failed = false;
};

// The worker's side of the background writes. The loop hands it resolved
// paths and bytes and takes back, by id, whether each write worked; the
// completions themselves stay with the loop.
struct DiskFileStore::Writer {
    struct Job {
        uint64_t id;
        std::filesystem::path path;
        std::string bytes;
    };

    // Lets the worker empty its queue, then joins it. The flag is set under the mutex so that the
    // worker cannot miss it between testing its condition and going to sleep.
    ~Writer() {
        {
            std::lock_guard lock(mutex);
            ending = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void add(uint64_t id, std::optional<std::filesystem::path> path, std::string bytes) {
        std::lock_guard lock(mutex);
        // The thread starts with the first job that has a path, so refused writes alone never
        // create one. run() blocks on the mutex until this call returns, and by then its wait
        // condition already sees the queued job.
        if (path && !thread.joinable()) {
            try {
                thread = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                path.reset();
            }
        }
        if (!path) {
            // A refused write, or one for which no thread could be started, takes the same way
            // back as a finished one, so its callback also comes from poll().
            finished.emplace_back(id, false);
            return;
        }
        queue.push_back({id, std::move(*path), std::move(bytes)});
        wake.notify_one();
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return ending || !queue.empty(); });
            // Writes still queued at the end are finished first.
            if (queue.empty()) return;
            Job job = std::move(queue.front());
            queue.pop_front();
            // The queue may be empty while its last job is still being written; this flag is what
            // tells finishWrites() to keep waiting.
            working = true;
            // The disk work runs without the mutex, so add() and poll() are not held up by a slow
            // write.
            lock.unlock();
            std::error_code error;
            std::filesystem::create_directories(job.path.parent_path(), error);
            const bool written = AtomicFile::write(job.path, job.bytes, false);
            job.bytes = std::string();
            lock.lock();
            working = false;
            // The result is stored under the same lock that clears the flag, so once
            // finishWrites() returns, the next poll() finds every result.
            finished.emplace_back(job.id, written);
            if (queue.empty()) idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> queue;
    std::vector<std::pair<uint64_t, bool>> finished;
    bool working = false;
    bool ending = false;
    std::thread thread;
};

// A slice of 0 bytes would never reach the end of a file, so at least 1 is used.
DiskFileStore::DiskFileStore(Folders folders, size_t bytesPerPoll)
    : folders_(std::move(folders)), bytesPerPoll_(bytesPerPoll > 0 ? bytesPerPoll : 1) {}

// Defined here, where Reading and Writer are complete types. Destroying the writer finishes the
// queued writes, but callbacks not yet delivered by poll() are dropped uncalled.
DiskFileStore::~DiskFileStore() = default;

DiskFileStore::Folders DiskFileStore::applicationFolders(const std::filesystem::path& assets,
                                                         const std::string& organisation,
                                                         const std::string& application) {
    Folders folders;
    folders.app = assets;
    // On failure the storage path stays empty, and operations on that folder are refused.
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
    // The name is checked before joining because an absolute name would replace the folder path
    // altogether.
    if (!acceptsName(folder, name)) return std::nullopt;
    const std::filesystem::path& folderPath = base(folder);
    // Joining to an empty folder would give a path relative to the working directory.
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
    // A refused name or a file that cannot be opened is only marked here; the callback gets its
    // empty result on a later poll.
    reading->failed = !reading->stream.is_open();
    readings_[nextReading_++] = std::move(reading);
}

bool DiskFileStore::write(Folder folder, const std::string& name, std::string_view bytes) {
    return writeFile(folder, name, bytes, true);
}

bool DiskFileStore::writeUnsynced(Folder folder, const std::string& name, std::string_view bytes) {
    return writeFile(folder, name, bytes, false);
}

void DiskFileStore::writeAsync(Folder folder, const std::string& name, std::string bytes,
                               WriteDone done) {
    if (!writer_) writer_ = std::make_unique<Writer>();
    const uint64_t id = nextWrite_++;
    writing_.emplace(id, std::move(done));
    writer_->add(id, folder == Folder::App ? std::nullopt : resolve(folder, name),
                 std::move(bytes));
}

void DiskFileStore::finishWrites() {
    if (!writer_) return;
    std::unique_lock lock(writer_->mutex);
    // Both conditions are needed: the worker takes a job off the queue before writing it.
    writer_->idle.wait(lock, [this] { return writer_->queue.empty() && !writer_->working; });
}

bool DiskFileStore::writeFile(Folder folder, const std::string& name, std::string_view bytes,
                              bool synced) {
    if (folder == Folder::App) return false;
    auto path = resolve(folder, name);
    if (!path) return false;
    std::error_code error;
    // The error is ignored here because the write that follows fails by itself if the folder is
    // missing.
    std::filesystem::create_directories(path->parent_path(), error);
    return AtomicFile::write(*path, bytes, synced);
}

bool DiskFileStore::remove(Folder folder, const std::string& name) {
    if (folder == Folder::App) return false;
    auto path = resolve(folder, name);
    std::error_code error;
    // Only regular files are removed, so a folder of that name stays and the answer is false.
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
    // Directory iteration has no defined order; sorting makes the result repeatable.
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
    if (writer_) {
        std::vector<std::pair<uint64_t, bool>> finished;
        {
            std::lock_guard lock(writer_->mutex);
            // Swapped out under the lock and reported after it is released: a callback that calls
            // writeAsync() takes the same mutex and would otherwise deadlock.
            finished.swap(writer_->finished);
        }
        for (const auto& done : finished) {
            const bool written = done.second;
            // Taken out of the map before the call, so the callback may start further writes
            // freely.
            auto node = writing_.extract(done.first);
            if (!node.empty() && node.mapped()) runGuarded([&] { node.mapped()(written); });
        }
    }
    // Readings started by a callback wait for the next poll.
    std::vector<uint64_t> ids;
    for (const auto& [id, reading] : readings_) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = readings_.find(id);
        // A callback that itself calls poll() may already have finished this reading.
        if (it == readings_.end()) continue;
        Reading& reading = *it->second;
        if (!reading.failed) {
            const size_t before = reading.bytes.size();
            // Grown by a full slice and then cut to what arrived. With slices of 4, a 10-byte file
            // ends on the third poll with 2 bytes; an 8-byte file also needs a third, which reads
            // 0 and meets the end.
            reading.bytes.resize(before + bytesPerPoll_);
            reading.stream.read(reading.bytes.data() + before,
                                static_cast<std::streamsize>(bytesPerPoll_));
            reading.bytes.resize(before + static_cast<size_t>(reading.stream.gcount()));
            // A short last read sets the fail bit along with the end-of-file bit, so only a stop
            // without end of file is an error.
            if (!reading.stream.eof() && !reading.stream.good()) reading.failed = true;
            if (reading.stream.good()) continue;
        }
        std::unique_ptr<Reading> finished = std::move(it->second);
        readings_.erase(it);
        std::optional<std::string> result;
        // A read that failed partway gives no result rather than the part already read.
        if (!finished->failed) result = std::move(finished->bytes);
        if (finished->done) runGuarded([&] { finished->done(std::move(result)); });
    }
}

}  // namespace vh
