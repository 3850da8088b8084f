/*
 * Runs the training camp: a scrolling list of skill rows on the left and a panel about the chosen
 * row on the right. Choosing a list builds its rows, asks the server which are learned and, unless
 * the player has tapped one already, chooses the first. zoomSlot then asks for the row's learning
 * cost or its promotion details, and the answer decides which controls the panel shows. Two
 * counters, one for lists and one for choices, are copied into each request so that late answers
 * are dropped. Layout values are design units while placing controls, but pixels for rows,
 * scrolling and tweens.
 */
#include "screens/progress/VHSkills.h"

#include <algorithm>
#include <cmath>

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "downloaders/widgets/VHBitmap.h"
#include "platform/anim/Easing.h"
#include "platform/classic/ClassicEffects.h"
#include "platform/classic/Sprite.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/PagedLists.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/ScreenTweens.h"
#include "screens/progress/VHSkillSlot.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

constexpr uint32_t kStageColour = 0x1D1001;
constexpr const char* kTrainingStep = "WELCOME_TRAINING_CAMP";

// The panel and the controls, in design units.
constexpr float kPanelX = 200;
constexpr float kPanelY = 10;
constexpr float kPanelRight = 15;
constexpr float kPanelBottom = 45;
constexpr float kTextW = 230;
constexpr float kPointsW = 168;
constexpr float kDescY = kPanelY + 56;
constexpr float kButton = 45;
constexpr float kBottomRowLift = 3;
constexpr float kRowX = 10;
constexpr float kGap = 1.5f;
constexpr float kScroll = 100;
constexpr float kZoom = 1.1f;
constexpr float kBall = 70;
constexpr float kBurst = 200;
// A press and its release further apart than this, in screen pixels, is a
// drag of the list; nearer, a tap.
constexpr float kDragPixels = 15;

// The panel's controls and the looks that show them.
struct PanelPart {
    const char* name;
    std::initializer_list<VHSkills::Panel> shownIn;
};
using P = VHSkills::Panel;
// Each control appears once with the looks that show it, and placePanel hides it in the others.
// Panel::Empty is named by no entry, so that look hides them all. A new control of the panel needs
// an entry here or it stays visible throughout.
const PanelPart kPanelParts[] = {
    {"timeIcon", {P::Loading}},
    {"txtTimeIcon", {P::Loading}},
    {"txtLearnCost", {P::LearnOffer}},
    {"txtLearnReqLevel", {P::LearnOffer, P::NotAllowed}},
    {"btnLearnSkill", {P::LearnOffer}},
    {"txtLearnSkill", {P::LearnOffer}},
    {"txtCurrentValue", {P::PromotionOffer, P::AtMaximum}},
    {"txtIncreaseMax", {P::PromotionOffer, P::AtMaximum}},
    {"btnIncrease1", {P::PromotionOffer}},
    {"txtIncrease1", {P::PromotionOffer}},
    {"btnIncrease5", {P::PromotionOffer}},
    {"txtIncrease5", {P::PromotionOffer}},
};

void shadowed(KitLabel& label, const Vorhast& app) {
    if (auto* fx = dynamic_cast<ClassicEffects*>(&label))
        fx->setDropShadow(app.filterDefaultShadow);
}

// Names are looked up under the code with a suffix: a code "ABC" is asked for as "ABC_mname".
// Descriptions use "_mdesc" in the same way.
std::string nameOf(const Vorhast& app, std::string_view code) {
    std::string key(code);
    key.append("_mname");
    return app.getNlsString(key);
}

std::string loadingText(const Vorhast& app, const char* key) {
    std::string text = app.getNlsString(key);
    text.append("...");
    return text;
}

}  // namespace

VHSkills::~VHSkills() = default;

// Pixels in one design unit. Multiplying turns a design size into pixels, and dividing the stage
// by it gives the stage in design units; without an app it is 1, so the division still holds.
float VHSkills::unit() const {
    return parentVorhast ? parentVorhast->scaleVNumber(1) : 1;
}

std::shared_ptr<DisplayObject> VHSkills::control(std::string_view name) const {
    return childByName(name);
}

// A name with no child is passed over, so this may be called before the controls exist or after
// they are removed. setText does the same, and also passes over a child that is not a label.
void VHSkills::setShown(std::string_view name, bool shown) const {
    if (auto o = control(name)) o->setVisible(shown);
}

void VHSkills::setText(std::string_view name, const std::string& text) const {
    if (auto l = std::dynamic_pointer_cast<KitLabel>(control(name))) l->setText(text);
}

void VHSkills::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHSkills");
    // Run again after the screen is placed, it changes nothing more.
    if (control("stageFill")) return;
    auto fill = std::make_shared<Sprite>();
    fill->setName("stageFill");
    // Sized in pixels straight from the stage, and added before anything else so it lies behind
    // the panel and the rows.
    fill->fillRect({0, 0, app.stageW, app.stageH}, kStageColour);
    addChild(fill);
}

