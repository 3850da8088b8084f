/*
 * Checks what the conquest map offers for a construction and how it carries out an attack, a join
 * or a watch, with replies written out by hand. A test opens the map, delivers a status, selects a
 * construction and presses a button, then compares the requests written with the ones expected.
 * Calling sent() also empties the record of requests, so tests call it just before a step to see
 * that step's requests alone. Replies take effect over later frames, which is why runFrames()
 * stands between a delivery and its checks.
 */
#include "ConquestFixture.h"
#include "core/player/TournamentState.h"
#include "screens/conquest/VHConquestInfoEx.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The move to the siege room, which has to go out before the siege or join request that depends on
// it.
constexpr const char* kSwitch = "cityroom.switchprincipalroom room_code=CRM-ZVK-VH-MAIN-CONQUERS";

class Sieges : public Conquest {
  protected:
    // The buttons shown, in a fixed order.
    std::string actions() const {
        std::string out;
        for (const char* name :
             {"btnInfo", "btnConsProduction", "btnClose", "btnAttack", "btnJoin", "btnObserve"}) {
            // Dropping the first three characters turns btnJoin into Join, so a construction with
            // four buttons reads "Info ConsProduction Close Join". No button shown gives an empty
            // string.
            if (shown(name)) out += (out.empty() ? "" : " ") + std::string(name).substr(3);
        }
        return out;
    }
    void select(const std::string& code) {
        press(code);
        runFrames(1);
    }
};

