// The deck manager's saved decks: up to five slots over the duel deck row,
// one tapped to make it the active one (both rows are loaded again),
// copied under a new name, or deleted after a question.
#include <algorithm>

#include "api/APIPackage.h"
#include "core/OwnerCallback.h"
#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/collection/VHDeckConfigName.h"
#include "screens/collection/VHDeckEx.h"
#include "screens/common/GpuParts.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

// Bounds both the slots built and the configurations kept from a reply, so every entry of
// decksCodes has its controls.
constexpr size_t kSlots = 5;
constexpr float kSlotX = 8;
constexpr float kSlotGap = 5;
constexpr float kStripW = 65;
constexpr float kStripH = 16;
constexpr float kStripBottom = 8;
constexpr float kDeleteSize = 30;
constexpr float kCopySize = 30;
constexpr float kCopyFromRight = 12;
constexpr float kCheckMargin = 10;
// Over the deck manager while the copy's dialog is open.
constexpr const char* kCopyDimmer = "backDisableDeck";

// Part "tmpDeck" and slot 2 give "decks_tmpDeck.2". The shared prefix lets setControlsState
// address the controls of all slots at once, so it must match the "decks_" passed there.
std::string slotName(const char* part, size_t slot) {
    return std::string("decks_") + part + "." + std::to_string(slot);
}

}  // namespace

std::optional<DeckConfiguration> DeckConfiguration::fromRow(std::span<const std::string_view> row) {
    // The first field is the id and the second the name; a shorter row holds no usable
    // configuration.
    if (row.size() < 2) return std::nullopt;
    // The id goes back into requests: one that could split them is dropped.
    if (!deck::isDeckToken(row[0])) return std::nullopt;
    // Copied into strings of its own, since the views do not own the text they point to.
    return DeckConfiguration{std::string(row[0]), std::string(row[1])};
}

// The slots take the place of the duel deck row, so that row's arrows, gold and card count show
// exactly when the slots' mode is off.
void VHDeckEx::setDeckSelection(bool on) {
    isDeckSelectionMode = on;
    showButton(btnDecks, !on);
    // The casts give the list one element type. Entries may be null, which the loop skips.
    for (const auto& o : {std::static_pointer_cast<DisplayObject>(scrollerDownL),
                          std::static_pointer_cast<DisplayObject>(scrollerDownR),
                          std::static_pointer_cast<DisplayObject>(goldLabel),
                          std::static_pointer_cast<DisplayObject>(activeCardsLabel),
                          childByName("imgGold"), childByName("activeCardsBack")}) {
        if (o) o->setVisible(!on);
    }
}

void VHDeckEx::askDeckConfigs() {
    // Asked when the choice opens and again after a copy or a deletion, so the slots follow the
    // server's list and are not edited locally.
    parentVorhast->ask("rune.getdeckconfigs", "", self<VHDeckEx>(), &VHDeckEx::deckConfigsArrived);
}

void VHDeckEx::btnDecksClicked() {
    if (!allowClicks || !parentVorhast) return;
    // The copy counters hang over the duel deck row, where the slots are about to stand.
    cleanActiveCounters();
    btnSelectClicked();
    showButton(btnCancel, false);
    if (msgMultiSelect) msgMultiSelect->setVisible(false);
    askDeckConfigs();
    // deckConfigsArrived drops a reply that finds this mode off, so it is switched on in the same
    // call that sends the request.
    setDeckSelection(true);
    setActiveCardsSate(false);
}

