#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vh::parts {

// The parameters of "player.learnskill" for one skill, as every screen that
// learns one sends them (one request per skill; its answer names no skill,
// so a sender of several matches the answers to them in order). None for a
// code that is not a plain token: such a request would name no skill.
std::optional<std::string> learnSkillParams(std::string_view code);

}  // namespace vh::parts
