#include "core/ChatHost.h"

#include "core/ChatPanels.h"
#include "core/Vorhast.h"
#include "platform/runtime/Guarded.h"

namespace vh {

namespace {

constexpr const char* kPanel = "VHChat";
constexpr const char* kCompact = "VHSimpleChat";
// Where the compact chat lies, in design units.
constexpr float kCompactMargin = 2;

}  // namespace

ChatHost::ChatHost(Vorhast& app) : app_(app) {
    // Client-wide state starts afresh with each client.
    SimpleChat::isExpanded = false;
}

void ChatHost::initializeChat() {
    // The panel enters itself as globalVHChat as it starts; it is then kept
    // out of view and goes on hearing the chat rules.
    app_.transitionTo(std::nullopt, kPanel);
    auto& layer = app_.classicScreens();
    if (auto placed = layer.childByName(kPanel)) layer.removeChild(placed);
    app_.isChatInitialized = true;
}

void ChatHost::raise(const std::shared_ptr<ChatPanel>& panel) const {
    app_.classicScreens().addChild(panel);
}

void ChatHost::showChat() {
    if (!app_.globalVHChat) initializeChat();
    auto panel = app_.globalVHChat;
    if (!panel) return;
    runGuarded([&] { panel->resetContentPosition(); });
    raise(panel);
    panel->setVisible(true);
    runGuarded([&] { panel->notifyChatState(true); });
}

void ChatHost::hiddeChat() {
    auto panel = app_.globalVHChat;
    if (!panel) return;
    auto& layer = app_.classicScreens();
    if (layer.childByName(kPanel)) layer.removeChild(panel);
    panel->setVisible(false);
    runGuarded([&] { panel->notifyChatState(false); });
}

void ChatHost::unloadChat() {
    if (auto panel = app_.globalVHChat) {
        app_.unloadScreen(kPanel);
        endScreen(*panel);
        app_.globalVHChat.reset();
    }
    // The next hub entry starts a new panel with its welcome lines.
    app_.isChatInitialized = false;
}

void ChatHost::flushChatMessageHistory() {
    if (auto panel = app_.globalVHChat) runGuarded([&] { panel->flushMessageHistory(); });
}

void ChatHost::setChatDuelId(const std::string& duelId) {
    if (auto panel = app_.globalVHChat) panel->duelId = duelId;
}

void ChatHost::unsetChatDuelId() {
    if (auto panel = app_.globalVHChat) panel->duelId.reset();
}

void ChatHost::initializeSimpleChat() {
    // A second call after one login keeps the compact chat in place.
    if (app_.classicScreens().childByName(kCompact)) return;
    app_.globalVHSimpleChat =
        std::dynamic_pointer_cast<SimpleChat>(app_.transitionTo(std::nullopt, kCompact));
    compressChat();
}

void ChatHost::bringUpSimpleChat() {
    if (auto compact = app_.globalVHSimpleChat) app_.classicScreens().addChild(compact);
}

void ChatHost::unloadSimpleChat() {
    app_.unloadScreen(kCompact);
    if (auto compact = app_.globalVHSimpleChat) endScreen(*compact);
    app_.globalVHSimpleChat.reset();
}

std::shared_ptr<SimpleChat> ChatHost::getSimpleChat() const {
    return std::dynamic_pointer_cast<SimpleChat>(app_.classicScreens().childByName(kCompact));
}

void ChatHost::compressChat() {
    auto compact = getSimpleChat();
    if (!compact) return;
    // Folded, only its tab shows at the left edge of the layer.
    const float tab = compact->chatTab ? compact->chatTab->width() : 0;
    compact->setPosition(-compact->width() + tab, app_.scaleVNumber(kCompactMargin));
    runGuarded([&] { compact->setIsExpanded(false); });
}

void ChatHost::expandChat() {
    auto compact = getSimpleChat();
    if (!compact) return;
    compact->setPosition(app_.scaleVNumber(kCompactMargin), app_.scaleVNumber(kCompactMargin));
    runGuarded([&] { compact->setIsExpanded(true); });
}

}  // namespace vh
