#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "screens/ScreenTable.h"
#include "screens/common/Openers.h"
#include "support/ScreenFixture.h"

namespace vh::test {
namespace {

// The client with every built screen but the friends list and a recording
// screen "VHRooms" to open the options window from.
class Openers : public ScreenFixture {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        // Left out, so that each opener finds its screen not built.
        factory.remove("VHFriends");
        addRecording("VHRooms");
        startClient(1024, 768);
        opener = app->transitionTo(std::nullopt, "VHRooms");
        ASSERT_TRUE(opener);
    }
    std::shared_ptr<ScreenBase> opener;
};

TEST_F(Openers, TheOptionsWindowTellsItsOpenerOnceAndNeverAfterItIsGone) {
    struct Case {
        const char* what;
        bool openerStays;
        int told;
    };
    for (const Case& c : {Case{"opener stays", true, 1}, Case{"opener unloaded", false, 0}}) {
        SCOPED_TRACE(c.what);
        int told = 0;
        auto config = openConfig(*app, *opener, [&told] { ++told; });
        ASSERT_TRUE(config);
        if (!c.openerStays) opener->unLoad();
        config->unLoad();
        config->unLoad();
        EXPECT_EQ(told, c.told);
        if (!c.openerStays) opener = app->transitionTo(std::nullopt, "VHRooms");
    }
}

TEST_F(Openers, AScreenNotBuiltOpensNothing) {
    // The manual, the sheet, the prizes, the conquest map and its production
    // list are built; a client without them is what this asks about.
    factory.remove("VHManual");
    factory.remove("VHPJView");
    factory.remove("VHPrizesEx");
    factory.remove("VHConquestMapEx");
    factory.remove("VHProduction");
    startClient(1024, 768);
    opener = app->transitionTo(std::nullopt, "VHRooms");
    const struct {
        const char* name;
        std::function<bool()> open;
    } cases[] = {
        {"sheet", [&] { return !!openCharacterSheet(*app, *opener, "Ann"); }},
        {"picker", [&] { return openFriendPicker(*app, *opener, {}, [](const std::string&) {}); }},
        {"prizes", [&] { return !!openPrizes(*app, *opener, {.id = "M1"}, {}); }},
        {"production", [&] { return !!openProduction(*app, {}); }},
        {"manual", [&] { return !!openManual(*app, "man_power"); }},
        {"conquest map", [&] { return !!openConquestMap(*app, std::nullopt, true); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.open()) << c.name;
    }
    // The manual still keeps the slide it was asked for, for when it exists.
    EXPECT_EQ(ManualSeam::startSlide.get(), "man_power");
    EXPECT_FALSE(ConquestMapSeam::focusOnLastConstruction);
}

}  // namespace
}  // namespace vh::test
