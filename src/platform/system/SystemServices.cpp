/*
 * Holds the device-independent part of the services: picking the language, checking web addresses
 * and turning repeated focus reports into single handler calls.
 */
#include "platform/system/SystemServices.h"

#include <cctype>

namespace vh {

std::string SystemServices::deviceLanguage() const {
    const auto locales = preferredLocales();
    if (locales.empty()) return "";
    std::string language;
    // Stops at the first character that is not a letter, so "es_ES" gives "es".
    for (const char c : locales.front()) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return language;
}

bool SystemServices::isBrowsableAddress(const std::string& url) {
    std::string lower;
    for (const char c : url.substr(0, 8)) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    const bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!web || url.size() <= (lower[4] == 's' ? 8u : 7u)) return false;
    // Control characters and spaces have no place in an address that goes to
    // another program.
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

void SystemServices::changeActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // The state is stored first and the handler copied, so a handler may read active() or replace
    // the handlers while it runs.
    const auto handler = active ? handlers_.onActivate : handlers_.onDeactivate;
    if (handler) handler();
}

}  // namespace vh
