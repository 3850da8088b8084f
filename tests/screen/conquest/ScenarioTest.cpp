/*
 * Plays the conquest map and its information pop-up against replies read from scenario text files,
 * instead of replies written out in each test. A test loads a file, plays the login, joins a
 * kingdom and opens the map, in that order, so the first status already finds the player's kingdom
 * set. From then on a press or a passed interval makes the client write requests, and serve() has
 * the loaded scenario answer them. The checks then read labels, visible children and drawn
 * records, so they depend on the screen and on the scenario file together.
 */
#include "../hub/ScenarioReplies.h"
#include "ConquestFixture.h"
#include "screens/conquest/VHConquestInfoEx.h"
#include "standin/Scenario.h"

namespace vh::test {
namespace {

// The conquest scenario and the demo session as the stand-in plays them:
// every request the client writes is answered by their blocks.
class ConquestScenario : public ServedByScenario<Conquest, 4, 3> {
  protected:
    // The next poll, answered.
    void poll() {
        // The clock moves before the answers are given, because the request of this poll is
        // written only once its interval has passed. Serving first would answer only what was
        // written earlier.
        advance(10000);
        serve();
    }
};

TEST_F(ConquestScenario, TheScenariosParse) {
    for (const char* file : {"conquest-map.txt", "conquest-info.txt", "demo.txt"}) {
        std::string error;
        // Each file is loaded directly and by name, so a mistake in one shows up here with the
        // parser's message and not as an odd failure in a longer test.
        EXPECT_TRUE(standin::Scenario::load(std::string(VH_SCENARIO_DIR) + "/" + file, &error))
            << file << ": " << error;
    }
}

TEST_F(ConquestScenario, OakholdsSiegeWaitsFightsAndTakesTheVillage) {
    replies.load("conquest-map.txt");
    replies.answer("rlogin nick=Wren", [](const std::string&) {});
    joinKingdom("K7");
    open();
    serve();
    const std::string v1 = "CON-VH-1-V1";
    // An assertion and not an expectation, since the checks below dereference this record.
    ASSERT_TRUE(map->drawnOf(v1));
    EXPECT_EQ(label(v1 + ".vstime"), "Starts in 3m.");
    EXPECT_TRUE(shown("CON-VH-1-ENTRY3.backfortressnameimgcor")) << "Wren holds it";
    EXPECT_FALSE(map->childByName("CON-VH-9-V1"));
    EXPECT_EQ(label("CON-VH-1-V4.backfortressname"), "In Peace") << "its siege is past the gap";
    poll();
    EXPECT_EQ(label(v1 + ".vstime"), "Starts in 1m.");
    // The third poll pushes the live events' refresh, whose alert asks for
    // the status at once: the siege is fighting.
    poll();
    EXPECT_FALSE(shown(v1 + ".vstime"));
    EXPECT_TRUE(shown(v1 + ".counterpooints1"));
    EXPECT_TRUE(app->hasActiveAttacks);
    // The record is looked up again after each poll instead of being kept, so the checks do not
    // rely on a redraw leaving the old one in place.
    EXPECT_EQ(map->drawnOf(v1)->percent[0], 100);
    poll();
    EXPECT_EQ(map->drawnOf(v1)->percent[0], 66);
    EXPECT_EQ(map->drawnOf(v1)->percent[1], 80);
    poll();
    EXPECT_EQ(map->drawnOf(v1)->percent[0], 30);
    EXPECT_EQ(map->drawnOf(v1)->percent[1], 45);
    EXPECT_FALSE(shown(v1 + ".countervalue1"));
    poll();
    // The two values move independently: 66 and 80 do not add up to 100, and the second falls from
    // 80 to 45 and then rises to 75, so a bar has to follow in both directions.
    EXPECT_EQ(map->drawnOf(v1)->percent[1], 75);
    poll();
    EXPECT_EQ(label(v1 + ".backfortressname"), "In Peace");
    EXPECT_EQ(map->drawnOf(v1)->ownerAsked, "K7");
    EXPECT_FALSE(map->childByName(v1 + ".emblem"));
}

TEST_F(ConquestScenario, AttacksAndJoinsAreAnsweredAsTheScenarioSays) {
    replies.load("conquest-map.txt");
    replies.answer("rlogin nick=Wren", [](const std::string&) {});
    joinKingdom("K7");
    open();
    serve();
    map->selectFortress("CON-VH-1-V5");
    press("btnAttack");
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("SIEGE_LEVEL_NOT_FITS")));
    // The message has to be closed before the next construction is selected, as the player would
    // do it.
    map->dialogClosed();
    map->selectFortress("CON-VH-1-V3");
    press("btnAttack");
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_SIEGENOOWNER")));
    map->dialogClosed();
    map->selectFortress("CON-VH-1-V1");
    press("btnJoin");
    serve();
    // The accepted join does not replace the map within serve(); the change to the duel screen
    // takes some frames.
    runFrames(6);
    EXPECT_TRUE(map->isUnloaded);
    EXPECT_THAT(*log, ::testing::Contains("VHDuelEx.startLoad(D6)"));
}

