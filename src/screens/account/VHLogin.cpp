/*
 * Shows the login form and carries an attempt from the button or the Enter key to the character
 * list. startLoad() builds the form transparent; after a pause completeIntroMove() fades it in,
 * starts the sparkles and arms Submit. An attempt runs from loginClicked() through
 * serverMapFetched() to loginAnswered(), or ends in notifyConnectionError(), and attemptUnderWay_
 * is true in between. The registration and recovery dialogs open over the dimmed form and report
 * back through newUserClosed() and requestPassClosed().
 */
#include "screens/account/VHLogin.h"

#include <algorithm>

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "platform/display/Stage.h"
#include "screens/account/AccountParts.h"
#include "screens/account/NewUserGreeter.h"
#include "screens/account/VHLossPasswordAdv.h"
#include "screens/account/VHLossPasswordCodeAdv.h"
#include "screens/account/VHNewUser.h"
#include "screens/common/ScreenParts.h"

namespace vh {

namespace {

// The SDL codes of the two Enter keys (main and keypad).
constexpr int32_t kKeyReturn = 13;
// SDL builds the code of such a key from its scancode, here 0x58, with bit 30 set.
constexpr int32_t kKeyPadEnter = 0x40000058;

constexpr double kOpeningPause = 0.3;
constexpr double kFadeIn = 0.5;
constexpr int64_t kSparkleMs = 1500;

// The stage is never less than 312.5 design units high (the widest ratio
// allowed); the form sits under the logo and moves down on taller stages.
constexpr float kShortestStage = 312.5f;
constexpr float kFormTop = 125;

// The anchor is an offset from the logo's top left corner and size is the full width and height,
// all scaled by scaleVNumber(). halfPulse is the time of growing, and again of shrinking.
struct Sparkle {
    float x, y, size;
    double halfPulse;
};
constexpr Sparkle kSparkles[4] = {
    {10, 27, 75, 0.3}, {115, 37, 50, 0.2}, {73, 80, 40, 0.4}, {173, 60, 65, 0.25}};

// Removes the space character wherever it stands, so " a b " becomes "ab"; tabs and other white
// space stay.
std::string withoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

}  // namespace

void VHLogin::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playMusic(Vorhast::AMBIENT_INTRO);
    app.player().forgetForbiddenSkills();
    app.tryReconnect = false;
    app.notifyOnError = true;
    setName("VHLogin");
    app.disconnectAll();
    buildBackdrop();
    // Made before the pause is scheduled, because the pause, the fade and the sparkles all run on
    // this object's clock.
    tweens_ = std::make_unique<ScreenTweens>(app.timers(), app.clock());
    // The callbacks hold the screen weakly: a pending one does not keep it alive, and one that
    // fires after the screen is gone or detached does nothing.
    std::weak_ptr<VHLogin> weak = self<VHLogin>();
    tweens_->clock().wait(kOpeningPause, [weak] {
        if (auto s = weak.lock(); s && s->parentVorhast) s->completeIntroMove();
    });
    buildForm();
    // Created here but started in completeIntroMove(), once the sparkles it drives exist.
    timer_ = std::make_unique<Timer>(app.timers(), kSparkleMs);
    timer_->onTick([weak] {
        if (auto s = weak.lock(); s && s->parentVorhast) s->completeBright();
    });
    app.playSound("whos1");
    ++timesLoaded.get();
}

void VHLogin::buildBackdrop() {
    Vorhast& app = *parentVorhast;
    // The backdrop covers the whole stage, whatever its ratio.
    auto back = app.placePicture(*this, "logingBackground", {.name = "logingBackground"});
    back->setWidth(app.stageW);
    back->setHeight(app.stageH);
    logo_ = app.placePicture(*this, "logoVorhast",
                             {.name = "logoVorhast", .width = 315, .height = 120});
    logo_->setPosition((app.stageW - logo_->width()) / 2, 0);
}

