/*
 * Builds the address of the version file and judges the text that comes back, accepting only
 * digits and single inner dots as a version.
 */
#include "core/stage/InstallerVersion.h"

#include "utils/TextNumbers.h"

namespace vh {

std::string InstallerVersion::url(std::string_view baseURL, std::string_view appVersion,
                                  int64_t epochMs) {
    std::string u(baseURL);
    // Nothing is put between the two, so the base URL must bring its own closing slash.
    u += kFileName;
    u += '?';
    u += appVersion;
    u += '&';
    u += std::to_string(epochMs);
    return u;
}

namespace {

// Numbers joined by single dots, such as "2.1.1".
bool isVersion(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    char previous = 0;
    for (char c : text) {
        if (c == '.' && previous == '.') return false;
        if (c != '.' && (c < '0' || c > '9')) return false;
        previous = c;
    }
    return true;
}

}  // namespace

bool InstallerVersion::isObsolete(std::string_view text, std::string_view appVersion) {
    const std::string_view version = withoutOuterBlanks(text);
    // Any difference counts, so a lower version on the host also makes this one obsolete.
    return isVersion(version) && version != appVersion;
}

}  // namespace vh
