/*
 * Draws the chat panel and turns presses and typing into chat requests, while the rules for what a
 * packet or a typed line means stay with its model. A packet enters through dataReceived, the
 * model answers with a set of effects, and apply carries them out in a fixed order: pane, sound,
 * balloon, player list, requests. Lines become bubbles in drawEntry, which leaves them unplaced
 * until rearrangeMsgs stacks them. The tab shown is held twice, in model.tab and in three flags,
 * and setTab keeps the two in step. startAnim has to run before the pane, the rows or the buttons
 * can be used.
 */
#include "screens/social/VHChat.h"

#include <algorithm>

#include "controls/tapscroller/TapScroller.h"
#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHBitmap.h"
#include "platform/classic/Bitmap.h"
#include "platform/classic/InputField.h"
#include "platform/classic/Sprite.h"
#include "platform/display/Stage.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/Openers.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/ScreenTweens.h"
#include "screens/social/VHChatBallon.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

using social::ChatTab;

// The panel and its parts, in design units.
constexpr float kW = 480;
constexpr float kH = 285;
// The list column starts at 480 - 124 = 356, and its 120 wide rows end 4 units short of the
// panel's right edge.
constexpr float kListX = kW - 124;
// Row n has its top at 30 + 20 * n, so row 2 sits at 70. The row's text, icons, press area and
// selection marker are all worked out from these two numbers.
constexpr float kRowTop = 30;
constexpr float kRowStep = 20;
constexpr float kRowW = 120;
constexpr float kRowH = 16;
constexpr float kPaneX = 8;
constexpr float kPaneY = 52;
// 356 - 30 - 8 = 318 units, which leaves a 30 unit strip before the list where the Send button
// stands.
constexpr float kPaneW = kListX - 30 - kPaneX;
constexpr float kInputY = 252;
// 252 - 4 - 52 = 196 units, so the pane ends 4 units above the input line.
constexpr float kPaneH = kInputY - 4 - kPaneY;
// Bubbles wrap at half the panel plus this, and keep this from the sides.
constexpr float kWrapExtra = 20;
constexpr float kSideGap = 20;
constexpr float kBubbleGap = 15;
constexpr float kAccept = 32;
constexpr int32_t kEnter = 13;
// Marks both the creation of a challenge duel and the joining of one, so dataReceived can tell the
// panel's own answers from those the duel list asked for.
constexpr const char* kChallengePurpose = "challenge";

Vorhast::Placement at(std::string name, float x, float y, float w, float h) {
    return {.name = std::move(name), .x = x, .y = y, .width = w, .height = h};
}

}  // namespace

VHChat::~VHChat() = default;

