/*
 * Lets the player name a new character, choose one of three professions and send the creation to
 * the server. startLoad builds the dialog and selects the first choice; submitting sends one
 * request and starts a wait for its answer. The sending_ flag is set from then until an answer, a
 * timeout or a connection error ends the attempt, and it blocks a second request. Success closes
 * the dialog with result 1 and the close button with 0, both through close, which passes the
 * result to the character list.
 */
#include "screens/characters/VHNewPlayer.h"

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "platform/classic/InputField.h"
#include "screens/characters/VHPlayers.h"
#include "screens/common/ScreenParts.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

// The code goes into the request and is the text key of the profession, the name only labels the
// child objects, and the offset is the distance in design units from the middle of the box.
struct Profession {
    const char* code;
    const char* name;
    float offset;
};
// Left to right as offered; the warlord in the middle is the first choice.
constexpr Profession kProfessions[] = {{Vorhast::PRF_WIZARD, "wizard", -70},
                                       {Vorhast::PRF_WARLORD, "warlord", 0},
                                       {Vorhast::PRF_ALCHEMIST, "alchemist", 70}};
constexpr float kFrameW = 60;
constexpr float kFrameH = 56;
constexpr float kFrameY = 106;

// Left edge of a frame whose middle lies `offset` from the middle of the box. The offsets are 70
// apart and the frames 60 wide, which leaves gaps of 10; the middle frame starts 30 left of the
// centre.
float frameX(float offset) {
    return VHNewPlayer::kBoxW / 2 + offset - kFrameW / 2;
}

}  // namespace

void VHNewPlayer::startLoad() {
    if (!parentVorhast) return;
    setName("VHNewPlayer");
    build();
    // Needs the labels and the check mark from build, and gives the mark its first position. It
    // goes the same way as a tap, press sound included.
    setSelectedProfession(Vorhast::PRF_WARLORD);
}

void VHNewPlayer::build() {
    Vorhast& app = *parentVorhast;
    auto close =
        parts::dialogFrame(app, *this, {.width = kBoxW, .height = kBoxH, .titleKey = "NEW_PLAYER"});
    parts::onClick(*close, self<VHNewPlayer>(), [](VHNewPlayer& d) { d.btnCloseClicked(); });
    parts::label(app, *this, app.normalRightFormat, app.getNlsString("NAME") + ":",
                 {.name = "nameLabel", .x = 10, .y = 42, .width = 90, .color = 0x000000});
    pjName_ = parts::inputField(app, *this, app.normalFormat,
                                {.name = "pjName", .x = 105, .y = 40, .width = 150, .height = 26});
    parts::label(
        app, *this, app.mediumCenterFormat, " - " + app.getNlsString("SELECT_PROFESSION") + " - ",
        {.name = "selectProfessionLabel", .x = 0, .y = 78, .width = kBoxW, .color = 0x000000});
    for (const Profession& p : kProfessions) {
        std::string n = p.name;
        float x = frameX(p.offset);
        app.placePicture(
            *this, "professionMarkImg",
            {.name = n + "MarkImgIns", .x = x, .y = kFrameY, .width = kFrameW, .height = kFrameH});
        auto picture = app.getProfessionBitMap(p.code);
        // A blank button takes the taps, and the profession's picture lies under it without
        // catching any. At 50 by 50 it stands in the 60 by 56 frame with margins of 5 and 3.
        auto button = app.kit().button("blank", "blank");
        button->setName(n + "ImageIns");
        button->setWidth(50);
        button->setHeight(50);
        app.scaleObject(*button);
        button->setPosition(app.scaleVNumber(x + (kFrameW - 50) / 2),
                            app.scaleVNumber(kFrameY + (kFrameH - 50) / 2));
        // Size and position are read back from the button once it is scaled, so the picture
        // matches it exactly without being scaled again.
        picture->setWidth(button->width());
        picture->setHeight(button->height());
        picture->setPosition(button->x(), button->y());
        picture->setTouchable(false);
        addChild(picture);
        addChild(button);
        std::string code = p.code;
        parts::onClick(*button, self<VHNewPlayer>(),
                       [code](VHNewPlayer& d) { d.setSelectedProfession(code); });
    }
    // Placed after the frames so that it lies over them, and made untouchable so that taps on the
    // covered corner reach the button beneath.
    checkImgIns_ =
        app.placePicture(*this, "checkImg", {.name = "checkImgIns", .width = 17, .height = 17});
    checkImgIns_->setTouchable(false);
    selectedProfessionLabel_ = parts::label(app, *this, app.normalCenterFormat, "",
                                            {.name = "selectedProfessionLabel",
                                             .x = 0,
                                             .y = kFrameY + kFrameH + 4,
                                             .width = kBoxW,
                                             .color = 0x000000});
    selectedProfessionDescLabel_ = parts::label(app, *this, app.littleCenterFormat, "",
                                                {.name = "selectedProfessionDescLabel",
                                                 .x = (kBoxW - 220) / 2,
                                                 .y = kFrameY + kFrameH + 26,
                                                 .width = 220,
                                                 .height = 60,
                                                 .color = 0x000000,
                                                 .wrap = true});
    auto submit = app.placeButton(
        *this, "btnSubmitImgNormal", "btnSubmitImgMo",
        {.name = "btnSubmit", .x = (kBoxW - 45) / 2, .y = kBoxH - 52, .width = 45, .height = 45});
    parts::onClick(*submit, self<VHNewPlayer>(), [](VHNewPlayer& d) { d.btnSubmitClicked(); });
}

