#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/cardtypes/VHCardInstanceEx.h"

namespace vh::effects {

// A combat value the server did not give; only values above it are used.
inline constexpr double kNoValue = -50000;

// A server number: the whole text must be one finite number, else none.
inline std::optional<double> numberOf(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    if (end != text->c_str() + text->size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A value as a card or a callout writes it: whole numbers without a point.
inline std::string numberText(double value) {
    if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::trunc(value)) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Sets a skill of the card, adding it when the card lacks it.
inline void setSkill(VHCardInstanceEx& card, std::string_view code, const std::string& value) {
    if (!card.skills) card.skills.emplace();
    for (auto& [skill, text] : *card.skills) {
        if (skill == code) {
            text = value;
            return;
        }
    }
    card.skills->emplace_back(std::string(code), value);
}

}  // namespace vh::effects