void VHLogin::buildForm() {
    Vorhast& app = *parentVorhast;
    const float stageDesignH = app.stageH / app.rescaleRatio;
    // Half of the height above the shortest stage goes over the form. A stage 412.5 design units
    // high gives 125 + 50 = 175; at 312.5 the form stays at 125, and max() keeps it from rising
    // higher.
    const float t = kFormTop + std::max(0.0f, (stageDesignH - kShortestStage) / 2);
    // Makes an object transparent and remembers it in faded_, whose members completeIntroMove()
    // later brings to full alpha. An object given to it must not be null.
    auto fade = [this](std::shared_ptr<DisplayObject> o) {
        o->setAlpha(0);
        faded_.push_back(std::move(o));
    };

    fade(app.placePicture(
        *this, "logingBackControls",
        {.name = "logingBackControls", .x = 92, .y = t - 8, .width = 316, .height = 142}));
    fade(parts::label(app, *this, app.mediumRightFormat, app.getNlsString("USER_MAIL"),
                      {.name = "userNameLabel",
                       .x = 100,
                       .y = t + 7,
                       .width = 96,
                       .height = 20,
                       .color = 0xf1e6c8,
                       .fit = true}));
    userName = account::addInput(app, *this, "userName", "backText", 200, t + 4, 196, 24, false);
    // The backing is not returned by addInput(), so it is fetched by the name derived from the
    // field's; renaming the field means changing this too.
    fade(childByName("userNameBack"));
    fade(userName);
    fade(parts::label(app, *this, app.mediumRightFormat, app.getNlsString("USER_PASSWORD"),
                      {.name = "passWordLabel",
                       .x = 100,
                       .y = t + 37,
                       .width = 96,
                       .height = 20,
                       .color = 0xf1e6c8,
                       .fit = true}));
    passWord = account::addInput(app, *this, "passWord", "backText", 200, t + 34, 196, 24, true);
    fade(childByName("passWordBack"));
    fade(passWord);

    TextFormat link = app.littleCenterFormat;
    link.underline = true;
    forgotLabel_ = parts::label(app, *this, link, app.getNlsString("FORGOT_PASS"),
                                {.name = "forgotLabel",
                                 .x = 104,
                                 .y = t + 66,
                                 .width = 144,
                                 .height = 18,
                                 .color = 0xe3b873,
                                 .fit = true});
    fade(forgotLabel_);
    // The link's hit area: a button drawn fully transparent over its text.
    forgotButton_ = app.placeButton(
        *this, "backText", "backText",
        {.name = "forgotButton", .x = 104, .y = t + 63, .width = 144, .height = 22});
    // Kept out of faded_ on purpose: the fade raises alpha to 1 and would draw the button over the
    // link's text.
    forgotButton_->setAlpha(0);
    // Adds its button to faded_ itself, so it is not passed to fade() here.
    placeRememberButton();
    rememberLabel_ = parts::label(app, *this, app.littleFormat, app.getNlsString("REMEMBER"),
                                  {.name = "rememberLabel",
                                   .x = 282,
                                   .y = t + 66,
                                   .width = 120,
                                   .height = 18,
                                   .color = 0xf1e6c8,
                                   .fit = true});
    fade(rememberLabel_);

    submitButton_ = app.placeButton(
        *this, "btnActionObvIMG", "btnActionObvIMGMO",
        {.name = "submitButton", .x = 150, .y = t + 92, .width = 200, .height = 40});
    fade(submitButton_);
    submitLabel_ =
        // Kept between the studs at the button's ends.
        parts::label(app, *this, app.normalCenterFormat, app.getNlsString("LOGIN_REGISTER"),
                     {.name = "submitLabel",
                      .x = 176,
                      .y = t + 100,
                      .width = 148,
                      .height = 26,
                      .color = 0xffffff,
                      .fit = true});
    fade(submitLabel_);

    statusLabel_ =
        parts::label(app, *this, app.mediumCenterFormat, app.getNlsString("VHLogin.INFO1"),
                     {.name = "statusLabel",
                      .x = 0,
                      .y = stageDesignH - 24,
                      .width = 500,
                      .height = 22,
                      .color = 0xf1e6c8,
                      .fit = true});
    fade(statusLabel_);
    fade(parts::label(app, *this, app.veryLittleFormat, Vorhast::getAppVersion(),
                      {.name = "versionInfoLabel",
                       .x = 440,
                       .y = 4,
                       .width = 56,
                       .height = 16,
                       .color = 0xf1e6c8,
                       .fit = true}));
    if (auto v = childByName("versionInfoLabel")) {
        // Right-aligned by hand: the kit's small formats align left.
        if (auto l = std::dynamic_pointer_cast<KitLabel>(v)) {
            // The text width is multiplied by rescaleRatio to be in the same units as stageW,
            // which leaves a margin of scaleVNumber(4) at the right edge.
            v->setX(app.stageW - app.scaleVNumber(4) - l->textWidth() * app.rescaleRatio);
        }
    }

    std::weak_ptr<VHLogin> weak = self<VHLogin>();
    submitButton_->addListener(EventType::Click, self<VHLogin>(), [](VHLogin& s, Event&) {
        // The button is on the stage while still transparent, so clicks during the opening pause
        // are dropped until armSubmit() has run.
        if (s.submitArmed_) s.loginClicked();
    });
    forgotButton_->addListener(EventType::Click, self<VHLogin>(),
                               [](VHLogin& s, Event&) { s.forgotButtonClicked(); });
    passWord->addListener(kFocusIn, self<VHLogin>(),
                          [](VHLogin& s, Event&) { s.passwordFocusChanged(true); });
    passWord->addListener(kFocusOut, self<VHLogin>(),
                          [](VHLogin& s, Event&) { s.passwordFocusChanged(false); });
}

