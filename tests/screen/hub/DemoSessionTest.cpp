#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <set>
#include <utility>

#include "ScenarioReplies.h"
#include "core/DuelScreen.h"
#include "core/NeighbourOpeners.h"
#include "core/net/GameConnection.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "locale/VHLocale.h"
#include "platform/classic/InputField.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/ScreenTable.h"
#include "screens/account/VHLogin.h"
#include "screens/hub/CampaignSteps.h"
#include "screens/hub/VHCampaignEx.h"
#include "screens/hub/VHCampaignStepEx.h"
#include "screens/hub/VHDuelResult.h"
#include "screens/hub/VHDuels.h"
#include "screens/hub/VHMachViewEx.h"
#include "screens/hub/VHMatches.h"
#include "screens/hub/VHNewDuel.h"
#include "screens/hub/VHRooms.h"
#include "screens/social/VHFriends.h"
#include "screens/social/VHMessages.h"
#include "support/PlaceholderMedia.h"
#include "support/ScreenFixture.h"

namespace vh::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Answer = ScenarioReplies::Answer;

// What the duel director answers after the scenario's blocks: the duel
// itself, from its creation, join or watch to its results.
bool leftToDirector(const std::string& rule) {
    static const std::set<std::string> rules = {
        "duel.createduel",  "duel.join",           "duel.joinasobserver",
        "duel.getduelinfo", "duel.getduelplayers", "duel.setplayerready",
        "duel.isranked",    "rune.getdeckconfigs", "duel.leave",
        "duel.kick",        "duel.ping",           "duel.getduelresultsext"};
    return rules.count(rule) || rule.starts_with("duel.advduel.") ||
           rule.starts_with("duel.search");
}

// The session scripts/run plays, through the whole client: the login
// screen reads the server map from the web host, the account and the world
// server are demo.txt's blocks and accounts on the headless socket, as the
// stand-in plays them, and the content host serves the campaign's pictures.
// Each test ends by checking that every request the client wrote was
// answered, but the director's, which no block may answer.
class DemoSession : public ScreenFixture {
  protected:
    static constexpr const char* kMap =
        "@@content.test,account.test,7001,843,world.test,7002,844@@\n";

    void SetUp() override {
        addAllScreens(factory);
        content = placeholderMedia(loop, clock, http);
        media = content.layer;
        for (const char* picture : {"campaign/map_section1.jpg", "campaign/map_section2.jpg",
                                    "campaign/campaign_step_1.png", "ext/campaign_step.png",
                                    "ext/campaign_step_disabled.png"}) {
            servePicture(*http, contentBaseURL + picture, 8, 8);
        }
        http->setBody(serverMapURL, kMap);
        replies.load("demo.txt");
        startClient(1024, 768);
        content.host->attach(app, *content.layer);
        reachFirstContext();
    }
    void TearDown() override {
        EXPECT_THAT(unanswered(), IsEmpty());
        EXPECT_THAT(answeredForTheDirector(), IsEmpty());
        ScreenFixture::TearDown();
    }

    // The demo account logs in on the login screen and enters the world as
    // `nick` from the character list: the hub, its entry answered.
    void enterAs(const std::string& nick) {
        advance(900);
        auto login = std::dynamic_pointer_cast<VHLogin>(app->getPreviousVHScreen("VHLogin"));
        ASSERT_TRUE(login);
        login->userName->setInputText("demo@vorhast.test");
        login->passWord->setInputText("demo1234");
        press("submitButton");
        serve();
        ASSERT_TRUE(app->getPreviousVHScreen("VHPlayers"));
        characters.clear();
        for (int slot = 1; find("player" + std::to_string(slot) + "Label"); ++slot) {
            characters.push_back(label("player" + std::to_string(slot) + "Label"));
            if (characters.back() == nick) press("submitButton" + std::to_string(slot));
        }
        serve();
        hub = std::dynamic_pointer_cast<VHRooms>(app->getPreviousVHScreen("VHRooms"));
        ASSERT_TRUE(hub) << nick << " did not reach the hub";
    }