// Builds the panel once its app is known. The order matters: content and scroller come before the
// first tab switch, which fills them, and the arrows, marker and two list buttons come before
// emptyList and renderPlayers, which show or hide them.
void VHChat::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    showBacks = false;
    ChatPanel::startAnim();
    app.playSound("popUp");
    auto me = self<VHChat>();
    // Every press on the panel stays on it: nothing beneath reacts.
    auto back = parts::contentPicture(app, *this, "ext/chat_back.png", at("back", 0, 0, kW, kH));
    back->setTouchable(true);
    for (EventType type : {EventType::PointerPress, EventType::Click, EventType::PointerRelease}) {
        back->addListener(type, me, [](VHChat&, Event& e) { e.stopPropagation(); });
    }
    app.placePicture(*this, "dialogHeaderMed", at("titleBack", (kW - 160) / 2, -14, 160, 28));
    const std::string title = app.getNlsString("CHAT");
    parts::label(app, *this, parts::oneLine(app, app.littleCenterFormat, title, 140), title,
                 {.name = "title", .x = (kW - 140) / 2, .y = -8, .width = 140});
    // Starts empty; the room's name is written when the panel opens and again when the histories
    // are flushed.
    roomLabel = parts::label(app, *this, app.veryLittleCenterFormat, "",
                             {.name = "roomLabel", .x = 130, .y = 18, .width = 200});
    auto close = app.placeButton(*this, "btnCloseImgNormal", "btnCloseImgMo",
                                 at("btnClose", kW - 30, 4, 26, 26));
    // Here Unchanged takes the pending look off the balloon, because setBalloon maps it to
    // unsetModePendingMsgs. In apply the same value means the balloon is not touched.
    parts::onClick(*close, me, [](VHChat& c) {
        if (!c.parentVorhast) return;
        c.parentVorhast->playSound("btnLPressed");
        c.parentVorhast->hiddeChat();
        c.setBalloon(social::Balloon::Unchanged);
    });
    // The line is 356 - 30 - 8 - 4 = 314 wide and ends at 322, 6 units before the Send button at
    // 328.
    input = parts::inputField(app, *this, app.littleFormat,
                              {.name = "chatInput",
                               .backing = "backTextLong",
                               .x = kPaneX,
                               .y = kInputY,
                               .width = kListX - 30 - kPaneX - 4,
                               .height = 24,
                               .color = 0x000000,
                               .inset = 3});
    auto say = parts::contentButton(app, *this, "ext/chat_say.png", "ext/chat_say_mo.png",
                                    at("btnSend", kListX - 28, kInputY - 2, 28, 28), loaders_);
    parts::onClick(*say, me, [](VHChat& c) { c.submitLine(); });
    btnChallenge =
        parts::contentButton(app, *this, "ext/chat_sword_attack.png", "ext/chat_sword_attack.png",
                             at("btnChallenge", kListX + 20, kInputY - 2, 28, 28), loaders_);
    parts::onClick(*btnChallenge, me, [](VHChat& c) { c.btnChallengeClicked(); });
    btnSheet = app.placeButton(*this, "moreInfo", "moreInfoMO",
                               at("btnSheet", kListX + 56, kInputY - 2, 28, 28));
    parts::onClick(*btnSheet, me, [](VHChat& c) { c.btnSheetClicked(); });
    pane = std::make_shared<Sprite>();
    pane->setName("pane");
    pane->setPosition(app.scaleVNumber(kPaneX), app.scaleVNumber(kPaneY));
    // Bubbles and room entries are children of content, and scrolling moves content as a whole, so
    // their own positions are relative to its top and do not change with a drag.
    content = std::make_shared<Sprite>();
    content->setName("content");
    // The classic layer has no clock of its own; the scroller settles on
    // the panel's.
    frames_ = std::make_shared<ScreenTweens>(app.timers(), app.clock());
    // This pointer leads to the clock inside frames_ but shares ownership of the whole
    // ScreenTweens, so the clock cannot go while the scroller still holds it.
    std::shared_ptr<AnimClock> frames(frames_, &frames_->clock());
    scroller =
        TapScroller::create(content, app.scaleVNumber(kPaneW), app.scaleVNumber(kPaneH), frames);
    scroller->useHorizontal = false;
    scroller->useVertical = true;
    scroller->setName("paneScroller");
    pane->addChild(scroller);
    addChild(pane);
    placeTabs();
    // The three flags start false, so setTab does not return early here: it lights the Room tab
    // and draws whatever history the model already holds.
    switchToChatMode();
    // Each pass adds one element to each of the four row vectors, so one index means the same row
    // in all of them. The code that fills and empties rows relies on that.
    for (size_t row = 0; row < kRows; ++row) {
        const float y = kRowTop + kRowStep * static_cast<float>(row);
        playerCodes.push_back(parts::label(app, *this, app.veryLittleFormat, "",
                                           {.name = "playerCode" + std::to_string(row),
                                            .x = kListX + 26,
                                            .y = y,
                                            .width = kRowW - 26,
                                            .height = kRowH}));
        // The joined icon only fills the slot, since assignRow removes the old icon before making
        // a new one. emptyList hides it again below.
        playerStates.push_back(rowState(row, social::stateIcon(social::kJoinedState)));
        playerNames.emplace_back();
        playerClanLogos.emplace_back();
        auto area = app.placeButton(*this, "blank2", "blank2",
                                    at("pos" + std::to_string(row), kListX, y, kRowW, kRowH));
        // The row number is the place on the page, not in the whole list; the model turns it into
        // a player. When select returns false nothing is redrawn.
        parts::onClick(*area, me, [row](VHChat& c) {
            if (c.model.list.select(row)) c.showSelection();
        });
    }
    selectedPlayer = app.placePicture(*this, "selectedPlayer",
                                      at("selectedPlayer", kListX - 2, kRowTop, kRowW + 4, 18));
    // The marker is added after the rows' press areas and covers the selected one, so it has to
    // let presses through.
    selectedPlayer->setTouchable(false);
    arrowUp = app.placeButton(*this, "arrowUpImg", "arrowUpImgMO",
                              at("arrowUp", kListX + 52, kRowTop - 16, 16, 14));
    parts::onClick(*arrowUp, me, [](VHChat& c) {
        if (c.model.list.previousPage()) c.renderPlayers();
    });
    arrowDown = app.placeButton(*this, "arrowDownImg", "arrowDownImgMO",
                                at("arrowDown", kListX + 52, kRowTop + kRowStep * kRows, 16, 14));
    parts::onClick(*arrowDown, me, [](VHChat& c) {
        if (c.model.list.nextPage()) c.renderPlayers();
    });
    // Hides the placeholder icons and clears the selection; renderPlayers then sets the arrows
    // from the empty page.
    emptyList();
    renderPlayers();
    parts::centreDialog(app, *this, kW, kH, 14);
}

