#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vh {

// Replaces a file so that a crash at any moment leaves either the old or the
// new content, never a mix: the bytes go to a temporary file beside the
// target, are synced, and the temporary file is renamed over the target.
struct AtomicFile {
    // The temporary file used for the target; hidden, so listings skip it.
    static std::filesystem::path temporaryFor(const std::filesystem::path& target);
    // Writes and syncs the temporary file; false on any failure. Unsynced,
    // a crash may leave the new file cut or empty (never a mix of old and
    // new): for files that are checked when read and can be made again.
    static bool writeTemporary(const std::filesystem::path& target, std::string_view bytes,
                               bool synced = true);
    // Renames the temporary file over the target and syncs the folder.
    static bool commit(const std::filesystem::path& target, bool synced = true);
    // Both steps.
    static bool write(const std::filesystem::path& target, std::string_view bytes,
                      bool synced = true);
    // Reads a whole file of at most maxBytes; none when missing, unreadable
    // or larger.
    static std::optional<std::string> read(const std::filesystem::path& path, size_t maxBytes);
    // Reads a whole file of any size, handing it on piece by piece; false
    // when it is missing or no regular file. A read failing partway ends it
    // there, as if the file ended.
    static bool readInPieces(const std::filesystem::path& path,
                             const std::function<void(std::string_view)>& piece);
};

}  // namespace vh
