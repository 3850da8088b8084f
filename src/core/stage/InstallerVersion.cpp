#include "core/stage/InstallerVersion.h"

namespace vh {

std::string InstallerVersion::url(std::string_view baseURL, std::string_view appVersion,
                                  int64_t epochMs) {
    std::string u(baseURL);
    u += kFileName;
    u += '?';
    u += appVersion;
    u += '&';
    u += std::to_string(epochMs);
    return u;
}

bool InstallerVersion::isObsolete(std::string_view text, std::string_view appVersion) {
    std::string version(text);
    if (auto lf = version.find('\n'); lf != std::string::npos) version.erase(lf, 1);
    return version != appVersion;
}

}  // namespace vh
