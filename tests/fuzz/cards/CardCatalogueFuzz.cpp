#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cards/CardDefinition.h"

// Whatever the bytes, every record is keyed by its own code, no value can
// hold a separator, and the unknown card stands under "default".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vh::CardTable table = vh::parseCardCatalogue(text);
    for (const auto& [code, card] : table) {
        if (!card) __builtin_trap();
        if (code != "default" && card->get("DEFINITION_CODE") != code) __builtin_trap();
        for (const auto& [key, value] : card->items()) {
            if (key == "DEFINITION_CODE") continue;
            if (value.find_first_of(",=\n") != std::string_view::npos) __builtin_trap();
        }
    }
    auto fallback = table.find("default");
    if (fallback == table.end() || fallback->second->get("DEFINITION_CODE") != "UNKNOWN")
        __builtin_trap();
    (void)vh::sameCardsVersion(text, text.substr(size / 2));
    return 0;
}