// Makes the icon and adds it to the panel, but the caller must store it in playerStates and remove
// the one it replaces. For row 2 the icon's top is 30 + 40 + 3 = 73.
std::shared_ptr<DisplayObject> VHChat::rowState(size_t row, std::string_view picture) {
    Vorhast& app = *parentVorhast;
    const float y = kRowTop + kRowStep * static_cast<float>(row) + 3;
    auto icon =
        parts::contentPicture(app, *this, std::string(picture),
                              at("playerState" + std::to_string(row), kListX + 13, y, 11, 10));
    // assignRow adds new icons after the press areas were placed, so they lie over them and would
    // swallow a press on the row.
    icon->setTouchable(false);
    return icon;
}

// Replaces the three tab buttons so that the showing one wears its pressed picture at rest too.
// Any button of the same name is removed first, so repeated calls do not stack them.
void VHChat::placeTabs() {
    Vorhast& app = *parentVorhast;
    struct TabLook {
        const char* name;
        const char* up;
        const char* down;
        const char* key;
        ChatTab tab;
    };
    const TabLook looks[] = {
        {"tabRoom", "chatCurrent", "chatCurrentMO", "CHAT_CURRENT", ChatTab::Room},
        {"tabDuel", "chatDuel", "chatDuelMO", "CHAT_DUEL", ChatTab::Duel},
        {"tabRooms", "rooms", "roomsMO", "ROOMS", ChatTab::Rooms}};
    float x = 8;
    for (const auto& look : looks) {
        while (auto old = childByName(look.name)) removeChild(old);
        const bool showing = (look.tab == ChatTab::Room && isInChatMode) ||
                             (look.tab == ChatTab::Duel && isInDuelMode) ||
                             (look.tab == ChatTab::Rooms && isInChannelsMode);
        auto button = app.placeButton(*this, showing ? look.down : look.up, look.down,
                                      at(look.name, x, 4, 26, 26));
        const ChatTab tab = look.tab;
        parts::onClick(*button, self<VHChat>(), [tab](VHChat& c) {
            if (c.parentVorhast) c.parentVorhast->playSound("btnLPressed");
            c.setTab(tab);
        });
        const std::string labelName = std::string(look.name) + "Label";
        // Labels look the same on every tab, so they are made once and kept. A button at x = 8 has
        // its middle at 21, and the 40 wide label from 1 to 41 shares it.
        if (!childByName(labelName)) {
            const std::string text = app.getNlsString(look.key);
            parts::label(app, *this, parts::oneLine(app, app.diminuteCenterFormat, text, 40), text,
                         {.name = labelName, .x = x - 7, .y = 31, .width = 40});
        }
        x += 38;
    }
}

// Moves model and flags to the tab, repaints the buttons and refills the pane. It does nothing
// when the tab already shows, so a caller that needs a redraw of the same tab clears the three
// flags first, as apply and submitLine do.
void VHChat::setTab(ChatTab tab) {
    const bool already = (tab == ChatTab::Room && isInChatMode) ||
                         (tab == ChatTab::Duel && isInDuelMode) ||
                         (tab == ChatTab::Rooms && isInChannelsMode);
    if (already) return;
    model.tab = tab;
    isInChatMode = tab == ChatTab::Room;
    isInDuelMode = tab == ChatTab::Duel;
    isInChannelsMode = tab == ChatTab::Rooms;
    if (parentVorhast) placeTabs();
    clearPane();
    // This tab shows a list of rooms in place of bubbles. The entries are 28 units apart, the
    // first at 8 and the second at 36, and the press area is added last so that it covers icon and
    // text.
    if (tab == ChatTab::Rooms) {
        if (!parentVorhast) return;
        Vorhast& app = *parentVorhast;
        float y = 8;
        for (std::string_view code : social::kMainRooms) {
            const std::string name = "pos" + std::string(code);
            auto icon = app.placePicture(*content, "rooms", at(name + "Icon", 10, y, 20, 20));
            auto text =
                parts::label(app, *content, app.littleFormat, app.getNlsString(code),
                             {.name = name + "Text", .x = 36, .y = y + 2, .width = kPaneW - 40});
            auto area =
                app.placeButton(*content, "blank2", "blank2", at(name, 10, y, kPaneW - 20, 20));
            const std::string room(code);
            parts::onClick(*area, self<VHChat>(), [room](VHChat& c) { c.switchRoom(room); });
            roomToClean.insert(roomToClean.end(), {icon, text, area});
            y += 28;
        }
        // The room list reads from its top, so any scroll left over from the bubbles is undone.
        content->setPosition(0, 0);
        return;
    }
    refill(tab);
}