// Runs once, when the first list arrives, and builds the controls of all five slots whatever the
// list's length. showDeckSlots then shows only those with a configuration.
void VHDeckEx::buildDeckSlots() {
    Vorhast& app = *parentVorhast;
    isDecksControlsInit = true;
    const std::string& back = app.globalCardBack;
    // The player's card back is a server's code: only a plain name makes a
    // file name.
    const std::string picture = !back.empty() && back != "DEFAULT" && deck::isDeckToken(back)
                                    ? "ext/cardbacks/" + back + "_d.png"
                                    : "ext/deck_high.png";
    const float w = static_cast<float>(cardsW) - app.scaleVNumber(8);
    const float h = static_cast<float>(cardsH) - app.scaleVNumber(3);
    // One mark serves all slots: it is 10 units larger on each side, and showDeckSlots moves it to
    // the active deck by the same margin. Its rim reaches outside the slot, so it takes no
    // touches.
    checkDeck = parts::gpuPackagedImage(app, "selectedUnit");
    if (checkDeck) {
        checkDeck->setName("checkDeck");
        checkDeck->setWidth(w + app.scaleVNumber(2 * kCheckMargin));
        checkDeck->setHeight(h + app.scaleVNumber(2 * kCheckMargin));
        checkDeck->setTouchable(false);
        checkDeck->setVisible(false);
        addChild(checkDeck);
    }
    for (size_t n = 0; n < kSlots; ++n) {
        // At scale 1 with cards 70 wide, the slots start at 8, 83, 158, 233 and 308.
        const float x = app.scaleVNumber(kSlotX) +
                        static_cast<float>(n) *
                            (static_cast<float>(app.cardsWScaled) + app.scaleVNumber(kSlotGap));
        const float y = activePoint;
        auto slot = parts::gpuContentButton(app, picture);
        slot->setName(slotName("tmpDeck", n));
        slot->setWidth(w);
        slot->setHeight(h);
        slot->setPosition(x, y);
        // The listener keeps the slot's number, not its configuration, so the same button serves
        // whichever list came last.
        slot->addListener(EventType::Triggered, self<VHDeckEx>(), [n](VHDeckEx& d, Event&) {
            if (d.parentVorhast && !d.isUnloaded) d.deckClicked(n);
        });
        addChild(slot);
        const float stripX = x + w / 2 - app.scaleVNumber(kStripW) / 2;
        // At scale 1, a slot 100 high at y 200 gets its strip from 276 to 292, which leaves 8
        // units below it.
        const float stripY = y + h - app.scaleVNumber(kStripBottom + kStripH);
        if (auto strip = parts::gpuPackagedImage(app, "backDisabledR")) {
            strip->setName(slotName("backname", n));
            strip->setWidth(app.scaleVNumber(kStripW));
            strip->setHeight(app.scaleVNumber(kStripH));
            strip->setPosition(stripX, stripY);
            strip->setTouchable(false);
            addChild(strip);
        }
        // Left empty here: showDeckSlots writes the name on each new list.
        auto name = parts::gpuLabel(app, "", 8, kStripW, kStripH);
        name->setName(slotName("deckName", n));
        name->setPosition(stripX, stripY);
        addChild(name);
        auto del = parts::gpuPackagedButton(app, "btnCloseImgNormal", "btnCloseImgMo");
        del->setName(slotName("deleteBtn", n));
        del->setWidth(app.scaleVNumber(kDeleteSize));
        del->setHeight(app.scaleVNumber(kDeleteSize));
        // The button's centre lies 6 units right of the slot's upper left corner, level with its
        // top edge.
        del->setPosition(x - app.scaleVNumber(kDeleteSize) / 2 + app.scaleVNumber(6),
                         y - app.scaleVNumber(kDeleteSize) / 2);
        del->addListener(EventType::Triggered, self<VHDeckEx>(), [n](VHDeckEx& d, Event&) {
            if (d.parentVorhast && !d.isUnloaded) d.deleteBtnClicked(n);
        });
        addChild(del);
        auto copy = parts::gpuContentButton(app, "ext/deck_copy.png");
        copy->setName(slotName("copyBtn", n));
        copy->setWidth(app.scaleVNumber(kCopySize));
        copy->setHeight(app.scaleVNumber(kCopySize));
        // The centre lies 12 units in from the slot's right side, again level with the top edge.
        copy->setPosition(
            x + w - app.scaleVNumber(kCopyFromRight) - app.scaleVNumber(kCopySize) / 2,
            y - app.scaleVNumber(kCopySize) / 2);
        copy->addListener(EventType::Triggered, self<VHDeckEx>(), [n](VHDeckEx& d, Event&) {
            if (d.parentVorhast && !d.isUnloaded) d.copyBtnClicked(n);
        });
        addChild(copy);
    }
}