// Runs once while the form is built and again at each toggle, because the box is placed anew to
// show the state of isChecked. A new box needs its own place in faded_ and its own click listener.
void VHLogin::placeRememberButton() {
    Vorhast& app = *parentVorhast;
    const float stageDesignH = app.stageH / app.rescaleRatio;
    // The same sum as in buildForm(); the two must agree, or the box would leave the row of its
    // label.
    const float t = kFormTop + std::max(0.0f, (stageDesignH - kShortestStage) / 2);
    const bool first = !rememberButton_;
    // Must come before placeCheckBox(), which puts the new box into rememberButton_; afterwards
    // the old one could not be found in faded_ through it.
    if (!first) std::erase(faded_, rememberButton_);
    parts::placeCheckBox(app, *this, rememberButton_, isChecked, "rememberButton", 260, t + 64, 20);
    if (first) rememberButton_->setAlpha(0);
    // Replaced while the form fades in: the new tick finishes the fade.
    if (submitArmed_ && tweens_) {
        tweens_->clock()
            .tween(rememberButton_, kFadeIn, easing::easeInOutQuad)
            ->animate(TweenProp::Alpha, 1);
    }
    // A box toggled before the intro's end is faded in from this list by completeIntroMove().
    faded_.push_back(rememberButton_);
    rememberButton_->addListener(EventType::Click, self<VHLogin>(),
                                 [](VHLogin& s, Event&) { s.rememberClicked(); });
}

// Runs once after the opening pause. The sparkles are placed relative to the logo and created
// before the timer starts, so the first tick finds them.
void VHLogin::completeIntroMove() {
    Vorhast& app = *parentVorhast;
    for (const auto& o : faded_) {
        tweens_->clock().tween(o, kFadeIn, easing::easeInOutQuad)->animate(TweenProp::Alpha, 1);
    }
    for (int i = 0; i < 4; ++i) {
        auto ball = app.placePicture(*this, "ball", {.name = "ball" + std::to_string(i + 1)});
        // Sparkles take no clicks meant for what lies beneath them.
        ball->setTouchable(false);
        ball->setPosition(logo_->x() + app.scaleVNumber(kSparkles[i].x),
                          logo_->y() + app.scaleVNumber(kSparkles[i].y));
        // With no width or height a sparkle stays unseen until its first pulse.
        ball->setWidth(0);
        ball->setHeight(0);
        balls_[i] = ball;
    }
    timer_->start();
    armSubmit();
    fillRemembered();
    if (app.isAppObsolete && !app.isAppObsoleteMSGShown) {
        // The flag belongs to the application, so a notice shown here is not repeated by
        // loginClicked(), nor when the form is opened again.
        app.isAppObsoleteMSGShown = true;
        showDialogInfo(app.getNlsString("MSG_OBSOLETE_VERSION"));
    }
}