void VHSkills::startAnim() {
    if (!parentVorhast || built_) return;
    // Set before any work, so a second start neither builds the controls twice nor adds the
    // listeners again.
    built_ = true;
    Vorhast& app = *parentVorhast;
    // Must exist before the first list is built, because laying out rows goes through its clock.
    tweens_ = std::make_shared<ScreenTweens>(app.timers(), app.clock());
    build();
    cameraYActive = app.scaleVNumber(30);
    // Set here, ahead of any press, because the scroll buttons read it without checking that it
    // holds a value.
    scrollDistance = app.scaleVNumber(kScroll);
    auto me = self<VHSkills>();
    // The screen itself hears press and release, to tell a tap from a drag by the distance between
    // them. The rows only note which of them was pressed.
    addListener(EventType::PointerPress, me,
                [](VHSkills& s, Event& e) { s.mouseIsDown(e.stagePoint.y); });
    addListener(EventType::PointerRelease, me,
                [](VHSkills& s, Event& e) { s.mouseIsUp(e.stagePoint.y); });
    initAvatarSkills();
    if (app.globalPlayerLevel == 2 && VHTutorialMsg::isStepDone(kTrainingStep) < 1) {
        launchTutorialStep(kTrainingStep);
    }
}

void VHSkills::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHSkills>();
    // The stage in design units. A stage 960 pixels wide at 2 pixels a unit gives 480, so the
    // panel is 480 - 15 - 200 = 265 wide and its centre lies at 332.5.
    const float stageW = app.stageW / unit();
    const float stageH = app.stageH / unit();
    const float panelW = stageW - kPanelRight - kPanelX;
    const float panelBottom = stageH - kPanelBottom;
    const float centre = kPanelX + panelW / 2;
    // A control that could not be made is skipped. The handler gets the screen as its argument, so
    // one helper serves every button.
    const auto wire = [&](const std::shared_ptr<DisplayObject>& c, void (VHSkills::*f)()) {
        if (c) parts::onClick(*c, me, [f](VHSkills& s) { (s.*f)(); });
    };
    const auto panelText = [&](const char* name, float y, const std::string& text = {}) {
        return parts::label(
            app, *this, app.mediumCenterFormat, text,
            {.name = name, .x = centre - kTextW / 2, .y = y, .width = kTextW, .color = 0x000000});
    };

    app.placePicture(*this, "dialogBackBig",
                     {.name = "back",
                      .x = kPanelX,
                      .y = kPanelY,
                      .width = panelW,
                      .height = panelBottom - kPanelY});
    app.placePicture(*this, "dialogHeaderMed",
                     {.name = "titleBack", .x = centre - 100, .y = 0, .width = 200, .height = 40});
    const std::string title = app.getNlsString("SELECTED_SKILL");
    parts::label(app, *this, parts::oneLine(app, app.mediumCenterFormat, title, 180), title,
                 {.name = "titleLabel", .x = centre - 90, .y = 11, .width = 180});
    selectedSkillName =
        panelText("selectedSkillName", kPanelY + 34, app.getNlsString("SKILL_NAME"));
    // The description takes what is left between its top and the two lines over the buttons, but
    // 80 at most. With the panel's bottom at 265 that is 265 - 20 - 45 - 14 - 50 - 66 = 70. It
    // must be set before showDescription, which reads it.
    descH_ = std::min(80.0f, panelBottom - 20 - kButton - 14 - 50 - kDescY);
    showDescription("");

    // The loading clock, and the offers' lines over their buttons.
    app.placePicture(
        *this, "clockImage",
        {.name = "timeIcon", .x = centre - 20, .y = panelBottom - 118, .width = 40, .height = 50});
    panelText("txtTimeIcon", panelBottom - 64);
    // The learning lines and the promotion lines are laid on the same two spots above the buttons.
    // That works because no look in kPanelParts shows both sets at once.
    const float buttonY = panelBottom - 20 - kButton - 14;
    panelText("txtLearnReqLevel", buttonY - 48);
    panelText("txtLearnCost", buttonY - 25);
    panelText("txtCurrentValue", buttonY - 48);
    panelText("txtIncreaseMax", buttonY - 25);
    wire(app.placeButton(*this, "imgSkillPoints", "imgSkillPointsMo",
                         {.name = "btnLearnSkill",
                          .x = centre - kButton / 2,
                          .y = buttonY,
                          .width = kButton,
                          .height = kButton}),
         &VHSkills::btnLearnSkillClicked);
    const std::string learn = app.getNlsString("LEARN_SKILL");
    parts::label(app, *this, parts::oneLine(app, app.mediumCenterFormat, learn, 120), learn,
                 {.name = "txtLearnSkill",
                  .x = centre - 60,
                  .y = buttonY + kButton + 1,
                  .width = 120,
                  .color = 0x000000});
    // Makes one promotion button with its cost line below. The line starts empty and is filled by
    // infoArrived, which finds it by the name given here.
    const auto plus = [&](const char* name, const char* text, const char* up, const char* down,
                          float x, void (VHSkills::*f)()) {
        wire(parts::contentButton(app, *this, up, down,
                                  {.name = name,
                                   .x = x - kButton / 2,
                                   .y = buttonY + 5,
                                   .width = kButton,
                                   .height = kButton},
                                  loaders_),
             f);
        parts::label(app, *this, app.littleCenterFormat, "",
                     {.name = text,
                      .x = x - 55,
                      .y = buttonY + kButton + 6,
                      .width = 110,
                      .color = 0x000000});
    };
    plus("btnIncrease5", "txtIncrease5", "ext/skills_plus5.png", "ext/skills_plus5_mo.png",
         centre - 55, &VHSkills::plus5Clicked);
    plus("btnIncrease1", "txtIncrease1", "ext/skills_plus.png", "ext/skills_plus_mo.png",
         centre + 55, &VHSkills::plus1Clicked);

    // The bottom row: Back, the three lists and Reallocate.
    const float rowY = stageH - kBottomRowLift - kButton;
    // Makes one button of the bottom row. packaged tells whether up and down are names for
    // placeButton or paths for contentButton; the label is 4 units wider than the button and
    // overlaps its lowest 15 units.
    const auto bottom = [&](const char* name, const char* text, const std::string& shown,
                            const char* up, const char* down, bool packaged, float x,
                            void (VHSkills::*f)()) {
        const Vorhast::Placement at{
            .name = name, .x = x, .y = rowY, .width = kButton, .height = kButton};
        wire(packaged ? app.placeButton(*this, up, down, at)
                      : parts::contentButton(app, *this, up, down, at, loaders_),
             f);
        auto label = parts::label(
            app, *this, parts::oneLine(app, app.littleCenterFormat, shown, kButton + 4), shown,
            {.name = text, .x = x - 2, .y = rowY + kButton - 15, .width = kButton + 4});
        shadowed(*label, app);
    };
    bottom("btnExit", "txtExit", app.getNlsString("BACK"), "ext/btn_exit.png",
           "ext/btn_exit_mo.png", false, kPanelX + 5, &VHSkills::btnExitClicked);
    bottom("btnAvatar", "txtAvatar", "Avatar", "imgSkillPoints", "imgSkillPointsMo", true,
           kPanelX + 55, &VHSkills::btnAvatarClicked);
    bottom("btnPower", "txtPower", app.getNlsString("POWER"), "ext/skills_powers.png",
           "ext/skills_powers_mo.png", false, kPanelX + 105, &VHSkills::btnPowerClicked);
    bottom("btnObject", "txtObject", app.getNlsString("OBJECT"), "ext/skills_objects.png",
           "ext/skills_objects_mo.png", false, kPanelX + 155, &VHSkills::btnObjectClicked);
    bottom("btnReset", "txtReset", app.getNlsString("RESET_SKILLS"), "ext/skills_reset.png",
           "ext/skills_reset_mo.png", false, kPanelX + panelW - 5 - kButton,
           &VHSkills::btnResetClicked);

    // The rows, shown within the stage as they scroll past its edges.
    rowsHolder_ = std::make_shared<Sprite>();
    rowsHolder_->setName("skillsList");
    // Added after the bottom row but before the header and the scroll buttons, so rows would cover
    // Back if bringUpControls did not raise it.
    addChild(rowsHolder_);
    auto clip = std::make_shared<Sprite>();
    clip->setName("skillsClip");
    clip->fillRect({0, 0, app.stageW, app.stageH}, 0xFFFFFF);
    addChild(clip);
    rowsHolder_->setMask(clip);

    // The learn points' header and the list's scroll buttons.
    parts::contentPicture(app, *this, "ext/skills_skillfiller.jpg",
                          {.name = "skillsFiller", .x = 20, .y = 2, .width = 196, .height = 34});
    app.placePicture(*this, "dialogHeaderMed",
                     {.name = "skillsBack", .x = 18, .y = 0, .width = 200, .height = 40});
    parts::contentPicture(app, *this, "ext/skills_skillpints2_pers.png",
                          {.name = "skillsImg", .x = 0, .y = 0, .width = 46, .height = 46});
    wire(app.placeButton(*this, "vscrollerImageNormalL", "vscrollerImageMOL",
                         {.name = "scrollerDownL", .x = 7, .y = 40, .width = 180, .height = 40}),
         &VHSkills::scrollerDownLClicked);
    wire(app.placeButton(
             *this, "vscrollerImageNormalR", "vscrollerImageMOR",
             {.name = "scrollerDownR", .x = 7, .y = stageH - 40, .width = 180, .height = 40}),
         &VHSkills::scrollerDownRClicked);
    // These two come last because they find their controls by name. Until then the offers of all
    // looks would be visible on top of each other.
    writePoints();
    placePanel(Panel::Loading);
}

