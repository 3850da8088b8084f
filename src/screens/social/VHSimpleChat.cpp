/*
 * Shows chat lines in a small panel that folds and unfolds, and picks which of four tabs sits at
 * its edge. dataReceived turns a package into an event, adds its line through addText and asks the
 * app to expand the chat when the line calls for it. The tab and the timer also go through the
 * app, with expandChat or compressChat, and setIsExpanded applies the state to tabs, lines and
 * timer. startAnim creates the parts; dataReceived and addText ignore calls that come before it.
 */
#include "screens/social/VHSimpleChat.h"

#include "core/Vorhast.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ScreenParts.h"
#include "screens/social/ChatEvents.h"

namespace vh {

namespace {

// The panel in design units.
constexpr float kW = 150;
constexpr float kH = 75;
constexpr float kTabW = 12;
constexpr float kTabH = 30;
constexpr float kLineW = 140;
constexpr float kPad = 4;

constexpr uint32_t kAdminColour = 0xDBDFED;
constexpr uint32_t kAdminConsColour = 0xFBC9C9;
constexpr uint32_t kRoomColour = 0xFFFFFF;
constexpr uint32_t kWhisperColour = 0xE590E6;
constexpr uint32_t kDuelColour = 0xFFF113;
constexpr uint32_t kKingdomColour = 0x50FE04;

bool isOperator(const std::string& nick) {
    return nick == "ADMIN" || nick == "ADMINCONS";
}

}  // namespace

VHSimpleChat::~VHSimpleChat() = default;

void VHSimpleChat::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHSimpleChat");
    back = app.placePicture(*this, "simpleChatBack", {.name = "back", .width = kW, .height = kH});
    // The panel lets taps through to what lies below; only its buttons
    // take them.
    back->setTouchable(false);
    // The four tabs share one place at the panel's right edge, so just one of them may be visible
    // at a time.
    auto tab = [&](const char* name, const char* up, const char* down) {
        auto button = app.placeButton(
            *this, up, down, {.name = name, .x = kW, .y = 4, .width = kTabW, .height = kTabH});
        button->addListener(EventType::PointerPress, self<VHSimpleChat>(),
                            [](VHSimpleChat& c, Event& e) {
                                e.stopPropagation();
                                c.tabPressed();
                            });
        return button;
    };
    chatTab = tab("chatTab", "simpleChatTab", "simpleChatTab_MO");
    chatTabClose = tab("chatTabClose", "simpleChatTabClose", "simpleChatTabClose_MO");
    chatTabDuel = tab("chatTabDuel", "simpleChatTabDuel", "simpleChatTabDuel_MO");
    chatTabSaid = tab("chatTabSaid", "simpleChatTabSomeoneSaid", "simpleChatTabSomeoneSaid_MO");
    chatGoto = app.placeButton(
        *this, "simpleChatGoto", "simpleChatGoto_MO",
        {.name = "chatGoto", .x = kW, .y = 4 + kTabH + 2, .width = kTabW, .height = kTabH});
    chatGoto->addListener(EventType::PointerPress, self<VHSimpleChat>(),
                          [](VHSimpleChat& c, Event& e) {
                              e.stopPropagation();
                              if (c.parentVorhast) c.parentVorhast->showChat();
                          });
    chatGoto->setVisible(false);
    showLook(Look::Collapsed);
    chatTimer = std::make_unique<Timer>(app.timers(), kCollapseMs, 0);
    // The chat owns the timer, so a strong pointer in its tick would make a cycle that keeps both
    // alive.
    chatTimer->onTick([weak = std::weak_ptr<VHSimpleChat>(self<VHSimpleChat>())] {
        auto chat = weak.lock();
        if (!chat || chat->isUnloaded || !chat->parentVorhast) return;
        // The timer repeats, so its first tick has to stop it.
        chat->chatTimer->stop();
        chat->manualExpanded = false;
        chat->parentVorhast->compressChat();
    });
}

void VHSimpleChat::showLook(Look look) {
    chatTab->setVisible(look == Look::Collapsed);
    chatTabClose->setVisible(look == Look::Close);
    chatTabDuel->setVisible(look == Look::Duel);
    chatTabSaid->setVisible(look == Look::Said);
}

// isExpanded decides the direction, not the tab shown, so a press on the Said tab of an open panel
// folds it.
void VHSimpleChat::tabPressed() {
    if (!parentVorhast) return;
    if (isExpanded) {
        parentVorhast->compressChat();
        return;
    }
    // Set first, so that setIsExpanded finds it and leaves the timer stopped: a panel opened by
    // hand does not fold by itself.
    manualExpanded = true;
    parentVorhast->expandChat();
}

