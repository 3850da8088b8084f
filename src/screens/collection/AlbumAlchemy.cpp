// The alchemy panel beside a zoomed card: the balance, the yield of
// disenchanting one copy and the cost of forging one, as the server gives
// them.
#include <algorithm>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/anim/Easing.h"
#include "platform/anim/Tween.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "screens/collection/VHAlbumEx.h"
#include "screens/common/GpuParts.h"
#include "screens/common/VHCardInfo.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

namespace {

// Green marks what the player gains (the yield of a disenchanted copy), red what is spent; the
// panel's values and the amounts that burst floats up share the two.
constexpr uint32_t kGreen = 0x00DA00;
constexpr uint32_t kRed = 0xFF0012;

// The names unloadAlchemyObjects takes down. A child that backAlchemyClicked adds under a name not
// listed here would stay on the page after the panel closes. The floating amount of burst is not
// listed because it removes itself.
constexpr const char* kPanelNames[] = {"alDestroyImage",
                                       "alCreateImage",
                                       "alchCrystalDestroy",
                                       "backCrystalDestroy",
                                       "alchCrystalDestroyValue",
                                       "alchCrystalCreate",
                                       "backCrystalCreate",
                                       "alchCrystalCreateValue",
                                       "alchCrystalMain",
                                       "backCrystalMain",
                                       "alchCrystalMainValue",
                                       "backDestroyCard",
                                       "txtDestroyCard",
                                       "backCreateCard",
                                       "txtCreateCard",
                                       "backCloseAlc",
                                       "txtCloseAlc"};

}  // namespace

// A name that is not on the page, or is no text field, gives a null pointer and nothing is
// written.
void VHAlbumEx::setAlchemyValue(const std::string& name, const std::string& t) {
    if (auto l = std::dynamic_pointer_cast<BitmapTextField>(childByName(name))) l->setText(t);
}

