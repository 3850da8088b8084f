/*
 * Checks how the hub's attack alert, revive button, reset notice and kingdom buttons follow the
 * player's state. A test sets that state by writing the PlayerRecord or by delivering a server
 * reply, then reads the hub's children and flags. Time is moved with advance(), and a blinking
 * alert is sampled between its 0.6 s steps, so that no check falls on a flip.
 */
#include "HubFixture.h"

#include "core/kit/ClassicScreenKit.h"
#include "platform/classic/Bitmap.h"
#include "platform/classic/SimpleButton.h"

namespace vh::test {
namespace {

class Alerts : public Hub {
  protected:
    std::shared_ptr<DisplayObject> alert() const { return hub->childByName("btnEvents2"); }
    // The picture the alert shows, by its embedded name.
    std::string alertPicture() const {
        auto b = std::dynamic_pointer_cast<SimpleButton>(alert());
        auto up = b ? std::dynamic_pointer_cast<Bitmap>(b->upState()) : nullptr;
        if (!up) return "<none>";
        for (const char* n : {"sword_MO", "sword_MO_others"}) {
            if (up->bitmapData() == kit->pictureData(n)) return n;
        }
        return "<other>";
    }
    // The alert's visibility at each of the next `steps` half blinks.
    std::vector<bool> watch(int steps, int64_t everyMs = 300) {
        std::vector<bool> seen;
        for (int i = 0; i < steps; ++i) {
            // Time moves before the sample is taken, so the first entry is the state everyMs after
            // the call, not at the call.
            advance(everyMs);
            seen.push_back(alert()->visible());
        }
        return seen;
    }
    void liveEvents(const std::string& flags) {
        deliver("rc,player.getplayerliveevents,0,0,\"rc=true&isonlyattacks=1&" + flags + "\"");
    }
};

TEST_F(Alerts, TheAlertBlinksEverySixTenthsWithThePictureOfWhoIsAttacked) {
    app->player().apply([&](PlayerRecord& r) {
        r.globalKingdomId = "K1";
        r.hasActiveAttacks = true;
    });
    enter();
    EXPECT_FALSE(alert()->visible());
    EXPECT_TRUE(hub->isFlickActive);
    EXPECT_EQ(alertPicture(), "sword_MO");
    // Shown at the end of the first step, then flipped at each 0.6 s.
    advance(300);
    EXPECT_FALSE(alert()->visible());
    // With flips at 600, 1200, 1800 and 2400 ms after entry, these samples fall at 900, 1500, 2100
    // and 2700 ms, each 300 ms past a flip.
    EXPECT_THAT(watch(4, 600), ::testing::ElementsAre(true, false, true, false));
    liveEvents("hasattacksothers=1&");
    EXPECT_FALSE(hub->isAttackToMeActive);
    EXPECT_EQ(alertPicture(), "sword_MO_others");
    liveEvents("hasattacks=1&hasattacksothers=1&");
    EXPECT_EQ(alertPicture(), "sword_MO") << "the own kingdom comes first";
    // Empty flags leave both attack keys out of the reply. The alert hides at once, but
    // isFlickActive is read only after 700 ms, more than one full step later.
    liveEvents("");
    EXPECT_FALSE(alert()->visible());
    advance(700);
    EXPECT_FALSE(hub->isFlickActive);
    EXPECT_FALSE(alert()->visible());
}

TEST_F(Alerts, AttacksClearedAndBackWithinAStepKeepTheOneBlink) {
    app->player().apply([&](PlayerRecord& r) {
        r.globalKingdomId = "K1";
        r.hasActiveAttacks = true;
    });
    enter();
    advance(700);
    ASSERT_TRUE(alert()->visible());
    app->player().apply([&](PlayerRecord& r) { r.hasActiveAttacks = false; });
    hub->checkIfHasAttacks();
    app->player().apply([&](PlayerRecord& r) { r.hasActiveAttacks = true; });
    hub->checkIfHasAttacks();
    EXPECT_TRUE(hub->isFlickActive);
    // Still one flip every 0.6 s, never two.
    const auto seen = watch(8, 150);
    int flips = 0;
    for (size_t i = 1; i < seen.size(); ++i) flips += seen[i] != seen[i - 1];
    EXPECT_EQ(flips, 2) << ::testing::PrintToString(seen);
}

TEST_F(Alerts, TheAlertStopsWithTheHubAndNeverBlinksOutsideAKingdom) {
    app->player().apply([&](PlayerRecord& r) {
        r.hasActiveAttacks = true;
        r.hasActiveAttacksOthers = true;
    });
    enter();
    EXPECT_FALSE(hub->isFlickActive) << "no kingdom, no alert";
    EXPECT_THAT(watch(4), ::testing::Each(false));
    app->player().apply([&](PlayerRecord& r) { r.globalKingdomId = "K1"; });
    enter();
    advance(700);
    auto old = hub;
    // alert() searches the hub's children, which are gone after the transition, so the button is
    // held here to be watched further.
    auto oldAlert = alert();
    ASSERT_TRUE(oldAlert->visible());
    app->transitionTo("VHRooms", "VHLogin");
    // 1500 ms cover at least two steps; a blink still running would hide the button in one of
    // them.
    for (int i = 0; i < 5; ++i) {
        advance(300);
        EXPECT_TRUE(oldAlert->visible());
    }
    EXPECT_EQ(old->numChildren(), 0);
}

TEST_F(Alerts, ThePhantomFollowsTheLastPlayerInformation) {
    enter();
    EXPECT_FALSE(shown("btnDeath"));
    playerInfo("time_to_revive=60&");
    EXPECT_TRUE(shown("btnDeath"));
    advance(61000);
    EXPECT_TRUE(shown("btnDeath")) << "not evaluated again until the next reply";
    // Each later reply is preceded by its own fetchPlayerInfo(), while the first one after enter()
    // needs none.
    hub->fetchPlayerInfo();
    playerInfo();
    EXPECT_FALSE(shown("btnDeath"));
    hub->fetchPlayerInfo();
    playerInfo("time_to_revive=60&");
    press("btnDeath");
    EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("ERROR_DEATH_BY_SIEGE_HELP")));
}

TEST_F(Alerts, TheResetNoticeShowsOncePerWorldLogin) {
    app->player().apply([&](PlayerRecord& r) { r.globalHasBeenReseted = true; });
    enter();
    playerInfo();
    EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("NOTIFY_P_RESET")));
    EXPECT_FALSE(app->globalHasBeenReseted);
    app->unloadPreviousVHScreen("VHDialogInfo");
    hub->dialogClosed();
    // Opening and closing a sub-window brings the hub back twice, and neither return may raise the
    // notice again.
    for (int i = 0; i < 2; ++i) {
        press("btnFriends");
        hub->subWindowClosed();
        EXPECT_FALSE(infoText());
    }
}

TEST_F(Alerts, KingdomButtonsFollowTheKingdomAtEntryAndOnEachReply) {
    enter();
    EXPECT_FALSE(shown("btnProduction"));
    EXPECT_FALSE(shown("btnEvents"));
    playerInfo("clan_id=K9&clan=Oak&clan_role=8&");
    EXPECT_TRUE(shown("btnProduction"));
    EXPECT_TRUE(shown("btnEvents"));
    EXPECT_THAT(sent(), ::testing::Contains("clan.rupdatelastaccessdate clanid=K9"));
}

}  // namespace
}  // namespace vh::test
