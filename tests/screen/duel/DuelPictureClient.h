#pragma once

#include <string>
#include <vector>

#include "platform/gputext/BitmapTextField.h"

#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/anim/AnimClock.h"
#include "screens/ScreenTable.h"
#include "screens/duel/VHDuelEx.h"
#include "standin/Scenario.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"

namespace vh::test {

inline std::vector<std::string> seatRow(const std::string& nick, const std::string& ready,
                                        const std::string& board, const std::string& back) {
    return {"0", nick, ready, "T", "", "", "", "12", "PRF-WIZARD", board, back};
}

// The duel's pictures keep their own two sizes.
inline constexpr PictureDevice kDevices[] = {{"phone", 960, 540, true},
                                             {"desktop", 1920, 1080, false}};
inline constexpr const auto& kLanguages = kPictureLanguages;

inline APIPackage package(std::string message) {
    if (message.ends_with("@#@")) message.resize(message.size() - 3);
    return APIPackage(message);
}

// The whole client with its media and card views, in the world as
// "Mirabel", who owns two boards and two card backs beyond the standard.
struct DuelClient : CardClientRig {
    DuelClient(const PictureDevice& d, const char* language) : CardClientRig(d.w, d.h) {
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        // The duel's fades run on the GPU clock, as in the client.
        loop.addClock(anim);
        p.gpuClock = anim;
        addAllScreens(p.screens);
        startCards(std::move(p));
        enterWorld();
        app->globalPlayer = "Mirabel";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 12;
            r.globalPlayerBoards = "DEFAULT,moss,ember";
            r.globalPlayerCardBacks = "DEFAULT,moss,ember";
        });
        app->setPreference("so.data.cardsize", "CS_MEDIUM");
        duel = std::dynamic_pointer_cast<VHDuelEx>(
            app->transitionToEx("VHLogin", "VHDuelEx", true, [](ScreenBase& s) {
                if (auto screen = dynamic_cast<VHDuelEx*>(&s)) screen->duelId = "D1";
            }));
        settle();
    }
    ~DuelClient() { duel.reset(); }
    void settle() {
        for (int i = 0; i < 40; ++i) {
            clock.advance(33);
            loop.step();
        }
    }
    void apply(const std::string& message) { duel->processRule(package(message)); }
    // The owner "Mirabel" and "Rival" seated and ready, each on a board and
    // card back of their own.
    void seatBoth() {
        apply(standin::answerMessage("duel.getduelinfo", "player_creator=Mirabel&"));
        apply(standin::collectionMessage(
            "duel.getduelplayers", 2,
            {seatRow("Mirabel", "1", "moss", "moss"), seatRow("Rival", "1", "ember", "ember")}));
    }
    // The table as a running duel shows it on the player's turn, the
    // waiting room gone.
    void showRunning() {
        duel->isRunning = true;
        duel->cleanDecksStuff();
        for (const auto& w :
             {duel->backReadyIns, duel->btnStart, duel->btnStartLabel, duel->btnKick,
              duel->btnKickLabel, duel->btnRanked, duel->btnRankedLabel}) {
            w->setVisible(false);
        }
        for (const char* arrow : {"btnExpandR", "btnExpandL", "btnExpandCBR", "btnExpandCBL"}) {
            if (auto a = duel->childByName(arrow)) a->removeFromParent(true);
        }
        duel->backCardsIns->setVisible(true);
        duel->backCardsIns->setY(duel->paneDestUp);
        duel->btnPaneMove->setVisible(true);
        duel->btnPaneMove->setY(duel->backCardsIns->y() - app->scaleVNumber(20));
        duel->activePlayer = "Mirabel";
        duel->maxPowers = 5;
        duel->maxCriatures = 3;
        duel->maxObjects = 2;
        duel->recountPlayingUnits();
        duel->setAcceptClicks(true);
        for (const auto& count : duel->playerCardsLeftCnt) count->setVisible(true);
        std::static_pointer_cast<BitmapTextField>(duel->turnTimeIconLabel)->setText("42");
    }

    std::shared_ptr<AnimClock> anim = std::make_shared<AnimClock>();
    std::shared_ptr<VHDuelEx> duel;
};

// Runs `shoot(client, suffix)` on a fresh client of type C (a DuelClient or
// one built on it) at the duel's picture sizes in both languages, once the
// client is drawing and the duel screen is up.
template <class C = DuelClient, class F>
void eachDuelPicture(F shoot) {
    forEachPicture(kDevices,
                   [&](const PictureDevice& d, const char* language, const std::string& suffix) {
                       C c(d, language);
                       ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
                       ASSERT_TRUE(c.duel);
                       shoot(c, suffix);
                   });
}

}  // namespace vh::test
