/*
 * Shows the options dialog and keeps the player's choices in members until OK writes them to the
 * preferences. startAnim builds the controls and then fills them from the stored values; the
 * arrows and check boxes change only members and what is shown. OK applies, stores and closes,
 * while cancel just closes. Both end in unLoad, which tells the opener once and lets go of it.
 */
#include "screens/characters/VHConfig.h"

#include <algorithm>
#include <utility>

#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "platform/system/SystemServices.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/SubWindowHost.h"

namespace vh {

namespace {

constexpr float kBoxW = 450;

// The entry `by` steps from `value` in the list, wrapping at both ends; a
// value outside the list stays.
template <size_t N>
std::optional<size_t> stepped(const std::array<const char*, N>& list, std::string_view value,
                              int by) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return std::nullopt;
    auto i = static_cast<int>(it - list.begin());
    // N is added because the remainder of a negative number is negative in C++. In a list of four,
    // a step of -1 from entry 0 gives (0 - 1 + 4) % 4 = 3, and a step of 1 from entry 3 gives 8 %
    // 4 = 0. Steps further back than -N would not be covered.
    return static_cast<size_t>((i + by + static_cast<int>(N)) % static_cast<int>(N));
}

}  // namespace

// build must come before readPreferences, which writes to the value labels and flips the check
// boxes that build makes.
void VHConfig::startAnim() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHConfig");
    build();
    readPreferences();
}

void VHConfig::build() {
    Vorhast& app = *parentVorhast;
    const bool installer = app.flags().isInstaller;
    // Installer builds get 40 units more for the resolution row. The height is set before anything
    // is placed, as the frame and both button rows at the bottom are worked out from it.
    boxH_ = installer ? 280 : 240;
    auto close =
        parts::dialogFrame(app, *this, {.width = kBoxW, .height = boxH_, .titleKey = "OPTIONS"});
    parts::onClick(*close, self<VHConfig>(), [](VHConfig& c) { c.btnCancelClicked(); });

    placeCheckBox(soundBox_, "muteSoundsButton", false, 32, &VHConfig::muteSoundsButtonClicked);
    parts::label(app, *this, app.normalFormat, app.getNlsString("MUTE_SOUNDS"),
                 {.name = "muteSoundsLabel", .x = 82, .y = 37, .width = 300, .color = 0x000000});
    placeCheckBox(musicBox_, "muteMusicButton", false, 68, &VHConfig::muteMusicButtonClicked);
    parts::label(app, *this, app.normalFormat, app.getNlsString("MUTE_MUSIC"),
                 {.name = "muteMusicLabel", .x = 82, .y = 73, .width = 300, .color = 0x000000});

    // Makes one choice row: caption, left arrow, value, right arrow. It returns the value label
    // empty, and readPreferences fills it. The click handlers copy the method pointers, because
    // the lambda's parameters are gone by the time of a click.
    auto row = [&](const std::string& name, const char* key, float y, void (VHConfig::*left)(),
                   void (VHConfig::*right)()) {
        // A long name takes two lines, centred on the arrows' row.
        auto text = parts::label(app, *this, app.mediumFormat, app.getNlsString(key),
                                 {.name = name + "Label",
                                  .x = 45,
                                  .y = y,
                                  .width = 200,
                                  .color = 0x000000,
                                  .wrap = true});
        // Only after the label is made is its height known, so it is moved then. In the row at 106
        // a text 14 high goes to 114; one higher than 30 starts above the row's y.
        text->setY(app.scaleVNumber(y + (30 - text->textHeight()) / 2));
        auto l =
            app.placeButton(*this, "duelExpandL", "duelExpandLMO",
                            {.name = name + "Left", .x = 250, .y = y, .width = 20, .height = 30});
        parts::onClick(*l, self<VHConfig>(), [left](VHConfig& c) { (c.*left)(); });
        auto r =
            app.placeButton(*this, "duelExpandR", "duelExpandRMO",
                            {.name = name + "Right", .x = 395, .y = y, .width = 20, .height = 30});
        parts::onClick(*r, self<VHConfig>(), [right](VHConfig& c) { (c.*right)(); });
        return parts::label(
            app, *this, app.normalCenterFormat, "",
            {.name = name + "Value", .x = 270, .y = y + 5, .width = 125, .color = 0x000000});
    };
    cardSizeValue_ = row("cardSize", "DUEL_CARD_SIZE", 106, &VHConfig::cardSizeLeftButtonClicked,
                         &VHConfig::cardSizeRightButtonClicked);
    if (installer) {
        resolutionValue_ =
            row("resolution", "S_RESOLUTION", 144, &VHConfig::sResolutionLeftButtonClicked,
                &VHConfig::sResolutionRightButtonClicked);
    }

    // Leaves the row clear of the OK button: in a box of 240 it spans 142 to 182, and OK starts at
    // 188.
    const float buttonsY = boxH_ - 98;
    const bool exitShown = app.flags().isAndroid;
    // Without the exit button between them, the two outer buttons move 50 closer together: the
    // website from x 45 to 95, the forum from 295 to 245.
    const float inward = exitShown ? 0 : 50;
    auto wide = [&](const std::string& name, const char* key, float x, void (VHConfig::*f)()) {
        auto b = app.placeButton(*this, "btnActionObvIMG", "btnActionObvIMGMO",
                                 {.name = name, .x = x, .y = buttonsY, .width = 110, .height = 40});
        parts::onClick(*b, self<VHConfig>(), [f](VHConfig& c) { (c.*f)(); });
        parts::label(app, *this, app.mediumCenterFormat, app.getNlsString(key),
                     {.name = name + "Label", .x = x, .y = buttonsY + 11, .width = 110});
    };
    wide("btnWebsite", "WEBSITE", 45 + inward, &VHConfig::btnWebsiteObvButtonClicked);
    if (exitShown) wide("btnExit", "EXIT_GAME", (kBoxW - 110) / 2, &VHConfig::exitClicked);
    wide("btnForum", "FORUM", kBoxW - 45 - 110 - inward, &VHConfig::btnForumObvButtonClicked);

    auto ok = app.placeButton(
        *this, "btnSubmitImgNormal", "btnSubmitImgMo",
        {.name = "btnSubmit", .x = (kBoxW - 45) / 2, .y = boxH_ - 52, .width = 45, .height = 45});
    parts::onClick(*ok, self<VHConfig>(), [](VHConfig& c) { c.btnSubmitClicked(); });
}

