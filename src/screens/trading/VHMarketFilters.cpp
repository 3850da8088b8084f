/*
 * Builds the filter dialog and turns taps into two level texts and one tick. The texts of the two
 * fields are the working state: a press reads its number from the field, steps it and writes it
 * back, and fixValues then clamps both fields together. A held arrow goes on through the tick
 * handler timerActions until released() ends the hold. startAnim has to run first, since it
 * creates the fields and the hold. Submit copies the form into the market's filters, and unLoad
 * takes the dialog apart and tells the market, unless that was opened afresh.
 */
#include "screens/trading/VHMarketFilters.h"

#include "core/ScreenKit.h"
#include "core/Vorhast.h"
#include "screens/common/ScreenParts.h"
#include "screens/trading/MarketFormRules.h"
#include "screens/trading/VHMarketBuyEx.h"

namespace vh {

namespace {

constexpr float kBoxW = 450;
constexpr float kBoxH = 230;
// Top of both level fields; plates and arrows are placed from it. The up arrow spans 60 - 35 = 25
// to 60, and the down arrow starts at 60 + 26 + 2.5 = 88.5, just under the plate's lower edge at
// 58 + 30 = 88.
constexpr float kFieldY = 60;
constexpr float kFieldW = 80;
constexpr float kFieldH = 26;
constexpr float kArrowW = 75;
constexpr float kArrowH = 35;
// Left edges of the two fields, each with a caption 90 wide that ends 5 before it. For the
// to-level the caption runs from 215 to 305, clear of the from-level's plate, which ends at 123 +
// 84 = 207.
constexpr float kFromX = 125;
constexpr float kToX = 310;
constexpr float kBoxX = 130;
constexpr float kBoxY = 130;
constexpr float kButtonsY = 175;

}  // namespace

VHMarketFilters::~VHMarketFilters() = default;

void VHMarketFilters::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHMarketFilters");
    // Has to come before the texts are set below, because build creates pjName and pjName2.
    build();
    // A filter already on is ticked as a tap ticks it, so it counts as a
    // change: Submit then lists afresh.
    if (*VHMarketBuyEx::onlyForMe) muteMusicButtonClicked();
    hold_.make(*this, app.timers(), &VHMarketFilters::timerActions);
    // Stands in for a bound that was not stored yet, each bound on its own. Here it is only shown;
    // it reaches the class-wide filters when Submit stores the field texts.
    const market::LevelRange fallback = market::defaultRange(app.globalPlayerLevel);
    pjName->setText(VHMarketBuyEx::minLevelFilter.get().value_or(fallback.low));
    pjName2->setText(VHMarketBuyEx::maxLevelFilter.get().value_or(fallback.high));
}

void VHMarketFilters::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHMarketFilters>();
    parts::dialogFrame(app, *this,
                       {.width = kBoxW,
                        .height = kBoxH,
                        .titleKey = "MARKET_FILTERS",
                        .plate = {.name = "dialogHeaderMed"},
                        .closeCross = false});
    level(kFromX, 90, "FROM_LEVEL", pjName, &VHMarketFilters::arrowUpClickedDown,
          &VHMarketFilters::arrowDownClickedDown, "");
    level(kToX, 90, "TO_LEVEL", pjName2, &VHMarketFilters::arrowUpClickedDown2,
          &VHMarketFilters::arrowDownClickedDown2, "2");
    placeBox();
    const std::string only = app.getNlsString("MARKET_ONLY_FORME");
    const float textX = kBoxX + 36;
    const float textW = kBoxW - textX - 20;
    parts::label(
        app, *this, parts::oneLine(app, app.normalFormat, only, textW), only,
        {.name = "txtOnlyForMe", .x = textX, .y = kBoxY + 6, .width = textW, .color = 0x000000});
    // Both buttons are placed by their centres, 40 either side of the middle: 163.5 + 21.5 = 185
    // here and 242.5 + 22.5 = 265 for Submit. Submit is 2 larger, so it starts 1 higher and both
    // centres lie at 196.5.
    auto cancel = app.placeButton(*this, "btnCancelImgNormal", "btnCancelImgMo",
                                  {.name = "btnCancel",
                                   .x = kBoxW / 2 - 40 - 21.5f,
                                   .y = kButtonsY,
                                   .width = 43,
                                   .height = 43});
    parts::onClick(*cancel, me, [](VHMarketFilters& f) { f.btnCancelClicked(); });
    auto submit = app.placeButton(*this, "btnSubmitImgNormal", "btnSubmitImgMo",
                                  {.name = "btnSubmit",
                                   .x = kBoxW / 2 + 40 - 22.5f,
                                   .y = kButtonsY - 1,
                                   .width = 45,
                                   .height = 45});
    parts::onClick(*submit, me, [](VHMarketFilters& f) { f.btnSubmitClicked(); });
}

