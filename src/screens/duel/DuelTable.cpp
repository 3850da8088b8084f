/*
 * Builds the duel table as a tree of display objects and lays it out. The skeleton creates the
 * dividers, decks, labels, buttons and panels once, mostly placing each against ones already
 * built, so the order of construction matters. The layout methods can run again later: they look
 * the deck pictures up by child name and derive the places of nick, counters and markers from
 * them, using the shared card size. Changing that size or a card back therefore moves or replaces
 * objects without rebuilding the table. Design units are turned into stage units through the scale
 * of the owning Vorhast, and indexes 0 and 1 of the seat vectors stand for the lower and upper
 * half.
 */
#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/ChatPanels.h"
#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "downloaders/files/PictureNames.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHButtonEx.h"
#include "downloaders/widgets/VHImageEx.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/duel/VHDuelEx.h"
#include "utils/RequestText.h"
#include "utils/gpufonts/GpuFonts.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kDeckCountRed = 0xC92E2E;
// The widest caption of the top bar on one line, in design units.
constexpr float kTopCaptionWidth = 42;
// The waiting room's texts take the width of its box, less its border.
constexpr float kWaitingW = 280;

// Yields null both when the kit has no picture under that name and when what it returns is not a
// GpuImage, because the dynamic cast of either gives null. The callers pass that null on to the
// image constructor.
std::shared_ptr<Texture> textureOf(Vorhast& app, std::string_view picture) {
    auto image = std::dynamic_pointer_cast<GpuImage>(app.kit().gpuImage(picture));
    return image ? image->texture() : nullptr;
}

// The edge and centre helpers read the object's present size, so a control has to get its final
// width and height before others are placed by it.
float right(const DisplayObject& o) {
    return o.x() + o.width();
}
float bottom(const DisplayObject& o) {
    return o.y() + o.height();
}
float centreX(const DisplayObject& o) {
    return o.x() + o.width() / 2;
}
float centreY(const DisplayObject& o) {
    return o.y() + o.height() / 2;
}
// The top left corner is derived from the current size, so resizing the object afterwards moves
// its centre away from the given point.
void centreOn(DisplayObject& o, float cx, float cy) {
    o.setPosition(cx - o.width() / 2, cy - o.height() / 2);
}
// Accepts null, which lets callers hide slots that may never have been filled, such as a
// profession icon the app had no picture for.
void hide(const std::shared_ptr<DisplayObject>& o) {
    if (o) o->setVisible(false);
}

// The factor of a card-size value; none for a value the options never store.
std::optional<float> cardSizeFactor(std::string_view value) {
    // The factor multiplies the full card size of 95 by 122 design units. At a scale of 1,
    // CS_MEDIUM gives 95 * 0.78 = 74.1 by 122 * 0.78 = 95.16.
    if (value == "CS_BIG") return 1.0f;
    if (value == "CS_MEDIUM") return 0.78f;
    if (value == "CS_SMALL") return 0.65f;
    if (value == "CS_VERY_SMALL") return 0.55f;
    return std::nullopt;
}

}  // namespace

// ----- controls -----

std::shared_ptr<DisplayObject> VHDuelEx::embedded(std::string_view picture, const std::string& name,
                                                  float w, float h, bool button) {
    // Width and height are design units and are set before scaleObject converts them. A caller
    // that wants a size in stage units sets it again on the returned object.
    Vorhast& app = *parentVorhast;
    std::shared_ptr<GpuImage> image;
    if (button) {
        image = std::make_shared<GpuButton>(textureOf(app, picture));
    } else {
        image = std::make_shared<GpuImage>(textureOf(app, picture));
    }
    image->setName(name);
    image->setWidth(w);
    image->setHeight(h);
    app.scaleObject(*image);
    addChild(image);
    return image;
}

// Like embedded, but the picture comes through the media layer. Without one, a control with the
// blankLoading texture takes its place under the same name and size, so the layout does not depend
// on whether the layer is there.
std::shared_ptr<DisplayObject> VHDuelEx::content(const std::string& picture,
                                                 const std::string& name, float w, float h,
                                                 bool button) {
    Vorhast& app = *parentVorhast;
    std::shared_ptr<GpuImage> image;
    if (auto media = app.screenMedia()) {
        if (button) {
            image = VHButtonEx::create(media, picture);
        } else {
            image = VHImageEx::create(media, picture);
        }
    } else if (button) {
        image = std::make_shared<GpuButton>(textureOf(app, "blankLoading"));
    } else {
        image = std::make_shared<GpuImage>(textureOf(app, "blankLoading"));
    }
    image->setName(name);
    image->setWidth(w);
    image->setHeight(h);
    app.scaleObject(*image);
    addChild(image);
    // Controls get replaced during a duel, for example when a board changes. Dropping the entries
    // of destroyed ones here keeps the list from growing with each replacement.
    std::erase_if(shownPictures_, [](const auto& p) { return p.first.expired(); });
    // A weak pointer, so this record does not keep a removed control alive. The requested picture
    // is noted even when the blank texture is what was drawn.
    shownPictures_.emplace_back(std::weak_ptr<const DisplayObject>(image), picture);
    return image;
}

// Compares live objects by address. Expired entries are passed over, so a new control that reuses
// an old address is not mistaken for the old one. The result is empty for null and for controls
// that content did not make.
std::string VHDuelEx::pictureShownBy(const DisplayObject* control) const {
    for (const auto& [weak, picture] : shownPictures_) {
        if (auto o = weak.lock(); o && o.get() == control) return picture;
    }
    return {};
}

std::shared_ptr<BitmapTextField> VHDuelEx::label(const std::string& name, float w, float h,
                                                 float size, uint32_t colour,
                                                 const std::string& text, bool digits) {
    Vorhast& app = *parentVorhast;
    auto field = std::make_shared<BitmapTextField>(GpuFonts::registry(), w, h, text,
                                                   GpuFonts::kDefaultFace, size, colour);
    field->setName(name);
    // No label of the table has a handler: a tap goes to what lies under it.
    field->setTouchable(false);
    // Fields that show only figures, such as the turn clock, go through the separate scaling for
    // numbers.
    if (digits) {
        GpuHelper::scaleLabelNum(app, *field);
    } else {
        GpuHelper::scaleLabel(app, *field);
    }
    addChild(field);
    return field;
}

// A null control is skipped, so a button that was not built needs no test at the call. The state
// of the screen is checked when the event arrives and not when the listener is added, so a tap
// after unloading does nothing.
void VHDuelEx::wire(const std::shared_ptr<DisplayObject>& control, void (VHDuelEx::*handler)()) {
    if (!control) return;
    control->addListener(EventType::Triggered, self<VHDuelEx>(), [handler](VHDuelEx& d, Event&) {
        if (d.parentVorhast && !d.isUnloaded) (d.*handler)();
    });
}

// ----- construction -----

