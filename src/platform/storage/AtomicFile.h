#pragma once

#include <filesystem>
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
    // Writes and syncs the temporary file; false on any failure.
    static bool writeTemporary(const std::filesystem::path& target, std::string_view bytes);
    // Renames the temporary file over the target and syncs the folder.
    static bool commit(const std::filesystem::path& target);
    // Both steps.
    static bool write(const std::filesystem::path& target, std::string_view bytes);
    // Reads a whole file of at most maxBytes; none when missing, unreadable
    // or larger.
    static std::optional<std::string> read(const std::filesystem::path& path, size_t maxBytes);
};

}  // namespace vh
