/*
 * Checks how the application hosts two chat panels that outlive the screens around them. The full
 * panel is created on demand, placed in the classic layer by showing it and taken out by hiding
 * it, while the host's pointer keeps it loaded. The compact chat stays on top of the classic layer
 * through later openings and is folded or unfolded by moving it sideways. Tests follow both from
 * creation to unloading or a reset of the client, mostly through the call log and the order of
 * names in the layer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CoreScreenFixture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;

using ChatHosting = CoreScreens;

TEST_F(ChatHosting, ShowBeforeTheHubCreatedThePanelCreatesAndShowsIt) {
    open("VHRooms");
    log->clear();
    app->showChat();
    // With no panel yet, showing does the whole job: load, animate, reset the position and, last,
    // tell the panel that it is open.
    EXPECT_THAT(*log, ElementsAre("VHChat.startLoad", "VHChat.startAnim",
                                  "VHChat.resetContentPosition", "VHChat.notifyChatState(true)"));
    EXPECT_TRUE(app->isChatInitialized) << "the hub then adds no welcome lines";
    ASSERT_TRUE(app->globalVHChat);
    EXPECT_TRUE(app->globalVHChat->visible());
    EXPECT_EQ(classicNames().back(), "VHChat");
}

TEST_F(ChatHosting, InitialisedPanelStaysOutOfViewUntilShown) {
    app->initializeChat();
    ASSERT_TRUE(app->globalVHChat);
    EXPECT_TRUE(app->isChatInitialized);
    // Initialising creates the panel but does not place it; the host's pointer alone holds it.
    EXPECT_FALSE(app->classicScreens().childByName("VHChat"));
    log->clear();
    // Shown twice: raised again and told again (its player list is asked
    // for again), never placed twice.
    open("VHRooms");
    app->showChat();
    open("VHNews");
    app->showChat();
    EXPECT_EQ(count("VHChat.notifyChatState(true)"), 2u);
    // The log was cleared after initialising, so zero means that showing an existing panel does
    // not load it again.
    EXPECT_EQ(count("VHChat.startLoad"), 0u);
    EXPECT_THAT(classicNames(), ElementsAre("VHLogin", "VHRooms", "VHNews", "VHChat"));
}

TEST_F(ChatHosting, HideTakesThePanelOutAndTellsItEveryTime) {
    app->hiddeChat();
    EXPECT_TRUE(log->empty()) << "no panel before it is initialised";
    app->showChat();
    log->clear();
    app->hiddeChat();
    app->hiddeChat();
    EXPECT_THAT(*log,
                ElementsAre("VHChat.notifyChatState(false)", "VHChat.notifyChatState(false)"));
    EXPECT_FALSE(app->classicScreens().childByName("VHChat"));
    // Hiding keeps the object, so a later show can place it again without a new load.
    ASSERT_TRUE(app->globalVHChat);
    EXPECT_FALSE(app->globalVHChat->visible());
}

TEST_F(ChatHosting, UnloadReleasesThePanelOnceAndAlwaysClearsTheFlag) {
    app->showChat();
    log->clear();
    app->unloadChat();
    app->unloadChat();
    EXPECT_THAT(*log, ElementsAre("VHChat.unLoad"));
    EXPECT_FALSE(app->globalVHChat);
    EXPECT_FALSE(app->isChatInitialized);
    EXPECT_FALSE(app->classicScreens().childByName("VHChat"));
    // Sets up a state the calls above cannot leave behind, a raised flag with no panel, to show
    // that the flag is cleared apart from the release.
    app->isChatInitialized = true;
    app->unloadChat();
    EXPECT_FALSE(app->isChatInitialized) << "without a panel it only clears the flag";
}

TEST_F(ChatHosting, DuelIdAndHistoryReachOnlyAPanelThatExists) {
    // There is no panel yet, so neither this id nor the flush is stored for later.
    app->setChatDuelId("D1");
    app->flushChatMessageHistory();
    app->initializeChat();
    ASSERT_TRUE(app->globalVHChat);
    EXPECT_EQ(app->globalVHChat->duelId, std::nullopt) << "an id set before the panel is lost";
    app->setChatDuelId("D2");
    EXPECT_EQ(app->globalVHChat->duelId, "D2");
    app->unsetChatDuelId();
    EXPECT_EQ(app->globalVHChat->duelId, std::nullopt);
    log->clear();
    app->flushChatMessageHistory();
    EXPECT_THAT(*log, ElementsAre("VHChat.flushMessageHistory"));
}

TEST_F(ChatHosting, CompactChatIsCreatedOnceAndFoldedToItsTabAtAnyWidth) {
    for (float width : {1024.f, 480.f, 2048.f}) {
        SCOPED_TRACE(width);
        startAt(width, width * 0.75f);
        app->initializeSimpleChat();
        // The second call must find the existing chat; the count below would otherwise be 2.
        app->initializeSimpleChat();
        EXPECT_EQ(count("VHSimpleChat.startLoad"), 1u);
        EXPECT_THAT(*log, ::testing::Contains("VHSimpleChat.setIsExpanded(false)"));
        auto compact = app->getSimpleChat();
        ASSERT_TRUE(compact);
        ASSERT_TRUE(compact->chatTab);
        // The flag belongs to the class, so the true left by expandChat in the previous round
        // survives startAt. Initialising has to put it back to false.
        EXPECT_FALSE(SimpleChat::isExpanded);
        // Exactly the tab shows, at the left edge of the classic layer.
        EXPECT_FLOAT_EQ(compact->x() + compact->chatTab->x(), 0);
        // The tab is the rightmost part of the panel. With a tab 40 wide starting at 300, the
        // panel sits at -300 and its right edge at 40, so nothing but the tab is on the stage.
        EXPECT_FLOAT_EQ(compact->x() + compact->width(), compact->chatTab->width());
        EXPECT_NEAR(compact->chatTab->width(), app->scaleVNumber(RecordingSimpleChat::kTabWidth),
                    0.01);
        EXPECT_FLOAT_EQ(compact->y(), app->scaleVNumber(2));
        // Unfolding moves the panel sideways to 2 design units from the left edge; its height on
        // the stage is the same in both states.
        app->expandChat();
        EXPECT_FLOAT_EQ(compact->x(), app->scaleVNumber(2));
        EXPECT_FLOAT_EQ(compact->y(), app->scaleVNumber(2));
        EXPECT_TRUE(SimpleChat::isExpanded);
    }
}

TEST_F(ChatHosting, CompactChatOutOfTheLayerIsNeitherFoldedNorUnfolded) {
    app->initializeSimpleChat();
    auto compact = app->getSimpleChat();
    const float x = compact->x();
    // Takes the chat out of the layer while the host keeps its pointer. getSimpleChat looks in the
    // layer, so it finds nothing, and folding or unfolding has nothing to act on.
    app->unloadScreen("VHSimpleChat");
    log->clear();
    EXPECT_FALSE(app->getSimpleChat());
    app->expandChat();
    app->compressChat();
    EXPECT_TRUE(log->empty());
    EXPECT_FLOAT_EQ(compact->x(), x);
    // The next opening raises it again: the host still keeps it.
    open("VHRooms");
    EXPECT_EQ(app->getSimpleChat(), compact);
}

TEST_F(ChatHosting, CompactChatRidesAboveEveryOpeningUntilUnloaded) {
    app->initializeSimpleChat();
    open("VHRooms");
    app->transitionToEx(std::nullopt, "VHShopEx");
    open("VHNews");
    EXPECT_EQ(classicNames().back(), "VHSimpleChat");
    log->clear();
    // Unlike unloadScreen, this also drops the host's pointer, so the next opening does not bring
    // the chat back.
    app->unloadSimpleChat();
    app->unloadSimpleChat();
    EXPECT_THAT(*log, ElementsAre("VHSimpleChat.unLoad"));
    EXPECT_FALSE(app->globalVHSimpleChat);
    open("VHPJView");
    EXPECT_FALSE(app->getSimpleChat());
    log->clear();
    app->compressChat();
    app->expandChat();
    EXPECT_TRUE(log->empty());
}

TEST_F(ChatHosting, ResetReleasesBothPanelsHiddenOrShown) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "panel shown" : "panel hidden");
        startAt(1024, 768);
        open("VHRooms");
        app->initializeChat();
        // When it is not shown, the full panel is outside the layer, so a reset that walked the
        // layer alone would miss it. When shown, it is both in the layer and held by the host, yet
        // must be unloaded just once.
        if (shown) app->showChat();
        app->initializeSimpleChat();
        open("VHChatBallon");
        log->clear();
        app->resetToInitalStatus();
        EXPECT_EQ(count("VHChat.unLoad"), 1u);
        EXPECT_EQ(count("VHSimpleChat.unLoad"), 1u);
        EXPECT_FALSE(app->globalVHChat);
        EXPECT_FALSE(app->globalVHSimpleChat);
        EXPECT_FALSE(app->isChatInitialized);
        // The reset leaves the login screen with an information dialog over it; the rooms, the
        // balloon and both chats are gone.
        EXPECT_THAT(classicNames(), ElementsAre("VHLogin", "VHDialogInfo"));
    }
}

}  // namespace
}  // namespace vh::test
