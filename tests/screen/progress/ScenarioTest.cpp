/*
 * Plays scripted server replies into the rankings pop-ups and checks what their labels show
 * afterwards. A test opens a pop-up, clicks, and calls play, which hands the client's pending
 * requests to the loaded script and feeds the replies back as server messages. Labels are read
 * after play because a new table needs its reply first. The delayed case answers two batches of
 * requests by hand instead, and the last test only checks that the script files parse.
 */
#include "../hub/ScenarioReplies.h"
#include "RankingsFixture.h"

namespace vh::test {
namespace {

// The rankings' scenario played into the real pop-ups: every request the
// client writes is answered by the stand-in's blocks.
class RankingsScenario : public Rankings {
  protected:
    void SetUp() override {
        Rankings::SetUp();
        server.load("rankings.txt");
    }
    // Answers what the client sent, as often as it asks within the frames.
    void play(int rounds = 2) {
        // A reply can make the client ask again, so requests written during the frames of one
        // round are answered in the next.
        for (int i = 0; i < rounds; ++i) {
            for (const auto& line : sent()) {
                server.answer(line, [this](const std::string& m) { serverSends(m); });
            }
            runFrames(2);
        }
    }
    ScenarioReplies server;
};

TEST_F(RankingsScenario, ThePlayerTablesOfEverySize) {
    struct Step {
        const char* what;
        std::function<void(RankingPopUp&)> move;
        std::string line;
        std::string first;
    };
    // The steps build on each other: each clicks from where the one before left the pop-up, so
    // their order matters. The older season step also moves one table on before it changes the
    // season.
    const Step steps[] = {
        {"global", [](RankingPopUp&) {}, "- Page 1/3-", "Aldric"},
        {"xp", [](RankingPopUp& r) { r.btnRTopClicked(); }, "- Page 1/1-", "Sage1"},
        {"control points", [](RankingPopUp& r) { r.btnRTopClicked(); }, "- Page 1/2-", "Warden1"},
        {"tournaments", [](RankingPopUp& r) { r.btnRTopClicked(); }, "- Page 1/1-", ""},
        {"gold", [](RankingPopUp& r) { r.btnRTopClicked(); }, "- Page 1/10-", "Miser1"},
        {"diversity", [](RankingPopUp& r) { r.btnRTopClicked(); }, "- Page 1/1000-", "Duelist1"},
        {"an older season",
         [](RankingPopUp& r) {
             r.btnRTopClicked();
             r.btnRSeasonClicked();
         },
         "- Page 1/2-", "Elder1"},
        {"all seasons", [](RankingPopUp& r) { r.btnScopeClicked(); }, "- Page 1/3-", "Veteran1"},
    };
    ASSERT_TRUE(open("VHTops"));
    play();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.move(*ranking);
        play();
        EXPECT_EQ(label("pagesText"), s.line);
        EXPECT_EQ(label("playername.1"), s.first);
    }
    // Read after the loop, so this is row 11 of the last step's table, the one over all seasons.
    EXPECT_EQ(label("value.11"), "95");
}

TEST_F(RankingsScenario, TheKingdomTablesAndOwnRows) {
    ASSERT_TRUE(open("VHTopsKingdom"));
    play();
    EXPECT_EQ(label("value.1"), "12");
    EXPECT_EQ(label("value.2"), "7.50");
    EXPECT_EQ(label("value.3"), ".0");
    EXPECT_EQ(label("pos.11"), "1.");
    EXPECT_EQ(label("value.11"), "12");
    ranking->btnRTopClicked();
    play();
    EXPECT_EQ(label("value.11"), "Not ranked");
    ranking->btnRTopClicked();
    play();
    // A value of 0 still has a place here, fourth, unlike the table before it, whose row says that
    // there is none.
    EXPECT_EQ(label("pos.11"), "4.");
    EXPECT_EQ(label("value.11"), "0");
}

// All seasons' XP comes three seconds late; a newer table asked meanwhile
// is the one shown when it comes.
TEST_F(RankingsScenario, AReplyDelayedPastANewerRequestIsLeftOut) {
    ASSERT_TRUE(open("VHTops"));
    play();
    ranking->btnRTopClicked();
    ranking->btnScopeClicked();
    // This batch holds the requests of both clicks above, the tables left behind. Taking it before
    // the next click keeps the newer request apart, so the test can choose the order of the
    // answers.
    const auto late = sent();
    ranking->btnRTopClicked();
    const auto newer = sent();
    for (const auto& line : late) {
        server.answer(line, [this](const std::string& m) { serverSends(m); });
    }
    for (const auto& line : newer) {
        server.answer(line, [this](const std::string& m) { serverSends(m); });
    }
    runFrames(3);
    EXPECT_EQ(label("playername.1"), "Veteran1");
    EXPECT_EQ(ranking->serverResults.size(), 25u);
}

TEST_F(RankingsScenario, ThePrizesOfBothSeasons) {
    ASSERT_TRUE(open("VHTops"));
    play();
    ranking->btnPrizesClicked();
    play();
    auto prizes = std::dynamic_pointer_cast<VHPrizesEx>(find("VHPrizesEx"));
    ASSERT_TRUE(prizes);
    EXPECT_EQ(prizes->cards.size(), 3u);
    // Closed before the season changes, so that the second search by name finds the pop-up opened
    // for the other season.
    prizes->btnExitClicked();
    ranking->btnRSeasonClicked();
    play();
    ranking->btnPrizesClicked();
    play();
    prizes = std::dynamic_pointer_cast<VHPrizesEx>(find("VHPrizesEx"));
    ASSERT_TRUE(prizes);
    EXPECT_EQ(prizes->cards.size(), 1u) << "the sixth season's lists are short";
}

TEST(RankingScenarios, TheScenariosParse) {
    for (const char* file : {"rankings.txt", "demo.txt"}) {
        std::string error;
        auto s = standin::Scenario::load(std::string(VH_SCENARIO_DIR) + "/" + file, &error);
        EXPECT_TRUE(s) << file << ": " << error;
    }
}

}  // namespace
}  // namespace vh::test
