/*
 * Checks the client's player record, tournament, friends, text helpers, pictures, music and sounds
 * without opening a game screen of its own. SetUp() starts a client with recordings for the login
 * and the hub, and a test changes the record through apply(), calls the client and reads the
 * result. Tests that need a fresh client or other build settings call start() again, which
 * replaces the running client. Time moves only as far as the test advances the clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/VHStockDialog.h"
#include "platform/classic/TextField.h"
#include "support/ScreenFixture.h"

namespace vh::test {
namespace {

class PlayerAndSound : public ScreenFixture {
  protected:
    void SetUp() override { start(); }
    // The recordings are added before the client starts, so they are there when it reaches its
    // first screen. Effects played on the way are cleared, leaving each test to count its own.
    void start(BuildSettings flags = {}) {
        addRecording("VHLogin");
        addRecording("VHRooms");
        startClient(1024, 768, flags);
        reachFirstContext();
        audio->clearEffects();
    }
    // Goes through requests(), which empties the list, so the result covers what was sent since
    // the last reading.
    size_t roomRequests() {
        auto lines = requests();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](auto& l) {
            return l.find("cityroom.switchprincipalroom") != std::string::npos;
        }));
    }
};

TEST_F(PlayerAndSound, AFreshClientStartsFromTheInitialRecord) {
    // State of every kind checked below is changed first. Without that the expectations would hold
    // even if something carried over from the old client.
    app->player().apply([&](PlayerRecord& r) {
        r.globalPlayerLevel = 40;
        r.globalSeasonTop = "3";
        r.globalKingdomId = "K1";
    });
    app->friends().replace({});
    app->setTournamentId("M1", true, 5, "2", true);
    app->playMusic(Vorhast::AMBIENT_INTRO);
    start();
    EXPECT_EQ(app->globalPlayerLevel, 0);
    // The starting rank is the text 99999, not an empty one.
    EXPECT_EQ(app->globalSeasonTop, "99999");
    EXPECT_EQ(app->globalTotalTop, "99999");
    EXPECT_FALSE(app->globalKingdomId);
    EXPECT_FALSE(app->friends().known());
    EXPECT_FALSE(app->hasTournamentId());
    EXPECT_FALSE(app->tournament()->isSiege);
    EXPECT_EQ(app->music().ambient, "");
    EXPECT_EQ(app->music().lastPlayedName, "");
}

TEST_F(PlayerAndSound, TheRoomRequestGoesOutUntilTheServerMovesThePlayer) {
    connectWorld();
    requests();
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 30; });
    // Called twice on purpose: the room on record is unchanged after the first call, so the second
    // has to send as well. At level 30 both ask for the room ending in MAIN-2; the & in the search
    // keeps longer codes from matching.
    app->switchToMyRoom();
    app->switchToMyRoom();
    runFrames(1);
    auto lines = requests();
    ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& l) {
                                return l.find("cityroom.switchprincipalroom") !=
                                           std::string::npos &&
                                       l.find("room_code=CRM-ZVK-VH-MAIN-2&") != std::string::npos;
                            }),
              2)
        << "the room changes only with the answer";
    // Stands for the server's move. Now the room on record is the wanted one, and the same call
    // sends nothing.
    app->player().apply([&](PlayerRecord& r) { r.globalLastRoom = "CRM-ZVK-VH-MAIN-2"; });
    app->switchToMyRoom();
    runFrames(1);
    EXPECT_EQ(roomRequests(), 0u);
}

TEST_F(PlayerAndSound, OpponentLevelsFollowThePlayersLevel) {
    // Levels 49 and 201 reach fifteen either way: 34 to 64 and 186 to 216. Level 0 gets 1 to 2, so
    // the lower end does not fall below 1, and level 50 gets the wide range of 40 to 200, though
    // its neighbour 49 still follows the narrow one.
    const std::vector<std::tuple<int, std::string, std::string>> cases = {
        {0, "1", "2"}, {49, "34", "64"}, {50, "40", "200"}, {201, "186", "216"}};
    for (const auto& [level, min, max] : cases) {
        app->player().apply([l = level](PlayerRecord& r) { r.globalPlayerLevel = l; });
        EXPECT_EQ(app->getMinDiseredLevel(), min) << level;
        EXPECT_EQ(app->getMaxDiseredLevel(), max) << level;
    }
}

TEST_F(PlayerAndSound, TheCharacterIsDeadUntilTheCountdownHasPassed) {
    EXPECT_FALSE(app->isPlayerDeath()) << "no countdown yet";
    // The countdown needs both its length and the moment it was taken. With one of them missing
    // the character counts as alive.
    app->player().apply([&](PlayerRecord& r) { r.deathSecondToRevive = 10; });
    EXPECT_FALSE(app->isPlayerDeath()) << "seconds without a moment";
    app->player().apply([&](PlayerRecord& r) { r.deathRefresed = clock.nowMs(); });
    // Each step adds to the ones before: 0, 9000, 9999, then 10000 ms. With 10 seconds to wait the
    // character is still dead at 9999 and alive at exactly 10000.
    const std::vector<std::pair<int64_t, bool>> steps = {
        {0, true}, {9000, true}, {999, true}, {1, false}, {5000, false}};
    for (const auto& [ms, dead] : steps) {
        clock.advance(ms);
        EXPECT_EQ(app->isPlayerDeath(), dead) << "after " << clock.nowMs() << " ms";
    }
    app->player().apply([&](PlayerRecord& r) {
        r.deathRefresed = clock.nowMs();
        r.deathSecondToRevive = 0;
    });
    EXPECT_FALSE(app->isPlayerDeath()) << "0 seconds: alive";
}

TEST_F(PlayerAndSound, TheTournamentIsForgottenButItsDetailsStay) {
    // Moving the clock first tells a stamp taken by setTournamentId() from one taken when the
    // client started.
    clock.advance(1234);
    app->setTournamentId("M7", false, 12, std::nullopt, true);
    EXPECT_TRUE(app->hasTournamentId());
    EXPECT_EQ(app->tournament()->timeToStart, 12);
    EXPECT_EQ(app->tournament()->timeStamp, clock.nowMs());
    app->tournament().begin();
    app->tournament().reachRound("3");
    // Clears the id and the started flag and nothing else checked here: the kind, the round
    // reached and the time to start can still be read afterwards.
    app->unsetTournamentId();
    EXPECT_FALSE(app->hasTournamentId());
    EXPECT_FALSE(app->tournament()->started);
    EXPECT_TRUE(app->tournament()->isSiege);
    EXPECT_EQ(app->tournament()->currentRound, "3");
    EXPECT_EQ(app->tournament()->timeToStart, 12);
}

TEST_F(PlayerAndSound, FriendsAreKnownOnceTheListArrived) {
    EXPECT_FALSE(app->isFriend("ana"));
    app->friends().replace({{"ana", "ana"}});
    EXPECT_TRUE(app->isFriend("ana"));
    // Nicks are compared with their case, so Ana is not ana.
    EXPECT_FALSE(app->isFriend("Ana"));
}

TEST_F(PlayerAndSound, TheBanNoticeNamesTheReasonOrTheGenericOne) {
    auto rooms = app->transitionTo("VHLogin", "VHRooms");
    // A missing reason is passed as nullopt and must give the generic wording, not an empty line.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::string("Spam"), "Reason:\nSpam\n\nBan Time: 24 hour/s"},
        {std::nullopt, "Reason:\nUnethical behavior\n\nBan Time: 24 hour/s"},
    };
    for (const auto& [reason, shown] : cases) {
        Vorhast::showBanMessage(reason, "24", *rooms);
        auto dialog = classic<VHStockDialog>("VHDialogInfo");
        ASSERT_TRUE(dialog);
        EXPECT_THAT(dialog->msgLabel->text(), ::testing::HasSubstr(shown));
        // Unloaded in each round so that the next lookup finds the new dialog and not the old one.
        app->unloadScreen("VHDialogInfo");
    }
}

TEST_F(PlayerAndSound, TimesAndNicksUseTheTextTable) {
    // 90 minutes split into 1 hour and 30 minutes; the second argument picks the short units.
    EXPECT_EQ(Vorhast::getTimeStringInMinutesWithDays(90), "1 Hour/s 30 Min/s");
    EXPECT_EQ(Vorhast::getTimeStringInMinutesWithDays(90, true), "1h 30m");
    EXPECT_EQ(Vorhast::getTimeStringInMinutesSingle(0), "Now");
    EXPECT_EQ(Vorhast::filterNickName("TRAINER3"), "Trainer");
    EXPECT_EQ(Vorhast::getAppVersion(), std::string("v") + Vorhast::appVersion);
}

TEST_F(PlayerAndSound, ProfessionAndRolePicturesAreNewEachTime) {
    auto a = app->getProfessionBitMap("PRF-WIZARD");
    auto b = app->getProfessionBitMap("PRF-WIZARD");
    ASSERT_TRUE(a && b);
    // Two calls give two objects, so changing or disposing of one picture leaves the other alone.
    EXPECT_NE(a, b);
    EXPECT_GT(a->width(), 0);
    // A missing role and an unknown profession still get a picture, so callers have something to
    // show.
    ASSERT_TRUE(app->getClanRolBitMap(std::nullopt));
    ASSERT_TRUE(app->getProfessionImage("PRF-NOBODY"));
}

TEST_F(PlayerAndSound, FieldsResizeOnFocusOnlyInBuildsThatAskForIt) {
    // Off comes first and must leave the size alone. On, focus sets 14 and leaving sets the
    // client's normal size, which need not be the size the field had before.
    for (bool redim : {false, true}) {
        BuildSettings flags;
        flags.redimTextBoxes = redim;
        start(flags);
        TextField field(nullptr);
        const float before = field.defaultFormat().size;
        app->formatTextIn(field);
        EXPECT_EQ(field.defaultFormat().size, redim ? 14.0f : before) << redim;
        app->formatTextOut(field);
        EXPECT_EQ(field.defaultFormat().size, redim ? *app->normalFormat.size : before) << redim;
    }
}

TEST_F(PlayerAndSound, CallNamesPlayTheirSoundsUnlessSoundsAreOff) {
    for (const char* name : {"end_turn", "attackEffect2", "defendEffect1", "popUp", "nosuch"})
        app->playSound(name);
    // Five names go in and four effects come out: a name without a sound is passed over. Some
    // names differ from the effect they play, such as attackEffect2.
    EXPECT_THAT(audio->effects(),
                ::testing::ElementsAre("endTurn", "btnSuperPressed", "wooshDefend", "popUp"));
    audio->clearEffects();
    app->globalPlaySounds = false;
    app->playSound("popUp");
    EXPECT_TRUE(audio->effects().empty());
}

TEST_F(PlayerAndSound, MusicOffPlaysNothing) {
    app->globalPlayMusic = false;
    app->playMusic(Vorhast::AMBIENT_GENERIC);
    EXPECT_TRUE(audio->tracks().empty());
    app->globalPlayMusic = true;
    app->playMusic(Vorhast::AMBIENT_GENERIC);
    // One track, not two: the call made while music was off is not made up for later.
    EXPECT_EQ(audio->tracks().size(), 1u);
}

TEST_F(PlayerAndSound, ThePhoneStopsTheMusicInTheBackground) {
    app->playMusic(Vorhast::AMBIENT_INTRO);
    auto track = audio->tracks().back();
    app->onDeactivate();
    EXPECT_FALSE(track->playing());
    // The channel is dropped as well as stopped. The same ambient asked for after the return must
    // start a new track, and not be taken for one still playing.
    EXPECT_EQ(app->music().sndChannel, nullptr);
    app->onActivate();
    app->playMusic(Vorhast::AMBIENT_INTRO);
    EXPECT_TRUE(audio->tracks().back()->playing()) << "the ambient plays again when asked";

    // Same steps with the desktop flags, which need a new client because the settings are given at
    // the start.
    BuildSettings desktop;
    desktop.isAndroid = false;
    desktop.isFash = true;
    start(desktop);
    app->playMusic(Vorhast::AMBIENT_INTRO);
    app->onDeactivate();
    EXPECT_TRUE(audio->tracks().back()->playing()) << "the desktop build keeps playing";
}

}  // namespace
}  // namespace vh::test