void VHDeckEx::showDeckSlots() {
    // Hiding everything first covers a list that became shorter: after a deletion from four decks
    // to three, the fourth slot's controls stay hidden.
    setControlsState("decks_", false);
    if (checkDeck) checkDeck->setVisible(false);
    for (size_t n = 0; n < decksCodes.size(); ++n) {
        // The order matters, as each part is raised in turn: the name ends up over its strip, and
        // both small buttons over the slot they share an area with.
        for (const char* part : {"tmpDeck", "backname", "deckName", "deleteBtn", "copyBtn"}) {
            if (auto o = childByName(slotName(part, n))) {
                o->setVisible(true);
                addChild(o);
            }
        }
        if (auto label =
                std::dynamic_pointer_cast<BitmapTextField>(childByName(slotName("deckName", n)))) {
            label->setText(text(decksCodes[n].name));
        }
        // The active deck is known by its name, not its id, so the comparison is with
        // duelBagConfig.
        if (checkDeck && decksCodes[n].name == duelBagConfig) {
            auto slot = childByName(slotName("tmpDeck", n));
            checkDeck->setPosition(slot->x() - parentVorhast->scaleVNumber(kCheckMargin),
                                   slot->y() - parentVorhast->scaleVNumber(kCheckMargin));
            checkDeck->setVisible(true);
            setChildIndex(checkDeck.get(), std::max(0, childIndex(slot.get())));
        }
    }
}

void VHDeckEx::deckConfigsArrived(const APIPackage& p) {
    // The player may have left the choice while the request was under way; its reply must not
    // bring the slots back.
    if (!isDeckSelectionMode) return;
    if (!isDecksControlsInit) buildDeckSlots();
    decksCodes.clear();
    // Kept configurations are counted, not rows, so a dropped row costs no slot: of six rows with
    // the second unusable, rows 0, 2, 3, 4 and 5 fill the five slots.
    for (int i = 0; i < p.getRowCnt() && decksCodes.size() < kSlots; ++i) {
        const APIPackage::Row* row = p.getRow(i);
        if (!row) continue;
        if (auto config = DeckConfiguration::fromRow(*row)) decksCodes.push_back(*config);
    }
    showDeckSlots();
}

void VHDeckEx::deckClicked(size_t slot) {
    // A slot number comes from a button and may lie beyond the end of a list that has since become
    // shorter.
    if (!isDeckSelectionMode || slot >= decksCodes.size() || !parentVorhast) return;
    const DeckConfiguration config = decksCodes[slot];
    // Travels with the request, so that deckActivated can put the former name back on a refusal.
    const std::optional<std::string> before = duelBagConfig;
    // The new name shows at once, ahead of the server's answer.
    duelBagConfig = config.name;
    selectedDeckConfigLabel->setText(" - " + text(config.name) + " - ");
    // With the slots hidden, no second deck can be tapped while this request is open; a refusal
    // shows them again.
    setControlsState("decks_", false);
    if (checkDeck) checkDeck->setVisible(false);
    // The request's "name" field carries the configuration's id, not the name shown to the player.
    parentVorhast->ask("rune.activatedeckconfig", "name=" + config.id, self<VHDeckEx>(),
                       [before](VHDeckEx& d, const APIPackage& p) { d.deckActivated(p, before); });
    for (const char* name : {"LOADING_ACTIVE_CARDS", "LOADING_RESERVE_CARDS"}) {
        if (auto o = childByName(name)) o->setVisible(true);
    }
}