void VHDuelEx::drawSkeleton() {
    // The steps below depend on each other: decks are placed by the horizontal divider, nicks by
    // the deck pictures, counters by the lower nick, and the panels by the dividers. cardsW and
    // cardsH must already be set, since the deck pictures take their size from them.
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Offsets passed to setPosition are design units and need s, while sizes read back from a
    // control are stage units already and must not go through it again.
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    playerHandCards.assign(2, {});
    playerCards.assign(2, {});

    hDividerIns = embedded("hDivider", "hDivider", 520, 10);
    hDividerIns->setPosition(s(-10), app.stageH / 2 - hDividerIns->height() / 2);
    vDividerIns = embedded("vDivider", "vDivider", 10, 395);
    vDividerIns->setPosition(s(90), s(-10));

    realDeck.assign(2, nullptr);
    deck.assign(2, nullptr);
    for (int seat = 0; seat < 2; ++seat) {
        const auto i = static_cast<size_t>(seat);
        // The name "rdeck." plus the seat is relied on elsewhere: the layout methods find the
        // picture by it, even after updatePlayerBackDeck has put another object in its place.
        realDeck[i] = content("ext/deck_high.png", "rdeck." + std::to_string(seat), 95, 122);
        deck[i] = embedded("deckImage", "deck" + std::to_string(seat), 72.25f, 85);
        // The two decks mirror each other about the divider, 18 units from it. The upper one also
        // subtracts its own height, because y is the top edge.
        const float y =
            seat == 0 ? bottom(*hDividerIns) + s(18) : hDividerIns->y() - s(18) - deck[i]->height();
        deck[i]->setPosition(s(10), y);
        // Only possible now, since the method reads the place of deck[i] and finds the picture by
        // name.
        updateRealDecksDim(seat);
    }
    // The upper seat starts hidden but is laid out in full, because later steps read the positions
    // of both seats.
    hide(realDeck[1]);
    hide(deck[1]);

    playerName.assign(2, nullptr);
    for (int seat = 0; seat < 2; ++seat) {
        // Centred over its deck, a nick has the room between the stage's
        // edge and the divider.
        const float middle = centreX(*realDeck[static_cast<size_t>(seat)]);
        // The room is twice the shorter distance to either side, divided by the ratio because
        // label expects design units. At a scale of 1 with full size cards the middle is 10 +
        // 72.25 / 2 = 46.125, the divider stands at 90, and the room is 2 * 43.875 - 4 = 83.75.
        const float room = 2 * std::min(middle, vDividerIns->x() - middle) / app.rescaleRatio - 4;
        auto name = label("playerName" + std::to_string(seat), room, 15, 13, kWhite, " ");
        name->setHAlign(HAlign::Left);
        name->setVAlign(VAlign::Top);
        playerName[static_cast<size_t>(seat)] = name;
        updatePlayerDim(seat);
    }
    hide(playerName[1]);

    playerProfession.assign(2, nullptr);
    for (int seat = 0; seat < 2; ++seat) {
        auto icon = app.getProfessionImage(Vorhast::PRF_ALCHEMIST);
        // The slot stays null when there is no picture, so code that reads playerProfession has to
        // test it.
        if (!icon) continue;
        icon->setName("playerProfession" + std::to_string(seat));
        icon->setWidth(26);
        icon->setHeight(26);
        app.scaleObject(*icon);
        // Inserting at the index of the first nick pushes that nick up by one, so both icons are
        // drawn beneath the nicks and cannot cover them.
        addChildAt(icon, childIndex(playerName[0].get()));
        const auto& nameLabel = *playerName[static_cast<size_t>(seat)];
        icon->setPosition(realDeck[0]->x(), centreY(nameLabel) - icon->height() / 2);
        playerProfession[static_cast<size_t>(seat)] = icon;
    }
    hide(playerProfession[1]);

    playerState.assign(2, nullptr);
    for (int seat = 0; seat < 2; ++seat) {
        auto state = label("playerState" + std::to_string(seat), 100, 15, 13, kWhite, "");
        state->setVAlign(VAlign::Top);
        const auto& d = *deck[0];
        const auto& own = *deck[static_cast<size_t>(seat)];
        // The state stands on the divider's side of each deck: above the lower one, below the
        // upper one. Both decks share the same x, so deck[0] gives the centre for both seats.
        const float y = seat == 0 ? d.y() - s(6) - state->height() : bottom(own) + s(5);
        state->setPosition(centreX(d) - state->width() / 2, y);
        state->setVisible(false);
        playerState[static_cast<size_t>(seat)] = state;
    }

    yellowCardsImg.assign(2, nullptr);
    yellowCardsText.assign(2, nullptr);
    for (int seat = 0; seat < 2; ++seat) {
        const auto i = static_cast<size_t>(seat);
        yellowCardsImg[i] = embedded("imgYellowCard", "yellowCard" + std::to_string(seat), 15, 20);
        yellowCardsImg[i]->setVisible(false);
        // Created after its card image, so the number is drawn on top of it.
        yellowCardsText[i] =
            label("yellowCardsText" + std::to_string(seat), 30, 15, 13, kBlack, "0");
        yellowCardsText[i]->setVAlign(VAlign::Top);
        yellowCardsText[i]->setVisible(false);
        updateYellowCardstDim(seat);
    }

    playerCardsLeftCnt.assign(2, nullptr);
    // No real count is negative, so -1 differs from every number of cards that can be stored
    // later.
    playerCardsLeftCntNumber.assign(2, -1);
    for (int seat = 0; seat < 2; ++seat) {
        auto count = label("cardsLeft" + std::to_string(seat), 60, 15, 13, kDeckCountRed, "(23)");
        count->setVAlign(VAlign::Top);
        count->setVisible(false);
        playerCardsLeftCnt[static_cast<size_t>(seat)] = count;
        updateDeckCardCntDim(seat);
    }

    // Makes an icon and its text as a hidden pair named after one stem, for example "powerIcon"
    // and "powerCount". They get no position here; updateCardCountDim places all three pairs in a
    // row.
    const auto counter = [&](const char* picture, const char* name) {
        auto icon = content(picture, std::string(name) + "Icon", 20, 20);
        icon->setVisible(false);
        auto text = label(std::string(name) + "Count", 40, 15, 13, kWhite, "0/0");
        text->setVAlign(VAlign::Top);
        text->setVisible(false);
        return std::pair{icon, std::static_pointer_cast<DisplayObject>(text)};
    };
    std::tie(imgPowerCntIns, txtPowerCnt) = counter("ext/filter_pow.png", "power");
    std::tie(imgCriatureCntIns, txtCriatureCnt) = counter("ext/filter_cre.png", "creature");
    std::tie(imgObjectCntIns, txtObjectCnt) = counter("ext/filter_obj.png", "object");
    // Has to run before btnMaximus is placed, since that button copies the position of the first
    // icon.
    updateCardCountDim();
    // A blank button laid over the row of counters, so one tap area serves all three. At a scale
    // of 1 it is 20 * 3.7 = 74 wide, while the row runs from 10 to 86, that is 76.
    btnMaximus = embedded("blank", "btnMaximus", 20, 20, true);
    btnMaximus->setWidth(imgPowerCntIns->width() * 3.7f);
    btnMaximus->setHeight(imgPowerCntIns->height() + s(5));
    btnMaximus->setPosition(imgPowerCntIns->x(), imgPowerCntIns->y());
    wire(btnMaximus, &VHDuelEx::btnMaximusClicked);

    // The top bar comes first because it makes btnNoDefender, whose caption buildCentreLine then
    // places.
    buildTopBar();
    buildCentreLine();

    backCardsIns = content("ext/duel_backunits_large_ws.png", "backCards", 100, 162);
    backCardsIns->setWidth(app.stageW - s(130));
    // Only the top 15 units reach into the stage at this position; the rest lies below its lower
    // edge.
    backCardsIns->setPosition(s(110), app.stageH - s(15));
    backCardsIns->setVisible(false);
    btnPaneMove = embedded("paneUp", "btnPaneMove", 40, 40, true);
    btnPaneMove->setPosition(right(*backCardsIns) - s(40), backCardsIns->y() - s(20));
    btnPaneMove->setVisible(false);
    // These two are kept as pictures only and are not added to the table here, unlike the button
    // made from "paneUp" above.
    paneUpIns = app.kit().gpuImage("paneUp");
    paneDownIns = app.kit().gpuImage("paneDown");
    selectedUnitIns = embedded("selectedUnit", "selectedUnit", 95, 122);
    selectedPlayingPowerIns = embedded("selectedPlayingPower", "selectedPlayingPower", 95, 122);
    // The frames mark cards but must not catch taps meant for the card, so touch is switched off.
    // updateSelectorsDim below gives them their real size.
    for (const auto& frame : {selectedUnitIns, selectedPlayingPowerIns}) {
        frame->setPosition(0, 0);
        frame->setVisible(false);
        frame->setTouchable(false);
    }
    updateSelectorsDim();

    // The waiting box is centred on the events line, so buildCentreLine must have run.
    buildWaitingRoom();
    buildPowerColumn();

    concededTurnBack = embedded("backText", "concededTurnBack", 10, 25);
    concededTurnBack->setWidth(deck[0]->width() - s(5));
    concededTurnBack->setPosition(centreX(*deck[0]) - concededTurnBack->width() / 2 - s(2.5f),
                                  deck[0]->y() + s(5));
    concededTurnBack->setVisible(false);
    concededTurnText = label("concededTurnText", 100, 30, 13, kWhite, app.getNlsString("STARTS"));
    centreOn(*concededTurnText, centreX(*concededTurnBack), centreY(*concededTurnBack));
    concededTurnText->setVisible(false);

    if (app.globalPlayerLevel < 3) {
        hide(btnConcedeTurn);
        hide(btnConcedeTurnLabel);
    }

    // Wired only after all builders have run, because wire ignores a null pointer silently and a
    // button built later would stay without its handler.
    wire(btnStart, &VHDuelEx::btnStartClicked);
    wire(btnExit, &VHDuelEx::btnExitClicked);
    wire(btnPaneMove, &VHDuelEx::btnPaneMoveTapped);
    wire(btnEndTurn, &VHDuelEx::btnEndTurnClicked);
    wire(btnKick, &VHDuelEx::btnKickClicked);
    wire(btnNoDefender, &VHDuelEx::btnNoDefenderTapped);
    wire(btnReady, &VHDuelEx::btnReadyClicked);
    wire(btnPreferences, &VHDuelEx::btnPreferencesClicked);
    wire(btnMenu, &VHDuelEx::btnMenuClicked);
    wire(btnHidde, &VHDuelEx::btnHiddeClicked);
    wire(btnConcedeTurn, &VHDuelEx::btnConcedeTurnClicked);
    timer->onTick([this] { timeActions(); });
    timerTurnTime->onTick([this] { timeTurnTimeActions(); });
    // The timers belong to the screen: destroying it cancels their handlers.
    timerRules2->onTick([this] { timerRulesActions(); });
    stallGuard_->onTick([this] { stallGuardTick(); });
    setTimerRulesState(true);
    pumpStarted_ = true;
    stallGuard_->start();
    // The two resting heights of the pane's top edge. With a pane 162 high at a scale of 1 and a
    // stage of 320, down is 318, which leaves 2 units showing, and up is 320 - 162 + 72 = 230,
    // which shows 90.
    paneDestDown = app.stageH - s(2);
    paneDestUp = app.stageH - backCardsIns->height() + s(72);
    fetchDuelInfo();
    // The same guard as in wire, written out because this handler needs the event itself.
    addListener(EventType::Touch, self<VHDuelEx>(), [](VHDuelEx& d, Event& e) {
        if (d.parentVorhast && !d.isUnloaded) d.onTouch(e);
    });
    wire(btnLupa, &VHDuelEx::btnZoomClicked);
    if (duelId) app.setChatDuelId(*duelId);
    if (auto chat = app.globalVHChat) chat->switchToDuelMode();
}

