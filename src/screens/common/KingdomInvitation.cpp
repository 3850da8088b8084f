#include "screens/common/KingdomInvitation.h"

#include "utils/RequestText.h"

namespace vh::parts {

std::optional<InvitationRequest> invitationRequest(std::string_view kingdomId,
                                                   std::string_view nick) {
    if (!isPlainToken(kingdomId) || !isPlainToken(nick)) return std::nullopt;
    std::string params = "clanid=";
    params += withoutRequestSeparators(kingdomId);
    params += "&nickinvited=";
    params += withoutRequestSeparators(nick);
    return InvitationRequest{"clan.rsendinvitation", std::move(params)};
}

std::string invitationReplyKey(const APIPackage& reply) {
    if (reply.rc()) return "INVITATION_SENT_SUCCESAFULY";
    const std::string error = reply.getParam("error").value_or("");
    if (error == "ERROR_OBJECT_ALREADY_SET") return "INVITATION_ALREADY_SENT";
    if (error == "ERROR_OBJECT_ALREADY_EXISTS") return "PLAYER_IS_ALREADY_IN_THIS_KINGDOM";
    if (error == "ERROR_OPERATION_NOT_PERMITED") return "INVITATIONS_NOT_ALLOWED";
    return error;
}

}  // namespace vh::parts