// Used both for the first placing and for each flip. `box` is passed by reference so that the
// member follows the object now shown, and the click handler is attached on every call because
// toggle has the box placed anew.
void VHConfig::placeCheckBox(std::shared_ptr<DisplayObject>& box, const char* name, bool ticked,
                             float y, void (VHConfig::*handler)()) {
    parts::placeCheckBox(*parentVorhast, *this, box, ticked, name, 45, y, 30);
    parts::onClick(*box, self<VHConfig>(), [handler](VHConfig& c) { (c.*handler)(); });
}

void VHConfig::readPreferences() {
    Vorhast& app = *parentVorhast;
    // Both flags start as false, so one call of the click handler ticks the box and sets the flag
    // together. Running this a second time on the same dialog would untick them again. The
    // handlers also play the press sound.
    if (app.getPreference("so.data.mutemusic") == "1") muteMusicButtonClicked();
    if (app.getPreference("so.data.mutesounds") == "1") muteSoundsButtonClicked();
    // A stored size is taken as it is, without a look at the list; with none stored, the default
    // CS_BIG stays.
    if (auto size = app.getPreference("so.data.cardsize")) currentCardSize = *size;
    cardSizeValue_->setText(app.getNlsString(currentCardSize));
    auto stored = app.getPreference("so.data.resol");
    auto it = std::find(sResolution.begin(), sResolution.end(), stored.value_or(""));
    // A missing or unknown resolution falls back to entry 1, which is "800" shown as "800x600".
    // The index serves both arrays, so their entries must keep the same order. The value is set
    // even when the row isn't shown, so OK stores it in those builds too.
    size_t i = it == sResolution.end() ? 1 : static_cast<size_t>(it - sResolution.begin());
    currentResolution = sResolution[i];
    currentResolutionLabel = sResolutionValues[i];
    if (resolutionValue_) resolutionValue_->setText(app.getNlsString(*currentResolutionLabel));
}

void VHConfig::muteSoundsButtonClicked() {
    toggle(isSoundChecked, soundBox_, "muteSoundsButton", 32, &VHConfig::muteSoundsButtonClicked);
}

void VHConfig::muteMusicButtonClicked() {
    toggle(isMusicChecked, musicBox_, "muteMusicButton", 68, &VHConfig::muteMusicButtonClicked);
}

// The name, y and handler must be the ones build used, or the box would change its place or action
// on the first click. The flag is flipped before the box is placed, so the new picture shows the
// new state.
void VHConfig::toggle(bool& ticked, std::shared_ptr<DisplayObject>& box, const char* name, float y,
                      void (VHConfig::*handler)()) {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    ticked = !ticked;
    placeCheckBox(box, name, ticked, y, handler);
}

