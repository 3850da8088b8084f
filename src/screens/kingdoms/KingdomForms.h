#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screens/kingdoms/KingdomInfo.h"

namespace vh::kingdoms {

// How many 16-bit units a text takes in UTF-16, the measure the kingdom's
// name is held to: a character beyond the basic plane counts two; a byte
// that starts no character counts one.
size_t utf16Length(std::string_view utf8);

// The key of what is wrong with a kingdom's name and emblem address before
// they are sent (empty name, a name over 16 units, no emblem), checked in
// that order; none when both may go.
std::optional<std::string> formRefusal(std::string_view name, std::string_view emblem);

// One of the eight switches a kingdom grants its counselors and nobles: the
// name of its check box, the key of its label and its key on the wire.
struct PermissionSwitch {
    const char* button;
    const char* labelKey;
    const char* wireKey;
    // 16 for the counselors, 8 for the nobles.
    int role;
};
// In the order the requests carry them: the nobles' four, then the
// counselors'; each role's as invitations, sieges, bases, extensions.
inline constexpr std::array<PermissionSwitch, 8> kPermissionSwitches{{
    {"PermInviteButton_8", "ALLOW_SEND_INVITATIONS_8", "permitinvitations_8", 8},
    {"PermSiegeButton_8", "ALLOW_SIEGES_8", "permitsiege_8", 8},
    {"PermBuildBaseButton_8", "ALLOW_BUILD_BASE_8", "permitcontruction_8", 8},
    {"PermBuildExtButton_8", "ALLOW_BUILD_EXT_8", "permitcontructionext_8", 8},
    {"PermInviteButton_16", "ALLOW_SEND_INVITATIONS_16", "permitinvitations", 16},
    {"PermSiegeButton_16", "ALLOW_SIEGES_16", "permitsiege", 16},
    {"PermBuildBaseButton_16", "ALLOW_BUILD_BASE_16", "permitcontruction", 16},
    {"PermBuildExtButton_16", "ALLOW_BUILD_EXT_16", "permitcontructionext", 16},
}};

// The eight switches, indexed as kPermissionSwitches.
struct KingdomPermissions {
    std::array<bool, 8> on{};
    static KingdomPermissions all(bool value);
    static KingdomPermissions of(const KingdomInfo& info);
    // "&<wire key>=1" or "=0" for each, in the wire order.
    std::string params() const;
};

// The donation's amount, chosen with two arrows held or tapped: a press
// steps by one, each tick of a hold by ten and from its eighth tick by a
// hundred; never below one.
class DonationStepper {
  public:
    explicit DonationStepper(int64_t amount) : amount_(amount < 1 ? 1 : amount) {}
    void press(bool up);
    // Any end of a hold: the arrow released, the press ended elsewhere or
    // left the arrow.
    void release();
    // One tick of the repeat.
    void tick();
    int64_t amount() const { return amount_; }
    bool held() const { return isUpPressed || isDownPressed; }

    bool isUpPressed = false;
    bool isDownPressed = false;
    int cnt = 0;
    int multiplier = 10;

  private:
    void step(int64_t by);
    int64_t amount_;
};

// The amount a text of plain digits gives (the last accepted donation); one
// for any other text, or for one too large to hold.
int64_t donationAmountOf(std::string_view text);

}  // namespace vh::kingdoms