void VHSkills::writePoints() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Reads the app's count afresh, so calling this again after the points change is enough to
    // bring the header up to date.
    const std::string text =
        app.getNlsString("LEARN_POINTS") + ": " + std::to_string(app.globalPlayerLearnPoints);
    // Set smaller, on two lines if need be, as the number grows or the
    // language is longer, so it stays whole on its plate.
    auto points = replaceLabel(
        app.mediumFormat, text,
        {.name = "txtSkillPoints", .x = 46, .y = 6, .width = kPointsW, .height = 28, .fit = true});
    shadowed(*points, app);
}

void VHSkills::showDescription(const std::string& text) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // The same centre as in build, written without the panel's width: for a stage of 480 units,
    // 240 + (200 - 15) / 2 = 332.5.
    const float centre = app.stageW / unit() / 2 + (kPanelX - kPanelRight) / 2;
    // Set smaller when a long text needs more than its box.
    selectedSkillDesc = replaceLabel(app.littleCenterFormat, text,
                                     {.name = "selectedSkillDesc",
                                      .x = centre - kTextW / 2,
                                      .y = kDescY,
                                      .width = kTextW,
                                      .height = descH_,
                                      .color = 0x000000,
                                      .fit = true});
}

std::shared_ptr<KitLabel> VHSkills::replaceLabel(const TextFormat& format, const std::string& text,
                                                 const parts::LabelAt& at) {
    // The old label is found before the new one is made, as both carry the same name and a later
    // search could find either.
    auto old = control(at.name);
    auto made = parts::label(*parentVorhast, *this, format, text, at);
    if (old) {
        // The new label takes the old one's place in the drawing order before the old one goes.
        // From a, old, b, new it becomes a, new, old, b and then a, new, b.
        setChildIndex(made.get(), childIndex(old.get()));
        removeChild(old);
    }
    return made;
}

