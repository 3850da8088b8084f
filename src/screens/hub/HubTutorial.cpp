/*
 * Runs the hub's guided tour from a fixed table of steps. launchTutorialStep looks a code up in
 * the table, sets the click gates, opens the message box and frames a building. tutorialStepDone
 * and resumeTutorial decide which step follows, the first when a step ends and the second from the
 * record of steps already done. Once roomsTutorialSkipped is set on the application, none of these
 * three does anything more. Skipping the tour closes the remembered screens laid over the hub and
 * then moves to a new hub.
 */
#include <algorithm>
#include <utility>

#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "screens/hub/VHRooms.h"

namespace vh {

namespace {

// Where a step's box stands.
enum class Place { CentredHigh, TopLeft, TopRight, Right, Centred };

// One step of the hub's tour: its text, box, controls, place, the building
// it frames and the gates it leaves open.
struct Step {
    const char* code;
    const char* key;
    int w, h;
    bool ok, skip;
    Place place;
    // Design units, scaled when the box is placed. Right uses only dx, CentredHigh only dy, and
    // Centred neither.
    float dx, dy;
    // Child name of the building to frame, or null for a step without a frame.
    const char* mark;
    float markRaise;
    // Whether the step sets the gates, and which narrow ones it opens.
    bool gates;
    bool duels, home, train, shop, market, deck;
};

// The initialisers are positional, so a new field must be added to each row in the same place. A
// row with gates false leaves the gates as they stand: WELCOME opens only the duels, and WELCOME2
// keeps that while it frames btnDuels1.
constexpr Step kSteps[] = {
    {"WELCOME", "TUT_WELCOME", 230, 220, true, true, Place::CentredHigh, 0, 15, nullptr, 0, true,
     true, false, false, false, false, false},
    {"WELCOME2", "TUT_WELCOME2", 200, 150, false, true, Place::TopLeft, 10, 5, "btnDuels1", 0,
     false, false, false, false, false, false, false},
    {"WELCOME3", "WELCOME3", 220, 265, false, true, Place::TopRight, 10, 5, "btnHome", 0, true,
     false, true, true, false, false, false},
    {"WELCOME4", "WELCOME4", 220, 220, false, true, Place::TopLeft, 20, 10, "btnMarket", 8, true,
     false, false, false, true, true, false},
    {"WELCOME5", "WELCOME5", 220, 180, false, true, Place::Right, 10, 0, "btnHome", 0, true, false,
     true, false, false, false, true},
    {"WELCOME6", "WELCOME6", 250, 200, true, false, Place::Centred, 0, 0, nullptr, 0, false, false,
     false, false, false, false, false},
};

// Comparing through string_view compares the text, not the pointers. The result points into the
// constant table, so it stays valid; an unknown code gives null.
const Step* stepOf(std::string_view code) {
    auto it = std::find_if(std::begin(kSteps), std::end(kSteps),
                           [code](const Step& s) { return s.code == code; });
    return it == std::end(kSteps) ? nullptr : &*it;
}

}  // namespace

void VHRooms::launchTutorialStep(const std::string& code) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (app.roomsTutorialSkipped) return;
    app.compressChat();
    const Step* step = stepOf(code);
    // WELCOME is shown only at level 1 and only if it was not done before; the other codes in the
    // table show whenever they are launched.
    const bool shows = step && (code != "WELCOME" || (app.globalPlayerLevel == 1 &&
                                                      VHTutorialMsg::isStepDone("WELCOME") == 0));
    if (shows) {
        if (step->gates) {
            // The general gate closes and all six narrow ones are assigned, so nothing an earlier
            // step opened stays open by accident.
            allowClicks = false;
            allowDuelClicks = step->duels;
            allowHomeClicks = step->home;
            allowTrainClicks = step->train;
            allowShopClicks = step->shop;
            allowMarketClicks = step->market;
            allowDeckClicks = step->deck;
        }
        openTutorialBox(code);
        if (step->mark) addMark(step->mark, step->markRaise);
    }
    // The base class hears of the step even when no box was shown for it.
    ScreenBase::launchTutorialStep(code);
}