void VHChat::switchToChatMode() {
    setTab(ChatTab::Room);
}

void VHChat::switchToDuelMode() {
    setTab(ChatTab::Duel);
}

void VHChat::switchToChannelsMode() {
    setTab(ChatTab::Rooms);
}

// Redraws the tab from the model's history: the entries are only added in the loop, then placed
// together in one pass. Without a history the pane stays empty.
void VHChat::refill(ChatTab tab) {
    if (const auto* history = model.historyOf(tab)) {
        for (const auto& entry : history->entries()) drawEntry(entry);
    }
    rearrangeMsgs();
    resetContentPosition();
}

// Bubbles, their challenge entries and the room list go together, so no key in duelMaps outlives
// its bubble. nextKey_ runs on, which keeps a key from an old bubble from matching a new one.
void VHChat::clearPane() {
    if (content) {
        content->removeChildren();
        content->clearGraphics();
    }
    msgs.clear();
    duelMaps.clear();
    roomToClean.clear();
}

// Adds a system line to the pane only. It is not put in the model's history, so the next refill
// drops it, and the caller has to run rearrangeMsgs to give it its place.
void VHChat::createNormalMsgVisual(const std::string& label, const std::string& text,
                                   uint32_t rgb) {
    drawEntry({social::LineKind::System, label, text, rgb, {}});
}

// Builds one bubble around its text and appends it to msgs. The box's origin is the text's top
// left corner, and the frame lies outside it at negative offsets, which is why rearrangeMsgs
// allows for the edge on both sides.
void VHChat::drawEntry(const social::ChatEntry& entry) {
    if (!parentVorhast || !content) return;
    Vorhast& app = *parentVorhast;
    const std::string own = app.globalPlayer.value_or("");
    Bubble bubble;
    bubble.key = "msg" + std::to_string(nextKey_++);
    bubble.tail = social::bubbleTail(entry, own);
    bubble.box = std::make_shared<Sprite>();
    bubble.box->setName(bubble.key);
    // Added before the label so that it lies beneath it; its real size is set once the text has
    // been measured.
    auto fill = app.placePicture(*bubble.box, "chatBubbleFill", at("fill", 0, 0, 1, 1));
    fill->setTouchable(false);
    // The kit's labels show text as it is: a "<b>" someone typed is read,
    // never obeyed.
    bubble.text = parts::label(app, *bubble.box, app.littleFormat,
                               social::bubbleText(entry, own, app.getNlsString("YOU")),
                               {.name = "text",
                                .x = 0,
                                .y = 0,
                                .width = kW / 2 + kWrapExtra,
                                .color = entry.colour,
                                .wrap = true});
    // The box in the label's own units: as wide as its longest line needs,
    // never wider than the wrap, and as tall as its wrapped text.
    const float wrap = kW / 2 + kWrapExtra;
    // The first call fixes the width and the second measures the height of the text as wrapped at
    // that width. A longest line of 100 gives a box of 105, and one of 258 is held at 260.
    bubble.text->setBoxSize(std::min(bubble.text->textWidth() + 5, wrap), 0);
    bubble.text->setBoxSize(std::min(bubble.text->textWidth() + 5, wrap),
                            bubble.text->textHeight() + 4);
    const float textW = bubble.text->width();
    const float textH = bubble.text->height();
    fill->setWidth(textW);
    fill->setHeight(textH);
    const float a = app.scaleVNumber(anchors);
    // placePicture takes design units, but the text's size is already scaled, so each piece is
    // placed first and then moved and sized in scaled units.
    auto piece = [&](const char* picture, float x, float y, float w, float h) {
        auto p = app.placePicture(*bubble.box, picture, at(picture, 0, 0, anchors, anchors));
        p->setPosition(x, y);
        p->setWidth(w);
        p->setHeight(h);
        p->setTouchable(false);
    };
    // With an edge of 5 and a text of 100 by 20, the frame runs from -5 to 105 across and from -5
    // to 25 down.
    piece("LineU", 0, -a, textW, a);
    piece("LineD", 0, textH, textW, a);
    piece("LineL", -a, 0, a, textH);
    piece("LineR", textW, 0, a, textH);
    piece("borderL", -a, -a, a, a);
    piece("borderR", textW, -a, a, a);
    piece("borderLB", -a, textH, a, a);
    piece("borderRB", textW, textH, a, a);
    // The tail starts one unit inside the bottom edge, at 20 + 5 - 1 = 24 in that example, so no
    // gap shows between them.
    if (bubble.tail == social::Tail::Left) piece("joinL", 0, textH + a - 1, 2 * a, 2 * a);
    if (bubble.tail == social::Tail::Right)
        piece("joinR", textW - 2 * a, textH + a - 1, 2 * a, 2 * a);
    if (entry.isChallenge()) {
        auto accept = app.placeButton(*bubble.box, "btnEndTurnImgNormal", "btnEndTurnImgMO",
                                      at("accept", 0, 0, kAccept, kAccept));
        // Centred on the text's height, so y is negative when the text is lower than the button: a
        // 20 high text and a 32 high button give -6.
        accept->setPosition(textW + a, (textH - accept->height()) / 2);
        // The handler keeps its own copy of the key, since the bubble is moved into msgs below and
        // may be dropped before the press comes.
        const std::string key = bubble.key;
        parts::onClick(*accept, self<VHChat>(), [key](VHChat& c) { c.acceptChallenge(key); });
        duelMaps[bubble.key] = entry.duelId;
    }
    content->addChild(bubble.box);
    msgs.push_back(std::move(bubble));
}