void VHLogin::armSubmit() {
    // Set before the stage is looked up: without a stage the button still works and only the Enter
    // key is missing.
    submitArmed_ = true;
    auto st = stage();
    if (!st) return;
    std::weak_ptr<VHLogin> weak = self<VHLogin>();
    // The subscription is kept in a member so that unLoad() can end it by assigning an empty one.
    keySubscription_ = st->subscribe(EventType::KeyDown, [weak](Event& e) {
        if (auto s = weak.lock(); s && s->parentVorhast) s->keyDown(e.keyCode);
    });
}

void VHLogin::fillRemembered() {
    Vorhast& app = *parentVorhast;
    const auto user = app.getPreference("so.data.user");
    // An empty remembered name is also written, which leaves the field blank.
    if (user) userName->setInputText(*user);
    // A player who asked to be forgotten has no user remembered; a password
    // the keyring failed to erase then is not filled in for the next one.
    if (!user || user->empty()) return;
    // The password comes from the credential store, maybe later than the
    // intro; one the player typed meanwhile wins.
    std::weak_ptr<VHLogin> weak = self<VHLogin>();
    app.whenPasswordLoaded([weak] {
        auto s = weak.lock();
        if (!s || !s->parentVorhast || !s->passWord->inputText().empty()) return;
        // Read inside the callback, because the password may not have been loaded when
        // fillRemembered() ran.
        auto pass = s->parentVorhast->getPreference("so.data.pwd");
        if (pass && !pass->empty()) s->passWord->setInputText(*pass);
    });
}

void VHLogin::completeBright() {
    // The draw gives 0 to 99 with equal chance, and 0 to 49 starts a pulse, so each sparkle lights
    // up on about half of the ticks, independently of the others.
    std::uniform_int_distribution<int> draw(0, 99);
    for (int i = 0; i < 4; ++i) {
        if (draw(random_) < 50) pulse(i);
    }
}

// Grows a sparkle out of its anchor and shrinks it back. Position and size move together, so the
// centre stays put: with the anchor at 100 and size 40, X ends at 80 with width 40, and at half
// way it is 90 with width 20.
void VHLogin::pulse(int i) {
    Vorhast& app = *parentVorhast;
    auto ball = balls_[i];
    if (!ball) return;
    const Sparkle& k = kSparkles[i];
    const float ax = logo_->x() + app.scaleVNumber(k.x);
    const float ay = logo_->y() + app.scaleVNumber(k.y);
    const float size = app.scaleVNumber(k.size);
    // Tweens left from an earlier pulse would pull against the new ones, so they go before
    // position and size are reset.
    tweens_->clock().removeTweens(ball.get());
    ball->setPosition(ax, ay);
    ball->setWidth(0);
    ball->setHeight(0);
    ball->setAlpha(1);
    std::weak_ptr<VHLogin> weak = self<VHLogin>();
    tweens_->clock()
        .tween(ball, k.halfPulse, easing::easeInOutSine)
        ->animate(TweenProp::X, ax - size / 2)
        .animate(TweenProp::Y, ay - size / 2)
        .animate(TweenProp::Width, size)
        .animate(TweenProp::Height, size)
        .onComplete([weak, i, ax, ay, half = k.halfPulse] {
            // The second half returns to the anchor and to size zero, so the sparkle ends unseen.
            // It starts only if the screen still exists when the first half is done.
            auto s = weak.lock();
            if (!s || !s->parentVorhast || !s->balls_[i]) return;
            s->tweens_->clock()
                .tween(s->balls_[i], half, easing::easeInOutSine)
                ->animate(TweenProp::X, ax)
                .animate(TweenProp::Y, ay)
                .animate(TweenProp::Width, 0)
                .animate(TweenProp::Height, 0);
        });
}

