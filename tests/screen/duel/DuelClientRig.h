/*
 * Starts a whole client with a chosen device and language, connects it and brings it to an open
 * duel screen, D1. Tests then hand messages straight to that screen with apply() and let frames
 * run with settle().
 */
#pragma once

#include <gtest/gtest.h>

#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/ScreenTable.h"
#include "screens/duel/VHDuelEx.h"
#include "standin/Scenario.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"

namespace vh::test::duelpicture {

using Device = test::PictureDevice;
constexpr Device kDevices[] = {{"phone", 960, 540, true}, {"desktop", 1920, 1080, false}};
inline constexpr const auto& kLanguages = test::kPictureLanguages;

// Removes one closing "@#@" if present, so a message can be given as it travels on the wire or
// without its end mark: "W@#@" becomes "W".
inline APIPackage package(std::string message) {
    if (message.ends_with("@#@")) message.resize(message.size() - 3);
    return APIPackage(message);
}

// The whole client with its media and card views, in the world as
// "Mirabel", who owns two boards and two card backs beyond the standard.
struct DuelClient : test::CardClientRig {
    DuelClient(const Device& d, const char* language) : CardClientRig(d.w, d.h) {
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        // The duel's fades run on the GPU clock, as in the client.
        loop.addClock(anim);
        // The same clock goes to the loop and the platform, so stepping the loop also moves the
        // fades.
        p.gpuClock = anim;
        addAllScreens(p.screens);
        startCards(std::move(p));
        // Clears what duel screens share across instances, so an earlier client in the same
        // process does not affect this one.
        DuelScreen::resetClassWide();
        app->serverIPSecondary = "world.test";
        app->serverPortSecondary = 7002;
        app->connectSecondary();
        loop.step();
        tcp->last()->pushData("W@#@");
        loop.step();
        // The player's data is set before the duel screen opens, so it is there when the screen
        // loads.
        app->globalPlayer = "Mirabel";
        app->globalPlayerLevel = 12;
        app->globalPlayerBoards = "DEFAULT,moss,ember";
        app->globalPlayerCardBacks = "DEFAULT,moss,ember";
        app->setPreference("so.data.cardsize", "CS_MEDIUM");
        duel = std::dynamic_pointer_cast<VHDuelEx>(
            app->transitionToEx("VHLogin", "VHDuelEx", true, [](ScreenBase& s) {
                if (auto screen = dynamic_cast<VHDuelEx*>(&s)) screen->duelId = "D1";
            }));
        settle();
    }
    // Lets go of the screen before the clock and the base's members are destroyed.
    ~DuelClient() { duel.reset(); }
    // Runs 40 frames of 33 ms, 1320 ms in all.
    void settle() {
        for (int i = 0; i < 40; ++i) {
            clock.advance(33);
            loop.step();
        }
    }
    void apply(const std::string& message) { duel->processRule(package(message)); }

    std::shared_ptr<AnimClock> anim = std::make_shared<AnimClock>();
    std::shared_ptr<VHDuelEx> duel;
};

// Fields count by position, so the empty ones must stay.
inline std::vector<std::string> seatRow(const std::string& nick, const std::string& ready,
                                        const std::string& board, const std::string& back) {
    return {"0", nick, ready, "T", "", "", "", "12", "PRF-WIZARD", board, back};
}

}  // namespace vh::test::duelpicture