// Places the row of buttons along the top edge, each with a caption made by the local helper. Many
// controls start at alpha 0 or invisible, so their places are fixed here and showing them needs no
// new layout.
void VHDuelEx::buildTopBar() {
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    // A label under a button, centred, its top 7 above the button's bottom.
    const auto under = [&](const std::shared_ptr<DisplayObject>& button, const std::string& name,
                           float w, float h, const std::string& key, float up = 7) {
        auto text = label(name, w, h, 13, kWhite, key.empty() ? "" : app.getNlsString(key));
        // The buttons stand 45 apart: a longer caption is set smaller to
        // one line, so no two captions meet, and none leaves the stage.
        const float wide = text->textBounds().width;
        // Only captions in a box of one line are shrunk; the concede caption, 50 high, keeps its
        // size and may wrap. A caption 63 wide is set at 42 / 63, two thirds of its size.
        if (h <= 15 && wide > kTopCaptionWidth) {
            text->setFontSize(text->fontSize() * kTopCaptionWidth / wide);
            GpuHelper::scaleLabel(app, *text);
        }
        const float x = centreX(*button) - text->width() / 2;
        // The clamp shifts captions near an edge inwards. On a stage of 480 at a scale of 1,
        // btnEndTurn has its centre at 450, so its 80 wide label would start at 410 and is moved
        // to 400. The stage must be at least as wide as the label, as std::clamp requires.
        text->setPosition(std::clamp(x, 0.0f, app.stageW - text->width()), bottom(*button) - s(up));
        return std::static_pointer_cast<DisplayObject>(text);
    };
    btnMenu = embedded("paneDown", "btnMenu", 40, 40, true);
    btnMenu->setPosition(centreX(*vDividerIns) - btnMenu->width() / 2 + s(2), s(-15));
    btnMenu->setAlpha(0);
    btnMenuLabel = under(btnMenu, "btnMenuLabel", 80, 15, "");
    btnMenuLabel->setAlpha(0);
    backMenu = embedded("backDisabled", "backMenu", 175, 50);
    backMenu->setPosition(s(105), 0);
    backMenu->setAlpha(0);
    // Alpha 0 leaves the visible flag set, so touch is switched off separately.
    backMenu->setTouchable(false);
    btnExit = content("ext/btn_exit.png", "btnExit", 30, 30, true);
    btnExit->setPosition(s(110), s(5));
    btnExit->setVisible(false);
    btnExitLabel = under(btnExit, "btnExitLabel", 80, 15, "EXIT");
    btnExitLabel->setVisible(false);
    btnEndTurn = embedded("btnEndTurnImgNormal", "btnEndTurn", 30, 30, true);
    btnEndTurn->setPosition(app.stageW - s(15) - btnEndTurn->width(), s(0.5f));
    btnEndTurn->setVisible(false);
    btnEndTurnLabel = under(btnEndTurn, "btnEndTurnLabel", 80, 15, "END_TURN");
    btnEndTurnLabel->setVisible(false);
    btnPreferences = embedded("btnPreferencesImgNormal", "btnPreferences", 30, 30, true);
    btnPreferences->setPosition(s(155), s(5));
    btnPreferencesLabel = under(btnPreferences, "btnPreferencesLabel", 80, 15, "OPTIONS");
    btnPreferencesLabel->setX(btnPreferencesLabel->x() - s(3));
    timeIcon = embedded("clockImage", "timeIcon", 30, 30);
    timeIcon->setPosition(s(200), s(5));
    timeIconLabel = under(timeIcon, "timeIconLabel", 80, 15, "");
    // The same object as timeIconLabel, kept under its real type so its text can be set. The cast
    // holds because the helper gets its field from label. The field was measured while empty, so
    // the width limit for captions has not been applied to it.
    btnDuelTimeLabel = std::static_pointer_cast<BitmapTextField>(timeIconLabel);
    btnDuelTimeLabel->setText("90m");
    btnHidde = embedded("btnHiddeImgNormal", "btnHidde", 30, 30, true);
    btnHidde->setPosition(s(245), s(1));
    btnHidde->setAlpha(0);
    btnHiddeLabel = under(btnHidde, "btnHiddeLabel", 100, 15, "HIDE", 3);
    btnHiddeLabel->setAlpha(0);
    btnRanked = embedded("topSes", "btnRanked", 30, 30, true);
    // Occupies the same spot as btnHidde, which is at alpha 0. The two would overlap if both were
    // shown.
    btnRanked->setPosition(s(245), s(5));
    btnRanked->setVisible(false);
    wire(btnRanked, &VHDuelEx::btnRankedClicked);
    btnRankedLabel = under(btnRanked, "btnRankedLabel", 80, 15, "RANKED_DUEL");
    btnRankedLabel->setVisible(false);
    btnConcedeTurn = content("ext/deck_activate.png", "btnConcedeTurn", 30, 30, true);
    btnConcedeTurn->setPosition(app.stageW - s(60), s(4));
    btnConcedeTurn->setVisible(false);
    btnConcedeTurnLabel =
        under(btnConcedeTurn, "btnConcedeTurnLabel", 80, 50, "CONCEDE_1RT_TURN", 6);
    btnConcedeTurnLabel->setX(btnConcedeTurnLabel->x() - s(3));
    btnConcedeTurnLabel->setVisible(false);
    btnNoDefender = embedded("noDefendImg", "btnNoDefender", 40, 40, true);
    // The combat sizes are screen units, and so are these offsets.
    btnNoDefender->setPosition(right(*deck[0]) + cardsWCombat / 2 + 40,
                               centreY(*hDividerIns) + cardsHCombat / 6 - 75);
    btnNoDefender->setVisible(false);
    // Placed under its button once the turn's line across the middle is
    // built (placeDontDefend).
    auto noDefend = label("btnNoDefenderLabel", 100, 18, 13, kWhite, app.getNlsString("NO_DEFEND"));
    // Wrapping is switched off before the fitting, so the caption is fitted as a single line.
    noDefend->setWordWrap(false);
    GpuHelper::fitLabel(app, *noDefend, 9);
    noDefend->setVisible(false);
    btnNoDefenderLabel = noDefend;
}