// Goes over the whole table and sets every control either way, so nothing is left over from the
// look before. Callers write the texts first, so a control never appears with an earlier skill's
// numbers.
void VHSkills::placePanel(Panel look) {
    panel_ = look;
    for (const PanelPart& part : kPanelParts) {
        setShown(part.name,
                 std::find(part.shownIn.begin(), part.shownIn.end(), look) != part.shownIn.end());
    }
}

void VHSkills::showLoadingState(const std::string& text) {
    setText("txtTimeIcon", text);
    placePanel(Panel::Loading);
}

// ----- the lists

void VHSkills::buildList(skills::SkillList list) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    list_ = list;
    // Raising both counters at once outdates every answer still on its way, whether it is about a
    // row or about a list.
    ++choice_;
    ++listBuilt_;
    // Makes the next layout set the rows in place at once; otherwise they would all glide in from
    // where they were created.
    isFirstActiveMove = true;
    // Forgotten so that listArrived can tell whether the player has tapped a row of this list
    // while waiting.
    lastSlotClicked.reset();
    showLoadingState(loadingText(app, "LOADING"));
    // The power and object lists carry no values and offer no promotion, only learning.
    isSimpleMode = list != skills::SkillList::Avatar;
    cleanCurrentSkills();
    auto me = self<VHSkills>();
    const auto codes = skills::codesOf(list);
    for (const std::string_view& code : codes) {
        auto row = VHSkillSlot::create(app);
        row->setName(std::string(code));
        row->setSkill(std::string(code), nameOf(app, code));
        rowsHolder_->addChild(row);
        // The list is laid out at the last row's size, measured as it is
        // added: measuring every row measured a whole row's tree for nothing.
        if (&code == &codes.back()) {
            const Rect size = row->boundsInParent();
            skillW = size.width;
            skillH = size.height;
        }
        skills.push_back(row);
        if (isSimpleMode) row->setSimpleView();
        row->setCacheAsBitmap(true);
        // The row is held weakly because it owns this listener; a strong pointer would make the
        // row keep itself alive.
        row->addListener(EventType::PointerPress, me,
                         [weak = std::weak_ptr(row)](VHSkills& s, Event&) {
                             if (auto r = weak.lock()) s.slotClicked(r);
                         });
        // setSkill left the row purple, and a "1" here turns it red. The server's answer comes
        // later and turns a row green even if it was red.
        const auto& forbidden = app.globalForbidenSkills;
        if (forbidden) {
            auto it = forbidden->find(std::string(code));
            if (it != forbidden->end() && it->second == "1") row->setForbiden();
        }
    }
    reorderActiveSkills();
    bringUpControls();
    // Copied now, so the answer carries the number of the list it was asked for. This is the list
    // counter, not choice_.
    const unsigned choice = listBuilt_;
    if (list == skills::SkillList::Avatar) {
        app.ask("skill.getplayerskillsvalues", "", me,
                [choice](VHSkills& s, const APIPackage& p) { s.listArrived(p, true, choice); });
    } else {
        const char* type = list == skills::SkillList::Power ? "type=POWER" : "type=OBJECT";
        app.ask("player.getskillwisdom", type, me,
                [choice](VHSkills& s, const APIPackage& p) { s.listArrived(p, false, choice); });
    }
}

