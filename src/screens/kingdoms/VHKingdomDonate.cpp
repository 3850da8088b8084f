/*
 * Lets a member choose an amount of gold with two arrows and send it to the kingdom's treasury. A
 * press on an arrow goes to the stepper and starts the step timer, which repeats the change until
 * the hold ends. Submitting stores the amount in sending_, which blocks a second submit and the
 * cancel until the reply or the timeout clears it. A donation the server takes closes the pop-up,
 * while a refused or late one shows an error and leaves it open for another try.
 */
#include "screens/kingdoms/VHKingdomDonate.h"

#include "core/ReplyWait.h"
#include "core/ScreenKit.h"
#include "core/Vorhast.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ScreenParts.h"
#include "screens/kingdoms/KingdomParts.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

constexpr float kBoxW = 260;
constexpr float kBoxH = 170;
constexpr float kFieldX = 110;
constexpr float kFieldY = 62;
constexpr float kFieldW = 90;
constexpr float kFieldH = 26;
constexpr float kArrowW = 34;
constexpr float kArrowH = 20;

}  // namespace

VHKingdomDonate::~VHKingdomDonate() = default;

void VHKingdomDonate::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHKingdomDonate");
    // The stepper gets the last donated amount before build runs, because build already writes the
    // amount into the field.
    stepper_ = kingdoms::DonationStepper(kingdoms::donationAmountOf(*lastPrice));
    build();
    timer_ = std::make_unique<Timer>(app.timers(), kStepMs, 0);
    // The pop-up owns the timer, so the callback keeps only a weak reference; a strong one would
    // form a cycle and the pop-up would never be freed.
    std::weak_ptr<VHKingdomDonate> weak = self<VHKingdomDonate>();
    timer_->onTick([weak] {
        if (auto d = weak.lock(); d && !d->isUnloaded) d->timerActions();
    });
}

void VHKingdomDonate::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHKingdomDonate>();
    parts::dialogFrame(app, *this,
                       {.width = kBoxW,
                        .height = kBoxH,
                        .titleKey = "DONATE",
                        .plate = {.name = "dialogHeaderMed"},
                        .closeCross = false});
    const std::string gold = app.getNlsString("GOLD") + ":";
    parts::label(
        app, *this, parts::oneLine(app, app.normalRightFormat, gold, kFieldX - 24), gold,
        {.name = "txtGold", .x = 20, .y = kFieldY + 2, .width = kFieldX - 28, .color = 0x000000});
    app.placePicture(
        *this, "backTextBlack",
        {.name = "pjNameBack", .x = kFieldX, .y = kFieldY, .width = kFieldW, .height = kFieldH});
    pjName_ = parts::label(app, *this, app.normalCenterFormat, "",
                           {.name = "pjName", .x = kFieldX, .y = kFieldY + 2, .width = kFieldW});
    showAmount();
    // The arrows are centred on the field: 110 + (90 - 34) / 2 puts both at x 138. The upper one
    // is at y 40 and the lower at y 90, each 2 units clear of the field.
    const float arrowX = kFieldX + (kFieldW - kArrowW) / 2;
    auto up = app.placeButton(*this, "arrowUpImg", "arrowUpImgMO",
                              {.name = "arrowUp",
                               .x = arrowX,
                               .y = kFieldY - kArrowH - 2,
                               .width = kArrowW,
                               .height = kArrowH});
    auto down = app.placeButton(*this, "arrowDownImg", "arrowDownImgMO",
                                {.name = "arrowDown",
                                 .x = arrowX,
                                 .y = kFieldY + kFieldH + 2,
                                 .width = kArrowW,
                                 .height = kArrowH});
    // Listens for the press and not for a click, so that a hold can begin before the pointer is
    // lifted.
    up->addListener(EventType::PointerPress, me,
                    [](VHKingdomDonate& d, Event&) { d.arrowUpClickedDown(); });
    down->addListener(EventType::PointerPress, me,
                      [](VHKingdomDonate& d, Event&) { d.arrowDownClickedDown(); });
    heldArrow_.reset();
    auto submit = app.placeButton(
        *this, "btnSubmitImgNormal", "btnSubmitImgMo",
        {.name = "btnSubmit", .x = kBoxW / 2 + 8, .y = kBoxH - 52, .width = 45, .height = 45});
    parts::onClick(*submit, me, [](VHKingdomDonate& d) { d.btnSubmitClicked(); });
    auto cancel = app.placeButton(
        *this, "btnCancelImgNormal", "btnCancelImgMo",
        {.name = "btnCancel", .x = kBoxW / 2 - 51, .y = kBoxH - 51, .width = 43, .height = 43});
    parts::onClick(*cancel, me, [](VHKingdomDonate& d) { d.btnCancelClicked(); });
    // Lies in the same band as the two buttons and starts hidden; sending() shows either the label
    // or the buttons.
    auto selling = parts::label(
        app, *this, app.mediumCenterFormat, app.getNlsString("DONATING") + " ...",
        {.name = "selling", .x = 0, .y = kBoxH - 36, .width = kBoxW, .color = 0x000000});
    selling->setVisible(false);
}

void VHKingdomDonate::showAmount() {
    if (pjName_) pjName_->setText(std::to_string(stepper_.amount()));
}

// ----- the stepper