// Builds what lies along the horizontal divider. The joiner sits where the dividers meet and is
// the reference for the arrows, the marker and the combat buttons, so it has to be placed before
// them.
void VHDuelEx::buildCentreLine() {
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    const float middle = centreY(*hDividerIns);
    eventsBackIns = content("ext/duel_line.png", "eventsBack", 100, 37.5f);
    // On a stage of 480 at a scale of 1 the line starts at 98 and is 362 wide, ending at 460. The
    // turn clock, placed from 442 to 477 and added later, is drawn over its right end.
    eventsBackIns->setWidth(app.stageW - s(118));
    eventsBackIns->setPosition(right(*vDividerIns) - s(2),
                               middle - eventsBackIns->height() / 2 + s(5));
    auto line = label("eventsLabel", 320, 15, 13, kWhite, "");
    line->setPosition(centreX(*eventsBackIns) - line->width() / 2 + s(5),
                      eventsBackIns->y() + s(5));
    eventsLabel = line;
    joinerIns = content("ext/duel_but.png", "joiner", 23, 20);
    centreOn(*joinerIns, right(*vDividerIns) - s(4), middle - s(2));
    btnExpandUp = content("ext/duel_expandup.png", "btnExpandUp", 40, 27, true);
    // The arrow overlaps the joiner by 9 units, and the arrow below does the same from the other
    // side. A change to the joiner's height thus keeps the overlap.
    btnExpandUp->setPosition(centreX(*joinerIns) - btnExpandUp->width() / 2,
                             joinerIns->y() + s(9) - btnExpandUp->height());
    btnExpandUp->setVisible(false);
    wire(btnExpandUp, &VHDuelEx::btnExpandUpClicked);
    btnExpandDown = content("ext/duel_expanddown.png", "btnExpandDown", 40, 27, true);
    btnExpandDown->setPosition(centreX(*joinerIns) - btnExpandDown->width() / 2,
                               bottom(*joinerIns) - s(9));
    btnExpandDown->setVisible(false);
    wire(btnExpandDown, &VHDuelEx::btnExpandDownClicked);
    // The marker is a flag more than a picture: the same size at every scale.
    imgSendCommandIns = embedded("imgSendCommand", "imgSendCommand", 25, 25);
    // Undoes the scaling that embedded has just applied, so centring must come after these two
    // lines.
    imgSendCommandIns->setWidth(25);
    imgSendCommandIns->setHeight(25);
    centreOn(*imgSendCommandIns, centreX(*joinerIns), centreY(*joinerIns));
    imgSendCommandIns->setVisible(false);
    turnTimeIcon = content("ext/duel_clock.png", "turnTimeIcon", 35, 35);
    turnTimeIcon->setPosition(app.stageW - s(3) - turnTimeIcon->width(),
                              middle - turnTimeIcon->height() / 2);
    // The last argument selects the scaling for numbers, as the clock shows figures.
    auto clockText = label("turnTimeIconLabel", 80, 17, 15, kWhite, "", true);
    centreOn(*clockText, centreX(*turnTimeIcon) - s(2.3f), centreY(*turnTimeIcon) - s(2.5f));
    turnTimeIconLabel = clockText;
    // dx is the distance in design units from the joiner's centre to the button's centre. The
    // buttons start hidden.
    const auto besideJoiner = [&](const char* picture, const char* name, float dx) {
        auto b = content(picture, name, 35, 35, true);
        centreOn(*b, centreX(*joinerIns) + s(dx), centreY(*joinerIns) - s(0.5f));
        b->setVisible(false);
        return b;
    };
    // Possible from here on, because eventsBackIns and btnNoDefender both have their final places.
    placeDontDefend();
    btnLupa = besideJoiner("ext/state_lupa.png", "btnLupa", 62);
    btnAttackWithAll = besideJoiner("ext/duel_attackall.png", "btnAttackWithAll", 32);
    wire(btnAttackWithAll, &VHDuelEx::btnAttackWithAllClicked);
    // Takes exactly the place of btnAttackWithAll, so only one of the two can be shown at a time
    // without covering the other.
    btnAttackWithAllCancel = besideJoiner("ext/duel_stopattack.png", "btnAttackWithAllCancel", 32);
    wire(btnAttackWithAllCancel, &VHDuelEx::btnAttackWithAllCancelClicked);
}