// Tweens are stopped and listeners taken off before a row is let go, so nothing goes on moving it
// or reacting to it. The clock may be missing, as the screen can be unloaded before it has
// started.
void VHSkills::cleanCurrentSkills() {
    for (auto& row : skills) {
        row->removeListeners(EventType::PointerPress);
        if (tweens_) tweens_->clock().removeTweens(row.get());
        row->removeFromParent();
    }
    skills.clear();
}

std::shared_ptr<VHSkillSlot> VHSkills::getSkillByCode(std::string_view code) const {
    for (const auto& row : skills) {
        if (row->skillCode == code) return row;
    }
    return nullptr;
}

// A weak pointer that still locks does not prove the row is on show: something else may hold a row
// that a newer list has replaced.
bool VHSkills::shownInList(const std::shared_ptr<VHSkillSlot>& row) const {
    return row && std::find(skills.begin(), skills.end(), row) != skills.end();
}

void VHSkills::listArrived(const APIPackage& p, bool withValues, unsigned choice) {
    // An answer about a list built before the one shown marks nothing and
    // chooses nothing.
    if (choice != listBuilt_) return;
    // The two answers differ in shape. For the avatar list a line is id, code, value, so "12",
    // "ABC", "7" gives the row ABC the id 12 and the value 7; for the others the code comes first.
    const size_t codeAt = withValues ? 1 : 0;
    for (const auto& cells : parts::rowsOf(p)) {
        if (cells.size() <= codeAt) continue;
        auto row = getSkillByCode(cells[codeAt]);
        if (!row) continue;
        // Turned green before the value is written, as entering a state hides the value again.
        row->setStateGreen();
        if (withValues) {
            row->skillId = cells[0];
            row->setSkillValue(cells.size() > 2 ? cells[2] : "");
        } else {
            row->setSimpleView();
        }
    }
    // With no tap so far, the first row is chosen for the player. This waits until the rows are
    // marked, because zoomSlot picks its question by isLearned and skillId.
    if (lastSlotClicked.expired() && !skills.empty()) zoomSlot(skills.front());
    bringUpControls();
}

// Puts every row at its place for the current scroll position and back to its plain size, which
// also shrinks a row that was zoomed. Anything that moves cameraYActive must call this afterwards.
void VHSkills::reorderActiveSkills() {
    if (!parentVorhast) return;
    const float u = unit();
    const auto place =
        skills::placeList(skills.size(), skillH, u, parentVorhast->stageH, cameraYActive);
    // The position given back replaces the one asked for, so callers may add any distance and
    // leave the limits to placeList.
    cameraYActive = place.cameraY;
    // Despite its name, scrollerDownL is the upper button, shown when the list can be moved up
    // towards its start.
    setShown("scrollerDownL", place.up);
    setShown("scrollerDownR", place.down);
    // Every row's moves stopped in one pass over the clock, not one a row.
    std::vector<const Tweenable*> rows;
    for (const auto& row : skills) rows.push_back(row.get());
    if (!rows.empty()) tweens_->clock().removeTweens(rows);
    for (size_t i = 0; i < skills.size(); ++i) {
        auto& row = skills[i];
        const float x = kRowX * u;
        // Rows follow each other with a small gap. With 2 pixels a unit, rows 70 high and the
        // camera at 60, the third row lies at 2 x (70 + 3) + 60 = 206.
        const float y = static_cast<float>(i) * (skillH + kGap * u) + cameraYActive;
        if (isFirstActiveMove) {
            row->setPosition(x, y);
            row->setSize(skillW, skillH);
            continue;
        }
        // Later layouts glide to the new place. The size is tweened only for a row that differs
        // from the plain one, usually the row that was zoomed.
        auto& t = *tweens_->clock().tween(row, 0.2, easing::easeInOutQuad);
        t.animate(TweenProp::X, x).animate(TweenProp::Y, y);
        if (const Rect size = row->boundsInParent();
            size.width != skillW || size.height != skillH) {
            t.animate(TweenProp::Width, skillW).animate(TweenProp::Height, skillH);
        }
    }
    isFirstActiveMove = false;
}

