// Class-wide state between sessions: each choice a session leaves in it is
// gone after the reset a kept client runs, and for a second client.
#include <gtest/gtest.h>

#include "core/ChatPanels.h"
#include "core/DuelScreen.h"
#include "core/NeighbourOpeners.h"
#include "core/VHDialogInfo.h"
#include "core/VHDialogMessage.h"
#include "core/VHDialogOption.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "screens/ScreenTable.h"
#include "screens/account/VHLogin.h"
#include "screens/hub/VHCampaignEx.h"
#include "screens/hub/VHDuels.h"
#include "screens/hub/VHMachViewEx.h"
#include "screens/hub/VHNewDuel.h"
#include "screens/hub/VHRooms.h"
#include "support/ScreenFixture.h"

namespace vh {
namespace {

// What a session leaves in the class-wide fields, set by hand as its
// screens would.
void leaveSessionChoices() {
    // Every value set here differs from the one expectInitialChoices() asks for, so a field that
    // the reset passes over fails its own check there.
    VHRooms::PARAM_showDuels = true;
    VHRooms::lastTopUpdate = 5;
    // This flag starts out true, so the choice a session can leave is false.
    VHNewDuel::isSoundChecked = false;
    VHDuels::tournamentIdFilter = "M-8";
    VHCampaignEx::forceMap = "map_section2.jpg";
    DuelScreen::comesFromMatch = true;
    DuelScreen::campaignHero = "TRAINERVH2";
    VHTutorialMsg::stepsDone["CREATEDUEL"] = '1';
    // The queue is reached through a pointer, and the check reads it again after the reset: a
    // queue must exist then, and be empty.
    VHDialogMessage::msgQueue->push_back("MSG");
    VHDialogInfo::showLarge = true;
    VHDialogOption::showLarge = true;
    SimpleChat::isExpanded = true;
    ManualSeam::startSlide = "SLIDE";
    ConquestMapSeam::focusOnLastConstruction = true;
    VHMachViewEx::openOnMatch = std::string("M-8");
    FriendPickerSeam::selectionMode = true;
    VHMachViewEx::showWinMsg = true;
    ProductionSeam::consFilter = std::string("C1");
    MarketSeam::onlyForMe = true;
    AlbumSeam::lastPendingGoldCheck = int64_t{100};
    ManualSeam::startSlide = std::string("man_object");
    VHLogin::timesLoaded = 2;
}

void expectInitialChoices() {
    EXPECT_FALSE(VHRooms::PARAM_showDuels);
    EXPECT_FALSE(VHRooms::lastTopUpdate);
    EXPECT_TRUE(VHNewDuel::isSoundChecked);
    EXPECT_FALSE(VHDuels::tournamentIdFilter);
    EXPECT_FALSE(VHCampaignEx::forceMap);
    EXPECT_FALSE(DuelScreen::comesFromMatch);
    EXPECT_FALSE(DuelScreen::campaignHero);
    // Asked through the method that answers for a step, not read from the map: 0 means that no
    // mark is left for CREATEDUEL.
    EXPECT_EQ(VHTutorialMsg::isStepDone("CREATEDUEL"), 0);
    EXPECT_TRUE(VHDialogMessage::msgQueue->empty());
    EXPECT_FALSE(VHDialogInfo::showLarge);
    EXPECT_FALSE(VHDialogOption::showLarge);
    EXPECT_FALSE(SimpleChat::isExpanded);
    EXPECT_FALSE(ManualSeam::startSlide);
    EXPECT_FALSE(ConquestMapSeam::focusOnLastConstruction);
    EXPECT_FALSE(VHMachViewEx::openOnMatch);
    EXPECT_FALSE(FriendPickerSeam::selectionMode);
    EXPECT_FALSE(VHMachViewEx::showWinMsg);
    EXPECT_FALSE(ProductionSeam::consFilter);
    EXPECT_FALSE(MarketSeam::onlyForMe);
    // The initial value is kLongAgo and not zero, so a reset that merely cleared the number would
    // fail here.
    EXPECT_EQ(AlbumSeam::lastPendingGoldCheck.get(), AlbumSeam::kLongAgo);
    EXPECT_EQ(VHLogin::timesLoaded, 0);
}

TEST(ClassWideState, WhatASessionLeftIsGoneAfterTheReset) {
    leaveSessionChoices();

    // No client runs in this test, so the reset is tried by itself on the fields set above.
    resetClassWideState();

    expectInitialChoices();
}

class ClassWideClients : public test::ScreenFixture {};

TEST_F(ClassWideClients, ASecondClientStartsFromTheInitialValuesTheFirstChanged) {
    startClient(1024, 768);
    reachFirstContext();
    // Set after the first client has reached its context, so its own start cannot be what clears
    // them.
    leaveSessionChoices();
    auto first = app;

    startClient(1024, 768);

    // Stops the test if startClient() kept the same client, since the checks below would then say
    // nothing about a second one.
    ASSERT_NE(app, first);
    expectInitialChoices();
}

}  // namespace
}  // namespace vh