void VHNewPlayer::setSelectedProfession(const std::string& code) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    lastSelectedProfession = code;
    // Moves the mark to the chosen frame. It starts 47 into the frame and is 17 wide, so it sticks
    // out 4 on the right, and 4 at the top as well. A code not in the table would leave the mark
    // where it was.
    for (const Profession& p : kProfessions) {
        if (code != p.code) continue;
        checkImgIns_->setPosition(app.scaleVNumber(frameX(p.offset) + kFrameW - 13),
                                  app.scaleVNumber(kFrameY - 4));
    }
    selectedProfessionLabel_->setText(app.getNlsString(code));
    // The description's text key is the profession code with "_desc" behind it, so each profession
    // needs both texts.
    selectedProfessionDescLabel_->setText(app.getNlsString(code + "_desc"));
}

// Does nothing while a creation is under way. A missing input field counts as an empty name, which
// brings a message and sends nothing.
void VHNewPlayer::btnSubmitClicked() {
    if (!parentVorhast || sending_) return;
    Vorhast& app = *parentVorhast;
    std::string name = pjName_ ? pjName_->inputText() : "";
    if (name.empty()) {
        showDialogInfo(app.getNlsString("MSG_NICKEMPTY"));
        return;
    }
    app.playSound("btnPressed");
    sending_ = true;
    showDialogWait(app.getNlsString("MSG_CREATING_PLAYER"), true);
    // The request is one line of key=value pairs joined by "&", so separators typed into the name
    // must not reach it, or they would be read as further keys.
    app.ask("player.rcreateplayer",
            "nick=" + withoutRequestSeparators(name) + "&profession=" + lastSelectedProfession +
                "&city=CITY-VORHAST",
            self<VHNewPlayer>(), &VHNewPlayer::createAnswered);
    // Kept in a member so that an answer, an error or unloading can end the wait by dropping it.
    answerWait_ = replyWait(app.timers(), self<VHNewPlayer>(), &VHNewPlayer::answerLate);
}

// Runs when the wait ends without an answer. The command marked stale must be the same text that
// btnSubmitClicked asked with. From there it goes the way of a lost connection, after which the
// player can submit again.
void VHNewPlayer::answerLate() {
    if (!parentVorhast || !sending_) return;
    parentVorhast->markStale("player.rcreateplayer", weak_from_this());
    notifyConnectionError();
}

// Ends the waiting state before looking at the result, so a refused creation leaves the dialog
// open and ready for another try. The server's error code becomes part of the text key: an error
// "X" is looked up as "VHNewPlayer.X".
void VHNewPlayer::createAnswered(const APIPackage& package) {
    if (!parentVorhast) return;
    sending_ = false;
    answerWait_.reset();
    closeDialogWait();
    if (package.rc()) {
        close(1);
        // close has already unloaded the dialog, so nothing more may be done with it here.
        return;
    }
    showDialogInfo(
        parentVorhast->getNlsString("VHNewPlayer." + package.getParam("error").value_or("")));
}

void VHNewPlayer::notifyConnectionError() {
    if (!parentVorhast) return;
    // The creation will not be answered on a connection that is gone.
    sending_ = false;
    answerWait_.reset();
    closeDialogWait();
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHNewPlayer::btnCloseClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    close(0);
}

// Holds a reference to the dialog and copies the app and list pointers first, because leaving the
// layer may drop the last other reference and unLoad clears the members. A list that is gone or
// already unloaded is not told.
void VHNewPlayer::close(int result) {
    auto keep = self();
    Vorhast* app = parentVorhast;
    auto list = parentVHPlayers.lock();
    parentVHPlayers.reset();
    // Off the layer before the list reloads itself and opens a new list.
    if (app) app->classicScreens().removeChild(this);
    if (list && !list->isUnloaded) list->newPlayerClosed(result);
    unLoad();
}

void VHNewPlayer::unLoad() {
    answerWait_.reset();
    parentVHPlayers.reset();
    pjName_.reset();
    checkImgIns_.reset();
    selectedProfessionLabel_.reset();
    selectedProfessionDescLabel_.reset();
    VHScreen::unLoad();
}

}  // namespace vh
