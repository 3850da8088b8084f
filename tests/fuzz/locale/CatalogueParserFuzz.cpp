/*
 * Feeds arbitrary bytes to the catalogue parser and traps if an entry it returns has a key
 * isValidKey refuses.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "locale/CatalogueParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result =
        vh::CatalogueParser::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& entry : result.entries) {
        if (!vh::CatalogueParser::isValidKey(entry.key)) __builtin_trap();
    }
    return 0;
}