    // Lets the client run, answering what it writes as the stand-in does,
    // until it has written nothing for a few frames.
    void serve() {
        for (int quiet = 0; quiet < 3;) {
            quiet = answerWritten() ? 0 : quiet + 1;
            runFrames(2);
        }
    }
    // Greets a new connection with its server's next session id and
    // answers the lines written on it; whether there was anything to do.
    bool answerWritten() {
        auto last = tcp->last();
        if (!last) return false;
        bool any = false;
        if (last != connection) {
            connection = last;
            last->pushData(replies.scenario.sessionFor(++sessions[last->host()]) + "@#@");
            any = true;
        }
        for (const auto& request : sentRequests()) {
            played.emplace_back(request, replies.answer(request, [&](const std::string& bytes) {
                last->pushData(bytes);
            }));
            any = true;
        }
        return any;
    }
    // The requests of the session, in order: all, those that got no answer
    // though they are not the director's, and the director's that a block
    // answered.
    std::vector<std::string> written() const {
        return requestsWhere([](bool, Answer) { return true; });
    }
    std::vector<std::string> unanswered() const {
        return requestsWhere(
            [](bool director, Answer by) { return !director && by == Answer::None; });
    }
    std::vector<std::string> answeredForTheDirector() const {
        return requestsWhere(
            [](bool director, Answer by) { return director && by == Answer::Block; });
    }
    std::vector<std::string> requestsWhere(const std::function<bool(bool, Answer)>& keep) const {
        std::vector<std::string> lines;
        for (const auto& [line, by] : played) {
            if (keep(leftToDirector(line.substr(0, line.find(' '))), by)) lines.push_back(line);
        }
        return lines;
    }

    std::string label(const std::string& name) const {
        auto l = std::dynamic_pointer_cast<KitLabel>(find(name));
        return l ? l->text() : "<none>";
    }
    bool shown(std::string_view name) const {
        auto o = find(name);
        return o && o->visible();
    }
    // Closes the information dialog on top, if one is open.
    void closeInfo() {
        if (auto d = app->getPreviousVHScreen("VHDialogInfo")) press(d->childByName("box"));
        serve();
    }
    std::string text(const std::string& key) const { return app->getNlsString(key); }
    static std::string step(int n) {
        return std::string(CampaignSteps::split(CampaignSteps::questSteps[n - 1])[0]);
    }
    // The ids of the duel list's rows shown.
    std::vector<std::string> duelRows(const VHDuels& list) const {
        std::vector<std::string> ids;
        for (const auto& slot : list.duels) {
            if (slot->visible()) ids.push_back(slot->duelId);
        }
        return ids;
    }
    std::shared_ptr<VHDuels> duelList() const {
        return std::dynamic_pointer_cast<VHDuels>(app->getPreviousVHScreen("VHDuels"));
    }
    std::shared_ptr<VHMatches> matchList() const {
        return std::dynamic_pointer_cast<VHMatches>(app->getPreviousVHScreen("VHMatches"));
    }
    std::shared_ptr<VHMachViewEx> bracket() const {
        return std::dynamic_pointer_cast<VHMachViewEx>(
            app->getPreviousVHScreenEx(VHMachViewEx::kName));
    }
    std::string boxNick(int box) const { return bracket()->box(box)->name->text(); }
    // The tournament list's row of that tournament.
    std::shared_ptr<VHMatchSlot> matchRow(const std::string& id) const {
        for (const auto& slot : matchList()->duels) {
            if (slot->visible() && slot->duelId == id) return slot;
        }
        return nullptr;
    }

    ScenarioReplies replies;
    PlaceholderMedia content;
    std::vector<std::pair<std::string, Answer>> played;
    std::vector<std::string> characters;
    std::shared_ptr<VHRooms> hub;
    // The connection the client writes on, and how many each server had.
    std::shared_ptr<HeadlessTcpConnection> connection;
    std::map<std::string, int> sessions;
};

// Wren's entry: her own profession and room from the world login, a noble
// of Oakhold at level 4 with mail waiting and both ranks. The mission
// notice and the alert of other kingdoms' sieges wait for the record that
// gives her level and kingdom, after the live events: they are up once the
// first pop-up, the options, has closed. The keep-alive is answered too.
TEST_F(DemoSession, WrenEntersAsALevelFourNobleWithEverythingWaiting) {
    enterAs("Wren");
    EXPECT_THAT(characters, ElementsAre("Wren", "Pip"));
    EXPECT_EQ(app->globalPlayerProfession, "PRF-WIZARD");
    EXPECT_EQ(app->globalLastRoom, "CRM-ZVK-VH-MAIN");
    EXPECT_EQ(label("txtLevel"), text("LEVEL") + " 4");
    EXPECT_EQ(label("txtGold"), "760");
    EXPECT_EQ(label("topPosSeaTxt"), "12.");
    EXPECT_EQ(label("topPosGblTxt"), "30.");
    EXPECT_TRUE(shown("newMessage"));
    EXPECT_EQ(app->globalKingdomName.value_or(""), "Oakhold");
    EXPECT_TRUE(shown("btnProduction"));
    EXPECT_THAT(written(), Contains("clan.rupdatelastaccessdate clanid=K7"));
    press("btnPreferences");
    serve();
    ASSERT_TRUE(app->getPreviousVHScreen("VHConfig"));
    press("btnSubmit");
    serve();
    EXPECT_EQ(infoText().value_or(""), inDialog(text("MSG_NEW_MISSION_COMPLETED")));
    EXPECT_TRUE(hub->isFlickActive) << "the siege alert blinks";
    EXPECT_FALSE(hub->isAttackToMeActive) << "with the other kingdoms' picture";
    advance(GameConnection::kPingerDelayMs);
    serve();
    EXPECT_THAT(written(), Contains("world.ping ")) << "the keep-alive";
}