void VHSimpleChat::setIsExpanded(bool expanded) {
    isExpanded = expanded;
    if (!chatTab) return;
    showLook(expanded ? Look::Close : Look::Collapsed);
    chatGoto->setVisible(expanded);
    if (!expanded) manualExpanded = false;
    // Stop and reset come before the start, so an automatic unfolding gets the full 5000 ms and
    // not the rest of an older count.
    chatTimer->stop();
    chatTimer->reset();
    if (expanded && !manualExpanded) chatTimer->start();
    for (const auto& line : msgs) line->setVisible(expanded);
}

void VHSimpleChat::addText(const std::string& sender, const std::string& text, uint32_t rgb,
                           bool quiet) {
    if (!parentVorhast || !chatTimer) return;
    Vorhast& app = *parentVorhast;
    chatTimer->stop();
    chatTimer->reset();
    // The oldest line goes before the new one is made, so a seventh line still leaves six. It has
    // to leave both the display list and msgs.
    if (msgs.size() >= kMaxLines) {
        removeChild(msgs.front());
        msgs.pop_front();
    }
    // dataReceived passes quiet and decides about expanding by itself, once the line is in.
    if (!quiet) app.expandChat();
    uint32_t colour = rgb;
    // Overrides the caller's colour. The whole sender is compared, so a whisper, whose sender has
    // a label text before the nick, keeps the whisper colour.
    if (sender == "ADMIN") colour = kAdminColour;
    if (sender == "ADMINCONS") colour = kAdminConsColour;
    // Another person's text: plain, never markup.
    auto line =
        parts::label(app, *this, app.diminuteFormat, lineText(sender, text),
                     {.name = "line", .x = kPad, .width = kLineW, .color = colour, .wrap = true});
    // The height is known only once the text has wrapped at kLineW; reorderMsgs takes the extra
    // kPad off again.
    line->setBoxSize(kLineW, line->textHeight() + kPad);
    line->setVisible(isExpanded);
    msgs.push_back(line);
    reorderMsgs();
}

// Stacks the lines from the top by the height of their texts. At scale 1, six lines of 12 units
// start at 4, 16, 28 and so on and end at 76, which makes the back 80 high; five end at 64 and
// leave it at 75.
void VHSimpleChat::reorderMsgs() {
    if (!parentVorhast || !back) return;
    Vorhast& app = *parentVorhast;
    const float pad = app.scaleVNumber(kPad);
    float y = pad;
    for (const auto& line : msgs) {
        line->setPosition(pad, y);
        y += line->height() - pad;
    }
    const float end = y;
    back->setHeight(end < app.scaleVNumber(76) ? app.scaleVNumber(kH) : end + pad);
}

void VHSimpleChat::dataReceived(const APIPackage& package) {
    if (!parentVorhast || !chatTab) return;
    Vorhast& app = *parentVorhast;
    auto event = social::readChatEvent(package);
    if (!event) return;
    if (const auto* line = std::get_if<social::LineSaid>(&*event)) {
        using Where = social::LineSaid::Where;
        switch (line->where) {
            case Where::Room: {
                addText(line->nick, line->text, kRoomColour, true);
                const bool mine = app.globalPlayer && *app.globalPlayer == line->nick;
                // Room talk unfolds the panel only for an operator, a friend or the player's own
                // line; other speakers just switch the tab.
                if (isOperator(line->nick) || mine || app.isFriend(line->nick)) {
                    app.expandChat();
                } else if (!isExpanded) {
                    showLook(Look::Said);
                } else {
                    chatTabSaid->setVisible(true);
                    chatTabClose->setVisible(false);
                }
                return;
            }
            case Where::WhisperIn:
                app.playSound("whisper");
                addText(app.getNlsString("WHISPER_TEXT").append(line->nick), line->text,
                        kWhisperColour, true);
                break;
            case Where::Duel:
                addText(line->nick, line->text, kDuelColour, true);
                break;
            case Where::Kingdom:
                addText(line->nick, line->text, kKingdomColour, true);
                break;
        }
        app.expandChat();
        return;
    }
    if (const auto* whisper = std::get_if<social::WhisperAnswered>(&*event)) {
        if (!whisper->ok) return;
        app.playSound("whisper");
        addText(app.getNlsString("YOU_WHISPER_TO").append(whisper->to), whisper->text,
                kWhisperColour, true);
        app.expandChat();
        return;
    }
    // A challenge adds no line; it only changes the tab of a folded panel.
    if (std::holds_alternative<social::ChallengeReceived>(*event) && !isExpanded) {
        showLook(Look::Duel);
    }
}

void VHSimpleChat::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    if (chatTimer) chatTimer->stop();
    chatTimer.reset();
    msgs.clear();
    SimpleChat::unLoad();
}

}  // namespace vh
