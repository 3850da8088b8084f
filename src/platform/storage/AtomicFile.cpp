/*
 * Files are replaced by writing the whole content to a hidden sibling and renaming it over the
 * target; reads go through a regular-file check and then a loop of 64 KiB pieces. write() runs
 * writeTemporary() and then commit(), which share nothing in memory: both derive the same
 * temporary path from the target, so commit() needs a writeTemporary() that succeeded for that
 * target.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace vh {
namespace {

// write() may take fewer bytes than offered, so the rest is offered again: of 10 bytes with 4
// taken, the next call gets 6. A result of 0 counts as failure, which keeps the loop from
// spinning.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The file open for reading and its size; -1 when it is missing or no
// regular file.
int openRegular(const std::filesystem::path& path, uint64_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    // The check is made on the open descriptor, so it describes the very file that is read
    // afterwards.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<uint64_t>(info.st_size);
    return fd;
}

}  // namespace

// "saves/a.json" gives "saves/.a.json.tmp". Staying in the target's folder matters because a
// rename cannot cross file systems.
std::filesystem::path AtomicFile::temporaryFor(const std::filesystem::path& target) {
    // Appended rather than "." + name: GCC 12 at -O3 misreads the insert at
    // the front of a temporary as an overlapping copy (-Wrestrict).
    std::string name = ".";
    name.append(target.filename().string()).append(".tmp");
    return target.parent_path() / name;
}

bool AtomicFile::writeTemporary(const std::filesystem::path& target, std::string_view bytes,
                                bool synced) {
    const auto temporary = temporaryFor(target);
    // Private to the user: the storage folder holds the player's settings.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, bytes) && (!synced || ::fsync(fd) == 0);
    // Closed whether or not the write worked; an error reported only at close also fails the
    // write.
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool AtomicFile::commit(const std::filesystem::path& target, bool synced) {
    const auto temporary = temporaryFor(target);
    // Until the rename succeeds the target keeps its old content.
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (!synced) return true;
    // The rename itself is durable only once the folder is synced.
    auto folder = target.parent_path();
    // A bare name such as "a.json" has an empty parent, which open() would reject.
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool AtomicFile::write(const std::filesystem::path& target, std::string_view bytes, bool synced) {
    return writeTemporary(target, bytes, synced) && commit(target, synced);
}

bool AtomicFile::readInPieces(const std::filesystem::path& path,
                              const std::function<void(std::string_view)>& piece) {
    uint64_t size = 0;
    const int fd = openRegular(path, size);
    if (fd < 0) return false;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        piece(std::string_view(buffer, static_cast<size_t>(n)));
    }
    ::close(fd);
    return true;
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path, size_t maxBytes) {
    uint64_t size = 0;
    const int fd = openRegular(path, size);
    if (fd < 0) return std::nullopt;
    if (size > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        // The file may have grown since its size was taken, so the limit is checked again on what
        // was really read.
        if (out.size() > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return out;
}

}  // namespace vh