// Wren's mail: a page and a half with an invitation to Elmgard, whose
// kingdom lines come, an entry request and mail with markup shown as
// text; a mail written to two friends chosen in the picker goes out.
TEST_F(DemoSession, WrensMailHoldsAnInvitationAndGoesToPickedFriends) {
    enterAs("Wren");
    press("btnMessages");
    serve();
    auto box = std::dynamic_pointer_cast<VHMessages>(app->getPreviousVHScreen("VHMessages"));
    ASSERT_TRUE(box);
    EXPECT_EQ(label("main_pagesText"), "- " + text("PAGE") + " 1/2-");
    box->viewMessage("I1");
    serve();
    EXPECT_THAT(box->bodyText(), ::testing::EndsWith(text("KING") + ": Hild"));
    box->viewMessage("N2");
    EXPECT_EQ(box->bodyText(), "<font size=40>big</font> stays as written");
    press("view_btnReply");
    press("write_firneds");
    serve();
    auto picker = std::dynamic_pointer_cast<VHFriends>(app->getPreviousVHScreen("VHFriends"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(label("pagesText"), "- " + text("PAGE") + " 1/2-");
    press(picker->duels[0]->childByName("btnSelectButton"));
    press(picker->duels[1]->childByName("btnSelectButton"));
    press("btnOk");
    EXPECT_EQ(box->toText(), "Bran,Tordek,Mira,");
    std::dynamic_pointer_cast<InputField>(box->childByName("write_msgContent"))
        ->setInputText("See you");
    press("write_btnReply");
    serve();
    EXPECT_THAT(
        written(),
        Contains("message.rcreatemessage to=Bran,Tordek,Mira,&subject=RE: Big&text=See you"));
    closeInfo();
    EXPECT_TRUE(box->isListMode);
    press("btnClose");
    serve();
    EXPECT_THAT(written(), Contains("message.rhasnew "));
}

// Wren's friends from the hub's Friends: seven on two pages, each with its
// state's picture; a nick the server does not know is refused by name.
TEST_F(DemoSession, WrensFriendsListHasTwoPagesAndRefusesAStranger) {
    enterAs("Wren");
    press("btnFriends");
    serve();
    auto friends = std::dynamic_pointer_cast<VHFriends>(app->getPreviousVHScreen("VHFriends"));
    ASSERT_TRUE(friends);
    EXPECT_FALSE(friends->pickerMode());
    EXPECT_EQ(label("pagesText"), "- " + text("PAGE") + " 1/2-");
    press("scrollerDownR");
    EXPECT_EQ(friends->duels[0]->duelId, "jimbob");
    std::dynamic_pointer_cast<InputField>(friends->childByName("txtFriend"))
        ->setInputText("Nobody");
    press("btnAddNew");
    serve();
    EXPECT_EQ(infoText().value_or(""), inDialog(text("VHFriends.ERROR_PLAYER_NOTEXISTS")));
    closeInfo();
    press("btnClose");
    serve();
    EXPECT_FALSE(app->getPreviousVHScreen("VHFriends"));
    EXPECT_FALSE(hub->childByName("backDisable"));
}

// The duel list at level 4: the free duels of her level, the novice's left
// out, the full ones after them on two pages, and Create. A join in the
// next room switches there first; the join itself is the director's.
TEST_F(DemoSession, WrensDuelListShowsTheDuelsOfHerLevelAndSwitchesRoomToJoin) {
    enterAs("Wren");
    press("btnDuels1");
    serve();
    EXPECT_EQ(infoText().value_or(""), inDialog(text("MSG_CAMPAIGN_MODE_ENABLED")));
    closeInfo();
    press("btnGoDuels");
    serve();
    auto list = duelList();
    ASSERT_TRUE(list);
    EXPECT_THAT(duelRows(*list),
                ElementsAre("D-BRAN", "D-MIRA", "D-TORDEK", "D-TRAINER", "D-OSRIC", "D-GARM"));
    EXPECT_TRUE(shown("btnCreate"));
    press("scrollerDownR");
    EXPECT_THAT(duelRows(*list), ElementsAre("D-M4-FINAL"));
    press("scrollerDownL");
    press("btnCreate");
    EXPECT_TRUE(app->getPreviousVHScreen("VHNewDuel"));
    press("btnCancel");
    press(list->duels[0]->childByName("btnActionButton"));
    serve();
    EXPECT_EQ(app->globalLastRoom, "CRM-ZVK-VH-MAIN-1");
    EXPECT_THAT(written(), Contains("duel.join id=D-BRAN&"));
}

// The tournaments: M-8 subscribed to from its row, its banner and the
// bracket it opens waiting for the start; M-4 watched in its final and,
// among the last ones, M-16 won by Aldo.
TEST_F(DemoSession, WrenSubscribesToOneTournamentAndWatchesTheOthers) {
    enterAs("Wren");
    press("btnTournaments");
    serve();
    ASSERT_TRUE(matchList());
    ASSERT_TRUE(matchRow("M-8") && matchRow("M-4"));
    press(matchRow("M-8")->childByName("btnActionButton"));
    serve();
    EXPECT_EQ(app->tournament()->id.value_or(""), "M-8");
    EXPECT_EQ(infoText().value_or(""), inDialog(text("MATCH_SUBS_SUCESS")));
    if (auto tip = app->getPreviousVHScreen("VHTutorialMsg")) press(tip->childByName("btnAddNew"));
    closeInfo();
    EXPECT_TRUE(matchRow("M-8")->childByName("btnActionObvButton")->visible());

    press(matchRow("M-4")->childByName("btnActionObvButton"));
    serve();
    ASSERT_TRUE(bracket());
    EXPECT_EQ(bracket()->statusText(), text("MATCH_S_WIP"));
    EXPECT_EQ(
        std::vector({boxNick(1), boxNick(2), boxNick(3), boxNick(4), boxNick(10), boxNick(20)}),
        std::vector<std::string>({"Ysolde", "Garm", "Hale", "Ivo", "Ysolde", "Hale"}));
    press("btnLupa");
    serve();
    ASSERT_TRUE(duelList());
    // A full duel waiting for its start shows under any tournament.
    EXPECT_THAT(duelRows(*duelList()), ElementsAre("D-OSRIC", "D-M4-FINAL"));
    duelList()->btnCloseClicked();
    press("btnExit");
    serve();

    ASSERT_TRUE(matchList()) << "the bracket leads back to the list";
    press("btnSearch");
    serve();
    ASSERT_TRUE(matchRow("M-16"));
    press(matchRow("M-16")->childByName("btnActionObvButton"));
    serve();
    ASSERT_TRUE(bracket());
    EXPECT_EQ(bracket()->statusText(), text("MATCH_S_ENDED"));
    EXPECT_EQ(bracket()->winnerText(), "Aldo");
    press("btnExit");
    serve();

    matchList()->btnCloseClicked();
    serve();
    press("VHMatchPop");
    serve();
    ASSERT_TRUE(bracket());
    EXPECT_EQ(bracket()->matchId, "M-8");
    EXPECT_EQ(bracket()->statusText(), VHLocale::fillMarkers(text("MATCH_S_WAITING"), {"12"}));
    EXPECT_THAT(written(), Contains("match.ismatchplayer matchid=M-8&nick=Wren"));
}

// The campaign map at step 4, steps 1 to 3 won with three, two and one
// stars; FIGHT on step 4 moves into its room, and the duel's creation is
// the director's.
TEST_F(DemoSession, WrensCampaignStandsAtStepFourInTheNextRoom) {
    enterAs("Wren");
    press("btnDuels1");
    closeInfo();
    press("btnGoCamapaign");
    serve();
    auto map =
        std::dynamic_pointer_cast<VHCampaignEx>(app->getPreviousVHScreenEx(VHCampaignEx::kName));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->activeQuestStep, step(4));
    const std::pair<int, std::string> stars[] = {{1, "+++"}, {2, "++-"}, {3, "+--"}};
    for (const auto& [n, want] : stars) {
        std::string got;
        for (const char* s : {".star1", ".star2", ".star3"}) {
            if (map->childByName(step(n) + s)) got += '+';
            if (map->childByName(step(n) + s + "notdone")) got += '-';
        }
        EXPECT_EQ(got, want) << "step " << n;
        EXPECT_TRUE(map->childByName(step(n) + ".done")) << "step " << n;
    }
    map->btnStepClicked(step(4));
    serve();
    auto popUp = std::dynamic_pointer_cast<VHCampaignStepEx>(
        app->getPreviousVHScreenEx(VHCampaignStepEx::kName));
    ASSERT_TRUE(popUp);
    popUp->btnFightClicked();
    serve();
    EXPECT_EQ(app->globalLastRoom, "CRM-ZVK-VH-MAIN-1");
    EXPECT_THAT(written(),
                Contains(::testing::StartsWith("duel.createduel allow_pattern=TRAINERVH15&")));
}

// Once the director has given a duel's results, the result screen reads
// Wren's own record for the level line.
TEST_F(DemoSession, TheDuelResultReadsWrensRecord) {
    enterAs("Wren");
    auto result =
        std::dynamic_pointer_cast<VHDuelResult>(app->transitionTo(std::nullopt, "VHDuelResult"));
    ASSERT_TRUE(result);
    result->fetchResults("D-TORDEK");
    serve();
    EXPECT_THAT(written(), Contains("duel.getduelresultsext id=D-TORDEK&nick=Wren"));
    // The director's answer: a defeat, 180 points short of the next level.
    connection->pushData(standin::answerMessage(
        "duel.getduelresultsext",
        "rc=true&won_xp=20&won_gold=5&final_state=2&iswinner=0&xptolevelup=180&"));
    serve();
    auto level = std::dynamic_pointer_cast<KitLabel>(result->childByName("levelLabel"));
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->visible());
    std::string next = text("NEXT_LEVEL");
    next.replace(next.find("%1"), 2, "180");
    EXPECT_EQ(level->text(), next);
}