// Drops the oldest bubbles over the limit, adds up the heights, then places the rest from the
// newest upwards. At scale 1, texts of 20 and 40 give a height of 15 + 45 + 65 = 125; the newer
// box goes to 110 - 40 - 5 = 65 and the older to 45 - 20 - 5 = 20, so its frame starts one gap
// below the top.
void VHChat::rearrangeMsgs() {
    if (!parentVorhast || !content) return;
    Vorhast& app = *parentVorhast;
    while (msgs.size() > maxMsgCnt) {
        content->removeChild(msgs.front().box);
        duelMaps.erase(msgs.front().key);
        msgs.pop_front();
    }
    const float gap = app.scaleVNumber(kBubbleGap);
    const float side = app.scaleVNumber(kSideGap);
    const float width = app.scaleVNumber(kPaneW);
    const float a = app.scaleVNumber(anchors);
    float height = gap;
    for (const auto& bubble : msgs) height += bubble.text->height() + 2 * a + gap;
    float bottom = height - gap;
    for (auto it = msgs.rbegin(); it != msgs.rend(); ++it) {
        const float w = it->text->width();
        const float h = it->text->height();
        // Lines without a tail are centred. A 100 wide text with a right tail goes to 318 - 20 -
        // 100 - 5 = 193, which puts its frame's edge 20 from the pane's side; a left tail gives
        // 25.
        float x = (width - w) / 2;
        if (it->tail == social::Tail::Right) x = width - side - w - a;
        if (it->tail == social::Tail::Left) x = side + a;
        it->box->setPosition(x, bottom - h - a);
        bottom -= h + 2 * a + gap;
    }
    // Both calls below read this height, so it has to be stored first.
    contentHeight_ = height;
    sizeContent();
    resetContentPosition();
}

void VHChat::resetContentPosition() {
    if (!parentVorhast || !content) return;
    // The newest line rests on the pane's bottom; what rises above the
    // pane's top is masked off, and drags bring it back.
    const float paneH = parentVorhast->scaleVNumber(kPaneH);
    // In a 196 high pane, content of 500 moves to -304, while content of 125 stays at 0, so a few
    // lines start from the pane's top.
    content->setPosition(0, std::min(0.0f, paneH - contentHeight_));
}

void VHChat::sizeContent() {
    if (!content || !parentVorhast) return;
    // Clears the earlier rectangle, which would otherwise keep a larger old height after bubbles
    // were dropped.
    content->clearGraphics();
    // Unseen, yet it makes the empty parts of the pane draggable too.
    content->fillRect({0, 0, parentVorhast->scaleVNumber(kPaneW), contentHeight_}, 0, 0);
}

void VHChat::flushMessageHistory() {
    model.flushMessageHistory();
    clearPane();
    contentHeight_ = 0;
}