// Opens the panel: moves the info card out of the way, lays the children out around the zoomed
// card and asks the server for the prices, which pricesArrived fills in later.
void VHAlbumEx::backAlchemyClicked() {
    if (!allowClicks || !parentVorhast || isUnloaded || !isInZoomMode || !lastZoomedCard) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    // A second tap on an open panel still clicks but goes no further: otherwise infoCardOrgX would
    // be overwritten with the moved card's position and all children would be added twice.
    if (alchemyOpen_) return;
    alchemyOpen_ = true;
    const auto& card = lastZoomedCard;
    if (cardInfo) {
        infoCardOrgX = cardInfo->x();
        if (AnimClock* clock = app.gpuAnimClock().get()) {
            // A slide from an earlier open or close may still be running; left in place, it would
            // drive the same position and alpha as the new one.
            clock->removeTweens(cardInfo.get());
            clock->tween(cardInfo, 1, easing::easeInOut)
                ->animate(TweenProp::X, app.stageW)
                .animate(TweenProp::Alpha, 0);
        } else {
            // With no clock the card is put straight where the tween would have ended, its left
            // edge on the stage's right edge.
            cardInfo->setX(app.stageW);
            cardInfo->setAlpha(0);
        }
    }
    // From here the layout is in design units. The destroy column begins 20 right of the card, and
    // the create column ends 20 short of the stage's right edge: its picture is 100 wide, hence W
    // - 120.
    const float W = design(app.stageW);
    const float cardRight = design(card->x() + card->width());
    const float top = design(card->y()) + 10;
    const float destroyX = cardRight + 20;
    const float createX = W - 20 - 100;
    auto plate = [&](const std::string& name, float x, float y) {
        if (auto p = parts::gpuPackagedImage(app, "backText")) {
            p->setName(name);
            p->setTouchable(false);
            parts::sizeTo(app, *p, 75, 15);
            p->setPosition(app.scaleVNumber(x), app.scaleVNumber(y));
            addChild(p);
        }
    };
    // One crystal with its plate and value: the plate 14 right of the
    // crystal, centred on it and 5.5 lower; the value 22.5 into the plate.
    auto crystalRow = [&](const std::string& crystal, const std::string& back,
                          const std::string& value, float x, float y, uint32_t colour,
                          const std::string& shown) {
        picture(crystal, "ext/alch_crystal.png", x, y, 40, 43);
        // The offset comes to 14 + 5.5 = 19.5, so a crystal at y = 100 has its plate at 119.5.
        const float py = y + (43 - 15) / 2 + 5.5f;
        plate(back, x + 14, py);
        auto v = label(value, shown, 13, x + 14 + 22.5f, py, 75 - 22.5f, 15, colour);
        // The crystal stands above its plate, the value above both.
        if (auto c = childByName(crystal)) setChildIndex(c.get(), numChildren() - 1);
        setChildIndex(v.get(), numChildren() - 1);
    };
    picture("alDestroyImage", "ext/alchemy_destroy.png", destroyX, top, 100, 100);
    picture("alCreateImage", "ext/alchemy_create.png", createX, top, 100, 100);
    // Both prices are written later by pricesArrived, which finds these labels by name.
    crystalRow("alchCrystalDestroy", "backCrystalDestroy", "alchCrystalDestroyValue", destroyX,
               top + 100 - 13, kGreen, "");
    crystalRow("alchCrystalCreate", "backCrystalCreate", "alchCrystalCreateValue", createX,
               top + 100 - 13, kRed, "");
    // The middle of the gap between card and stage edge, less 60: with the card ending at 300 and
    // W = 700 the crystal stands at 440 and its plate runs from 454 to 529.
    const float mainX = (cardRight + W) / 2 - 40 - 20;
    const float mainY = top + 100 + 65;
    // The balance is already held by the app, so this row waits for no answer.
    crystalRow("alchCrystalMain", "backCrystalMain", "alchCrystalMainValue", mainX, mainY, 0xFFFFFF,
               std::to_string(app.globalAlchemyPoints));
    auto action = [&](const char* name, const char* txt, const char* file, const char* key, float x,
                      float y, float h, void (VHAlbumEx::*tap)()) {
        // The caption is a label of its own above the button, untouchable so that it does not take
        // the taps meant for the button. The buttons are 80 wide under pictures of 100, hence the
        // callers' shift of 10.
        button(name, file, "", x, y, 80, h, tap);
        // 11 points: "Desencantar" fits the 80 units on one line.
        label(txt, text(key), 11, x, y, 80, h)->setTouchable(false);
    };
    action("backDestroyCard", "txtDestroyCard", "ext/backbutton_red.png", "DESTROY_ALC",
           destroyX + 10, top + 100 + 29, 19, &VHAlbumEx::backDestroyCardAlcClicked);
    action("backCreateCard", "txtCreateCard", "ext/backbutton_purple.png", "CREATE_ALC",
           createX + 10, top + 100 + 29, 19, &VHAlbumEx::backCreateCardAlcClicked);
    // The same 19.5 offset as in crystalRow, needed again to hang the close button 13 below the
    // main plate. Its x is shifted by (75 - 80) / 2 = -2.5 to centre the wider button under that
    // plate.
    const float mainPlateY = mainY + (43 - 15) / 2 + 5.5f;
    action("backCloseAlc", "txtCloseAlc", "ext/backbutton_red.png", "CLOSE",
           mainX + 14 + (75 - 80) / 2.f, mainPlateY + 15 + 13, 21, &VHAlbumEx::backCloseAlcClicked);

    // Prices of a panel closed, or opened again on another card, before
    // they came are not this panel's.
    const uint64_t stamp = ++panelStamp_;
    app.ask("alchemy.getcostbyrarity", "rarity=" + card->getCardRarityNumber(), self<VHAlbumEx>(),
            [stamp](VHAlbumEx& a, const APIPackage& p) { a.pricesArrived(p, stamp); });
}

// Takes an answer only for the opening that asked for it. If an opening has stamp 5, closing makes
// it 6 and opening again 7, so an answer carrying 5 is dropped. After a failed answer the values
// stay as they were laid out.
void VHAlbumEx::pricesArrived(const APIPackage& p, uint64_t panel) {
    if (panel != panelStamp_ || !alchemyOpen_ || !p.rc()) return;
    setAlchemyValue("alchCrystalCreateValue", "- " + std::string(p.getParam("cost").value_or("")));
    setAlchemyValue("alchCrystalDestroyValue",
                    "+ " + std::string(p.getParam("benefit").value_or("")));
}