// Pip at level 1: a warlord in the main room, nothing waiting, the
// tutorial's welcome leading to the duel list, where only the free duels of
// a level-1 player show; Create asks the director for the trainer.
TEST_F(DemoSession, PipIsWelcomedByTheTutorialAndCreatesADuelAgainstTheTrainer) {
    enterAs("Pip");
    EXPECT_EQ(app->globalPlayerProfession, "PRF-WARLORD");
    EXPECT_EQ(app->globalLastRoom, "CRM-ZVK-VH-MAIN");
    EXPECT_EQ(label("txtLevel"), text("LEVEL") + " 1");
    EXPECT_EQ(label("topPosSeaTxt"), text("NOT_RANKED"));
    EXPECT_FALSE(shown("newMessage"));
    EXPECT_FALSE(shown("btnProduction"));
    EXPECT_FALSE(hub->isFlickActive);
    EXPECT_FALSE(infoText());
    auto tip = std::dynamic_pointer_cast<VHTutorialMsg>(app->getPreviousVHScreen("VHTutorialMsg"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->stepCode, "WELCOME");
    press("btnAddNew");  // the welcome's OK
    press("btnDuels1");
    serve();
    auto list = duelList();
    ASSERT_TRUE(list);
    EXPECT_THAT(duelRows(*list),
                ElementsAre("D-MOSS", "D-TRAINER", "D-OSRIC", "D-GARM", "D-M4-FINAL"));
    press("btnCreate");
    serve();
    EXPECT_THAT(
        written(),
        Contains(::testing::StartsWith("duel.createduel allow_pattern=TRAINERVH2&broadcast=1&")));
}

// At level 1 a tournament can be watched but not joined.
TEST_F(DemoSession, PipWatchesATournamentButMayNotSubscribe) {
    enterAs("Pip");
    press("btnAddNew");
    press("btnTournaments");
    serve();
    ASSERT_TRUE(matchList());
    press(matchRow("M-8")->childByName("btnActionButton"));
    serve();
    EXPECT_EQ(infoText().value_or(""), inDialog(text("VHMatches.NOT_LEVEL")));
    closeInfo();
    press(matchRow("M-4")->childByName("btnActionObvButton"));
    serve();
    ASSERT_TRUE(bracket());
    EXPECT_EQ(boxNick(10), "Ysolde");
    EXPECT_THAT(written(), Contains("match.joinasobserver matchid=M-4"));
}

}  // namespace
}  // namespace vh::test
