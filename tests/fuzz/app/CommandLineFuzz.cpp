// Any command line (arguments cut at zero bytes) gives options or a refusal,
// never a crash.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args{"vorhast"};
    size_t start = 0;
    while (start <= text.size()) {
        const size_t zero = text.find('\0', start);
        const size_t end = zero == std::string_view::npos ? text.size() : zero;
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    (void)vh::parseAppOptions(args);
    return 0;
}