// One level: its label, its field on a black plate and its two arrows.
void VHMarketFilters::level(float x, float labelW, const char* key,
                            std::shared_ptr<KitLabel>& field, void (VHMarketFilters::*up)(),
                            void (VHMarketFilters::*down)(), const std::string& suffix) {
    Vorhast& app = *parentVorhast;
    auto me = self<VHMarketFilters>();
    const std::string caption = app.getNlsString(key) + ":";
    // The suffix keeps the child names of the two levels apart: arrowUp for the first, arrowUp2
    // for the second.
    parts::label(app, *this, parts::oneLine(app, app.normalRightFormat, caption, labelW), caption,
                 {.name = "txtLevel" + suffix,
                  .x = x - 5 - labelW,
                  .y = kFieldY + 3,
                  .width = labelW,
                  .color = 0x000000});
    app.placePicture(*this, "backTextBlack",
                     {.name = "pjNameBack" + suffix,
                      .x = x - 2,
                      .y = kFieldY - 2,
                      .width = kFieldW + 4,
                      .height = kFieldH + 4});
    // Fills the caller's pointer, pjName or pjName2. The text stays empty until startAnim sets it.
    field = parts::label(app, *this, app.normalCenterFormat, "",
                         {.name = "pjName" + suffix, .x = x, .y = kFieldY + 3, .width = kFieldW});
    // Centres the arrows on the field: 125 + (80 - 75) / 2 = 127.5 for the from-level.
    const float arrowX = x + (kFieldW - kArrowW) / 2;
    auto upArrow = app.placeButton(*this, arrowUpImg, arrowUpImgMO,
                                   {.name = "arrowUp" + suffix,
                                    .x = arrowX,
                                    .y = kFieldY - kArrowH,
                                    .width = kArrowW,
                                    .height = kArrowH});
    auto downArrow = app.placeButton(*this, arrowDownImg, arrowDownImgMO,
                                     {.name = "arrowDown" + suffix,
                                      .x = arrowX,
                                      .y = kFieldY + kFieldH + 2.5f,
                                      .width = kArrowW,
                                      .height = kArrowH});
    // The arrows react to the press itself, since the hold has to begin while the pointer is still
    // down. The member pointer is captured by value, because the listener outlives this call.
    upArrow->addListener(EventType::PointerPress, me,
                         [up](VHMarketFilters& f, Event&) { (f.*up)(); });
    downArrow->addListener(EventType::PointerPress, me,
                           [down](VHMarketFilters& f, Event&) { (f.*down)(); });
}

// Places the box for the current isMusicChecked, at build and again after each toggle. The click
// is attached after placeCheckBox, so that it goes to whatever box_ holds by then.
void VHMarketFilters::placeBox() {
    parts::placeCheckBox(*parentVorhast, *this, box_, isMusicChecked, "muteMusicButton", kBoxX,
                         kBoxY, 30);
    parts::onClick(*box_, self<VHMarketFilters>(),
                   [](VHMarketFilters& f) { f.muteMusicButtonClicked(); });
}

std::string VHMarketFilters::fromLevel() const {
    return pjName ? pjName->text() : std::string();
}

std::string VHMarketFilters::toLevel() const {
    return pjName2 ? pjName2->text() : std::string();
}

// ----- the steppers

KitLabel* VHMarketFilters::heldField() const {
    // At most one flag is up, because pressed() clears all four before it raises one. With no hold
    // the result is null and timerActions does nothing.
    if (isUpPressed || isDownPressed) return pjName.get();
    if (isUpPressed2 || isDownPressed2) return pjName2.get();
    return nullptr;
}

// Common path of the four arrows: up gives the direction, toLevel picks the field, and release is
// the matching handler handed to hold_. The first step is taken at once; later ones come from
// timerActions.
void VHMarketFilters::pressed(bool up, bool toLevel, void (VHMarketFilters::*release)()) {
    if (!parentVorhast || isUnloaded || !pjName || !pjName2) return;
    // One pointer holds one arrow: a press ends any hold left over.
    released();
    KitLabel& field = toLevel ? *pjName2 : *pjName;
    // Starts from the text on screen, which released() has just clamped, and not from the number
    // the stepper reached in an earlier hold.
    held_ = market::HoldStepper::fromText(field.text());
    held_.press(up);
    field.setText(held_.text());
    (toLevel ? (up ? isUpPressed2 : isDownPressed2) : (up ? isUpPressed : isDownPressed)) = true;
    hold_.begin(*this, release);
    // Comes last, since the step just written has not been held against the limits yet.
    fixValues();
}

