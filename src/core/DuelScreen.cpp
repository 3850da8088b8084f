/*
 * Takes the player out of a duel with four requests, passing both values through
 * withoutRequestSeparators before they join the query text.
 */
#include "core/DuelScreen.h"

#include "core/Vorhast.h"
#include "utils/RequestText.h"

namespace vh {

void DuelScreen::abortSilently() {
    // Requests go through the client, so nothing happens without it.
    if (!parentVorhast) return;
    const std::string id = withoutRequestSeparators(duelId.value_or(""));
    const std::string nick = withoutRequestSeparators(parentVorhast->globalPlayer.value_or(""));
    parentVorhast->sendRequest("duel.surrender", "id=" + id + "&mutenick=" + nick);
    for (const char* rule : {"duel.cancelduel", "duel.unjoin", "duel.unjoinasobserver"}) {
        parentVorhast->sendRequest(rule, "id=" + id + "&");
    }
}

}  // namespace vh
