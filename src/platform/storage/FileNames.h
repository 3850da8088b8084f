#pragma once

#include <string_view>

namespace vh {

// Checks for file names that come from outside (the server, a download, a
// picture name) before they are joined to one of our folders.
struct FileNames {
    // One plain file name: not empty, not "." or "..", no folder separator
    // ("/" or "\"), no drive colon, no control character.
    static bool isPlainName(std::string_view name);
    // A relative path of plain names joined by "/" ("ext/boards/x.png"):
    // never absolute, never a step to a parent folder, never empty.
    static bool isRelativePath(std::string_view path);
};

}  // namespace vh
