/*
 * Builds the request that invites a nick into a kingdom and turns the reply into a text key. The
 * two public builders check their values differently, then share requestOf; sending is left to the
 * caller.
 */
#include "screens/common/KingdomInvitation.h"

#include "utils/RequestText.h"

namespace vh::parts {

namespace {

// Cleans the kingdom id itself but appends `nick` as it is, so callers must strip the separators
// from it first.
InvitationRequest requestOf(std::string_view kingdomId, const std::string& nick) {
    std::string params = "clanid=";
    params += withoutRequestSeparators(kingdomId);
    params += "&nickinvited=";
    params += nick;
    return InvitationRequest{"clan.rsendinvitation", std::move(params)};
}

}  // namespace

std::optional<InvitationRequest> invitationRequest(std::string_view kingdomId,
                                                   std::string_view nick) {
    if (!isPlainToken(kingdomId) || !isPlainToken(nick)) return std::nullopt;
    return requestOf(kingdomId, withoutRequestSeparators(nick));
}

std::optional<InvitationRequest> typedInvitationRequest(std::string_view kingdomId,
                                                        std::string_view typedNick) {
    // The nick is cleaned before the empty test, so one made of separators alone is refused too.
    const std::string nick = withoutRequestSeparators(typedNick);
    if (!isPlainToken(kingdomId) || nick.empty()) return std::nullopt;
    return requestOf(kingdomId, nick);
}

std::string invitationReplyKey(const APIPackage& reply) {
    if (reply.rc()) return "INVITATION_SENT_SUCCESAFULY";
    const std::string error = reply.getParam("error").value_or("");
    if (error == "ERROR_OBJECT_ALREADY_SET") return "INVITATION_ALREADY_SENT";
    if (error == "ERROR_OBJECT_ALREADY_EXISTS") return "PLAYER_IS_ALREADY_IN_THIS_KINGDOM";
    if (error == "ERROR_OPERATION_NOT_PERMITED") return "INVITATIONS_NOT_ALLOWED";
    // This is empty when a failed reply carries no error parameter.
    return error;
}

}  // namespace vh::parts