void VHDeckEx::deckActivated(const APIPackage& p, const std::optional<std::string>& before) {
    if (!p.rc()) {
        // Left as it was, the screen would wait for a reload that never
        // comes: the choice is offered again under the active name.
        duelBagConfig = before;
        selectedDeckConfigLabel->setText(" - " + text(before.value_or("")) + " - ");
        for (const char* name : {"LOADING_ACTIVE_CARDS", "LOADING_RESERVE_CARDS"}) {
            if (auto o = childByName(name)) o->setVisible(false);
        }
        showDeckSlots();
        if (auto error = p.getParam("error")) showDialogInfo(text(*error));
        return;
    }
    fetchPlayerInfo();
    if (checkDeck) checkDeck->setVisible(false);
    // Has to come before lastZoomedCard is reset below, because finishDestroy needs that card to
    // stop its tween and restore its size.
    if (isInZoomMode) finishDestroy(nullptr);
    // Moves under way named cards that are about to go: their answers are
    // not acted on, so nothing waits for them any more.
    pending_.clear();
    lastMoveCards.clear();
    closeDialogWait();
    lastZoomedCard.reset();
    // From here on a late list of configurations is ignored by deckConfigsArrived.
    setDeckSelection(false);
    btnCancelClicked();
    reloadRows();
    // The pictures of the cards just disposed are shown by nobody now.
    if (auto media = parentVorhast->screenMedia()) {
        media->textures().flushCardsControl(parentVorhast->useLowQuality);
    }
    // The parameter's presence alone counts; its value is not read.
    if (p.getParam("somereached")) showDialogInfo(text("MSG_CARDMAXREACHED_SWITCH"));
}

void VHDeckEx::deleteBtnClicked(size_t slot) {
    if (!isDeckSelectionMode || slot >= decksCodes.size()) return;
    // The id is kept rather than the slot, since a newly loaded list may put another deck in that
    // slot.
    deckToDelete = decksCodes[slot].id;
    // The deck in use cannot be deleted: the player gets a message, and no question follows.
    if (decksCodes[slot].name == duelBagConfig) {
        showDialogInfo(text("MSG_CANNOT_DELETE_ACTIVE_DC"));
        return;
    }
    currentOption = -1;
    showDialogOption(text("MSG_SURE_TO_DELETE_DC"));
}

void VHDeckEx::copyBtnClicked(size_t slot) {
    if (!isDeckSelectionMode || slot >= decksCodes.size() || !parentVorhast) return;
    // The dimmer doubles as the sign that a copy is under way, so a second tap opens no second
    // dialog.
    if (childByName(kCopyDimmer)) return;
    Vorhast& app = *parentVorhast;
    if (auto dim = parts::gpuPackagedImage(app, "backDisabled")) {
        dim->setName(kCopyDimmer);
        dim->setPosition(0, 0);
        dim->setWidth(app.stageW);
        dim->setHeight(app.stageH);
        addChild(dim);
    }
    auto dialog = app.transitionTo<VHDeckConfigName>(std::nullopt, "VHDeckConfigName");
    if (!dialog) {
        // The dimmer is already laid; left in place it would cover the screen and make the check
        // above refuse every later copy.
        subDecksClosed(false);
        return;
    }
    // The dialog is a screen of its own and may outlast this one, so the callback reaches this
    // object only through the owner guard.
    dialog->parentDeck = whileOwnerLives(
        *this, std::function<void(bool)>([this](bool changed) { subDecksClosed(changed); }));
    dialog->setDeckNameToCopy(decksCodes[slot].id);
}

void VHDeckEx::subDecksClosed(bool changed) {
    // Only a copy that changed something needs the list again; the dimmer goes either way.
    if (changed) askDeckConfigs();
    if (auto dim = childByName(kCopyDimmer)) removeChild(dim, true);
}

void VHDeckEx::deckDeleted(const APIPackage& p) {
    // Success reloads the list, which also moves the decks behind the deleted one up a slot. On
    // failure the slots stay as they are and the server's error is shown.
    if (p.rc()) {
        askDeckConfigs();
        return;
    }
    showDialogInfo(text(p.getParam("error").value_or("")));
}

}  // namespace vh
