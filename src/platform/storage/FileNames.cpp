/*
 * Names are accepted or refused purely by their text, without looking at the disk.
 */
#include "platform/storage/FileNames.h"

namespace vh {

bool FileNames::isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes would compare as negative and be refused as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

bool FileNames::isRelativePath(std::string_view path) {
    if (path.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // An empty part fails too, which refuses "/a", "a//b" and "a/".
        if (!isPlainName(part)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace vh
