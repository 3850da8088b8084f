/*
 * Builds a small hub banner that tells how long until a tournament or siege starts, or which round
 * it is in, and opens the bracket when tapped. startAnim builds the parts and fills the text once,
 * then leaves updateText to a repeating timer and to changes of the shared tournament state.
 * updateText reads that state afresh on every call, so the banner keeps no copy of it. unLoad
 * stops the timer before the parts are released.
 */
#include "screens/hub/VHMatchPop.h"

#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHBitmap.h"
#include "locale/VHLocale.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/Openers.h"
#include "screens/common/ScreenParts.h"
#include "screens/hub/ListParts.h"
#include "screens/hub/MatchRows.h"
#include "screens/hub/VHRooms.h"

namespace vh {

namespace {

// The banner in design units.
constexpr float kW = 220;
constexpr float kH = 38;
constexpr float kIcon = 30;
// Wider than the banner: centring gives x = (220 - 230) / 2 = -5, so the text box reaches 5 units
// past each side.
constexpr float kTextW = 230;
constexpr float kTextH = 25;
constexpr float kTextTop = 9;

}  // namespace

VHMatchPop::~VHMatchPop() = default;

std::shared_ptr<DisplayObject> VHMatchPop::icon(const char* name, float x) {
    Vorhast& app = *parentVorhast;
    // Centred, then lowered by 2: (38 - 30) / 2 + 2 = 6.
    const float y = (kH - kIcon) / 2 + 2;
    auto picture =
        parts::contentPicture(app, *this, "ext/state_match_icon.png",
                              {.name = name, .x = x, .y = y, .width = kIcon, .height = kIcon});
    // The icon never catches the banner's taps.
    picture->setTouchable(false);
    return picture;
}

void VHMatchPop::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    setName("VHMatchPop");
    app.placePicture(*this, backmeswsage2, {.name = "back", .width = kW, .height = kH});
    msgLabel = parts::label(app, *this, app.veryLittleCenterFormat, "",
                            {.name = "msgLabel",
                             .x = (kW - kTextW) / 2,
                             .y = kTextTop,
                             .width = kTextW,
                             .height = kTextH,
                             .wrap = true});
    tournamentIcon = icon("tournamentIcon", 4);
    // Mirrors the first icon: x = 220 - 30 - 4 = 186, which leaves the same 4 units at the right
    // edge.
    tournamentIcon2 = icon("tournamentIcon2", kW - kIcon - 4);
    btnSubmit = app.placeButton(*this, "blank2", "blank2",
                                {.name = "btnSubmit", .width = kW, .height = kH});
    parts::onClick(*btnSubmit, self<VHMatchPop>(), [](VHMatchPop& b) { b.btnSubmitClicked(); });
    updateText();
    timer = std::make_unique<Timer>(app.timers(), kTickMs, 0);
    // Shared by the timer and the state listener. It holds the banner weakly, because the banner
    // owns the timer and a strong pointer in the callback would keep both alive.
    auto refresh = [weak = std::weak_ptr<VHMatchPop>(self<VHMatchPop>())] {
        if (auto banner = weak.lock(); banner && !banner->isUnloaded) banner->updateText();
    };
    timer->onTick(refresh);
    timer->start();
    // A round reached or a tournament entered shows at once; the tick still
    // counts the minutes down.
    tournamentChanged_ = app.tournament().onChange(refresh);
}

// Without a tournament id the label keeps its last text.
void VHMatchPop::updateText() {
    if (!parentVorhast || !msgLabel) return;
    Vorhast& app = *parentVorhast;
    if (!app.hasTournamentId()) return;
    const TournamentState::Fields& t = app.tournament().get();
    std::string text;
    if (!t.started) {
        // With no timeStamp the current time stands in for it.
        const int left = matches::minutesLeft(
            t.timeToStart, t.timeStamp.value_or(app.clock().nowMs()), app.clock().nowMs());
        text =
            VHLocale::fillMarkers(app.getNlsString(t.isSiege ? "SIEGE_STARTS" : "TOUNAMENT_STARTS"),
                                  {std::to_string(left)});
    } else {
        text =
            VHLocale::fillMarkers(app.getNlsString(t.isSiege ? "SIEGE_IN_WIP" : "TOUNAMENT_IN_WIP"),
                                  {t.currentRound.value_or("")});
    }
    // Most ticks fall within the same minute or round, so an equal text leaves the label
    // untouched.
    if (msgLabel->text() != text) msgLabel->setText(text);
}

void VHMatchPop::btnSubmitClicked() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    if (opener_.covered && opener_.covered()) return;
    if (!app.hasTournamentId() || !canOpenBracket(app)) return;
    // A copy, since the tournament state can change while the hub is being left.
    const std::string matchId = *app.tournament()->id;
    auto keep = self();
    // One switch that leaves the hub: the hub's own unloading takes this
    // banner and the hub's chat balloon, its pictures are flushed, and the
    // bracket gets its id before it starts, however long the new context
    // takes.
    openBracket(app, "VHRooms", matchId);
}

void VHMatchPop::unLoad() {
    if (isUnloaded) return;
    // Unloading the screen may drop the last other owner, so this reference keeps the object alive
    // to the end of the method.
    auto keep = self();
    if (timer) timer->stop();
    timer.reset();
    if (parentVorhast) parentVorhast->unloadScreen("VHMatchPop");
    msgLabel.reset();
    tournamentIcon.reset();
    tournamentIcon2.reset();
    btnSubmit.reset();
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