void VHConfig::stepCardSize(int by) {
    if (!parentVorhast) return;
    // A size that isn't in the list gives no index, so the arrows leave it as it is.
    if (auto i = stepped(cardSized, currentCardSize, by)) currentCardSize = cardSized[*i];
    cardSizeValue_->setText(parentVorhast->getNlsString(currentCardSize));
}

void VHConfig::stepResolution(int by) {
    if (!parentVorhast) return;
    if (auto i = stepped(sResolution, currentResolution.value_or(""), by)) {
        currentResolution = sResolution[*i];
        currentResolutionLabel = sResolutionValues[*i];
    }
    // Set by every step and not taken back: going right and then left again still brings the
    // restart message on OK.
    showMsgRestart = true;
    if (resolutionValue_ && currentResolutionLabel) {
        resolutionValue_->setText(parentVorhast->getNlsString(*currentResolutionLabel));
    }
}

// The only place where choices are written. Unmuted is stored as an empty string, and
// readPreferences takes only "1" as muted.
void VHConfig::btnSubmitClicked() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    if (isMusicChecked) {
        app.globalPlayMusic = false;
        app.setPreference("so.data.mutemusic", "1");
        app.stopMusic();
    } else {
        app.globalPlayMusic = true;
        app.setPreference("so.data.mutemusic", "");
        auto classic = parentVHScreen.lock();
        auto gpu = parentVHScreenEx.lock();
        // Music is started again only over the two openers known by name, each with its own
        // ambient track; over others, unmuting just sets the flag and the preference.
        if (classic && classic->name() == "VHRooms") app.playMusic(Vorhast::AMBIENT_GENERIC);
        if (gpu && gpu->name() == "VHDuelEx") app.playMusic(Vorhast::AMBIENT_BATTLE);
    }
    app.globalPlaySounds = !isSoundChecked;
    app.setPreference("so.data.mutesounds", isSoundChecked ? "1" : "");
    app.setPreference("so.data.cardsize", currentCardSize);
    if (currentResolution) app.setPreference("so.data.resol", *currentResolution);
    if (showMsgRestart) {
        // Over the opener, which outlives this dialog.
        if (auto opener = parentVHScreen.lock()) {
            opener->showDialogInfo(app.getNlsString("RESTART_GAME_TO_APPLY_C"));
        } else if (auto openerEx = parentVHScreenEx.lock()) {
            openerEx->showDialogInfo(app.getNlsString("RESTART_GAME_TO_APPLY_C"));
        }
    }
    // Has to come last, since it clears the opener pointers that the music and the restart message
    // need.
    unLoad();
}

// Nothing needs undoing here, because the clicks so far changed only this dialog's members.
void VHConfig::btnCancelClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    unLoad();
}

void VHConfig::exitClicked() {
    if (!parentVorhast) return;
    if (SystemServices* system = parentVorhast->system()) system->quit();
}

// Picks the separator by whether the address already has a query: "page" becomes "page?lang=es",
// and "page?a=1" becomes "page?a=1&lang=es". An empty address stays empty, which openAddress takes
// as nothing to open.
std::string VHConfig::withLanguage(std::string_view address) {
    if (address.empty()) return {};
    std::string url(address);
    url += url.find('?') == std::string::npos ? "?" : "&";
    return url + "lang=" + VHLocale::currentLanguage;
}

void VHConfig::btnWebsiteObvButtonClicked() {
    openAddress(VH_WEBSITE_URL);
}

void VHConfig::btnForumObvButtonClicked() {
    openAddress(VHLocale::currentLanguage == "es" ? VH_FORUM_URL_ES : VH_FORUM_URL);
}

void VHConfig::openAddress(std::string_view address) {
    if (!parentVorhast) return;
    std::string url = withLanguage(address);
    if (SystemServices* system = parentVorhast->system(); system && !url.empty()) {
        system->openUrl(url);
    }
}

// onClosed is emptied before it is called, so a callback that leads back here finds nothing to
// run.
void VHConfig::tellOpener() {
    // Once only: the opener hears of one closing.
    if (auto closed = std::exchange(onClosed, nullptr)) closed();
}

void VHConfig::unLoad() {
    if (isUnloaded) return;
    // Taking the dialog off the layer may drop the last other reference to it, so this one keeps
    // it alive to the end of the method.
    auto keep = self();
    Vorhast* app = parentVorhast;
    if (app) app->classicScreens().removeChild(this);
    // Told after the dialog has left the layer, so the opener's callback already finds it gone
    // from there.
    tellOpener();
    parentVHScreen.reset();
    parentVHScreenEx.reset();
    soundBox_.reset();
    musicBox_.reset();
    cardSizeValue_.reset();
    resolutionValue_.reset();
    VHScreen::unLoad();
}

}  // namespace vh