TEST_F(ConquestScenario, TheDemoShowsASiegeUnderWayThatMovesOverThePolls) {
    replies.load("demo.txt");
    replies.answer("rlogin nick=Wren", [](const std::string&) {});
    joinKingdom("K7");
    // Level 4 lies below the lowest level band, which begins at 10, yet the demo must still draw
    // the constructions of the first map.
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 4; });
    open();
    serve();
    const auto* v1 = map->drawnOf("CON-VH-1-V1");
    // The null check comes first because drawnOf() gives a pointer, which the next lines read
    // through.
    ASSERT_TRUE(v1 && v1->barValue[0]);
    EXPECT_EQ(v1->percent[0], 100);
    poll();
    EXPECT_EQ(map->drawnOf("CON-VH-1-V1")->percent[0], 80);
    EXPECT_TRUE(shown("CON-VH-1-V2.vstime"));
}

TEST_F(ConquestScenario, TheInformationPopUpOffersWhatEachLandlordAllows) {
    replies.load("conquest-info.txt");
    replies.answer("rlogin nick=Wren", [](const std::string&) {});
    joinKingdom("K7");
    open();
    serve();
    // Selects, opens the pop-up and answers what it asks. The cast gives null when the active
    // listener is some other screen, so callers assert the result before using it.
    const auto info = [&](const std::string& code) {
        map->selectFortress(code);
        press("btnInfo");
        serve();
        return std::dynamic_pointer_cast<VHConquestInfoEx>(app->getActualListenerEx());
    };
    // A child that is missing and one that is hidden both count as not shown.
    const auto shownIn = [](const std::shared_ptr<VHConquestInfoEx>& i, const char* name) {
        auto o = i->childByName(name);
        return o && o->visible();
    };
    struct Case {
        const char* code;
        bool button;
        bool box;
    };
    for (const Case& k :
         {Case{"CON-VH-1-ENTRY3", true, true}, Case{"CON-VH-1-ENTRY2", false, false},
          Case{"CON-VH-1-V4", false, false}, Case{"CON-VH-1-V1", false, false}}) {
        SCOPED_TRACE(k.code);
        auto i = info(k.code);
        ASSERT_TRUE(i);
        EXPECT_EQ(shownIn(i, "BtnStter"), k.button);
        EXPECT_EQ(shownIn(i, "allowBox"), k.box);
        // The pop-up must be gone before the next case, because the loop selects and presses on
        // the map again.
        i->btnExitClicked();
        runFrames(1);
    }
    auto take = info("CON-VH-1-V2");
    ASSERT_TRUE(take);
    // The same take is sent twice. The first is refused and leaves the button, so the player can
    // try again; the second is accepted and the button goes away.
    take->btnTakeClicked();
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("SIEGE_LEVEL_NOT_FITS_TAKE")));
    EXPECT_TRUE(shownIn(take, "BtnStter"));
    take->dialogClosed();
    take->btnTakeClicked();
    serve();
    EXPECT_FALSE(shownIn(take, "BtnStter"));
}

}  // namespace
}  // namespace vh::test