TEST_F(Sieges, TheButtonsFitTheKingdomTheStateAndThePhase) {
    // When member is set the player belongs to K1, otherwise to no kingdom; buttons is the exact
    // result expected from actions().
    struct Case {
        const char* what;
        bool member;
        Entry entry;
        const char* buttons;
    };
    const std::string c = "CON-VH-1-V1";
    // Attack needs a kingdom and a construction at peace that is not its own, Join a kingdom and a
    // siege still waiting, Observe a fight under way. Without a kingdom none of the three appears,
    // whatever the state.
    const Case cases[] = {
        {"no kingdom, peace", false, peace(c, "K2"), "Info ConsProduction Close"},
        {"no kingdom, siege", false, waiting(c, "2"), "Info ConsProduction Close"},
        {"own, peace", true, peace(c, "K1"), "Info ConsProduction Close"},
        {"own, waiting", true, waiting(c, "2", "K1"), "Info ConsProduction Close Join"},
        {"own, fighting", true, fighting(c, 5, 5, 3, "K1"), "Info ConsProduction Close Observe"},
        {"other, peace", true, peace(c, "K2"), "Info ConsProduction Close Attack"},
        {"nobody's", true, peace(c), "Info ConsProduction Close Attack"},
        {"other, waiting", true, waiting(c, "2"), "Info ConsProduction Close Join"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        joinKingdom(k.member ? std::optional<std::string>("K1") : std::nullopt);
        open();
        answerStatus({k.entry});
        select(c);
        EXPECT_EQ(actions(), k.buttons);
        EXPECT_TRUE(map->childByName("pointer"));
        // Closing must undo the whole selection: the buttons, the pointer and the remembered code.
        press("btnClose");
        EXPECT_EQ(actions(), "");
        EXPECT_FALSE(map->childByName("pointer"));
        EXPECT_EQ(map->lastStepClicked, "");
        app->unloadPreviousVHScreenEx(VHConquestMapEx::kName);
        // Empties the requests of this case so that they are not counted in the next.
        sent();
    }
}

TEST_F(Sieges, AnAttackSwitchesRoomThenAsksAndTheNextStatusAsksToJoin) {
    open();
    const std::string c = "CON-VH-1-V2";
    answerStatus({peace(c, "K2")});
    select(c);
    sent();
    press("btnAttack");
    EXPECT_EQ(actions(), "");
    // The order matters as well as the content: ElementsAre fails if the siege is asked for before
    // the room switch, or if a third request goes out.
    EXPECT_THAT(sent(), ElementsAre(kSwitch, "city.siegeconstruction id=CON-VH-1-V2"));
    deliver("rc,city.siegeconstruction,0,0,\"rc=true&\"");
    runFrames(2);
    EXPECT_EQ(map->lastStepAttacked, c);
    EXPECT_EQ(sent().size(), 1u) << "a status request follows";
    // The status request was already taken by sent() above, so the pending ask is marked by hand
    // before its answer is delivered.
    askPending = true;
    Entry e = waiting(c, "3");
    // The fields of an entry are addressed by position, and index 4 holds the challenge id.
    // Reordering the fields of an Entry would put D77 into another field, and the join below would
    // carry the wrong id.
    e[4].second = "D77";
    answerStatus({e});
    // The status that shows the siege uses up the remembered code, so later polls do not ask the
    // join question again.
    EXPECT_FALSE(map->lastStepAttacked);
    EXPECT_EQ(actions(), "Info ConsProduction Close Join");
    map->dialogOptionClosed(true);
    EXPECT_THAT(sent(), ElementsAre(kSwitch, "duel.join id=D77&"));
    deliver("rc,duel.join,0,0,\"rc=true&duelid=D77&\"");
    runFrames(6);
    EXPECT_THAT(*log, ::testing::Contains("VHDuelEx.startLoad(D77)"));
    EXPECT_TRUE(map->isUnloaded);
}

TEST_F(Sieges, AnAttackTakenAtOnceSaysSoAndAsksNothing) {
    open();
    const std::string c = "CON-VH-1-V3";
    answerStatus({peace(c)});
    select(c);
    press("btnAttack");
    // The hasbeentaken field means there is no siege to join: the next status shows a message
    // instead of the question, and the village has the buttons of one's own.
    deliver("rc,city.siegeconstruction,0,0,\"rc=true&hasbeentaken=1&\"");
    runFrames(2);
    sent();
    askPending = true;
    answerStatus({peace(c, "K1")});
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_SIEGENOOWNER")));
    EXPECT_EQ(actions(), "Info ConsProduction Close");
}

TEST_F(Sieges, RefusalsShowTheirTextAndSendThePlayerBackToTheBandsRoom) {
    struct Case {
        const char* what;
        std::string room;
        const char* press;
        std::string reply;
        std::string text;
        // Tells whether the refusal must cause one more request, the switch back. It is false when
        // the player's last room is already the band's own.
        bool switchBack;
    };
    const Case cases[] = {
        {"siege refused", "CRM-ZVK-VH-MAIN-CONQUERS", "btnAttack",
         "rc,city.siegeconstruction,0,0,\"rc=false&error=SIEGE_LEVEL_NOT_FITS&\"",
         "SIEGE_LEVEL_NOT_FITS", true},
        {"join refused in the band's room", "CRM-ZVK-VH-MAIN-1", "btnJoin",
         "rc,duel.join,0,0,\"rc=false&error=DUEL_ERROR_VILLAGE_DEFENSE_NOT_ALLOWED&\"",
         "VHDuels.DUEL_ERROR_VILLAGE_DEFENSE_NOT_ALLOWED", false},
        {"join refused in the siege room", "CRM-ZVK-VH-MAIN-CONQUERS", "btnJoin",
         "rc,duel.join,0,0,\"rc=false&error=ERROR_DEATH_BY_SIEGE&\"",
         "VHDuels.ERROR_DEATH_BY_SIEGE", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        open();
        const bool siege = std::string(k.press) == "btnJoin";
        // Join is offered only on a waiting siege and Attack only at peace, so the status has to
        // match the button the case presses.
        answerStatus({siege ? waiting("CON-VH-1-V1", "2") : peace("CON-VH-1-V1", "K2")});
        select("CON-VH-1-V1");
        press(k.press);
        // Set after the press and before the reply, as if the room switch had or had not gone
        // through by the time the refusal arrives.
        app->player().apply([&](PlayerRecord& r) { r.globalLastRoom = k.room; });
        sent();
        deliver(k.reply);
        runFrames(2);
        // Siege errors are looked up under their bare code, duel errors under the code with
        // VHDuels. in front.
        EXPECT_EQ(infoText(), inDialog(app->getNlsString(k.text)));
        const auto requests = sent();
        EXPECT_EQ(requests.size(), k.switchBack ? 1u : 0u);
        EXPECT_FALSE(map->isUnloaded);
        EXPECT_EQ(actions(), "");
        map->dialogClosed();
        app->unloadPreviousVHScreenEx(VHConquestMapEx::kName);
        // The room belongs to the player and outlives the map, so it is put back before the next
        // case opens.
        app->player().apply([&](PlayerRecord& r) { r.globalLastRoom = "CRM-ZVK-VH-MAIN-1"; });
    }
}

TEST_F(Sieges, AFortressSiegeIsJoinedInTheBracketAndWatchedWithoutAJoin) {
    // Level 25 falls in the band of the second map, where this fortress is drawn.
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 25; });
    open();
    const std::string f = "CON-VH-2-F1";
    Entry e = waiting(f, "2");
    e[4].second = "M9";
    answerStatus({e});
    select(f);
    sent();
    audio->clearEffects();
    press("btnJoin");
    EXPECT_THAT(sent(), ElementsAre(kSwitch, "match.join matchid=M9&"));
    // This refusal counts as success: the player is already in the bracket, so the map gives way
    // to tournament M9. The join sound is left out, however.
    deliver("rc,match.join,0,0,\"rc=false&error=MATCH_ERROR_PLAYER_ALREADY_SUBSCRIBED&\"");
    runFrames(6);
    EXPECT_TRUE(map->isUnloaded);
    EXPECT_EQ(app->tournament()->id, "M9");
    EXPECT_TRUE(app->tournament()->isSiege);
    EXPECT_THAT(audio->effects(), ::testing::Not(::testing::Contains("matchJoin")));

    open();
    Entry fight = fighting(f, 5, 5);
    fight[4].second = "M9";
    answerStatus({fight});
    select(f);
    sent();
    audio->clearEffects();
    press("btnObserve");
    // Watching sends the room switch and nothing else; a match.join here would enter the player in
    // a fight already under way.
    EXPECT_THAT(sent(), ElementsAre(kSwitch));
    EXPECT_THAT(audio->effects(), ::testing::Contains("matchJoin"));
    runFrames(6);
    EXPECT_TRUE(map->isUnloaded);
}

