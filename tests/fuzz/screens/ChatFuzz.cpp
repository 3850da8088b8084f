// Bytes become the chat rules a server sends while the player uses the
// chat, through the real client: the first byte chooses what the player
// does between the halves (a tab, a row, a challenge, an accept, a typed
// line, the panel hidden), the rest arrives on the world connection as
// whatever packages it frames into, heard by the chat panel and the compact
// chat. Nothing may crash, and the pane, its challenges and both histories
// never hold more than twelve, the compact chat more than six lines.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ScreenRun.h"
#include "platform/classic/InputField.h"
#include "screens/social/VHChat.h"
#include "screens/social/VHSimpleChat.h"

namespace {

void checkBounded(const vh::VHChat& chat) {
    if (chat.msgs.size() > vh::VHChat::maxMsgCnt) std::abort();
    if (chat.duelMaps.size() > chat.msgs.size()) std::abort();
    if (chat.model.chatMsgs.size() > vh::VHChat::maxMsgCnt) std::abort();
    if (chat.model.duelMsgs.size() > vh::VHChat::maxMsgCnt) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static vh::fuzz::PlainClient shared;
    auto& c = shared.client;
    auto& app = c.app;
    vh::fuzz::ScreenRun in(c, data, size);
    const uint8_t mode = in.mode;
    // Something listens, as every screen the chat opens over. The login
    // closes every connection as it opens, so it comes before the world
    // connection: opened after it, it left the chat's requests queued for a
    // connection that never came, and the end of each run set the client
    // back through a second login.
    app->setActualListener(app->transitionTo(std::nullopt, "VHLogin"));
    if (!in.begin()) return 0;
    app->initializeSimpleChat();
    app->showChat();
    auto chat = std::dynamic_pointer_cast<vh::VHChat>(app->globalVHChat);
    if (!chat) std::abort();
    if (mode & 1) app->setChatDuelId("D1");

    auto feed = [&](std::string_view part) {
        in.feed(part);
        checkBounded(*chat);
    };
    feed(in.part(0, 2));
    switch ((mode >> 1) % 8) {
        case 0:
            chat->switchToDuelMode();
            break;
        case 1:
            chat->switchToChannelsMode();
            break;
        case 2:
            if (chat->model.list.select(mode % vh::VHChat::kRows)) chat->btnChallengeClicked();
            break;
        case 3:
            for (const auto& [key, duel] : chat->duelMaps) chat->acceptChallenge(key);
            break;
        case 4:
            if (chat->input) chat->input->setInputText(std::string(in.part(0, 2)));
            chat->submitLine();
            break;
        case 5:
            app->hiddeChat();
            break;
        case 6:
            chat->btnSheetClicked();
            break;
        default:
            chat->renderPlayers();
            break;
    }
    feed(in.part(1, 2));
    // Past the compact chat's countdown.
    c.frame(vh::VHSimpleChat::kCollapseMs + 1);
    if (auto compact = std::dynamic_pointer_cast<vh::VHSimpleChat>(app->getSimpleChat())) {
        if (compact->msgs.size() > vh::VHSimpleChat::kMaxLines) std::abort();
    }
    return 0;
}