// Returns without effect while one of the pieces is absent, so it can be called at any stage of
// construction and again after the button or the caption changes.
void VHDuelEx::placeDontDefend() {
    auto text = std::dynamic_pointer_cast<BitmapTextField>(btnNoDefenderLabel);
    if (!parentVorhast || !text || !btnNoDefender || !eventsBackIns) return;
    // The button stands across the turn's line in the middle, whose text
    // may reach it: its caption goes under both, never over the line or
    // the button.
    const float top = std::max(bottom(*btnNoDefender), bottom(*eventsBackIns));
    // Subtracting the text's own offset aligns the visible letters, not the box, with the lower
    // edge. If the text begins 3 design units down in its field and the ratio is 2, the field is
    // placed 6 stage units above that edge.
    text->setPosition(centreX(*btnNoDefender) - text->width() / 2,
                      top - text->textBounds().y * parentVorhast->rescaleRatio);
}

// Builds the box shown before play starts. Its texts and buttons share the same area and start
// hidden, so whoever shows one state has to hide the other.
void VHDuelEx::buildWaitingRoom() {
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    backReadyIns =
        embedded(app.useLowQuality ? "dialogBackBigLow" : "dialogBackBig", "backReady", 300, 80);
    centreOn(*backReadyIns, centreX(*eventsBackIns), app.stageH / 2);
    btnReady = embedded("btnSubmitImgNormal", "btnReady", 40, 40, true);
    centreOn(*btnReady, centreX(*backReadyIns), centreY(*backReadyIns) + s(10));
    btnReady->setVisible(false);
    // `up` is the distance from the button's top edge to the top of the text, so btnReady must
    // already be placed.
    const auto onReady = [&](const std::string& name, float size, const std::string& text,
                             float up) {
        auto l = label(name, 250, 30, size, kBlack, text);
        l->setPosition(centreX(*btnReady) - l->width() / 2, btnReady->y() - s(up));
        l->setVisible(false);
        return l;
    };
    btnReadyLabel = onReady("btnReadyLabel", 17, app.getNlsString("ARE_YOU_READY"), 23);
    const bool campaign = campaignHero->has_value();
    waitingPlayersLabel =
        onReady("waitingPlayersLabel", 17,
                campaign ? duelText("WAITING_OPPONENT_CAMPAIGN", {*campaignHero.get()})
                         : app.getNlsString("WAITING_OPPONENT"),
                8);
    // The timer exists for a campaign duel only; for other duels timerHero is left untouched, and
    // code using it must allow for that.
    if (campaign) {
        timerHero = std::make_unique<Timer>(app.timers(), 15000);
        timerHero->onTick([this] { timeHeroActions(); });
        timerHero->start();
    }
    auto average = label("waitingAvrTimeLabel", kWaitingW, 18, 13, kBlack,
                         app.getNlsString(campaign ? "WAITING_TIME_AVG_10" : "WAITING_TIME_AVG"));
    average->setWordWrap(false);
    average->setVisible(false);
    waitingAvrTimeLabel = average;
    // Replaces the 250 by 30 box from onReady with one that has room for two lines. The position
    // set there is replaced as well, by layWaitingLines.
    if (auto waiting = std::dynamic_pointer_cast<BitmapTextField>(waitingPlayersLabel)) {
        waiting->setBoxSize(kWaitingW, 44);
    }
    layWaitingLines();
    startingDuelLabel = onReady("startingDuelLabel", 17, app.getNlsString("STARTING_DUEL"), 8);
    btnStart = content("ext/btn_createduel.png", "btnStart", 40, 40, true);
    // btnStart is centred 50 to the right of the box's middle. btnKick is equally wide and 100
    // further left, so it ends up 50 to the left: with the middle at 300 and a scale of 1, their
    // centres are 350 and 250.
    btnStart->setPosition(centreX(*backReadyIns) + s(50) - btnStart->width() / 2,
                          centreY(*backReadyIns) - s(26));
    btnStart->setVisible(false);
    // Captions hang 32 units below the top of their button, overlapping its lower 8 units.
    const auto below = [&](const std::shared_ptr<DisplayObject>& b, const std::string& name,
                           float w, const std::string& key) {
        auto l = label(name, w, 30, 17, kBlack, app.getNlsString(key));
        l->setPosition(centreX(*b) - l->width() / 2, b->y() + s(32));
        l->setVisible(false);
        return std::static_pointer_cast<DisplayObject>(l);
    };
    btnStartLabel = below(btnStart, "btnStartLabel", 90, "START_DUEL");
    btnKick = content("ext/btn_kick.png", "btnKick", 40, 40, true);
    btnKick->setPosition(btnStart->x() - s(100), btnStart->y());
    btnKick->setVisible(false);
    btnKickLabel = below(btnKick, "btnKickLabel", 110, "DISMISS_PLAYER");
}

// Can be repeated at will, because it starts again from the full font sizes and does not shrink
// the already shrunk ones. It has to be called again when a text changes or when the second line
// is shown or hidden.
void VHDuelEx::layWaitingLines() {
    auto first = std::dynamic_pointer_cast<BitmapTextField>(waitingPlayersLabel);
    auto second = std::dynamic_pointer_cast<BitmapTextField>(waitingAvrTimeLabel);
    if (!parentVorhast || !first || !second || !backReadyIns) return;
    Vorhast& app = *parentVorhast;
    // Both texts differ by language and kind of duel: each is set smaller
    // until it fits, the first on two lines at most, and the two stand one
    // under the other in the middle of the box, as tall as their texts are.
    for (const auto& [line, size] : {std::pair{first, 17.0f}, std::pair{second, 13.0f}}) {
        line->setFontSize(size);
        GpuHelper::scaleLabel(app, *line);
        GpuHelper::fitLabel(app, *line, size * 0.6f);
    }
    const float gap = app.scaleVNumber(2);
    const float scale = app.rescaleRatio;
    const float firstH = first->textBounds().height * scale;
    // A hidden second line takes no height, so the first is centred alone. With heights of 34 and
    // 13 and a gap of 2 the block is 49 tall: the first text starts 24.5 above the centre and the
    // second 11.5 below it.
    const float secondH = second->visible() ? second->textBounds().height * scale + gap : 0;
    float top = centreY(*backReadyIns) - (firstH + secondH) / 2;
    for (const auto& line : {first, second}) {
        const Rect text = line->textBounds();
        // Subtracting text.y puts the visible text at `top` whatever empty space the field has
        // above it. The second line is positioned even while hidden.
        line->setPosition(centreX(*backReadyIns) - line->width() / 2, top - text.y * scale);
        top += text.height * scale + gap;
    }
}

