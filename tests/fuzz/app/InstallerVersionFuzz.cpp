// Any text from the content host answers the installer check without a
// crash; the running version itself, whatever surrounds it with blanks, is
// never obsolete.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/stage/InstallerVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vh::InstallerVersion::isObsolete(text, "1.4.2");
    // The text's leading version, taken as the running one, as a host would
    // answer it.
    const std::string version(text.substr(0, text.find_first_not_of("0123456789.")));
    if (!version.empty() && vh::InstallerVersion::isObsolete(" " + version + "\r\n", version))
        std::abort();
    (void)vh::InstallerVersion::url(text, text, 0);
    return 0;
}