// Finds the balloon by its name among the classic screens and leaves quietly when it is absent or
// does not take notices.
void VHChat::setBalloon(social::Balloon look) {
    if (!parentVorhast) return;
    auto screen = parentVorhast->classicScreens().childByName("VHChatBallon");
    auto* balloon = dynamic_cast<ChatBalloonLooks*>(screen.get());
    if (!balloon || !balloon->notifies()) return;
    switch (look) {
        case social::Balloon::PendingMsgs:
            balloon->setModePendingMsgs();
            break;
        case social::Balloon::PendingDuel:
            balloon->setModePendingDuels();
            break;
        case social::Balloon::Unchanged:
            balloon->unsetModePendingMsgs();
            break;
    }
}

void VHChat::setRedBallon() {
    setBalloon(social::Balloon::PendingMsgs);
}

void VHChat::setSwordBallon() {
    setBalloon(social::Balloon::PendingDuel);
}

// The model reads each package first. Answers to duel creation and joining are then taken out of
// its effects and handled only when they belong to a request this panel tagged as its own.
void VHChat::dataReceived(const APIPackage& package) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const bool mine = app.answers().isDeliveringAnswerFor(weak_from_this(), kChallengePurpose);
    auto effects = model.dataReceived(package, app.globalPlayer.value_or(""));
    const std::string rule = package.rule().value_or("");
    if (rule == "duel.createduel" || rule == "duel.join") {
        // Only the panel's own request is answered here; the duel list's
        // answers are the list's.
        effects.duelAnswer.reset();
        if (mine) {
            auto event = social::readChatEvent(package);
            const auto* answer = event ? std::get_if<social::DuelAnswered>(&*event) : nullptr;
            // An answer that cannot be read is still passed on, as an empty DuelAnswered.
            duelAnswered(answer ? *answer : social::DuelAnswered{});
        }
    }
    apply(effects);
}

// Flushing and switching tabs both clear the pane, so they come before the new lines are drawn.
// The lines are laid out once, after the last is added.
void VHChat::apply(const social::ChatEffects& effects) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (effects.historiesFlushed) {
        clearPane();
        contentHeight_ = 0;
        if (roomLabel) roomLabel->setText("- " + app.getNlsString(app.globalLastRoom) + " -");
    }
    if (effects.toRoomTab) {
        // The model is on the Room tab already; the pane follows it.
        isInChatMode = isInDuelMode = isInChannelsMode = false;
        setTab(ChatTab::Room);
    }
    for (const auto& entry : effects.draw) drawEntry(entry);
    if (!effects.draw.empty()) rearrangeMsgs();
    if (!effects.sound.empty()) app.playSound(effects.sound);
    if (effects.balloon != social::Balloon::Unchanged) setBalloon(effects.balloon);
    // A page redraw covers its rows, so the single row is looked at only without one.
    if (effects.redrawPage) {
        renderPlayers();
    } else if (effects.redrawRow) {
        if (const auto* player = model.list.atRow(*effects.redrawRow)) {
            assignRow(*effects.redrawRow, *player);
        }
    }
    for (const auto& request : effects.send) send(request);
}

// Without a purpose the tag names no owner, so dataReceived will not take the answer for the
// panel's own.
void VHChat::send(const social::ChatRequest& request, std::string purpose) {
    if (!parentVorhast) return;
    RequestTag tag;
    if (!purpose.empty()) {
        tag.owner = weak_from_this();
        tag.purpose = std::move(purpose);
    }
    parentVorhast->sendRequest(request.rule, request.params, std::move(tag));
}

// Runs on each showing and hiding. The list is emptied before the model's effects are applied,
// because emptying it afterwards would wipe any players they had drawn.
void VHChat::notifyChatState(bool open) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    lastState = open;
    if (auto over = parentVHScreenEx.lock()) open ? over->chatIsOponed() : over->chatIsClosed();
    listenForKeys(open);
    if (open && roomLabel) roomLabel->setText("- " + app.getNlsString(app.globalLastRoom) + " -");
    emptyList();
    processCreateDuel = open;
    // An open character sheet does not outlast the panel: the dimming and the pointer to it are
    // dropped first, then the sheet is unloaded.
    if (!open && openedPlayerInfo_.lock()) {
        playerInfoClosed();
        app.unloadPreviousVHScreen("VHPJView");
    }
    apply(model.notifyChatState(open));
    if (!input) return;
    // The typing goes where the panel is: to its line while it shows (on
    // the desktop, where a keyboard is always there), nowhere once hidden.
    if (open && app.flags().isFash) FocusManager::giveFocus(input);
    auto* focus = FocusManager::of(app.classicScreens().stage().get());
    if (!open && focus && focus->focus() == input) focus->setFocus(nullptr);
}