// Builds the column that covers the left side of the table when powers are to be chosen. It is
// measured from the vertical divider, and its contents are centred on the column and stacked
// upwards from the lower edge, apart from the title.
void VHDuelEx::buildPowerColumn() {
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    selectPowersBack = embedded("requiredPowerBack", "selectPowersBack", 10, 10);
    selectPowersBack->setWidth(right(*vDividerIns) + s(5));
    selectPowersBack->setHeight(app.stageH);
    selectPowersBack->setPosition(0, 0);
    // Half the width is the centre only because the column starts at x = 0.
    const float middle = selectPowersBack->width() / 2;
    auto title = label("selectPowers", 59.5f, 45, 13, kWhite, app.getNlsString("SELECT_POWERS"));
    title->setPosition(middle - title->width() / 2, s(30));
    selectPowers = title;
    selectPowersRequiredPBack = content("ext/card_p_power.png", "selectPowersBox", 35, 25);
    selectPowersRequiredPBack->setPosition(middle - selectPowersRequiredPBack->width() / 2,
                                           app.stageH - s(5) - selectPowersRequiredPBack->height());
    auto required = label("selectPowersRequiredPLabel", 72.25f, 30, 13, kWhite,
                          app.getNlsString("REQUIRED_ENERGY"));
    required->setPosition(middle - required->width() / 2,
                          selectPowersRequiredPBack->y() - required->height());
    selectPowersRequiredPLabel = required;
    selectPowersRequiredPValue =
        label("selectPowersRequiredPValue", 50, 20, 18, kWhite, "85", true);
    selectPowersRequiredPValue->setPosition(
        middle - selectPowersRequiredPValue->width() / 2 - s(1.5f),
        selectPowersRequiredPBack->y() + s(1.5f));
    // Hidden at first and never touchable, so taps on the column go through to what lies under it
    // even while it is shown.
    for (const auto& c :
         {selectPowersBack, selectPowers, selectPowersRequiredPBack, selectPowersRequiredPLabel,
          std::static_pointer_cast<DisplayObject>(selectPowersRequiredPValue)}) {
        c->setVisible(false);
        c->setTouchable(false);
    }
}

// ----- layout from the card size -----

void VHDuelEx::updateRealDecksDim(int seat) {
    // Sizes the picture from the card size and fixes the edge nearest the divider, 6.5 units
    // beyond the deck's own edge, so a larger card grows towards the outer edge of the stage. A
    // card of 95 by 122 at a scale of 1 gives a picture of 91 by 120.5.
    const auto i = static_cast<size_t>(seat);
    auto picture = childByName("rdeck." + std::to_string(seat));
    if (!parentVorhast || !picture || i >= deck.size() || !deck[i]) return;
    const auto s = [this](float design) { return parentVorhast->scaleVNumber(design); };
    const auto& d = *deck[i];
    picture->setWidth(cardsW - s(4));
    picture->setHeight(cardsH - s(1.5f));
    const float y = seat == 0 ? d.y() - s(6.5f) : bottom(d) + s(6.5f) - picture->height();
    picture->setPosition(centreX(d) - picture->width() / 2, y);
}

// The nick stands on the outer side of the deck picture: below it for the lower seat, above it for
// the upper. It reads the picture's edges, so updateRealDecksDim has to come first.
void VHDuelEx::updatePlayerDim(int seat) {
    const auto i = static_cast<size_t>(seat);
    auto picture = childByName("rdeck." + std::to_string(seat));
    if (!picture || i >= playerName.size() || !playerName[i]) return;
    auto& name = *playerName[i];
    const float y = seat == 0 ? bottom(*picture) : picture->y() - name.height();
    name.setPosition(centreX(*picture) - name.width() / 2, y);
}

// Only the height follows the card size, by way of the lower nick, so updatePlayerDim(0) must have
// run before. The columns are fixed at 10, 38 and 66 units, and a pair with a missing part leaves
// no gap.
void VHDuelEx::updateCardCountDim() {
    if (!parentVorhast || playerName.empty() || !playerName[0] || !imgPowerCntIns) return;
    const auto s = [this](float design) { return parentVorhast->scaleVNumber(design); };
    const auto& name = *playerName[0];
    float x = s(10);
    const std::array<std::pair<DisplayObject*, DisplayObject*>, 3> row = {
        std::pair{imgPowerCntIns.get(), txtPowerCnt.get()},
        std::pair{imgCriatureCntIns.get(), txtCriatureCnt.get()},
        std::pair{imgObjectCntIns.get(), txtObjectCnt.get()}};
    for (auto [icon, count] : row) {
        if (!icon || !count) continue;
        icon->setPosition(x, name.y() - s(1));
        count->setPosition(centreX(*icon) - count->width() / 2 - s(1),
                           centreY(*icon) + s(8) - count->height() / 2);
        x += s(28);
    }
}

// Puts the two card back arrows inside the lower deck picture and spreads them when it is too
// narrow. Nothing happens until makeArrows has created both.
void VHDuelEx::updateCBDim() {
    auto left = childByName("btnExpandCBL");
    auto rightArrow = childByName("btnExpandCBR");
    auto picture = childByName("rdeck.0");
    if (!parentVorhast || !rightArrow || !left || !picture) return;
    const auto s = [this](float design) { return parentVorhast->scaleVNumber(design); };
    left->setPosition(picture->x() + s(6), centreY(*picture) - left->height() / 2);
    rightArrow->setPosition(right(*picture) - s(11) - rightArrow->width(),
                            centreY(*picture) - rightArrow->height() / 2);
    const float gap = rightArrow->x() - right(*left);
    // At a scale of 1 the gap is the picture's width less 71. A picture 91 wide gives 20 and stays
    // as it is. One 48.25 wide gives -22.75: each arrow first moves out by 11.375 until they
    // touch, then by 9 more, leaving 18.
    if (gap < s(18)) {
        if (gap < 0) {
            left->setX(left->x() + gap / 2);
            rightArrow->setX(rightArrow->x() - gap / 2);
        }
        left->setX(left->x() - s(9));
        rightArrow->setX(rightArrow->x() + s(9));
    }
}

// The count lies over the deck picture, its lower edge 11 units above the picture's, so it needs
// the picture's new place and height.
void VHDuelEx::updateDeckCardCntDim(int seat) {
    const auto i = static_cast<size_t>(seat);
    auto picture = childByName("rdeck." + std::to_string(seat));
    if (!parentVorhast || !picture || i >= playerCardsLeftCnt.size() || !playerCardsLeftCnt[i] ||
        i >= deck.size() || !deck[i]) {
        return;
    }
    auto& count = *playerCardsLeftCnt[i];
    count.setPosition(centreX(*deck[i]) - count.width() / 2,
                      bottom(*picture) - parentVorhast->scaleVNumber(11) - count.height());
}

