// Any scenario text parses to a scenario or to an error with a reason, and a
// parsed one names a session id for every connection. The rows' limit is
// smaller than a scenario file's: collections of megabytes reach no
// line of the parser that 64 KiB do not, and would make each of those
// inputs cost a second.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "standin/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto scenario = vh::standin::Scenario::parse(text, &error, size_t{64} << 10);
    if (!scenario) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (int n : {1, 2, 1000000}) (void)scenario->sessionFor(n);
    for (const auto& rule : scenario->rules)
        for (const auto& a : rule.actions)
            if (a.amount < 0) std::abort();
    (void)vh::standin::unescapeBytes(text);
    return 0;
}