// May be called with no hold under way, as pressed() and btnSubmitClicked do.
void VHMarketFilters::released() {
    held_.release();
    hold_.end();
    isUpPressed = isDownPressed = isUpPressed2 = isDownPressed2 = false;
    if (pjName && pjName2) fixValues();
}

void VHMarketFilters::arrowUpClickedDown() {
    pressed(true, false, &VHMarketFilters::arrowUpClickedUp);
}
void VHMarketFilters::arrowDownClickedDown() {
    pressed(false, false, &VHMarketFilters::arrowDownClickedUp);
}
void VHMarketFilters::arrowUpClickedDown2() {
    pressed(true, true, &VHMarketFilters::arrowUpClickedUp2);
}
void VHMarketFilters::arrowDownClickedDown2() {
    pressed(false, true, &VHMarketFilters::arrowDownClickedUp2);
}
void VHMarketFilters::arrowUpClickedUp() {
    released();
}
void VHMarketFilters::arrowDownClickedUp() {
    released();
}
void VHMarketFilters::arrowUpClickedUp2() {
    released();
}
void VHMarketFilters::arrowDownClickedUp2() {
    released();
}

void VHMarketFilters::timerActions() {
    KitLabel* field = heldField();
    if (!field) return;
    held_.tick();
    field->setText(held_.text());
    fixValues();
}

// Reads both fields back as numbers, clamps them as a pair against the player's level and rewrites
// both. The fields themselves hold the result, so there is no second copy to keep in step.
void VHMarketFilters::fixValues() {
    if (!parentVorhast || !pjName || !pjName2) return;
    const auto fields = market::clampLevels({market::HoldStepper::fromText(fromLevel()).value(),
                                             market::HoldStepper::fromText(toLevel()).value()},
                                            parentVorhast->globalPlayerLevel);
    pjName->setText(std::to_string(fields.from));
    pjName2->setText(std::to_string(fields.to));
}

// ----- the box, Submit and Cancel

void VHMarketFilters::muteMusicButtonClicked() {
    if (!parentVorhast || isUnloaded) return;
    // Despite the names, this is the only-for-me box: Submit copies isMusicChecked to onlyForMe.
    // The changed flag is not lowered again, so ticking and unticking the box still makes Submit
    // list afresh.
    isMusicChanged = true;
    parentVorhast->playSound("btnLPressed");
    isMusicChecked = !isMusicChecked;
    placeBox();
}

void VHMarketFilters::btnSubmitClicked() {
    if (!parentVorhast || isUnloaded) return;
    // Ends a hold still running, so that the levels read below are clamped and no longer stepping.
    released();
    // Can be written before the test for changes: without a toggle the box is still unticked, and
    // startAnim would have toggled it had the filter been on.
    VHMarketBuyEx::onlyForMe = isMusicChecked;
    const std::string from = fromLevel();
    const std::string to = toLevel();
    const bool changed = from != VHMarketBuyEx::minLevelFilter.get().value_or("") ||
                         to != VHMarketBuyEx::maxLevelFilter.get().value_or("") || isMusicChanged;
    if (changed) {
        // Stored before the switch, so that the choice is in place when the new market opens. The
        // filters are class-wide and outlast the market being unloaded.
        VHMarketBuyEx::minLevelFilter = from;
        VHMarketBuyEx::maxLevelFilter = to;
        auto market = parentMarket.lock();
        if (market && !market->isUnloaded) {
            // Raised before the switch, so that an unLoad running during it already skips
            // filtersClosed.
            reopened_ = true;
            // Kept alive through the switch, which unloads the market that
            // is this dialog's only link to the stage it lies on.
            auto keep = self();
            parentVorhast->transitionToEx(std::string("VHMarketBuyEx"), "VHMarketBuyEx");
        }
    }
    // Reached with or without a change; does nothing if the switch has already unloaded this
    // dialog.
    close();
}

void VHMarketFilters::btnCancelClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    close();
}

void VHMarketFilters::close() {
    if (!parentVorhast || isUnloaded) return;
    unLoad();
}

void VHMarketFilters::unLoad() {
    if (isUnloaded) return;
    // Holds the dialog until the end of this method, as unloadScreen and removeChildren may drop
    // other references to it.
    auto keep = self();
    hold_.close();
    if (!reopened_) {
        // Has to happen before parentMarket is reset below. A market already gone or unloaded is
        // not told.
        if (auto market = parentMarket.lock(); market && !market->isUnloaded) {
            market->filtersClosed();
        }
    }
    parentMarket.reset();
    // Without the fields, pressed() and fixValues return early, and fromLevel and toLevel give
    // empty text.
    pjName.reset();
    pjName2.reset();
    box_.reset();
    if (parentVorhast) parentVorhast->unloadScreen("VHMarketFilters");
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