// Hangs the card at the lower right of the deck picture, with its centre 7 units in from the right
// edge. The number is moved along with it, as it is a separate child and not part of the image.
void VHDuelEx::updateYellowCardstDim(int seat) {
    const auto i = static_cast<size_t>(seat);
    auto picture = childByName("rdeck." + std::to_string(seat));
    if (!parentVorhast || !picture || i >= yellowCardsImg.size() || !yellowCardsImg[i]) return;
    const auto s = [this](float design) { return parentVorhast->scaleVNumber(design); };
    auto& icon = *yellowCardsImg[i];
    icon.setPosition(right(*picture) - icon.width() / 2 - s(7),
                     bottom(*picture) - icon.width() / 2 - s(25));
    if (i < yellowCardsText.size() && yellowCardsText[i]) {
        centreOn(*yellowCardsText[i], centreX(icon) - s(1), centreY(icon));
    }
}

// Each frame is 14 units larger than a card, which leaves 7 on each side when centred: 95 by 122
// becomes 109 by 136. The frames are also hidden, since their position is not recomputed here;
// whoever shows one again has to place it.
void VHDuelEx::updateSelectorsDim() {
    if (!parentVorhast) return;
    const float frame = parentVorhast->scaleVNumber(14);
    for (const auto& f : {selectedUnitIns, selectedPlayingPowerIns}) {
        if (!f) continue;
        f->setWidth(cardsW + frame);
        f->setHeight(cardsH + frame);
        f->setVisible(false);
    }
}

// The overlay is found by name and may be absent, in which case nothing is done. It copies the
// deck picture's frame, so it must follow updateRealDecksDim.
void VHDuelEx::updateDeathModeDim(int seat) {
    auto death = childByName("deathIns." + std::to_string(seat));
    auto picture = childByName("rdeck." + std::to_string(seat));
    if (!parentVorhast || !death || !picture) return;
    death->setWidth(picture->width() - parentVorhast->scaleVNumber(2));
    death->setHeight(picture->height());
    death->setPosition(picture->x(), picture->y());
}

// ----- card size -----

void VHDuelEx::updateCardSizeSelectedValues() {
    // Without a stored preference the full size applies. For a value that has no factor the name
    // is still remembered, but cardsW and cardsH keep their former numbers.
    if (!parentVorhast) return;
    const std::string value = parentVorhast->getPreference("so.data.cardsize").value_or("CS_BIG");
    cardSizeCurrentVal = value;
    const auto factor = cardSizeFactor(value);
    if (!factor) return;
    // Rounding down comes before the factor, so the full size is a whole number while the smaller
    // ones may have fractions.
    cardsW = std::floor(parentVorhast->scaleVNumber(95)) * *factor;
    cardsH = std::floor(parentVorhast->scaleVNumber(122)) * *factor;
}

// Applies a changed card size to everything that depends on it: first the two numbers, then the
// cards and their rows, and last the fixed parts around the decks.
void VHDuelEx::updateCardSizeSelected() {
    updateCardSizeSelectedValues();
    const auto fit = [this](const CardView& card) {
        card->setWidth(cardsW);
        card->setHeight(cardsH);
        card->fixFontSizes();
    };
    // Copied out first because lastCardAttaking may be null. If its owner is unknown during a
    // combat, neither seat's played cards are laid out again.
    const std::optional<std::string> attackerOwner =
        lastCardAttaking ? lastCardAttaking->ownerName : std::nullopt;
    for (size_t seat = 0; seat < 2 && seat < nick.size(); ++seat) {
        if (seat < playerCards.size()) {
            for (const auto& card : playerCards[seat]) {
                // The attacking card keeps its present size for as long as the combat lasts; the
                // other played cards are resized at once.
                if (card && !(isAttacking && card == lastCardAttaking)) fit(card);
            }
        }
        // During a combat the attacker's seat keeps its places.
        const bool relay = !isAttacking || (attackerOwner && *attackerOwner != nick[seat]);
        if (relay) reorderPlayingCards(nick[seat], nullptr, false, true, true);
        if (seat < playerHandCards.size()) {
            for (const auto& card : playerHandCards[seat]) {
                if (card) fit(card);
            }
        }
        // The hand is spaced only after its cards have their new size.
        reorderHandCards(nick[seat], nullptr);
    }
    for (int seat = 0; seat < 2; ++seat) {
        // Goes first in the loop, because the nick, count, yellow card and overlay below are
        // placed by the picture it resizes.
        updateRealDecksDim(seat);
        updatePlayerDim(seat);
        updateDeckCardCntDim(seat);
        updateYellowCardstDim(seat);
        updateDeathModeDim(seat);
    }
    // An observer's table skips the counters, the card back arrows and the discard controls. The
    // latter are hidden here and not moved to fit the new size.
    if (!isObserver) {
        updateCardCountDim();
        updateCBDim();
        for (const auto& c : {btnMark4Discard, txtMark4Discard, backMark4Discard}) hide(c);
    }
    updateSelectorsDim();
}

void VHDuelEx::subWindowClosed() {
    subWindowOpenned = false;
    // The cover goes first: its own hold no longer counts.
    if (auto cover = childByName("backDisable")) cover->removeFromParent(true);
    // Runs before the test of parentVorhast, so the pump is considered for resuming even when the
    // screen has lost its owner.
    resumePumpUnlessHeld();
    if (!parentVorhast) return;
    const auto stored = parentVorhast->getPreference("so.data.cardsize");
    // The cards are laid out again only if the size really changed while the window was open. A
    // preference that was never stored counts as unchanged.
    if (stored && stored != cardSizeCurrentVal) {
        cardSizeCurrentVal = stored;
        updateCardSizeSelected();
    }
}

// ----- boards and card backs -----

bool VHDuelEx::isPlainCode(std::string_view code) {
    // Codes become part of a file path, so both picture methods below ask here first and fall back
    // to the standard picture when the answer is no.
    return PictureNames::acceptsFileName(code);
}

// A code "abc" gives "ext/boards/abc.jpg". The standard board has a file name of its own and does
// not follow that pattern.
std::string VHDuelEx::boardPicture(std::string_view code) {
    if (code == kDefault || !isPlainCode(code)) return "ext/boards/duelbackground_default.jpg";
    return "ext/boards/" + std::string(code) + ".jpg";
}

// The same rule for card backs: "abc" gives "ext/cardbacks/abc_d.png", and the fallback is the
// picture the skeleton starts with.
std::string VHDuelEx::deckPicture(std::string_view code) {
    if (code == kDefault || !isPlainCode(code)) return "ext/deck_high.png";
    return "ext/cardbacks/" + std::string(code) + "_d.png";
}