void VHKingdomDonate::pressed(bool up) {
    if (!parentVorhast || isUnloaded) return;
    stepper_.press(up);
    showAmount();
    // A press on the other arrow during a hold leaves the timer running, so the next tick may come
    // sooner than 500 ms after it.
    if (!timer_->running()) timer_->start();
    heldArrow_ = childByName(up ? "arrowUp" : "arrowDown");
    // One pair of stage listeners serves the whole hold. Without this return a second press would
    // overwrite the ids, and the first pair could no longer be removed.
    if (releaseListener_) return;
    auto stage = this->stage();
    if (!stage) return;
    holdStage_ = stage;
    auto me = self<VHKingdomDonate>();
    // The release is awaited on the stage because the pointer may be lifted outside the arrow.
    releaseListener_ = stage->addListener(EventType::PointerRelease, me,
                                          [](VHKingdomDonate& d, Event&) { d.endHold(); });
    moveListener_ =
        stage->addListener(EventType::PointerMove, me, [](VHKingdomDonate& d, Event& e) {
            // Reads heldArrow_ at each move, so it follows a switch to the other arrow; an arrow
            // that no longer exists ends the hold too.
            auto arrow = d.heldArrow_.lock();
            if (!arrow || !arrow->bounds(nullptr).contains(e.stagePoint)) d.endHold();
        });
}

void VHKingdomDonate::arrowUpClickedDown() {
    pressed(true);
}

void VHKingdomDonate::arrowDownClickedDown() {
    pressed(false);
}

void VHKingdomDonate::arrowUpClickedUp() {
    endHold();
}

void VHKingdomDonate::arrowDownClickedUp() {
    endHold();
}

// May be called with no hold under way, as unLoad does: timer, stage and listener ids are each
// checked before use. Clearing the ids lets the next press add new listeners.
void VHKingdomDonate::endHold() {
    stepper_.release();
    if (timer_) timer_->stop();
    heldArrow_.reset();
    if (auto stage = holdStage_.lock()) {
        if (releaseListener_) stage->removeListener(*releaseListener_);
        if (moveListener_) stage->removeListener(*moveListener_);
    }
    releaseListener_.reset();
    moveListener_.reset();
    holdStage_.reset();
}

void VHKingdomDonate::timerActions() {
    stepper_.tick();
    showAmount();
}

// ----- submit and cancel

void VHKingdomDonate::sending(std::optional<int64_t> amount) {
    // Switches the dialog between choosing and waiting: an amount hides both buttons and shows the
    // label, an empty value reverses this and drops the timeout.
    sending_ = amount;
    for (const char* name : {"btnSubmit", "btnCancel"}) {
        if (auto b = childByName(name)) b->setVisible(!amount);
    }
    if (auto s = childByName("selling")) s->setVisible(amount.has_value());
    if (!amount) wait_.reset();
}

void VHKingdomDonate::btnSubmitClicked() {
    if (!parentVorhast || isUnloaded || sending_) return;
    Vorhast& app = *parentVorhast;
    const std::string kingdom = app.globalKingdomId.value_or("");
    if (!isPlainToken(kingdom)) return;
    const int64_t gold = stepper_.amount();
    // Must come before the request, because answered() ignores a reply that finds sending_ empty.
    sending(gold);
    app.ask("player.givegoldtoclan",
            "gold=" + std::to_string(gold) + "&clanid=" + withoutRequestSeparators(kingdom),
            self<VHKingdomDonate>(), &VHKingdomDonate::answered);
    wait_ = replyWait(app.timers(), self<VHKingdomDonate>(), &VHKingdomDonate::answerLate);
}

void VHKingdomDonate::answered(const APIPackage& p) {
    if (!sending_) return;
    // Copied before sending(nullopt) clears it. The amount sent is remembered, not the stepper's,
    // which the arrows can still change during the wait: after sending 10 and stepping on, 10 is
    // stored.
    const int64_t given = *sending_;
    sending(std::nullopt);
    if (p.rc()) {
        lastPrice = std::to_string(given);
        close();
        return;
    }
    showDialogInfo(
        parentVorhast->getNlsString("VHKingdomDonate." + p.getParam("error").value_or("")));
}

void VHKingdomDonate::answerLate() {
    if (!sending_ || !parentVorhast) return;
    // Marked stale before a new submit is possible, so that the late reply is not taken for the
    // answer to the next donation.
    parentVorhast->markStale("player.givegoldtoclan", weak_from_this());
    sending(std::nullopt);
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHKingdomDonate::btnCancelClicked() {
    if (!parentVorhast || isUnloaded || sending_) return;
    parentVorhast->playSound("btnLPressed");
    close();
}

void VHKingdomDonate::close() {
    if (!parentVorhast || isUnloaded) return;
    unLoad();
}

// The kingdom is told before its link is dropped, and `keep` holds the pop-up alive while its
// owners let go of it. endHold takes the listeners off the stage, which is not part of this pop-up
// and would otherwise keep them.
void VHKingdomDonate::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    kingdoms::tellClosed(parentKingdom);
    parentKingdom.reset();
    endHold();
    timer_.reset();
    wait_.reset();
    pjName_.reset();
    if (parentVorhast) parentVorhast->unloadScreen("VHKingdomDonate");
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