// Lifts the header, the scroll buttons and Back over the list. It runs after the rows are built
// and again once the answer is in.
void VHSkills::bringUpControls() {
    // Children, held by the list of children until raised.
    std::vector<const DisplayObject*> up;
    for (const char* name : {"scrollerDownL", "scrollerDownR", "btnExit", "txtExit", "skillsFiller",
                             "skillsBack", "skillsImg", "txtSkillPoints"}) {
        up.push_back(control(name).get());
    }
    raiseChildren(up);
}

// ----- touch and scrolling

void VHSkills::slotClicked(const std::shared_ptr<VHSkillSlot>& row) {
    lastSlotClicked = row;
}

void VHSkills::mouseIsDown(float stageY) {
    lastMouseClickY = stageY;
}

void VHSkills::mouseIsUp(float stageY) {
    const float d = stageY - lastMouseClickY;
    // Pressed at 300 and released at 340, the list moves by 40; released at 310 it is a tap. A
    // distance of exactly 15 still counts as a tap. The list moves on release, not during the
    // drag.
    if (d > kDragPixels || d < -kDragPixels) {
        cameraYActive += d;
        reorderActiveSkills();
        return;
    }
    if (auto row = lastSlotClicked.lock(); shownInList(row)) zoomSlot(row);
}

void VHSkills::scrollerDownLClicked() {
    // A larger camera position moves the rows down the screen and brings earlier ones into view;
    // the other button does the reverse.
    cameraYActive += *scrollDistance;
    reorderActiveSkills();
}

void VHSkills::scrollerDownRClicked() {
    cameraYActive -= *scrollDistance;
    reorderActiveSkills();
}

void VHSkills::btnAvatarClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    initAvatarSkills();
}

void VHSkills::btnPowerClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    initPowerSkills();
}

void VHSkills::btnObjectClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    initObjectSkills();
}

void VHSkills::btnExitClicked() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    // Holds the screen until the method ends, as leaving it may drop the last other pointer to it.
    auto keep = self();
    app.transitionTo("VHSkills", "VHRooms");
}

// ----- the choice of a row and its panel

void VHSkills::zoomSlot(const std::shared_ptr<VHSkillSlot>& row) {
    if (!parentVorhast || !row || row == lastSlotZoomed.lock()) return;
    Vorhast& app = *parentVorhast;
    // From here on, an answer about the row chosen before is ignored, even if it arrives after
    // this row's own.
    ++choice_;
    selectedSkillName->setText(nameOf(app, row->skillCode));
    showDescription(app.getNlsString(row->skillCode + "_mdesc"));
    // Shrinks the row chosen before, but also gives this row a move to its plain size. That move
    // is removed just below, or it would pull against the zoom.
    reorderActiveSkills();
    const float grownW = kZoom * skillW;
    const float grownH = kZoom * skillH;
    tweens_->clock().removeTweens(row.get());
    // Where the layout puts it, not where a running tween has it now.
    const size_t at =
        static_cast<size_t>(std::find(skills.begin(), skills.end(), row) - skills.begin());
    const float x = kRowX * unit();
    const float y = static_cast<float>(at) * (skillH + kGap * unit()) + cameraYActive;
    // The row grows evenly about its middle and then steps right by one indent. With 2 pixels a
    // unit and a row 350 by 70 it becomes 385 by 77, with x at 20 - 17.5 + 20 = 22.5 and y 3.5
    // higher.
    tweens_->clock()
        .tween(row, 0.5, easing::easeOutSine)
        ->animate(TweenProp::Width, grownW)
        .animate(TweenProp::Height, grownH)
        .animate(TweenProp::X, x - (grownW - skillW) / 2 + kRowX * unit())
        .animate(TweenProp::Y, y - (grownH - skillH) / 2);
    lastSlotZoomed = row;
    // In the avatar list a learned row leads to its promotion and any other row to its learning
    // cost. The promotion is asked for by id, so a row without one falls back to the cost. In the
    // simple lists a learned row has nothing more to offer and the panel is emptied.
    if (!isSimpleMode) {
        showLoadingState(loadingText(app, "LOADING"));
        if (row->isLearned && row->skillId) {
            askInfo(*row->skillId);
        } else {
            askLearnCost(row->skillCode);
        }
    } else if (!row->isLearned) {
        showLoadingState(loadingText(app, "LOADING"));
        askLearnCost(row->skillCode);
    } else {
        placePanel(Panel::Empty);
    }
}

void VHSkills::askInfo(const std::string& skillId) {
    const std::string id = withoutRequestSeparators(skillId);
    // The id came from an answer and is about to be joined into a request's text. If it is not a
    // plain token nothing is sent, and the panel is emptied so the loading clock does not stay for
    // an answer that was never asked for.
    if (!isPlainToken(id)) {
        placePanel(Panel::Empty);
        return;
    }
    const unsigned choice = choice_;
    parentVorhast->ask("skill.getplayerskillinfo", "id=" + id, self<VHSkills>(),
                       [choice](VHSkills& s, const APIPackage& p) { s.infoArrived(p, choice); });
}