void VHAlbumEx::unloadAlchemyObjects() {
    for (const char* name : kPanelNames) unloadObject(name);
    // The stamp moves only when a panel was really open, so it has to be tested before the flag is
    // cleared.
    if (alchemyOpen_) ++panelStamp_;
    alchemyOpen_ = false;
}

// Brings the info card back to the x that backAlchemyClicked stored and takes the panel down at
// once, without waiting for the slide of 0.7.
void VHAlbumEx::backCloseAlcClicked() {
    if (!allowClicks || !parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    if (cardInfo) {
        if (AnimClock* clock = app.gpuAnimClock().get()) {
            clock->removeTweens(cardInfo.get());
            clock->tween(cardInfo, 0.7, easing::easeInOut)
                ->animate(TweenProp::X, infoCardOrgX)
                .animate(TweenProp::Alpha, 1);
        } else {
            cardInfo->setX(infoCardOrgX);
            cardInfo->setAlpha(1);
        }
    }
    unloadAlchemyObjects();
}

// Disenchants one copy of the zoomed card. While actionFor_ is set neither this nor
// backCreateCardAlcClicked sends anything.
void VHAlbumEx::backDestroyCardAlcClicked() {
    if (!allowClicks || !parentVorhast || isUnloaded || !lastZoomedCard || actionFor_) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    const std::string code = zoomedCode();
    // A card with no count at all is treated like a count of 0 and gets the dialog.
    const int owned = ownedOf(code).value_or(0);
    if (owned <= 0) {
        showDialogInfo(text("ALC_NO_CARDS_TO_DISENACHAT"));
        return;
    }
    // Right after a forge the new copy's id is not known yet.
    if (lastIds.empty()) return;
    // Called before the request goes out, so that answerCame in destroyAnswered can only follow
    // it.
    awaitAnswer(code);
    // The server is given the id of a single copy, the first one known, not the card's code. The
    // code travels in the callback by value, because another card may be zoomed when the answer
    // comes.
    app.ask("alchemy.destroy", "card_id=" + lastIds.front(), self<VHAlbumEx>(),
            [code](VHAlbumEx& a, const APIPackage& p) { a.destroyAnswered(p, code); });
}

void VHAlbumEx::destroyAnswered(const APIPackage& p, const std::string& code) {
    // Comes before the result is looked at, so a refused request ends the wait as well.
    answerCame();
    if (!p.rc()) return;
    fetchPlayerInfo();
    if (parentVorhast) parentVorhast->playSound("fushIn");
    burst(GpuParticles::MagicFireConfig, GpuParticles::MagicFireParticle, 2,
          "+" + std::string(p.getParam("benefit").value_or("")), kGreen);
    removeCardFromCounter(code);
}

// Forging needs only the code, no copy's id. The balance is not compared with the cost here: a
// refusal comes back from the server and createAnswered shows it.
void VHAlbumEx::backCreateCardAlcClicked() {
    if (!allowClicks || !parentVorhast || isUnloaded || !lastZoomedCard || actionFor_) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    const std::string code = zoomedCode();
    awaitAnswer(code);
    app.ask("alchemy.create", "code=" + code, self<VHAlbumEx>(),
            [code](VHAlbumEx& a, const APIPackage& p) { a.createAnswered(p, code); });
}

void VHAlbumEx::createAnswered(const APIPackage& p, const std::string& code) {
    answerCame();
    if (!p.rc()) {
        // The server's error is used as a key into the game's texts, not shown as it came.
        showDialogInfo(text(p.getParam("error").value_or("")));
        return;
    }
    hasToRefreshOnBack = true;
    if (parentVorhast) parentVorhast->playSound("fushOut");
    burst(GpuParticles::FireConfig, GpuParticles::FireParticle, 3,
          "-" + std::string(p.getParam("cost").value_or("")), kRed);
    fetchPlayerInfo();
    const int more = album::oneMore(ownedOf(code));
    definitionsCnt.set(code, more);
    // The player now owns a copy, so each zoomed card of this code drops its unknown name and
    // picture, whether or not it is the one in front.
    for (auto& card : zoomedCards) {
        if (card->definitionCode == code) {
            card->unsetUnknownCardName();
            card->unsetTextureUnknown();
        }
    }
    // Zoomed out meanwhile: the count is kept, the next zoom asks the ids.
    if (!isInZoomMode || zoomedCode() != code) return;
    setZoomCardCounter(more);
    // Emptied before asking again: backDestroyCardAlcClicked sends the first id and does nothing
    // while there is none, so no id of the old list is used in between.
    lastIds.clear();
    askIds(code);
}

// Plays an effect over the balance: a number of particle systems centred on its plate and an
// amount that rises and fades.
void VHAlbumEx::burst(const std::string& config, const std::string& picture, int systems,
                      const std::string& labelText, uint32_t colour) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    auto plate = childByName("backCrystalMain");
    // The panel may have been closed before the answer came; without its plate there is no place
    // for the effect.
    if (!plate) return;
    AnimClock* clock = app.gpuAnimClock().get();
    const float cx = plate->x() + plate->width() / 2;
    const float cy = plate->y() + plate->height() / 2 + app.scaleVNumber(3);
    auto weak = std::weak_ptr<VHAlbumEx>(self<VHAlbumEx>());
    // Without a clock no system is made, as it is the clock that runs them and later removes them.
    for (int i = 0; i < systems && clock; ++i) {
        auto system = GpuParticles::getParticleInstance(config, picture, app, 0.3f, 1);
        if (!system) continue;
        system->setTouchable(false);
        system->setEmitterX(GpuParticles::getTraslatedX(cx, *system));
        system->setEmitterY(GpuParticles::getTraslatedY(cy, *system));
        system->start();
        clock->attach(system);
        addChild(system);
        // The album keeps the system here, while the delayed calls hold only weak pointers and so
        // keep neither the album nor the system alive.
        particles_.push_back(system);
        std::weak_ptr<ParticleSystem> weakSystem = system;
        // The emission stops, then the system goes once its last particles
        // have died; an album unloaded meanwhile has let go of it.
        clock->delayCall(
            [weak, weakSystem, clock] {
                auto a = weak.lock();
                auto s = weakSystem.lock();
                if (!a || !s || a->isUnloaded) return;
                s->stop();
                // System i stops after 0.2 + 0.25 * i and goes 3.3 later: with three systems they
                // stop at 0.2, 0.45 and 0.7 and are removed at 3.5, 3.75 and 4.0.
                clock->delayCall(
                    [weak, weakSystem] {
                        auto later = weak.lock();
                        auto gone = weakSystem.lock();
                        if (!later || !gone || later->isUnloaded) return;
                        // The local pointer still holds the system after it is erased from the
                        // list, so it can be taken off the page on the next line.
                        std::erase(later->particles_, gone);
                        gone->removeFromParent(true);
                    },
                    3.3);
            },
            0.2 + 0.25 * i);
    }
    auto floating = label("alchFloating", labelText, 15, 0, 0, 60, 20, colour);
    floating->setTouchable(false);
    // Placed only now because centring needs the width and height of the label made above.
    floating->setPosition(cx - app.scaleVNumber(6.5f) - floating->width() / 2,
                          plate->y() - app.scaleVNumber(10.5f) - floating->height() / 2);
    std::weak_ptr<BitmapTextField> weakLabel = floating;
    if (!clock) {
        // Nothing would fade the amount or take it away without a clock, so it goes at once.
        floating->removeFromParent(true);
        return;
    }
    clock->tween(floating, 2, easing::easeInOut)
        ->animate(TweenProp::Y, floating->y() - app.scaleVNumber(25))
        .animate(TweenProp::Alpha, 0)
        .onComplete([weakLabel] {
            // Gone once faded: nothing of it stays on the page.
            if (auto l = weakLabel.lock()) l->removeFromParent(true);
        });
}

}  // namespace vh
