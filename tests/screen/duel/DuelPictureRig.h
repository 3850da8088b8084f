#pragma once

#include <memory>
#include <string>

#include "core/Vorhast.h"
#include "platform/anim/AnimClock.h"
#include "screens/ScreenTable.h"
#include "screens/duel/VHDuelEx.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"

namespace vh::test {

// The whole client with its media and card views, connected to the world
// as a player of that level, with the duel "D1" open over the login.
struct DuelPictureClient : CardClientRig {
    DuelPictureClient(const PictureDevice& d, const char* language, const std::string& player,
                      int level)
        : CardClientRig(d.w, d.h) {
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        // The duel's fades run on the GPU clock, as in the client.
        loop.addClock(anim);
        p.gpuClock = anim;
        addAllScreens(p.screens);
        startCards(std::move(p));
        DuelScreen::resetClassWide();
        app->serverIPSecondary = "world.test";
        app->serverPortSecondary = 7002;
        app->connectSecondary();
        loop.step();
        tcp->last()->pushData("W@#@");
        loop.step();
        app->globalPlayer = player;
        app->globalPlayerLevel = level;
    }
    ~DuelPictureClient() { duel.reset(); }
    void openDuel() {
        duel = std::dynamic_pointer_cast<VHDuelEx>(
            app->transitionToEx("VHLogin", "VHDuelEx", true, [](ScreenBase& s) {
                if (auto screen = dynamic_cast<VHDuelEx*>(&s)) screen->duelId = "D1";
            }));
        settle();
    }
    void settle() {
        for (int i = 0; i < 40; ++i) {
            clock.advance(33);
            loop.step();
        }
    }

    std::shared_ptr<AnimClock> anim = std::make_shared<AnimClock>();
    std::shared_ptr<VHDuelEx> duel;
};

}  // namespace vh::test