// The old subscription is dropped before a new one is made, so opening twice does not send a line
// twice. The handler holds the panel weakly and does not keep it alive.
void VHChat::listenForKeys(bool on) {
    // Hidden, the panel takes no keys: Enter and Backspace belong to the
    // screen beneath.
    keys_.reset();
    if (!on) return;
    auto st = parentVorhast ? parentVorhast->classicScreens().stage() : nullptr;
    if (!st) return;
    std::weak_ptr<VHChat> weak = self<VHChat>();
    keys_ = st->subscribe(EventType::KeyDown, [weak](Event& e) {
        auto chat = weak.lock();
        if (chat && chat->lastState && e.keyCode == kEnter) chat->submitLine();
    });
}

void VHChat::emptyList() {
    for (size_t row = 0; row < playerCodes.size(); ++row) emptyRow(row);
    model.list.clear();
    showSelection();
}

// The icon is only hidden, since assignRow replaces it later. With the nick cleared, an emblem
// that arrives late no longer finds this row.
void VHChat::emptyRow(size_t row) {
    playerCodes[row]->setText("");
    playerStates[row]->setVisible(false);
    if (playerClanLogos[row]) removeChild(playerClanLogos[row]);
    playerClanLogos[row].reset();
    playerNames[row].clear();
}

void VHChat::assignRow(size_t row, const VHChatPlayer& player) {
    Vorhast& app = *parentVorhast;
    playerCodes[row]->setText(social::rowText(player, app.getNlsString("TRAINER")));
    if (playerClanLogos[row]) removeChild(playerClanLogos[row]);
    playerClanLogos[row].reset();
    removeChild(playerStates[row]);
    playerStates[row] = rowState(row, social::stateIcon(player.state));
    // Set before the emblem is asked for, because imageLoaded finds the row by this nick.
    playerNames[row] = player.code;
    if (player.clanId.empty() || !isPlainToken(player.clanId)) return;
    if (auto media = app.screenMedia()) {
        media->emblems().fetchImage(
            player.clanId, std::weak_ptr<IVHClanLogoLoaderCaller>(self<VHChat>()), player.code);
    }
}

// The emblem may come after the page has turned, so the row is looked up by nick. A player asked
// for on row 3 and now on row 5 gets it on row 5; one no longer shown gets none.
void VHChat::imageLoaded(const std::shared_ptr<const BitmapData>& emblem, const std::string& nick) {
    if (!parentVorhast || isUnloaded || !emblem || nick.empty()) return;
    auto row = std::find(playerNames.begin(), playerNames.end(), nick);
    if (row == playerNames.end()) return;
    const auto index = static_cast<size_t>(row - playerNames.begin());
    Vorhast& app = *parentVorhast;
    if (playerClanLogos[index]) removeChild(playerClanLogos[index]);
    auto icon = std::make_shared<Bitmap>(emblem, true);
    icon->setName("playerClanLogo" + std::to_string(index));
    icon->setWidth(app.scaleVNumber(10));
    icon->setHeight(app.scaleVNumber(10));
    icon->setPosition(app.scaleVNumber(kListX),
                      app.scaleVNumber(kRowTop + kRowStep * static_cast<float>(index) + 3));
    icon->setTouchable(false);
    addChild(icon);
    playerClanLogos[index] = icon;
}

// Fills the rows from the current page and empties those past its count: with 4 players on the
// page, rows 0 to 3 are assigned and the rest cleared.
void VHChat::renderPlayers() {
    if (!parentVorhast || playerCodes.empty()) return;
    const auto page = model.list.page();
    arrowUp->setVisible(page.up);
    arrowDown->setVisible(page.down);
    for (size_t row = 0; row < kRows; ++row) {
        if (const auto* player = row < page.count ? model.list.atRow(row) : nullptr) {
            assignRow(row, *player);
        } else {
            emptyRow(row);
        }
    }
    showSelection();
}

// Moves the marker and shows the two buttons only with a row selected; row 2 puts the marker at 30
// + 40 - 1 = 69. The marker is built after both buttons, so the check on it covers them too.
void VHChat::showSelection() {
    if (!selectedPlayer) return;
    const auto row = model.list.page().selectedRow;
    selectedPlayer->setVisible(row.has_value());
    if (row && parentVorhast) {
        selectedPlayer->setY(
            parentVorhast->scaleVNumber(kRowTop + kRowStep * static_cast<float>(*row) - 1));
    }
    btnChallenge->setVisible(row.has_value() && !creatingDuel_);
    btnSheet->setVisible(row.has_value());
}

