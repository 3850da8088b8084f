/*
 * Checks names against a fixed set of allowed bytes and builds addresses by plain joining, so
 * contentAddress relies on its caller having checked the name. Ids follow a looser rule and must
 * go through encodeForAddress.
 */
#include "downloaders/files/PictureNames.h"

namespace vh {

namespace {

bool plainByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == '+' || c == '~';
}

bool plainSegment(std::string_view s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (char c : s)
        if (!plainByte(c)) return false;
    return true;
}

}  // namespace

bool PictureNames::acceptsPicture(std::string_view name) {
    if (name.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        // At the last segment slash is npos, and substr clamps the oversized count. A leading,
        // trailing or doubled slash yields an empty segment, which is refused.
        if (!plainSegment(name.substr(start, slash - start))) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<std::string> PictureNames::cardPicture(std::string name, bool low) {
    if (low) {
        // Replaced before the check, so the changed name is the one checked: "a/b.jpg" becomes
        // "a/b_low.jpg".
        if (auto at = name.find(".jpg"); at != std::string::npos) name.replace(at, 4, "_low.jpg");
    }
    if (!acceptsPicture(name)) return std::nullopt;
    return name;
}

bool PictureNames::acceptsFileName(std::string_view name) {
    return plainSegment(name);
}

bool PictureNames::acceptsId(std::string_view id) {
    return !id.empty() && id != "." && id != "..";
}

std::string PictureNames::encodeForAddress(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Unsigned, so that a byte above 127 still gives indexes of 0 to 15 below: 0xE9 becomes
        // %E9, and a slash %2F.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string PictureNames::contentAddress(std::string_view base, std::string_view name,
                                         std::string_view version) {
    std::string url(base);
    url += name;
    url += '?';
    url += version;
    return url;
}

}  // namespace vh