void VHSkills::askLearnCost(const std::string& code) {
    // The counter is copied, not read later through the screen, so the answer can be compared with
    // the choice that stood when it was asked.
    const unsigned choice = choice_;
    parentVorhast->ask(
        "player.learnskillcost", "code=" + code, self<VHSkills>(),
        [choice](VHSkills& s, const APIPackage& p) { s.learnCostArrived(p, choice); });
}

void VHSkills::learnCostArrived(const APIPackage& p, unsigned choice) {
    if (choice != choice_ || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const auto cost = skills::countOf(p.getParam("cost"));
    // An offer needs both a successful answer and a cost that reads as a number. Everything else,
    // a failed request included, ends in the refusal below, which borrows the line of the required
    // level.
    if (p.rc() && cost) {
        setText("txtLearnCost", app.getNlsString("LEARNING_COST") + ": " + std::to_string(*cost));
        const std::string level = p.getParam("level").value_or("");
        setText("txtLearnReqLevel", app.getNlsString("REQUIRED_LEVEL") + ": " + level);
        // Kept beside the offer as a number, since the label holds it only inside a sentence.
        lastLearnCost = *cost;
        placePanel(Panel::LearnOffer);
        return;
    }
    setText("txtLearnReqLevel", app.getNlsString("NOTALLOWED_4_PROF"));
    placePanel(Panel::NotAllowed);
}

void VHSkills::infoArrived(const APIPackage& p, unsigned choice) {
    if (choice != choice_ || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const std::string value = p.getParam("value").value_or("");
    const std::string max = p.getParam("max").value_or("");
    setText("txtIncreaseMax", app.getNlsString("MAX_ALLOWED") + ": " + max);
    setText("txtCurrentValue", app.getNlsString("CURRENT_VALUE") + ": " + value);
    const auto step = skills::countOf(p.getParam("costxp"));
    // Without a cost a number, no promotion can be offered.
    if (value == max || !step) {
        placePanel(Panel::AtMaximum);
        return;
    }
    lastSelectedCost = *step;
    // A step costing 3 reads "+1 (-3 L.Points)" and "+5 (-15 L.Points)". The product is widened
    // first, as five times 500,000,000 would not fit in 32 bits.
    setText("txtIncrease1", "+1 (-" + std::to_string(*step) + " L.Points)");
    setText("txtIncrease5", "+5 (-" + std::to_string(int64_t{*step} * 5) + " L.Points)");
    placePanel(Panel::PromotionOffer);
}

// ----- the ball

void VHSkills::showMagicEvent(const std::string& code, int steps) {
    if (!parentVorhast || isUnloaded) return;
    // To the row of the skill the answer was for, when it is shown.
    auto target = getSkillByCode(code);
    if (!target) return;
    Vorhast& app = *parentVorhast;
    app.playSound("ballMove");
    const float u = unit();
    auto learn = control("btnLearnSkill");
    // Starts from the middle of the learn button for promotions too; while hidden, the button
    // still has its place and size.
    const float fromX = learn ? learn->x() + learn->width() / 2 : 0;
    const float fromY = learn ? learn->y() + learn->height() / 2 : 0;
    // The ball's name carries the skill and the steps to the landing, as in "ABC:5", and
    // completeBallMove takes it apart again.
    auto ball = app.placePicture(
        *this, "effectGoodBall",
        {.name = code + ":" + std::to_string(steps), .width = kBall, .height = kBall});
    ball->setTouchable(false);
    ball->setPosition(fromX - ball->width() / 2, fromY - ball->height() / 2);
    ball->setAlpha(0.2f);
    const size_t at =
        static_cast<size_t>(std::find(skills.begin(), skills.end(), target) - skills.begin());
    // Aims at the row's place in the layout, as the row itself may still be moving. The 16 units
    // added to x below fall close to the sphere's middle, 3 + 29.2 / 2 = 17.6.
    const float rowY = static_cast<float>(at) * (skillH + kGap * u) + cameraYActive;
    const float toX = kRowX * u + 16 * u - ball->width() / 2;
    const float toY = rowY + skillH / 2 - ball->height() / 2;
    // The screen owns the clock that keeps the callback, so the callback must hold both screen and
    // ball weakly, or neither would be freed while the tween lives.
    std::weak_ptr<VHSkills> weak = self<VHSkills>();
    std::weak_ptr<DisplayObject> weakBall = ball;
    // Alpha runs from 0.2 to 2 and so passes 1 after 44% of the eased way, which leaves the ball
    // at full strength well before it lands.
    tweens_->clock()
        .tween(ball, 1.0, easing::easeInQuad)
        ->animate(TweenProp::X, toX)
        .animate(TweenProp::Y, toY)
        .animate(TweenProp::Alpha, 2)
        .onComplete([weak, weakBall] {
            auto s = weak.lock();
            auto b = weakBall.lock();
            if (!s || !b || s->isUnloaded) return;
            s->completeBallMove(b->name());
            s->removeChild(b);
        });
}

void VHSkills::completeBallMove(const std::string& ballName) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Split at the last colon, so "ABC:5" gives ABC and 5, and a code with a colon of its own
    // stays whole. Without any colon the whole name is the code and steps is 0.
    const size_t colon = ballName.rfind(':');
    const std::string code = ballName.substr(0, colon);
    const int steps =
        colon == std::string::npos ? 0 : skills::wholeValueOf(ballName.substr(colon + 1));
    playLevelUp();
    // Looked up anew, because the player may have changed lists during the flight. Then only the
    // sound is played.
    auto row = getSkillByCode(code);
    if (!row) return;
    const int value = row->currentValue;
    // Turning green hides the value, so it is written afterwards: 7 with 5 steps becomes "12". A
    // newly learned skill starts at "0" in the avatar list and shows no value in the others.
    row->setStateGreen();
    if (steps > 0) {
        row->setSkillValue(std::to_string(value + steps));
    } else if (!isSimpleMode) {
        row->setSkillValue("0");
    }
    const float u = unit();
    const float cx = row->x() + 17 * u;
    const float cy = row->y() + row->height() / 2;
    auto burst = app.placePicture(*this, "effectGoodEffect",
                                  {.name = "burst", .width = kBurst, .height = kBurst});
    burst->setTouchable(false);
    // The full size is noted in pixels before it is set to zero, as it is what the tween grows
    // towards. Moving x and y by half of it at the same time keeps the burst centred on the
    // sphere.
    const float w = burst->width();
    const float h = burst->height();
    burst->setWidth(0);
    burst->setHeight(0);
    burst->setPosition(cx, cy);
    // Starting at 2 and fading to 0, the burst stays at full strength until alpha drops below 1,
    // half of the eased way.
    burst->setAlpha(2);
    std::weak_ptr<VHSkills> weak = self<VHSkills>();
    std::weak_ptr<DisplayObject> weakBurst = burst;
    tweens_->clock()
        .tween(burst, 1.2, easing::easeOutSine)
        ->animate(TweenProp::Width, w)
        .animate(TweenProp::Height, h)
        .animate(TweenProp::X, cx - w / 2)
        .animate(TweenProp::Y, cy - h / 2)
        .animate(TweenProp::Alpha, 0)
        .onComplete([weak, weakBurst] {
            auto s = weak.lock();
            if (auto b = weakBurst.lock(); s && b) s->removeChild(b);
        });
}

void VHSkills::playLevelUp() {
    if (parentVorhast) parentVorhast->playSound("skillUp");
}

// ----- the tutorial

void VHSkills::launchTutorialStep(const std::string& code) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // When the tutorial was skipped, nothing is shown and the base class is not told of the step
    // either.
    if (app.roomsTutorialSkipped) return;
    app.compressChat();
    if (code == kTrainingStep) {
        // If no message box comes back, the step is still passed on to the base class below.
        // Otherwise the box is filled in before it is shown, and placed last, centred by the width
        // it reports.
        if (auto box = app.transitionTo<VHTutorialMsg>(std::nullopt, "VHTutorialMsg")) {
            box->msgH = 240;
            box->msgW = 260;
            box->showOk = true;
            box->showSkip = false;
            box->msgText = app.getNlsString(kTrainingStep);
            box->owner = self();
            box->setStepCode(code);
            box->showTutorial();
            box->setPosition(app.stageW / 2 - box->getMsgW() / 2, app.scaleVNumber(15));
        }
    }
    VHScreen::launchTutorialStep(code);
}

void VHSkills::tutorialStepDone(const std::string& code) {
    // Only this screen's own step closes the box; the end of any other step is ignored here.
    if (!parentVorhast || parentVorhast->roomsTutorialSkipped || code != kTrainingStep) return;
    parentVorhast->unloadScreen("VHTutorialMsg");
}

// May be called more than once; later calls do nothing. The screen holds itself for the duration,
// as dropping its children and listeners could release the last pointer to it.
void VHSkills::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    wait_.reset();
    removeListeners(EventType::PointerPress);
    removeListeners(EventType::PointerRelease);
    // The rows go while the clock still exists, because their tweens are stopped through it. The
    // base class is left to last, after the screen has let go of all its own parts.
    cleanCurrentSkills();
    tweens_.reset();
    loaders_.clear();
    selectedSkillName.reset();
    selectedSkillDesc.reset();
    rowsHolder_.reset();
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