TEST_F(Sieges, AChallengeIdThatIsNotPlainIsNeverSent) {
    open();
    Entry e = waiting("CON-VH-1-V1", "2");
    // %26 and %3D are the escapes of & and =, so once decoded this id would add a field x=1 to the
    // join request. The press therefore sends nothing, not even the room switch.
    e[4].second = "D7%26x%3D1";
    answerStatus({e});
    select("CON-VH-1-V1");
    sent();
    press("btnJoin");
    EXPECT_THAT(sent(), IsEmpty());
    // A reply naming a duel that is not plain opens no duel.
    deliver("rc,duel.join,0,0,\"rc=true&duelid=a b&\"");
    runFrames(6);
    EXPECT_FALSE(map->isUnloaded);
}

TEST_F(Sieges, ARepliedJoinNobodyAskedForIsNotActedOn) {
    open();
    // Both replies report success and carry plain ids, so the only reason to ignore them is that
    // no join was pending.
    deliver("rc,duel.join,0,0,\"rc=true&duelid=D1&\"");
    deliver("rc,match.join,0,0,\"rc=true&matchid=M1&\"");
    runFrames(6);
    EXPECT_FALSE(map->isUnloaded);
    EXPECT_FALSE(app->hasTournamentId());
}

TEST_F(Sieges, ADoubleTapJoinsOnce) {
    open();
    answerStatus({waiting("CON-VH-1-V1", "2")});
    select("CON-VH-1-V1");
    sent();
    press("btnJoin");
    runFrames(1);
    auto join = map->childByName("btnJoin");
    // Tells a hidden button from a missing one: it is still a child of the map one frame after the
    // press, but invisible, so a second tap finds nothing to press.
    ASSERT_TRUE(join);
    EXPECT_FALSE(join->visible());
    EXPECT_THAT(sent(), ElementsAre(kSwitch, "duel.join id=D7&"));
}

TEST_F(Sieges, HelpOpensNothingWithoutTheManualAndInfoCoversTheMapUntilClosed) {
    open();
    answerStatus({peace("CON-VH-1-V1")});
    select("CON-VH-1-V1");
    press("btnInfo");
    // The cover and the cleared allowClicks keep the map from reacting underneath the pop-up. Both
    // have to be undone on closing, or the map would stay locked.
    EXPECT_TRUE(map->childByName(VHConquestMapEx::kCover));
    EXPECT_FALSE(map->allowClicks);
    auto info = std::dynamic_pointer_cast<VHConquestInfoEx>(app->getActualListenerEx());
    ASSERT_TRUE(info);
    info->btnExitClicked();
    runFrames(1);
    EXPECT_TRUE(info->isUnloaded);
    EXPECT_FALSE(map->childByName(VHConquestMapEx::kCover));
    EXPECT_TRUE(map->allowClicks);
    EXPECT_EQ(app->getActualListenerEx(), map) << "the map hears its replies again";
    map->btnHelpClicked();
    // With no manual to open, help must not leave the map blocked as an open pop-up does.
    EXPECT_TRUE(map->allowClicks);
    EXPECT_FALSE(map->isUnloaded);
}

}  // namespace
}  // namespace vh::test
