#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "api/APIPackage.h"

namespace vh::parts {

// The invitation of a player into the player's own kingdom, as every screen
// that offers it sends it: none when either value may not go into a request.
struct InvitationRequest {
    std::string rule;
    std::string params;
};
std::optional<InvitationRequest> invitationRequest(std::string_view kingdomId,
                                                   std::string_view nick);
// The same for a nick the player typed, which only loses the characters that
// separate parameters: none when nothing is left of it.
std::optional<InvitationRequest> typedInvitationRequest(std::string_view kingdomId,
                                                        std::string_view typedNick);

// The text key of the information dialog that answers an invitation: its
// success, a known refusal, else the refusal's own code.
std::string invitationReplyKey(const APIPackage& reply);

}  // namespace vh::parts
