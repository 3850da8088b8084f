#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vh {

// The installer build's check for a newer installer: the content host keeps
// the current installer's version in a text file.
struct InstallerVersion {
    static constexpr const char* kFileName = "installer_version.txt";

    // The address of the file under the content base URL; the running
    // version and the time keep caches from answering for the host.
    static std::string url(std::string_view baseURL, std::string_view appVersion, int64_t epochMs);

    // Whether the downloaded text names another version than the running
    // one. Blanks and line endings around it are the host's, not the
    // version's; an empty answer or one that is no version (an error page,
    // several lines) says nothing about the installer, which stays current.
    static bool isObsolete(std::string_view text, std::string_view appVersion);
};

}  // namespace vh