void VHLogin::keyDown(int32_t key) {
    if (key != kKeyReturn && key != kKeyPadEnter) return;
    // The form lies under a dialog of its own: Enter belongs to that dialog.
    if (dialogOpenOver()) return;
    // With no password yet, Enter moves to that field instead of submitting. Otherwise it acts
    // like a click, but only while the button is visible; the button is hidden during an attempt,
    // so Enter then does nothing. An empty user name is left for loginClicked() to report.
    if (passWord->inputText().empty()) {
        FocusManager::giveFocus(passWord);
    } else if (submitButton_->visible()) {
        loginClicked();
    }
}

// The dimming layers serve as the record of an open dialog: "backDisable" lies under the
// registration and "backDisable2" under the recovery. Changing either name here alone would let
// Enter reach the covered form.
bool VHLogin::dialogOpenOver() const {
    return childByName("backDisable") || childByName("backDisable2");
}

void VHLogin::passwordFocusChanged(bool gained) {
    // Not while an attempt runs: the recovery would take its answer, and
    // the form would wait for it for good.
    if (attemptUnderWay_) return;
    // This can show the controls but never hides them; leaving the field with text in it changes
    // nothing.
    if (gained || passWord->inputText().empty()) setForgotControlsVisibility(true);
}

void VHLogin::rememberClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    // Flipped before the box is placed again, since the box is drawn from this value.
    isChecked = !isChecked;
    placeRememberButton();
}

// Needs a finished form, as the objects are used without a null test. Buttons and labels take a
// loop each because a braced list must have one element type.
void VHLogin::setForgotControlsVisibility(bool visible) {
    for (const auto& o : {rememberButton_, forgotButton_}) o->setVisible(visible);
    for (const auto& l : {rememberLabel_, forgotLabel_}) l->setVisible(visible);
}

void VHLogin::showButton(bool visible) {
    submitButton_->setVisible(visible);
    submitLabel_->setVisible(visible);
}

void VHLogin::setStatus(const std::string& key) {
    setStatusText(parentVorhast->getNlsString(key));
}

void VHLogin::setStatusText(std::string text) {
    statusLabel_->setText(std::move(text));
}

void VHLogin::cleanUserData() {
    userName->setInputText(withoutBlanks(userName->inputText()));
}

// Starts an attempt from the button, from Enter, after the notice about an obsolete client, or
// after a registration. The checks come before attemptUnderWay_ is set, so a refused attempt
// leaves the form usable with nothing to undo.
void VHLogin::loginClicked() {
    if (!parentVorhast || attemptUnderWay_) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnSuperPressed");
    if (userName->inputText().empty()) {
        showDialogInfo(app.getNlsString("USERNAME_ISEMPTY"));
        return;
    }
    if (passWord->inputText().empty()) {
        showDialogInfo(app.getNlsString("PASS_ISEMPTY"));
        return;
    }
    if (app.isAppObsolete && !app.isAppObsoleteMSGShown) {
        // Stops this attempt for the notice. When it is closed, dialogClosed() sees this flag and
        // calls loginClicked() again, which now gets past the test because the notice counts as
        // shown.
        isWarnObseleteVersion = true;
        app.isAppObsoleteMSGShown = true;
        showDialogInfo(app.getNlsString("MSG_OBSOLETE_VERSION"));
        return;
    }
    // Must be set before the map is asked for, as serverMapFetched() ignores answers while no
    // attempt runs.
    attemptUnderWay_ = true;
    showButton(false);
    setForgotControlsVisibility(false);
    if (app.isServerMapInitialized()) {
        // Only starts what the first map starts, if it has not; no answer.
        app.getServerMap(self());
        // With the map already known the attempt continues from here directly, on the same path as
        // after a fetch.
        serverMapFetched(true);
    } else {
        setStatus("SEARCHING_SERVER");
        app.getServerMap(self());
    }
}

