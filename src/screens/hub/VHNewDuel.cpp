/*
 * Shows the dialog for creating a duel: three check boxes, an invitation field with a friend
 * picker, and the submit and cancel buttons. Submitting hands the choices to the duel list behind
 * it, which either creates the duel or first searches for an existing one and falls back on
 * duelNotFound. Searching and inviting a friend exclude each other in the picker's path, so a
 * choice there changes both the box and the text. The dialog unloads itself after submit or
 * cancel, but its flags must outlive that for the fallback.
 */
#include "screens/hub/VHNewDuel.h"

#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHBitmap.h"
#include "platform/classic/InputField.h"
#include "screens/common/ScreenParts.h"
#include "screens/hub/VHDuels.h"

namespace vh {

namespace {

constexpr float kBoxW = 300;
constexpr float kBoxH = 250;
constexpr float kSoundY = 22;
constexpr float kMusicY = 52;
constexpr float kSearchY = 82;

}  // namespace

VHNewDuel::~VHNewDuel() = default;

void VHNewDuel::startAnim() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHNewDuel");
    build();
}

void VHNewDuel::build() {
    Vorhast& app = *parentVorhast;
    auto cancel = parts::dialogFrame(app, *this,
                                     {.width = kBoxW, .height = kBoxH, .titleKey = "CREATE_DUEL"});
    cancel->setName("btnCancel");
    parts::onClick(*cancel, self<VHNewDuel>(), [](VHNewDuel& d) { d.btnCancelClicked(); });
    auto boxLabel = [&](const char* name, const char* key, float y) {
        parts::label(app, *this, app.littleFormat, app.getNlsString(key),
                     {.name = name, .x = 60, .y = y + 6, .width = 225, .color = 0x000000});
    };
    // The sound and music names do not match what the boxes mean on screen: isSoundChecked is the
    // broadcast choice and isMusicChecked the one that allows trainers. Each label sits 6 units
    // below its box's top, so y 22 gives 28.
    placeCheckBox("muteSoundsButton", isSoundChecked, kSoundY, &VHNewDuel::muteSoundsButtonClicked);
    boxLabel("muteSoundsLabel", "BROADCAST_DUEL", kSoundY);
    placeCheckBox("muteMusicButton", isMusicChecked, kMusicY, &VHNewDuel::muteMusicButtonClicked);
    boxLabel("muteMusicLabel", "ALLOW_TRAINERS", kMusicY);
    placeCheckBox("searchExistingButton", isSearchChecked, kSearchY,
                  &VHNewDuel::searchExistingButtonClicked);
    boxLabel("searchExistingLabel", "SARCH_EXITING_DUELS", kSearchY);
    parts::label(app, *this, app.littleCenterFormat, app.getNlsString("MSG_NEW_DUEL_ONLY"),
                 {.name = "information",
                  .x = 20,
                  .y = 114,
                  .width = kBoxW - 40,
                  .color = 0x000000,
                  .wrap = true});
    // Despite its name this field holds whom to invite. It starts with the translated EVERYBODY
    // text, which btnSubmitClicked treats as no invitation.
    deckName_ =
        parts::inputField(app, *this, app.littleFormat,
                          {.name = "deckName", .x = 30, .y = 164, .width = 190, .height = 24});
    setInviteText(app.getNlsString("EVERYBODY"));
    auto friends =
        app.placeButton(*this, MediaLayer::kPlaceholder, MediaLayer::kPlaceholder,
                        {.name = "btnFriends", .x = 230, .y = 158, .width = 36, .height = 36});
    // Without screen media the button keeps its placeholder pictures and still works.
    if (auto media = app.screenMedia()) {
        friendsUp_ = VHBitmap::create(media, "ext/btn_friends.png", friends);
        friendsDown_ = VHBitmap::create(media, "ext/btn_friends_mo.png", friends, "D");
    }
    parts::onClick(*friends, self<VHNewDuel>(), [](VHNewDuel& d) { d.btnFriendsClicked(); });
    auto submit = app.placeButton(
        *this, "btnSubmitImgNormal", "btnSubmitImgMo",
        {.name = "btnSubmit", .x = (kBoxW - 45) / 2, .y = kBoxH - 50, .width = 45, .height = 45});
    parts::onClick(*submit, self<VHNewDuel>(), [](VHNewDuel& d) { d.btnSubmitClicked(); });
}

// Used for the first drawing and again after each change of the flag. On the first call no child
// has the name, so box starts null and parts::placeCheckBox must put the new box into it before
// the click is tied.
void VHNewDuel::placeCheckBox(const char* name, bool ticked, float y,
                              void (VHNewDuel::*handler)()) {
    auto box = childByName(name);
    parts::placeCheckBox(*parentVorhast, *this, box, ticked, name, 24, y, 28);
    parts::onClick(*box, self<VHNewDuel>(), [handler](VHNewDuel& d) { (d.*handler)(); });
}

