#include <gtest/gtest.h>

#include <cstdlib>

#include "client/ClientAssembly.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "screens/ScreenTable.h"
#include "screens/hub/VHRooms.h"
#include "support/DeviceSizes.h"
#include "support/MediaClientRig.h"

namespace vh {
namespace {

using Device = test::PictureDevice;
constexpr Device kDevices[] = {
    {"phone", 960, 540, true}, {"tablet", 1024, 768, true}, {"desktop", 1920, 1080, false}};

// The whole client with every registered screen and its media on the
// build's files, a world connection whose session has come, and a kingdom
// member at level 4 with news and mail waiting and her kingdom besieged.
struct HubClient : test::MediaClientRig {
    HubClient(const Device& d, const char* language) : MediaClientRig(d.w, d.h, "hubpicture") {
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        addAllScreens(p.screens);
        startMedia(std::move(p));
        VHRooms::campaignEnabledMessage = true;
        enterWorld();
        app->globalPlayer = "Mirabel";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerProfession = "PRF-WIZARD";
            r.globalPlayerLevel = 4;
            r.globalPlayerGold = 1250;
            r.globalPlayerLearnPoints = 3;
            r.globalSeasonTop = "12";
            r.globalSeasonTopPoints = 40;
            r.globalKingdomId = "K1";
            r.hasActiveAttacks = true;
        });
        app->newsPending = true;
        app->player().apply([&](PlayerRecord& r) { r.globalForbidenSkills.emplace(); });
        app->friends().replace({});
        hub = std::dynamic_pointer_cast<VHRooms>(app->transitionTo(std::nullopt, "VHRooms"));
        tcp->last()->pushData("rc,message.rhasnew,0,0,\"rc=true&hasnew=1&\"@#@");
        settle();
    }
    ~HubClient() { hub.reset(); }
    // A second and a third of frames: the reveals' fades end.
    void settle() {
        for (int i = 0; i < 40; ++i) {
            clock.advance(33);
            loop.step();
        }
    }
    // The share of the pixels under a part of the hub that differ between
    // two frames.
    double changedUnder(std::string_view part, const std::vector<uint8_t>& a,
                        const std::vector<uint8_t>& b) const {
        Rect r = hub->childByName(part)->bounds();
        int changed = 0;
        int all = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
                const size_t at = (static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4;
                int d = 0;
                for (int i = 0; i < 3; ++i) d += std::abs(int(a[at + i]) - int(b[at + i]));
                changed += d > 30;
                ++all;
            }
        }
        return all ? static_cast<double>(changed) / all : 0;
    }

    std::shared_ptr<VHRooms> hub;
};

// The hub at a phone's, a tablet's and a desktop's size in both languages:
// as it opens, with each building's buttons revealed, and with the first
// tutorial steps' frames; saved to be looked at. Every content picture is
// found, and each reveal shows its buttons over the city.
TEST(HubPicture, TheHubWithEachRevealAndATutorialFrameAtThreeSizes) {
    struct Reveal {
        const char* name;
        void (VHRooms::*tap)();
        const char* button;
    };
    const Reveal reveals[] = {
        {"kingdoms", &VHRooms::kingdomClicked, "btnConquest"},
        {"duels", &VHRooms::duelsClicked, "btnGoCamapaign"},
        {"rankings", &VHRooms::btnTopClicked, "btnGoKingdomTop"},
        {"home", &VHRooms::homeClicked, "btnDeck"},
        {"market", &VHRooms::buyCardsClicked, "btnBuyPacks"},
    };
    test::forEachPicture(
        kDevices, [&](const auto& d, const char* language, const std::string& suffix) {
            HubClient c(d, language);
            ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
            ASSERT_TRUE(c.hub);
            EXPECT_EQ(c.media->pendingImages(), 0) << "a content picture is missing";
            const auto closed = c.draw("hub" + suffix);
            for (const auto& r : reveals) {
                (c.hub.get()->*r.tap)();
                c.settle();
                const auto open = c.draw("hub_" + std::string(r.name) + suffix);
                EXPECT_GT(c.changedUnder(r.button, open, closed), 0.3) << r.name;
            }
            c.hub->hideFloatingButtons();
            c.app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 1; });
            c.hub->launchTutorialStep("WELCOME");
            c.app->unloadScreen("VHTutorialMsg");
            c.hub->tutorialStepDone("WELCOME");
            c.settle();
            c.draw("hub_tutorial_duels" + suffix);
            EXPECT_TRUE(c.hub->childByName("mark1"));
            c.app->unloadScreen("VHTutorialMsg");
            c.app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 2; });
            c.hub->launchTutorialStep("WELCOME4");
            c.settle();
            c.draw("hub_tutorial_market" + suffix);
        });
}

}  // namespace
}  // namespace vh