void VHLogin::serverMapFetched(bool known) {
    // An answer that arrives after the attempt has ended must not send a login, so it is dropped.
    if (!parentVorhast || !attemptUnderWay_) return;
    if (!known) {
        notifyConnectionError();
        return;
    }
    Vorhast& app = *parentVorhast;
    app.connectPrimary();
    setStatus("VALIDATING");
    app.ask("login",
            GameConnection::primaryLoginParams(userName->inputText(), passWord->inputText()),
            self<VHLogin>(), &VHLogin::loginAnswered);
    // Bounds the wait for the login's answer. loginAnswered() and notifyConnectionError() both
    // reset it, so it does not fire for an attempt that is over.
    answerWait_ = replyWait(app.timers(), self<VHLogin>(), &VHLogin::answerLate);
}

void VHLogin::answerLate() {
    if (!parentVorhast || !attemptUnderWay_) return;
    parts::dropSilentServer(*parentVorhast, weak_from_this(), "login");
    notifyConnectionError();
}

void VHLogin::notifyConnectionError() {
    if (!parentVorhast) return;
    // Ends the wait first, so that it cannot report the same failure again. After this the button
    // and the recovery controls are back and a new attempt may start.
    answerWait_.reset();
    attemptUnderWay_ = false;
    showButton(true);
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
    setStatus("MSG_CONNECTION_ERROR_SHORT");
    setForgotControlsVisibility(true);
}

// Ends the attempt whatever the answer. Success opens the character list and leaves Submit hidden;
// a refusal brings the button back and chooses a message, a status line or the registration by the
// error code.
void VHLogin::loginAnswered(const APIPackage& package) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    answerWait_.reset();
    attemptUnderWay_ = false;
    setForgotControlsVisibility(true);
    if (package.rc()) {
        // The transition below may release this screen, which must outlive the rest of the method.
        auto keep = self<VHLogin>();
        setStatus("VALIDATING_CREDENTIALS");
        app.sendRequest("user.setuserlocale", "locale=" + VHLocale::currentLanguage);
        const std::string user = userName->inputText();
        const std::string pass = passWord->inputText();
        app.globalUser = package.getParam("user");
        app.globalPassword = pass;
        // Taken before the transition, like the name and password above, because the code after it
        // should not depend on a form that is being closed.
        const bool greet = isNewUser;
        const bool remember = isChecked;
        auto players = app.transitionTo("VHLogin", "VHPlayers");
        // The cast gives null both when no screen opened and when the screen is not a greeter;
        // either way no greeting is asked for.
        if (auto greeter = std::dynamic_pointer_cast<NewUserGreeter>(players); greeter && greet) {
            greeter->showNewUserMessage();
        }
        // An unticked box overwrites an earlier entry with empty strings, and fillRemembered()
        // takes an empty user as nobody remembered.
        app.setPreference("so.data.user", remember ? user : "");
        app.setPreference("so.data.pwd", remember ? pass : "");
        return;
    }
    showButton(true);
    const auto error = package.getParam("error");
    if (!error) return;
    // An unknown user is offered a registration, but only if the name is a valid e-mail address
    // and the password passes its rule. The address is tested first, so with both wrong only its
    // message appears; a bad password is also cleared from the field.
    if (*error == "ERROR_USER_DOESNOT_EXISTS") {
        const std::string& user = userName->inputText();
        if (!Vorhast::isValidEmail(user)) {
            showDialogInfo(app.getNlsString("MSG_NOUSER_BUT_INVALIDMAIL"));
            setStatus("VHLogin.INFO1");
        } else if (!Vorhast::isValidPassword(passWord->inputText())) {
            showDialogInfo(app.getNlsString("MSG_NOUSER_BUT_INVALIDPASSWORD"));
            setStatus("VHLogin.INFO1");
            passWord->setInputText("");
        } else {
            openRegistration();
        }
    } else if (*error == "ERROR_SERVER_IS_IN_MAINTENANCE" || *error == "ERROR_LOGIN_AUTHFAILED") {
        showDialogInfo(app.getNlsString(*error));
        setStatus(*error);
    } else if (*error == "ERROR_CLIENT_NOT_SUPPORTED") {
        showDialogInfo(app.getNlsString(*error));
        setStatus("ERROR_CLIENT_NOT_SUPPORTED_SHORT");
    } else if (*error == "BAN_ERROR_BAN_ACTIVE") {
        Vorhast::showBanMessage(package.getParam("msg"), package.getParam("ban_time").value_or(""),
                                *this);
        // The ban message carries the details, so the status line is emptied rather than left at
        // the validating text.
        setStatusText("");
    } else {
        // Any other code becomes the status line through the text table, without a dialog.
        setStatus(*error);
    }
}

