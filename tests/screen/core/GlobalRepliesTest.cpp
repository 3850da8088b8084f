/*
 * Feeds server packages to the running app and checks what each one does: the app state it
 * changes, whether the listening hub screen hears it, and which calls, sounds and requests follow.
 * Packages are built as text by small helpers, delivered as if from the server, and observed
 * through one call log shared with the recording screens. SetUp ends by entering the hub and
 * clearing that log, so a test sees only what its own packages cause. Table tests either restart
 * the app and enter the hub again for each case, or rewrite every value the case depends on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "CoreScreenFixture.h"
#include "core/DuelScreen.h"
#include "core/ScreenKit.h"
#include "locale/VHLocale.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;

// A duel that logs its start with the id it was given, registers itself as
// listener as the duel does when it draws its board, and leaves silently
// through the seam's own requests.
class RecordingDuel : public DuelScreen {
  public:
    // The log is shared with the fixture, so a duel created later by the factory writes into the
    // same list the test reads, in one common order with the other screens.
    RecordingDuel(Vorhast* app, std::shared_ptr<CallLog> log)
        : DuelScreen(app), log_(std::move(log)) {}
    // Does not call the base, so none of the real loading runs here. The id in the entry proves
    // that duelId was filled in before the start: "none" would mean it came too late.
    void startLoad() override { note("startLoad(" + duelId.value_or("none") + ")"); }
    // Makes the duel the receiver of packages as soon as it has started. The tournament test
    // relies on this when it expects the new duel to hear the very event that opened it.
    void afterStart() override { parentVorhast->setActualListenerEx(self()); }
    void dataReceived(const APIPackage& p) override {
        note("dataReceived(" + p.rule().value_or("") + ")");
    }
    // The flag is written down before the base runs, so the entry shows the state in which the
    // caller left it. "stopped" therefore means that rule processing was already off when the
    // leaving began.
    void abortSilently() override {
        note(std::string("abortSilently(") + (doProcessRules ? "processing" : "stopped") + ")");
        DuelScreen::abortSilently();
    }
    // Logged ahead of the base call, so this entry precedes whatever the base unloading causes.
    void unLoad() override {
        note("unLoad");
        DuelScreen::unLoad();
    }

  private:
    // The id is part of each entry because two duels can appear in one log: "VHDuelEx[OLD]" and
    // "VHDuelEx[NEW]" are told apart only by it. It is read at the time of the call, not when the
    // duel is created.
    void note(const std::string& what) {
        log_->push_back("VHDuelEx[" + duelId.value_or("none") + "]." + what);
    }
    std::shared_ptr<CallLog> log_;
};

// The construction table of a test: one village and one fortress.
class TwoConstructions : public ConstructionTable {
  public:
    // A code outside the two known ones gives nullopt, which is how the broadcast test with CNS-X
    // gets a construction that cannot be named. The fourth field, VILLAGE or FORTRESS, is the key
    // under which that test looks up the kind's text.
    std::optional<ConstructionRecord> getConstructionLocalInfo(
        std::string_view code) const override {
        if (code == "CNS-V1") return ConstructionRecord{"1", "CNS-V1", "m", "VILLAGE"};
        if (code == "CNS-F1") return ConstructionRecord{"2", "CNS-F1", "m", "FORTRESS"};
        return std::nullopt;
    }
};

// The hub listening, both chat panels in place and the player "Hero" on a
// world connection.
class GlobalStep : public CoreScreens {
  protected:
    // The table is in place before the base SetUp runs, and the hub is entered only afterwards,
    // because enterHub works on the app.
    void SetUp() override {
        constructions = std::make_shared<TwoConstructions>();
        CoreScreens::SetUp();
        enterHub();
    }
    // The lambda captures its own copy of the log pointer, so it needs nothing from the fixture
    // object when the factory calls it later.
    void addScreens() override {
        factory.addGpu("VHDuelEx", [log = log](Vorhast& v) {
            return std::make_shared<RecordingDuel>(&v, log);
        });
    }
    // Has to run again after each startAt, because the hub, the player name and both chat panels
    // belong to one app. The last two steps matter for every test: requests() takes away what was
    // sent while connecting, and the cleared log drops what opening the screens wrote.
    void enterHub() {
        app->globalPlayer = "Hero";
        hub = open("VHRooms");
        app->setActualListener(hub);
        app->initializeChat();
        app->initializeSimpleChat();
        connectWorld();
        requests();
        log->clear();
    }
    // Whether each receiver heard the last package of that rule.
    bool heard(const std::string& who, const std::string& rule) const {
        return count(who + ".dataReceived(" + rule + ")") > 0;
    }
    // Builds a reply to a request. For example answer("cards.list", "x=1&") gives
    // rc,cards.list,a,b,"x=1&". The parameters go in unchanged, so the caller writes the closing
    // "&" of each pair.
    static std::string answer(const std::string& rule, const std::string& params) {
        return "rc," + rule + ",a,b,\"" + params + "\"";
    }
    // The same form with "exec" in front, for what the server sends unasked. The client's own
    // requests, as requests() returns them, begin with the same word.
    static std::string event(const std::string& rule, const std::string& params) {
        return "exec," + rule + ",a,b,\"" + params + "\"";
    }
    // A collection whose rows each hold one column.
    static std::string rows(const std::string& rule, std::initializer_list<const char*> firsts) {
        // The header ends with the number of rows, and the header and each row close with "@@@".
        // rows("player.getfriends", {"Cy"}) gives
        // col,player.getfriends,a,b,c,0,1@@@1,2,3,4,5,6,"Cy"@@@, so the value under test follows
        // six filler columns.
        std::string text = "col," + rule + ",a,b,c,0," + std::to_string(firsts.size()) + "@@@";
        for (const char* f : firsts) text += std::string("1,2,3,4,5,6,\"") + f + "\"@@@";
        return text;
    }
    // Returns the texts of the labels directly inside a panel, in child order; labels nested
    // deeper are not collected. The full chat is reached through the app's own pointer because it
    // can be hidden, and so absent from the classic layer, where the other panels are looked up by
    // name.
    std::vector<std::string> linesShown(std::string_view panel) const {
        std::vector<std::string> texts;
        auto c = std::dynamic_pointer_cast<Container>(
            panel == "VHChat" ? std::static_pointer_cast<DisplayObject>(app->globalVHChat)
                              : app->classicScreens().childByName(panel));
        // A missing panel gives an empty list, the same result as a panel without labels.
        if (!c) return texts;
        for (const auto& k : c->children()) {
            if (auto l = std::dynamic_pointer_cast<KitLabel>(k)) texts.push_back(l->text());
        }
        return texts;
    }

    std::shared_ptr<RecordingScreen> hub;
};

// Each case runs on a fresh app: its "before" step prepares the state, its messages are delivered
// in order, and "check" reads the state they leave. passedOn says whether the hub must have heard
// the rule as well, which is independent of whether the state changed.
TEST_F(GlobalStep, EachRuleIsConsumedOrPassedOnAndChangesItsState) {
    struct Case {
        const char* what;
        std::vector<std::string> messages;
        bool passedOn;
        std::function<void(Vorhast&)> before;
        std::function<void(const Vorhast&)> check;
    };
    auto none = [](Vorhast&) {};
    // Holds tournament M1, not yet started and without a round. Cases using it can show that an
    // event counts only when its matchid is M1.
    auto tournament = [](Vorhast& v) { v.setTournamentId("M1", false, 0, std::nullopt, false); };
    const Case cases[] = {
        {"own player information",
         {answer("player.getplayerinfo",
                 "nick=Hero&level=12&gold=340&learn_points=3&"
                 "alchemy_points=9&active_board=B2&boards=B1,B2&"
                 "clan_id=K7&clan=Wolves&clan_role=16&")},
         true,
         none,
         [](const Vorhast& v) {
             EXPECT_EQ(v.globalPlayerLevel, 12);
             EXPECT_EQ(v.globalPlayerGold, 340);
             EXPECT_EQ(v.globalPlayerLearnPoints, 3);
             EXPECT_EQ(v.globalAlchemyPoints, 9);
             EXPECT_EQ(v.globalBoard, "B2");
             // The reply names no card back, so this stays empty although the board next to it is
             // set.
             EXPECT_EQ(v.globalCardBack, "");
             // The reply lists only B1,B2. DEFAULT is put in front, so the list of owned boards
             // contains it even when the server does not name it.
             EXPECT_EQ(v.globalPlayerBoards, "DEFAULT,B1,B2");
             EXPECT_EQ(v.globalKingdomId, "K7");
             EXPECT_EQ(v.globalKingdomName, "Wolves");
             EXPECT_EQ(v.globalKingdomRole, 16);
         }},
        {"another player's information changes nothing",
         {answer("player.getplayerinfo", "nick=Other&level=40&gold=1&clan_id=K1&")},
         true,
         none,
         [](const Vorhast& v) {
             // The reply says level 40, gold 1 and kingdom K1, but its nick is Other while the
             // player is Hero, so none of it may be taken over.
             EXPECT_EQ(v.globalPlayerLevel, 0);
             EXPECT_EQ(v.globalBoard, "");
             EXPECT_EQ(v.globalKingdomId, std::nullopt);
         }},
        {"season ranking",
         {answer("top.rgetmypos", "rc=true&player=Hero&top_code=GLOBAL&pos=17&points=1200&")},
         true,
         none,
         [](const Vorhast& v) {
             // The position is kept as text and the points as a number.
             EXPECT_EQ(v.globalSeasonTop, "17");
             EXPECT_EQ(v.globalSeasonTopPoints, 1200);
             // "99999" is what a ranking holds until a position has been read for it. A season
             // reply must leave the all-time one there.
             EXPECT_EQ(v.globalTotalTop, "99999");
         }},
        {"all-time ranking never sets the season",
         {answer("top.rgetmypos", "rc=true&player=Hero&top_code=GLOBAL_T&pos=3&points=9&")},
         true,
         none,
         [](const Vorhast& v) {
             EXPECT_EQ(v.globalTotalTop, "3");
             EXPECT_EQ(v.globalTotalTopPoints, 9);
             // GLOBAL_T begins with GLOBAL, so the codes have to be compared whole: matching only
             // the beginning would put position 3 into the season ranking too.
             EXPECT_EQ(v.globalSeasonTop, "99999");
         }},
        {"ranking without rc or of another player",
         {answer("top.rgetmypos", "player=Hero&top_code=GLOBAL&pos=1&"),
          answer("top.rgetmypos", "rc=true&player=Other&top_code=GLOBAL&pos=1&")},
         true,
         none,
         [](const Vorhast& v) { EXPECT_EQ(v.globalSeasonTop, "99999"); }},
        {"finished quest",
         {event("quest.questdone", "")},
         false,
         none,
         [](const Vorhast& v) { EXPECT_TRUE(v.globalHasQuestDone); }},
        {"forbidden skills add up",
         {rows("player.getforbidenskills", {"SK1", "SK2"}),
          rows("player.getforbidenskills", {"SK3"})},
         false,
         none,
         [](const Vorhast& v) {
             // An assertion and not an expectation, because the next line dereferences the value.
             ASSERT_TRUE(v.globalForbidenSkills);
             // The second collection brings only SK3, and SK1 and SK2 from the first are still
             // there. Friends, in the next case, behave the other way round.
             EXPECT_EQ(*v.globalForbidenSkills, (std::map<std::string, std::string>{
                                                    {"SK1", "1"}, {"SK2", "1"}, {"SK3", "1"}}));
         }},
        {"friends are replaced",
         {rows("player.getfriends", {"Ana", "Bo"}), rows("player.getfriends", {"Cy"})},
         true,
         none,
         [](const Vorhast& v) {
             ASSERT_TRUE(v.friends().known());
             // Ana and Bo came with the first collection and are gone after the second: each
             // friends collection is the complete list.
             EXPECT_EQ(*v.friends().nicks(), (FriendList::Nicks{{"Cy", "Cy"}}));
         }},
        {"own tournament begins at round 1 whatever it says",
         {event("match.evt.beginmatch", "matchid=M1&round=4&")},
         true,
         tournament,
         [](const Vorhast& v) {
             EXPECT_TRUE(v.tournament()->started);
             // The event says round=4, yet the round is "1". Only the later calculatinground event
             // takes its round from the package.
             EXPECT_EQ(v.tournament()->currentRound, "1");
         }},
        {"another match's events change nothing",
         {event("match.evt.beginmatch", "matchid=M2&"),
          event("match.evt.calculatinground", "matchid=M2&round=3&"),
          event("match.evt.cancelmatch", "matchid=M2&")},
         true,
         tournament,
         [](const Vorhast& v) {
             EXPECT_FALSE(v.tournament()->started);
             EXPECT_EQ(v.tournament()->currentRound, std::nullopt);
             // The last of the three events cancels M2. Without a comparison of ids it would have
             // dropped M1 here.
             EXPECT_EQ(v.tournament()->id, "M1");
         }},
        {"round events while no tournament is held",
         {event("match.evt.calculatinground", "matchid=M1&round=3&")},
         true,
         none,
         [](const Vorhast& v) { EXPECT_EQ(v.tournament()->currentRound, std::nullopt); }},
        {"own round",
         {event("match.evt.calculatinground", "matchid=M1&round=3&")},
         true,
         tournament,
         [](const Vorhast& v) { EXPECT_EQ(v.tournament()->currentRound, "3"); }},
        {"own match cancelled",
         {event("match.evt.cancelmatch", "matchid=M1&")},
         true,
         tournament,
         [](const Vorhast& v) {
             EXPECT_FALSE(v.hasTournamentId());
             // The loop below opens this popup for every case, so its absence shows that the
             // cancellation closed it.
             EXPECT_FALSE(v.getPreviousVHScreen("VHMatchPop"));
         }},
        {"own match ended",
         {event("match.evt.end.matchended", "matchid=M1&")},
         true,
         tournament,
         [](const Vorhast& v) {
             EXPECT_FALSE(v.hasTournamentId());
             // The end of a match cleans up as a cancellation does: the tournament id is dropped
             // and the popup closed.
             EXPECT_FALSE(v.getPreviousVHScreen("VHMatchPop"));
         }},
        {"live events with the attacks only",
         {answer("player.getplayerliveevents", "isonlyattacks=1&hasattacksothers=1&")},
         true,
         [](Vorhast& v) { v.player().apply([&](PlayerRecord& r) { r.hasActiveAttacks = true; }); },
         [](const Vorhast& v) {
             // The flag was set to true beforehand and the reply carries no hasattacks. With
             // isonlyattacks=1 the absent value counts as "no attacks" and clears it; in the next
             // case that mark is missing and the attacks are left alone.
             EXPECT_FALSE(v.hasActiveAttacks);
             EXPECT_TRUE(v.hasActiveAttacksOthers);
         }},
        {"live events without the attacks mark change nothing",
         {answer("player.getplayerliveevents", "hasattacks=1&")},
         true,
         none,
         [](const Vorhast& v) { EXPECT_FALSE(v.hasActiveAttacks); }},
        {"room switch with rc",
         {answer("cityroom.switchprincipalroom", "rc=true&room_code=R9&")},
         true,
         none,
         [](const Vorhast& v) { EXPECT_EQ(v.globalLastRoom, "R9"); }},
        {"room switch without rc",
         {answer("cityroom.switchprincipalroom", "room_code=R9&")},
         true,
         [](Vorhast& v) { v.player().apply([&](PlayerRecord& r) { r.globalLastRoom = "R1"; }); },
         [](const Vorhast& v) { EXPECT_EQ(v.globalLastRoom, "R1"); }},
        {"a rule the core does not know",
         {answer("cards.list", "x=1&")},
         true,
         none,
         [](const Vorhast&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new app for each case, since otherwise a value set by one case, such as
        // globalSeasonTop, would still be there in the next.
        startAt(1024, 768);
        enterHub();
        openEx("VHMachViewEx");
        open("VHMatchPop");
        // Set once more after the two screens above were opened, so the hub is the receiver
        // whatever opening them did to the listener.
        app->setActualListener(hub);
        c.before(*app);
        log->clear();
        for (const auto& m : c.messages) deliver(m);
        // Only the rule of the last message is checked for the hub. Where a case sends several
        // different rules, as with the events of M2, the earlier ones are checked through the
        // state alone.
        const std::string rule = APIPackage(c.messages.back()).rule().value_or("");
        EXPECT_EQ(heard("VHRooms", rule), c.passedOn);
        c.check(*app);
    }
}

// Separates the two meanings of a field that is absent from the player's own reply: lists of owned
// things keep their value, while the kingdom and the time to revive are cleared.
TEST_F(GlobalStep, OwnInformationKeepsOwnedListsAndClearsWhatIsAbsent) {
    app->player().apply([&](PlayerRecord& r) {
        r.globalPlayerBoards = "DEFAULT,B1";
        r.globalKingdomId = "K7";
        r.globalKingdomName = "Wolves";
        r.globalKingdomRole = 32;
        r.deathRefresed = 1;
        r.deathSecondToRevive = 5;
    });
    // Moves the clock on, so that the refresh time expected below is the moment of this reply and
    // not the 1 set above.
    clock.advance(1000);
    deliver(answer("player.getplayerinfo", "nick=Hero&cardbacks=CB1&time_to_revive=90&"));
    EXPECT_EQ(app->globalPlayerBoards, "DEFAULT,B1");
    // Card backs get DEFAULT in front, as the boards do: CB1 becomes DEFAULT,CB1.
    EXPECT_EQ(app->globalPlayerCardBacks, "DEFAULT,CB1");
    EXPECT_EQ(app->globalKingdomId, std::nullopt);
    EXPECT_EQ(app->globalKingdomName, std::nullopt);
    EXPECT_EQ(app->globalKingdomRole, 0);
    // The 90 seconds are stored together with the time they arrived, since the number alone does
    // not say from when it counts.
    EXPECT_EQ(app->deathRefresed, clock.nowMs());
    EXPECT_EQ(app->deathSecondToRevive, 90);
    deliver(answer("player.getplayerinfo", "nick=Hero&level=x&"));
    // The second reply has no time_to_revive, so the time and the seconds of the first one must
    // both go.
    EXPECT_EQ(app->deathRefresed, std::nullopt);
    EXPECT_EQ(app->deathSecondToRevive, 0);
    EXPECT_EQ(app->globalPlayerLevel, 0) << "a level that is no number reads as 0";
}

// Runs through two lists of rules. Those in both lists go to the full chat first and then to the
// compact one, but only the first three go on to the hub.
TEST_F(GlobalStep, ChatRulesReachBothPanelsAndOnlyThreeTheListener) {
    const char* passed[] = {"duel.join", "duel.createduel", "cityroom.switchprincipalroom"};
    const char* stopped[] = {"cityroom.playersaid",
                             "duel.evt.playersaid",
                             "cityroom.getcityroomplayers",
                             "cityroom.playerstatechanged",
                             "cityroom.playerjoined",
                             "cityroom.playerleft",
                             "security.addban",
                             "player.silenceplayer",
                             "player.unsilenceplayer",
                             "cityroom.say",
                             "security.removeban",
                             "cityroom.challengereceived",
                             "cityroom.whisper",
                             "cityroom.playerwhispered",
                             "cityroom.clanplayersaid"};
    // The panel is out of the layer (hidden) and still hears them.
    ASSERT_FALSE(app->classicScreens().childByName("VHChat"));
    for (bool toListener : {true, false}) {
        // The two arrays have different lengths and thus different types. Turning both into spans
        // gives the conditional one common type to loop over.
        for (const char* rule :
             toListener ? std::span<const char*>(passed) : std::span<const char*>(stopped)) {
            SCOPED_TRACE(rule);
            log->clear();
            deliver(answer(rule, "rc=true&"));
            std::vector<std::string> expected = {
                std::string("VHChat.dataReceived(") + rule + ")",
                std::string("VHSimpleChat.dataReceived(") + rule + ")"};
            if (toListener) expected.push_back(std::string("VHRooms.dataReceived(") + rule + ")");
            // Compares the whole log and not single entries, so a wrong order, a second delivery
            // or an extra receiver fails as well.
            EXPECT_EQ(*log, expected);
        }
    }
}

// The event is a prompt and carries no data: the app answers it with a request of its own and
// keeps it from the hub. The rule name is spelled exactly as the package carries it.
TEST_F(GlobalStep, RefreshOfLiveEventsAsksForThemAndStops) {
    deliver(event("player.refreshliveeveents", ""));
    EXPECT_THAT(requests(),
                ElementsAre("exec,player.getplayerliveevents,SID,NONE,\"hasattacks=1\""));
    EXPECT_FALSE(heard("VHRooms", "player.refreshliveeveents"));
}

// The same ban error is sent under four rules, so the rule alone decides the outcome. For the two
// logins the screen that listens gets the reply; for any other rule here the session is reset.
TEST_F(GlobalStep, BanResetsOnAnyRuleButTheLogins) {
    for (const char* rule : {"login", "rlogin", "duel.getduelinfo", "player.getplayerinfo"}) {
        SCOPED_TRACE(rule);
        startAt(1024, 768);
        enterHub();
        // Both "login" and "rlogin" end this way, and the other two rules do not.
        const bool login = std::string_view(rule).ends_with("login");
        deliver(answer(rule, "error=BAN_ERROR_BAN_ACTIVE&msg=spam&"));
        EXPECT_EQ(heard("VHRooms", rule), login);
        if (login) {
            EXPECT_FALSE(hub->isUnloaded);
            EXPECT_EQ(app->globalPlayer, "Hero");
        } else {
            // After the reset only the login screen and the dialog are left, so the hub and the
            // chat panels are gone from the layer.
            EXPECT_THAT(classicNames(), ElementsAre("VHLogin", "VHDialogInfo"));
            EXPECT_EQ(app->globalPlayer, std::nullopt);
        }
    }
}

TEST_F(GlobalStep, MoveIntoATournamentDuelLeavesTheRunningOneFirst) {
    // The callback sets the id of the running duel. The cast holds because addScreens registers a
    // RecordingDuel under this name.
    app->transitionToEx("VHRooms", "VHDuelEx", true,
                        [](ScreenBase& s) { static_cast<DuelScreen&>(s).duelId = "OLD"; });
    runFrames(2);
    requests();
    log->clear();
    deliver(event("match.evt.gotoduel", "duelid=NEW&room=CRM-M1&"));
    // All four requests still carry the old id. Were the new duel in place before they went out,
    // they would name NEW and give up the duel just being joined.
    EXPECT_THAT(requests(), ElementsAre("exec,duel.surrender,SID,NONE,\"id=OLD&mutenick=Hero\"",
                                        "exec,duel.cancelduel,SID,NONE,\"id=OLD&\"",
                                        "exec,duel.unjoin,SID,NONE,\"id=OLD&\"",
                                        "exec,duel.unjoinasobserver,SID,NONE,\"id=OLD&\""));
    // The old duel stops queueing before it leaves; the new one knows its id
    // from its start and is the one to hear the event.
    EXPECT_THAT(*log, ElementsAre("VHDuelEx[OLD].abortSilently(stopped)", "VHLogin.unLoad",
                                  "VHDuelEx[OLD].unLoad", "VHDuelEx[NEW].startLoad(NEW)",
                                  "VHDuelEx[NEW].dataReceived(match.evt.gotoduel)"));
    // One sound for the move, counted exactly, so playing it twice would fail too.
    EXPECT_EQ(sounds("matchDuel"), 1u);
    EXPECT_EQ(app->globalLastRoom, "CRM-M1");
    EXPECT_TRUE(DuelScreen::comesFromMatch);
    // Only one duel is left on the GPU side; the log above shows that it is the new one.
    EXPECT_THAT(gpuNames(), ElementsAre("VHDuelEx"));
    EXPECT_TRUE(app->globalVHChat);
    EXPECT_TRUE(app->getSimpleChat()) << "the chat panels stay";
}

// A duel id that is no plain token would go into every request of the duel:
// the move is not made.
TEST_F(GlobalStep, AMoveIntoADuelWhoseIdIsNoPlainTokenIsDropped) {
    app->transitionToEx("VHRooms", "VHDuelEx", true,
                        [](ScreenBase& s) { static_cast<DuelScreen&>(s).duelId = "OLD"; });
    runFrames(2);
    // Four ids that must be refused: with control characters, with a replacement character encoded
    // in UTF-8, empty, and not sent at all. The literals are split before "02" because a hex
    // escape takes in all hex digits that follow, so "\x0c02" would be read as one character.
    for (const char* params : {"duelid=PD-00\x0b\x0c"
                               "02&",
                               "duelid=PD-\xEF\xBF\xBD"
                               "02&",
                               "duelid=&", "room=CRM-M1&"}) {
        SCOPED_TRACE(params);
        requests();
        log->clear();
        deliver(event("match.evt.gotoduel", params));
        // No request at all means the running duel was neither surrendered nor left. It remains in
        // place for the next round of the loop, which does not restart the app.
        EXPECT_TRUE(requests().empty());
        EXPECT_EQ(sounds("matchDuel"), 0u);
        EXPECT_THAT(gpuNames(), ElementsAre("VHDuelEx"));
        // The log need not be empty here. What is ruled out is that the old duel was unloaded.
        EXPECT_THAT(*log, ::testing::Not(::testing::Contains("VHDuelEx[OLD].unLoad")));
    }
}

TEST_F(GlobalStep, BroadcastFiltersByLanguageLevelAndKingdom) {
    struct Case {
        const char* what;
        const char* params;
        const char* language;
        int level;
        std::optional<std::string> kingdom;
        bool shown;
    };
    // Both level limits are inclusive: 10 passes levelmin=10 as well as levelmax=10, while 9 and
    // 11 fail. A filter that is absent lets everyone through, except the locale, without which
    // nothing is shown. A player without a kingdom never meets a kingdom filter.
    const Case cases[] = {
        {"same language", "locale=en&", "en", 5, std::nullopt, true},
        {"Spanish to an English player", "locale=es&", "en", 5, std::nullopt, false},
        {"Spanish to a Spanish player", "locale=es&", "es", 5, std::nullopt, true},
        {"no locale is never shown", "", "en", 5, std::nullopt, false},
        {"below levelmin", "locale=en&levelmin=10&", "en", 9, std::nullopt, false},
        {"at levelmin", "locale=en&levelmin=10&", "en", 10, std::nullopt, true},
        {"at levelmax", "locale=en&levelmax=10&", "en", 10, std::nullopt, true},
        {"above levelmax", "locale=en&levelmax=10&", "en", 11, std::nullopt, false},
        {"kingdom filter without a kingdom", "locale=en&clan_id_filter=K7&", "en", 5, std::nullopt,
         false},
        {"kingdom filter, other kingdom", "locale=en&clan_id_filter=K7&", "en", 5, "K8", false},
        {"kingdom filter, own kingdom", "locale=en&clan_id_filter=K7&", "en", 5, "K7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VHLocale::currentLanguage = c.language;
        // The app is not restarted between these cases, so level and kingdom are written each
        // time, even when the kingdom is none. Otherwise K7 or a level could carry over.
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = c.level;
            r.globalKingdomId = c.kingdom;
        });
        log->clear();
        deliver(event("world.sendvorhastmsg", std::string(c.params) + "msg=Server restarts&"));
        // Both panels are checked in every case, because the filter has to decide for the two
        // together.
        EXPECT_EQ(count("VHSimpleChat.addText(ADMIN|Server restarts|000000)"), c.shown ? 1u : 0u);
        EXPECT_EQ(count("VHChat.createNormalMsgVisual(ADMIN|Server restarts|3a3eef)"),
                  c.shown ? 1u : 0u);
        // The hub does not hear the broadcast even when it is shown: the app handles it completely
        // by itself.
        EXPECT_FALSE(heard("VHRooms", "world.sendvorhastmsg"));
    }
}

// Pins the full sequence: the compact chat gets the line and is expanded, then the full chat
// creates its message, arranges its list and sets its mark.
TEST_F(GlobalStep, BroadcastReachesBothPanelsInOrderAsPlainText) {
    deliver(event("world.sendvorhastmsg", "locale=en&msg=<b>Double gold</b> tonight&"));
    EXPECT_THAT(*log, ElementsAre("VHSimpleChat.addText(ADMIN|<b>Double gold</b> tonight|000000)",
                                  "VHSimpleChat.setIsExpanded(true)",
                                  "VHChat.createNormalMsgVisual(ADMIN|<b>Double gold</b> tonight|"
                                  "3a3eef)",
                                  "VHChat.rearrangeMsgs", "VHChat.setRedBallon"));
    // The operators' markup shows as the characters they typed.
    EXPECT_THAT(linesShown("VHSimpleChat"), ElementsAre("> <b>Double gold</b> tonight"));
    // The full chat shows the bare text, while the compact one above puts "> " before it.
    EXPECT_THAT(linesShown("VHChat"), ElementsAre("<b>Double gold</b> tonight"));
}

TEST_F(GlobalStep, BroadcastNamingAConstructionFillsTheFirstMarkerOnly) {
    // Kind and name are looked up through the same locale table the app uses, so the expected line
    // does not depend on how a language words them.
    const std::string kind = VHLocale::getNlsString("VILLAGE");
    const std::string name = VHLocale::getNlsString("CNS-V1");
    deliver(
        event("world.sendvorhastmsg", "locale=en&replaceconstruction=CNS-V1&msg=%1 falls, %1&"));
    // Two markers are sent and only the first becomes kind, space and name. The second stays
    // visible as the characters %1.
    const std::string line = kind + " " + name + " falls, %1";
    // The two panels mark such a line differently: the compact chat by the sender ADMINCONS, the
    // full chat by another colour under the usual ADMIN.
    EXPECT_EQ(count("VHSimpleChat.addText(ADMINCONS|" + line + "|000000)"), 1u);
    EXPECT_EQ(count("VHChat.createNormalMsgVisual(ADMIN|" + line + "|8e1414)"), 1u);
    log->clear();
    // A construction the table does not know is not announced, and the
    // package after it in the same arrival is handled as usual.
    serverSends(event("world.sendvorhastmsg", "locale=en&replaceconstruction=CNS-X&msg=%1&") +
                "@#@" + event("quest.questdone", "") + "@#@");
    // The empty log covers both packages: the unknown construction reached no panel, and the
    // finished quest is a rule that is not passed on. Only the flag below shows that the second
    // one was handled.
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(app->globalHasQuestDone);
}

TEST_F(GlobalStep, CompactChatOutOfTheLayerHearsNothing) {
    // Unlike the full chat, which hears its rules while hidden, the compact chat is cut off once
    // it is unloaded.
    app->unloadSimpleChat();
    log->clear();
    // One broadcast and one chat rule, because they reach the panels by different calls: the first
    // as text to show, the second as a package.
    deliver(event("world.sendvorhastmsg", "locale=en&msg=hello&"));
    deliver(answer("cityroom.say", "rc=true&"));
    EXPECT_THAT(*log, ElementsAre("VHChat.createNormalMsgVisual(ADMIN|hello|3a3eef)",
                                  "VHChat.rearrangeMsgs", "VHChat.setRedBallon",
                                  "VHChat.dataReceived(cityroom.say)"));
}

TEST_F(GlobalStep, AnUnloadedListenerHearsNothingButTheStateStillChanges) {
    // The hub is only unloaded here and no other listener takes its place, so the package arrives
    // with an unloaded screen as the last one set.
    hub->unLoad();
    log->clear();
    deliver(answer("player.getplayerinfo", "nick=Hero&level=7&"));
    EXPECT_TRUE(log->empty());
    // The state is updated by the app itself and does not depend on a screen being there to hear
    // the package.
    EXPECT_EQ(app->globalPlayerLevel, 7);
}

}  // namespace
}  // namespace vh::test