void VHChat::submitLine() {
    if (!parentVorhast || !input) return;
    parentVorhast->playSound("btnLPressed");
    model.duelId = duelId;
    const bool toRoom = model.tab == ChatTab::Duel && !duelId;
    auto submission = model.submit(input->inputText());
    // With no duel to talk in, or when the model asks for it, the panel moves to the Room tab and
    // puts the same text to the model again. Only that second submission is sent.
    if (toRoom || submission.toRoomTab) {
        isInChatMode = isInDuelMode = isInChannelsMode = false;
        model.tab = ChatTab::Duel;
        setTab(ChatTab::Room);
        submission = model.submit(input->inputText());
    }
    if (submission.request) send(*submission.request);
    input->setInputText("");
}

void VHChat::btnChallengeClicked() {
    if (!parentVorhast || creatingDuel_) return;
    // A duel holds the panel: a second duel would take its leave requests.
    if (parentVHScreenEx.lock()) return;
    const std::string nick = model.list.selectedPlayerCode;
    if (nick.empty() || !isPlainToken(nick)) return;
    // Blocks a second press until the answer comes. The nick is kept apart because the selection
    // may have changed by then.
    creatingDuel_ = true;
    challengeFor_ = nick;
    btnChallenge->setVisible(false);
    createChallengeDuel(*parentVorhast, nick,
                        {.owner = weak_from_this(), .purpose = kChallengePurpose});
}

// Ends the wait for a duel that was created or joined. The flags are released first, whatever the
// answer says, so that a failure or a hidden panel does not leave the buttons blocked.
void VHChat::duelAnswered(const social::DuelAnswered& answer) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    using Request = social::DuelAnswered::Request;
    const bool created = answer.request == Request::Create;
    if (created) {
        creatingDuel_ = false;
    } else {
        joining_ = false;
        closeDialogWait();
    }
    const std::string nick = challengeFor_.value_or("");
    if (created) challengeFor_.reset();
    // A panel hidden in the meantime neither sends the challenge nor opens the duel.
    if (lastState) {
        if (answer.ok && !answer.duelId.empty()) {
            // The other player is told before gotoDuel, which hides the panel.
            if (created) {
                if (auto request = social::challengeRequest(nick, answer.duelId)) send(*request);
            }
            gotoDuel(answer.duelId);
            return;
        }
        if (!answer.ok) {
            showDialogInfo(app.getNlsString("VHDuels." + withoutRequestSeparators(answer.error)));
        }
    }
    // Reached when no duel opened; brings the Challenge button back if a player is still selected.
    showSelection();
}

// Joins the duel behind a challenge bubble. Nothing happens while another join is pending, while a
// duel holds the panel, or when the bubble has since been dropped.
void VHChat::acceptChallenge(const std::string& bubbleKey) {
    if (!parentVorhast || joining_ || parentVHScreenEx.lock()) return;
    auto it = duelMaps.find(bubbleKey);
    if (it == duelMaps.end()) return;
    auto request = social::joinRequest(it->second);
    if (!request) return;
    // Set only once a request exists, since the answer is what clears it and closes the wait
    // dialog.
    joining_ = true;
    showDialogWait(parentVorhast->getNlsString("JOINNING_DUEL"), false);
    send(*request, kChallengePurpose);
}

void VHChat::gotoDuel(const std::string& duelId) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Holds the panel through both calls, in case opening the duel or hiding the chat lets go of
    // it.
    auto keep = self();
    openDuelFromChat(app, duelId);
    app.hiddeChat();
}

void VHChat::switchRoom(std::string_view roomCode) {
    if (auto request = social::switchRoomRequest(roomCode)) send(*request);
}

void VHChat::btnSheetClicked() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const std::string nick = model.list.selectedPlayerCode;
    if (nick.empty()) return;
    parts::dim(app, *this, "backDisablePINFO");
    // The sheet takes the reply listener as it opens; the switcher gives it
    // back to whoever held it when the sheet ends.
    openedPlayerInfo_ = openCharacterSheet(app, *this, nick);
    // If no sheet came of it, the dimming is taken off at once, as no closing sheet would do it.
    if (!openedPlayerInfo_.lock()) playerInfoClosed();
}

void VHChat::playerInfoClosed() {
    parts::undim(*this, "backDisablePINFO");
    openedPlayerInfo_.reset();
}

// Runs once and holds the panel until the end. Keys, bubbles and scroller are let go before the
// clock the scroller settles on, and the base class finishes last.
void VHChat::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    parentVHScreenEx.reset();
    keys_.reset();
    loaders_.clear();
    clearPane();
    scroller.reset();
    frames_.reset();
    ChatPanel::unLoad();
}

}  // namespace vh