// Nothing is drawn in low quality mode or for a nick that has no seat. Otherwise the board of that
// seat's half is replaced, unless the same valid code is already recorded for it.
void VHDuelEx::updatePlayerBoard(const std::optional<std::string>& who,
                                 const std::optional<std::string>& board) {
    if (!parentVorhast || parentVorhast->useLowQuality) return;
    const int seat = getPlayerIdx(who.value_or(""));
    if (seat < 0) return;
    // A code that cannot name a file is drawn as the standard board and
    // never kept, so the next code is drawn whatever it is.
    const std::optional<std::string> code =
        board && isPlainCode(*board) ? board : std::optional<std::string>(kDefault);
    auto& last = seat == 0 ? lastBoardDown : lastBoardUp;
    const std::string name = seat == 0 ? "background_down" : "background_up";
    // The second comparison fails when the standard board stands in for an unusable code, so that
    // case goes on to a new drawing.
    if (last && last == code && board == code) {
        if (auto shown = childByName(name)) shown->setVisible(true);
        return;
    }
    // The old board goes before the new one is added under the same name, so lookups by name find
    // only one.
    if (auto old = childByName(name)) old->removeFromParent(true);
    Vorhast& app = *parentVorhast;
    auto picture = content(boardPicture(*code), name, 500, 187.5f);
    picture->setWidth(app.stageW);
    picture->setHeight(app.stageH / 2);
    picture->setPosition(0, seat == 0 ? app.stageH / 2 : 0);
    // A new child would otherwise be drawn above the cards and controls; index 0 puts the board
    // behind them.
    setChildIndex(picture.get(), 0);
    if (board == code) {
        last = code;
    } else {
        last.reset();
    }
}

// Swaps the deck picture for one with another back, taking over everything that the layout has set
// on the old one. An unusable code shows the standard back and clears the record, so the next
// valid code is not taken for a repeat.
void VHDuelEx::updatePlayerBackDeck(const std::optional<std::string>& who,
                                    const std::optional<std::string>& back) {
    if (!parentVorhast) return;
    const int seat = getPlayerIdx(who.value_or(""));
    if (seat < 0) return;
    const bool plain = back && isPlainCode(*back);
    const std::string code = plain ? *back : kDefault;
    auto& last = seat == 0 ? lastCardBackDown : lastCardBackUp;
    const std::string name = "rdeck." + std::to_string(seat);
    auto old = childByName(name);
    if (plain && last == code) {
        if (old) old->setVisible(true);
        return;
    }
    if (plain) {
        last = code;
    } else {
        last.reset();
    }
    if (!old) return;
    auto picture = content(deckPicture(code), name, 10, 10);
    // The size passed to content is only a start. Place, size, visibility and drawing order are
    // copied from the old picture, so the layout needs no new pass and a hidden upper deck stays
    // hidden.
    picture->setPosition(old->x(), old->y());
    picture->setWidth(old->width());
    picture->setHeight(old->height());
    picture->setVisible(old->visible());
    setChildIndex(picture.get(), childIndex(old.get()));
    // Must come after the copying and before the lookups below, as both pictures carry the same
    // name until then.
    old->removeFromParent(true);
    auto low = childByName("rdeck.0");
    auto high = childByName("rdeck.1");
    // realDeck would otherwise still hold the removed picture, so the pair is read again from the
    // children.
    if (low && high) realDeck = {low, high};
}

// Adds the arrows for changing board and card back if the player has more than the default entry.
// Each pair is added once, since the name is looked up first, so repeated calls are harmless.
// parentVorhast must be set.
void VHDuelEx::makeArrows() {
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    const auto owns = [](const std::string& list) { return !list.empty() && list != "DEFAULT,"; };
    if (owns(app.globalPlayerBoards) && !childByName("btnExpandR")) {
        auto r = content("ext/duel_expand_r.png", "btnExpandR", 27, 40, true);
        r->setPosition(app.stageW - r->width() - s(5), app.stageH - r->height() - s(5));
        auto l = content("ext/duel_expand_l.png", "btnExpandL", 27, 40, true);
        l->setPosition(joinerIns ? right(*joinerIns) + s(5) : s(120), r->y());
        wire(r, &VHDuelEx::btnExpandRClicked);
        wire(l, &VHDuelEx::btnExpandLClicked);
        // In low quality mode updatePlayerBoard draws nothing, so the arrows for it are hidden as
        // well.
        r->setVisible(!app.useLowQuality);
        l->setVisible(!app.useLowQuality);
    }
    if (owns(app.globalPlayerCardBacks) && !childByName("btnExpandCBR")) {
        auto l = content("ext/duel_expand_l.png", "btnExpandCBL", 27, 40, true);
        auto r = content("ext/duel_expand_r.png", "btnExpandCBR", 27, 40, true);
        wire(l, &VHDuelEx::btnExpandCBLClicked);
        wire(r, &VHDuelEx::btnExpandCBRClicked);
        // Places both arrows, which it finds by name, so it can only run once the two exist.
        updateCBDim();
    }
}

namespace {

// The entry `step` places after `current` in the comma-separated list,
// wrapping at both ends; `current` itself when it is not listed.
std::optional<std::string> cycled(const std::string& list,
                                  const std::optional<std::string>& current, int step) {
    std::vector<std::string> entries;
    std::stringstream in(list);
    for (std::string e; std::getline(in, e, ',');) {
        // A list such as "A,B," has a trailing comma, and empty parts are dropped. An absent
        // `current`, looked up as an empty string, can therefore never match an entry.
        if (!e.empty()) entries.push_back(e);
    }
    // Finds the first occurrence, so the list must hold each entry once for stepping to reach all
    // of them.
    auto at = std::find(entries.begin(), entries.end(), current.value_or(""));
    if (at == entries.end()) return current;
    const auto n = static_cast<long>(entries.size());
    // Adding n keeps the sum from going negative on a step back. With three entries, stepping by
    // -1 from the first gives (0 - 1 + 3) % 3 = 2, and by 1 from the last gives (2 + 1 + 3) % 3 =
    // 0.
    const long next = ((at - entries.begin()) + step + n) % n;
    return entries[static_cast<size_t>(next)];
}

}  // namespace

// The chosen code is drawn at once and sent without waiting for an answer. In low quality mode the
// drawing is skipped but the choice is still sent.
void VHDuelEx::cycleBoard(int step) {
    if (!parentVorhast) return;
    currentUnsavedBoardCode =
        cycled(parentVorhast->globalPlayerBoards, currentUnsavedBoardCode, step);
    updatePlayerBoard(ownNick(), currentUnsavedBoardCode);
    saveFurnitures();
}

// Works like cycleBoard, with the card back list and the deck picture of the own seat.
void VHDuelEx::cycleCardBack(int step) {
    if (!parentVorhast) return;
    currentUnsavedBackCardCode =
        cycled(parentVorhast->globalPlayerCardBacks, currentUnsavedBackCardCode, step);
    updatePlayerBackDeck(ownNick(), currentUnsavedBackCardCode);
    saveFurnitures();
}

// Both codes every time: the server keeps the pair.
void VHDuelEx::saveFurnitures() {
    // Separators are taken out of both codes so that a code cannot break up the parameter string.
    // A code that was never set is sent as an empty value.
    sendDuelRequest(
        "player.updatefurnitures",
        "board_code=" + withoutRequestSeparators(currentUnsavedBoardCode.value_or("")) +
            "&backcard_code=" + withoutRequestSeparators(currentUnsavedBackCardCode.value_or("")));
}

// wire takes handlers without arguments, so each arrow has its own method that fixes the direction
// of the step.
void VHDuelEx::btnExpandRClicked() {
    cycleBoard(1);
}
void VHDuelEx::btnExpandLClicked() {
    cycleBoard(-1);
}
void VHDuelEx::btnExpandCBRClicked() {
    cycleCardBack(1);
}
void VHDuelEx::btnExpandCBLClicked() {
    cycleCardBack(-1);
}

}  // namespace vh