// Needs a linked application and a code that is in the table, since both are used unchecked;
// launchTutorialStep makes sure of them.
void VHRooms::openTutorialBox(const std::string& code) {
    Vorhast& app = *parentVorhast;
    const Step& step = *stepOf(code);
    auto box = app.transitionTo<VHTutorialMsg>(std::nullopt, "VHTutorialMsg");
    if (!box) return;
    box->msgW = step.w;
    box->msgH = step.h;
    box->msgText = app.getNlsString(step.key);
    box->showOk = step.ok;
    box->showSkip = step.skip;
    box->owner = self();
    box->setStepCode(code);
    box->showTutorial();
    // The size is read back only after the step's size and text are set and the box is shown. It
    // is used unscaled beside the stage's size, while the table's offsets still need scaling.
    const float w = box->getMsgW();
    const float h = box->getMsgH();
    const float dx = app.scaleVNumber(step.dx);
    const float dy = app.scaleVNumber(step.dy);
    // At scale 1, on a stage 320 high with a box height of 220, CentredHigh gives y = 50 - 15 = 35
    // for WELCOME.
    switch (step.place) {
        case Place::CentredHigh:
            box->setPosition((app.stageW - w) / 2, (app.stageH - h) / 2 - dy);
            break;
        case Place::TopLeft:
            box->setPosition(dx, dy);
            break;
        case Place::TopRight:
            box->setPosition(app.stageW - w - dx, dy);
            break;
        case Place::Right:
            box->setPosition(app.stageW - w - dx, (app.stageH - h) / 2);
            break;
        case Place::Centred:
            box->setPosition((app.stageW - w) / 2, (app.stageH - h) / 2);
            break;
    }
}

// When the building is not found, a frame already shown stays where it is.
void VHRooms::addMark(std::string_view over, float raise) {
    auto target = childByName(over);
    if (!target || !parentVorhast) return;
    // Each frame has the same name, so the old one goes first; otherwise removeMark could later
    // take the wrong one of two.
    removeMark();
    auto mark = parentVorhast->kit().picture("tutorialFrame");
    mark->setName("mark1");
    mark->setWidth(target->width());
    mark->setHeight(target->height());
    mark->setPosition(target->x(), target->y() - parentVorhast->scaleVNumber(raise));
    // The frame points at the building; the tap goes through to it.
    mark->setTouchable(false);
    addChild(mark);
}

void VHRooms::removeMark() {
    if (auto mark = childByName("mark1")) removeChild(mark);
}

// WELCOME leads straight to WELCOME2, while WELCOME2 and WELCOME6 close the box and launch
// nothing. Other codes need no action here; resumeTutorial picks up WELCOME4 to WELCOME6 later.
void VHRooms::tutorialStepDone(const std::string& code) {
    if (!parentVorhast || parentVorhast->roomsTutorialSkipped) return;
    if (code == "WELCOME") {
        launchTutorialStep("WELCOME2");
    } else if (code == "WELCOME2") {
        removeMark();
        parentVorhast->unloadScreen("VHTutorialMsg");
    } else if (code == "WELCOME6") {
        parentVorhast->unloadScreen("VHTutorialMsg");
    }
}

void VHRooms::tutorialSkipped() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.player().setTutorialSkipped(PlayerState::Tutorial::Hub, true);
    ScreenBase::tutorialSkipped();
    // The steps leave some buildings open; what the player opened from them
    // would stay alive under the new hub, so it goes with this one.
    auto keep = self();
    // The application link is tested again after this, because unloading screens may cut it.
    closeLaidOver();
    if (!parentVorhast) return;
    app.transitionTo("VHRooms", "VHRooms");
}

void VHRooms::rememberLaidOver(const std::shared_ptr<ScreenBase>& screen) {
    // Only weak references are held, so the list keeps no screen alive; dropping the expired ones
    // on each call stops it from growing.
    std::erase_if(laidOver_, [](const auto& w) { return w.expired(); });
    if (screen) laidOver_.push_back(screen);
}

void VHRooms::closeLaidOver() {
    // The member is emptied before the loop, so an unload that remembers another screen cannot
    // change the list being walked.
    for (const auto& weak : std::exchange(laidOver_, {})) {
        auto screen = weak.lock();
        if (!screen || screen->isUnloaded || !parentVorhast) continue;
        parentVorhast->unloadPreviousVHScreen(screen->name());
    }
}

// Needs a linked application. It launches at most one step per call, the first whose predecessor
// is done while it is not: with WELCOME3 and WELCOME4 done, that is WELCOME5. With all of them
// done, nothing happens.
void VHRooms::resumeTutorial() {
    Vorhast& app = *parentVorhast;
    if (app.roomsTutorialSkipped || app.globalPlayerLevel != 2) return;
    auto shown = [](const char* code) { return VHTutorialMsg::isStepDone(code) > 0; };
    if (shown("WELCOME3") && !shown("WELCOME4")) {
        launchTutorialStep("WELCOME4");
    } else if (shown("WELCOME4") && !shown("WELCOME5")) {
        launchTutorialStep("WELCOME5");
    } else if (shown("WELCOME5") && !shown("WELCOME6")) {
        launchTutorialStep("WELCOME6");
    }
}

}  // namespace vh