void VHLogin::dialogClosed() {
    VHScreen::dialogClosed();
    if (isWarnObseleteVersion) {
        // Cleared before the login resumes, so that closing some later dialog does not start
        // another attempt.
        isWarnObseleteVersion = false;
        loginClicked();
    }
}

void VHLogin::openRegistration() {
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    // One layer however often the form asks; the dialog's close lifts it.
    if (!childByName("backDisable")) parts::dim(app, *this, "backDisable");
    // Comes before the name is handed over, so the dialog receives it without blanks and the form
    // holds the same name for the login that follows.
    cleanUserData();
    auto dialog = app.transitionTo<VHNewUser>(std::nullopt, "VHNewUser");
    if (!dialog) return;
    dialog->parentVHLogin = self<VHLogin>();
    dialog->setUser(userName->inputText());
    dialog->setPass(passWord->inputText());
}

void VHLogin::newUserClosed(int result) {
    if (!parentVorhast) return;
    parts::undim(*this, "backDisable");
    // Result 1 logs in at once with what the form's fields hold. isNewUser is set first, as
    // loginAnswered() reads it to ask for the greeting. Any other result just gives the form back.
    if (result == 1) {
        isNewUser = true;
        loginClicked();
        return;
    }
    showButton(true);
    setStatus("VHLogin.INFO1");
    setForgotControlsVisibility(true);
}

void VHLogin::forgotButtonClicked() {
    if (!parentVorhast || attemptUnderWay_) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnPressed");
    // Set before the dialog opens, so the typed address is already there while the dialog is being
    // built.
    VHLossPasswordAdv::defaultMail = userName->inputText();
    auto dialog = app.transitionTo<VHLossPasswordAdv>(std::nullopt, "VHLossPasswordAdv");
    if (dialog) dialog->parentVHLogin = self<VHLogin>();
    if (!childByName("backDisable2")) parts::dim(app, *this, "backDisable2");
}

// Exchanges the first recovery dialog for the one that takes a code. requestPassClosed() is not
// called here, so the layer "backDisable2" stays up under the second dialog.
void VHLogin::requestLoadPassWithCode() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.unloadScreen("VHLossPasswordAdv");
    auto dialog = app.transitionTo<VHLossPasswordCodeAdv>(std::nullopt, "VHLossPasswordCodeAdv");
    if (dialog) dialog->parentVHLogin = self<VHLogin>();
}

// The form returns to its starting state for any result, and the recovery's layer is lifted, which
// lets Enter work on the form again.
void VHLogin::requestPassClosed(int result) {
    (void)result;
    if (!parentVorhast) return;
    showButton(true);
    setStatus("VHLogin.INFO1");
    setForgotControlsVisibility(true);
    parts::undim(*this, "backDisable2");
}

// The timer, the wait, the tweens and the key subscription end before the children are removed,
// since their callbacks work on those objects.
void VHLogin::unLoad() {
    timer_.reset();
    answerWait_.reset();
    tweens_.reset();
    keySubscription_ = {};
    submitArmed_ = false;
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
