/*
 * Holds the rules behind the kingdom forms, free of any screen: name and emblem checks, permission
 * switches turned into request parameters, and the donation amount with its hold-to-repeat
 * stepping.
 */
#include "screens/kingdoms/KingdomForms.h"

#include <limits>

namespace vh::kingdoms {

size_t utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        size_t len = 1;
        if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
        } else if (c >= 0xE0) {
            len = 3;
        } else if (c >= 0xC2) {
            len = 2;
        }
        // A sequence cut short or broken counts its first byte alone.
        bool whole = i + len <= utf8.size();
        for (size_t k = 1; whole && k < len; ++k) {
            whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        }
        if (!whole) len = 1;
        // Four-byte characters need a surrogate pair: the bytes F0 9F 98 80 add two units, C3 A9
        // only one.
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

std::optional<std::string> formRefusal(std::string_view name, std::string_view emblem) {
    if (name.empty()) return "MSG_NAME_KINGDOM_TOO_SHORT";
    // Sixteen units pass and seventeen do not, so eight characters of two units each fill the
    // name.
    if (utf16Length(name) > 16) return "MSG_NAME_KINGDOM_TOO_LONG";
    if (emblem.empty()) return "MSG_KINGDOM_INVALID_EMBLEM";
    return std::nullopt;
}

KingdomPermissions KingdomPermissions::all(bool value) {
    KingdomPermissions p;
    p.on.fill(value);
    return p;
}

KingdomPermissions KingdomPermissions::of(const KingdomInfo& info) {
    KingdomPermissions p;
    // The order must match kPermissionSwitches, because params pairs value and key by index; a
    // swap would send one permission under another's key.
    p.on = {info.permitInvitations8,     info.permitSiege8,         info.permitConstruction8,
            info.permitConstructionExt8, info.permitInvitations,    info.permitSiege,
            info.permitConstruction,     info.permitConstructionExt};
    return p;
}

// Starts with "&", so the result is meant to follow other parameters.
std::string KingdomPermissions::params() const {
    std::string out;
    for (size_t i = 0; i < kPermissionSwitches.size(); ++i) {
        out += "&";
        out += kPermissionSwitches[i].wireKey;
        out += on[i] ? "=1" : "=0";
    }
    return out;
}

void DonationStepper::step(int64_t by) {
    // Tested before adding, since signed overflow is undefined. Lowering needs no such test: the
    // amount is at least 1 and a step takes off at most 100.
    if (by > 0 && amount_ > std::numeric_limits<int64_t>::max() - by) {
        amount_ = std::numeric_limits<int64_t>::max();
    } else {
        amount_ += by;
    }
    if (amount_ < 1) amount_ = 1;
}

void DonationStepper::press(bool up) {
    step(up ? 1 : -1);
    (up ? isUpPressed : isDownPressed) = true;
}

void DonationStepper::release() {
    cnt = 0;
    multiplier = 10;
    isUpPressed = false;
    isDownPressed = false;
}

// From 1, a press gives 2, seven held ticks give 72 and the eighth gives 172.
void DonationStepper::tick() {
    for (bool up : {true, false}) {
        const bool held = up ? isUpPressed : isDownPressed;
        if (held) {
            ++cnt;
            multiplier = cnt >= 8 ? 100 : 10;
            step(up ? multiplier : -multiplier);
        } else if (!isUpPressed && !isDownPressed) {
            // Reset only when neither arrow is held; otherwise the pass for the idle arrow would
            // wipe the count of the held one.
            multiplier = 10;
            cnt = 0;
        }
    }
}

int64_t donationAmountOf(std::string_view text) {
    // Eighteen digits always fit in 64 bits, so the loop cannot overflow; "007" gives 7 and "0"
    // gives 1.
    if (text.empty() || text.size() > 18) return 1;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 1;
        v = v * 10 + (c - '0');
    }
    return v < 1 ? 1 : v;
}

}  // namespace vh::kingdoms