std::string VHNewDuel::inviteText() const {
    return deckName_ ? deckName_->inputText() : std::string();
}

void VHNewDuel::setInviteText(const std::string& text) {
    if (deckName_) deckName_->setInputText(text);
}

void VHNewDuel::muteSoundsButtonClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    isSoundChecked = !isSoundChecked;
    placeCheckBox("muteSoundsButton", isSoundChecked, kSoundY, &VHNewDuel::muteSoundsButtonClicked);
}

void VHNewDuel::muteMusicButtonClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    isMusicChecked = !isMusicChecked;
    placeCheckBox("muteMusicButton", isMusicChecked, kMusicY, &VHNewDuel::muteMusicButtonClicked);
}

void VHNewDuel::searchExistingButtonClicked() {
    flipSearch(true);
}

// Turns the search box over. A tap also plays the sound and, when it takes the tick away, resets
// the invitation to EVERYBODY. friendsClosed passes false because it sets the text itself.
void VHNewDuel::flipSearch(bool byTap) {
    if (!parentVorhast) return;
    if (byTap) {
        parentVorhast->playSound("btnLPressed");
        if (isSearchChecked) setInviteText(parentVorhast->getNlsString("EVERYBODY"));
    }
    isSearchChecked = !isSearchChecked;
    placeCheckBox("searchExistingButton", isSearchChecked, kSearchY,
                  &VHNewDuel::searchExistingButtonClicked);
}

// With the search box ticked the invitation text is not read at all. If the list is gone or
// unloaded, nothing is created and the dialog still closes.
void VHNewDuel::btnSubmitClicked() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    auto keep = self();
    if (auto list = parentDuels.lock(); list && !list->isUnloaded) {
        if (isSearchChecked) {
            list->searchForDuelSilently(self<VHNewDuel>());
        } else {
            std::string rest = inviteText();
            // Used to tell whether anyone was named. A field holding just the EVERYBODY text, or
            // nothing, leaves rest empty and sends no invitation; "Rook7" leaves "Rook7" and is
            // sent.
            parts::replaceFirst(rest, app.getNlsString("EVERYBODY"), "");
            std::optional<std::string> invite;
            if (!rest.empty()) invite = inviteText();
            // The trainers' choice goes first and the broadcast choice second, the other way round
            // from the boxes on screen. duelNotFound keeps the same order.
            list->createDuel(isMusicChecked, isSoundChecked, invite);
        }
    }
    unLoad();
}

// Called when the silent search finds nothing, which may be after this dialog has unloaded. It
// therefore uses just the list pointer and the two flags, which unLoad below does not reset, and
// touches no control.
void VHNewDuel::duelNotFound() {
    if (auto list = parentDuels.lock(); list && !list->isUnloaded) {
        list->createDuel(isMusicChecked, isSoundChecked, std::nullopt);
    }
}

void VHNewDuel::btnFriendsClicked() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Without a picker nothing may be blocked or dimmed: nothing would lift it.
    if (!app.screenFactory().hasClassic("VHFriends")) return;
    allowClicks = false;
    // Dimming and the click lock are both lifted in friendsClosed, so each way out of the picker
    // has to end there.
    parts::dim(app, *this, "backDisableDonate");
    const bool picking =
        openFriendPicker(app, *this, {.selection = true},
                         [this](const std::string& chosen) { friendsClosed(chosen); });
    // The picker did not open, so its callback will not come; an empty choice undoes the dimming
    // and the lock.
    if (!picking) friendsClosed("");
}

// A name of two or more characters becomes the invitation and unticks the search; an empty or
// one-character answer means no choice, which ticks the search and restores EVERYBODY. flipSearch
// toggles, so it is called just when the box is in the other state.
void VHNewDuel::friendsClosed(const std::string& chosen) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    allowClicks = true;
    parts::undim(*this, "backDisableDonate");
    if (chosen.size() > 1) {
        setInviteText(chosen);
        if (isSearchChecked) flipSearch(false);
    } else {
        if (!isSearchChecked) flipSearch(false);
        setInviteText(app.getNlsString("EVERYBODY"));
    }
}

// Ignored while the friend picker is open. The list is shown again before the dialog goes.
void VHNewDuel::btnCancelClicked() {
    if (!parentVorhast || !allowClicks) return;
    parentVorhast->playSound("btnLPressed");
    if (auto list = parentDuels.lock()) list->setVisible(true);
    unLoad();
}

void VHNewDuel::unLoad() {
    if (isUnloaded) return;
    // unloadScreen may drop the last other reference to the dialog, and members are still used
    // after it.
    auto keep = self();
    if (parentVorhast) parentVorhast->unloadScreen("VHNewDuel");
    deckName_.reset();
    friendsUp_.reset();
    friendsDown_.reset();
    VHScreen::unLoad();
}

}  // namespace vh
