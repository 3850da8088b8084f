#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/DuelTable.h"

namespace vh::e2e {
namespace {

using namespace std::chrono_literals;

// A request line of the demo session as the journal holds it, up to
// `params`' end.
std::string request(const std::string& rule, const std::string& params) {
    return "exec," + rule + ",DEMO1,NONE,\"" + params;
}

// A move of duel D101 as the journal holds it, with the card it names: a
// card's id ends with "&" on the moves of the hand and the powers.
std::string move(const std::string& rule, const std::string& card = "") {
    const bool handOrPower =
        rule == "invokerune" || rule == "setselectedrune" || rule == "activatepower";
    std::string params = "id=D101&";
    if (!card.empty()) params += "runeid=" + card + (handOrPower ? "&" : "");
    return request("duel.advduel." + rule, params + "\"");
}

// The demo session of scripts/run, its duels played by the stand-in's duel
// director, driven from the character list to the hub again.
class DemoDuel : public DuelScreens {
  protected:
    ClientRun& enterHub(const Standin& standin, DesignBox slot, const std::string& nick) {
        auto& client = openLogin(standin);
        openList(standin, client, "demo@vorhast.test", "demo1234");
        enterWorld(standin, client, slot, nick);
        EXPECT_TRUE(standin.waitForJournal("top_code=GLOBAL_T"));
        return client;
    }
    // A tap, or a double tap, on `target` until the server has heard
    // `count` requests holding `text`.
    bool tapFor(const Standin& standin, const ClientRun& client, DesignBox target,
                const std::string& text, int count) {
        return tapUntilHeard(standin, client, text, count, [&] { tapAt(client, target); });
    }
    bool doubleTapFor(const Standin& standin, const ClientRun& client, DesignBox target,
                      const std::string& text, int count) {
        return tapUntilHeard(standin, client, text, count, [&] { doubleTapAt(client, target); });
    }
    // The end of the duel: the result asks for its own and shows, kept as
    // `artifact`.
    bool showsResult(const Standin& standin, const ClientRun& client, const std::string& nick,
                     const std::string& artifact) {
        if (!standin.waitForJournal(request("duel.getduelresultsext", "id=D101&nick=" + nick),
                                    30s)) {
            return false;
        }
        EXPECT_TRUE(waitForStill(client, kDuelResult, 1000ms));
        step("result");
        saveArtifact(artifact);
        return true;
    }
    // The result's button leaves for the hub, whose bottom bar shows as in
    // `hub` once a notice over it is closed, and which asks for the
    // player's record again.
    void returnToHub(const Standin& standin, const ClientRun& client, const Screenshot& hub) {
        const int results = indexOf(standin.journal(), "exec,duel.getduelresultsext,");
        const Screenshot result = shot();
        tapAt(client, kDuelResultOk);
        EXPECT_TRUE(waitForChange(client, result, kHubOptions, 0.3)) << "no hub";
        EXPECT_TRUE(waitForStill(client, kHubOptions, 1000ms));
        // A notice the world login left waits for the hub's next entry,
        // over a veil.
        if (lookDiffers(client, hub, kHubOptions, shot(), kHubOptions) > 0.3) {
            step("notice over the hub");
            tapAt(client, kDialogMiddle);
        }
        EXPECT_TRUE(waitForLook(client, hub, kHubOptions)) << "the hub's bottom bar changed";
        step("hub again");
        EXPECT_GE(
            indexOf(standin.journal(),
                    request("player.getplayerinfo", "getboards=1&getcardbacks=1"), results + 1),
            0)
            << "the hub did not ask for the record again";
    }
};

using DemoDuelFlow = DemoDuel;

// Wren, at level 4, creates a duel from the hub and beats Rival's ten lives
// with the table's controls: both powers of the opening hand by double
// taps, the swift wolf paid by a drag above the pane and the grey wolf by a
// double tap, End Turn; Rival's first wolf let through by No defend and its
// second met by the grey wolf; then the archer paid with both powers and
// three attacks by double taps (3 + 2 + 2, Rival's wolf defending none),
// and in the third turn the archer's last 3. Rival's attacks in between
// meet creatures that have all fought, which the table lets through by
// itself. The result leads back to the hub.
TEST_F(DemoDuelFlow, WrenCreatesADuelAndBeatsRivalWithTheTableControls) {
    auto& standin = startStandin({});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHub(standin, kFirstSlot, "Wren");
    EXPECT_TRUE(waitForStill(client, kDuels));
    const Screenshot hub = shot();

    // The first tap on Duels announces the campaign over the two buttons it
    // reveals; any tap closes the notice. A new duel is created rather than
    // one of the list's joined: the search goes unticked.
    ASSERT_TRUE(clickAndSettle(client, kDuels, kDialogMiddle, 0.2)) << "no campaign notice";
    const Screenshot notice = shot();
    tapAt(client, kDialogMiddle);
    EXPECT_TRUE(waitForChange(client, notice, kDialogMiddle, 0.2)) << "the notice stayed";
    EXPECT_TRUE(waitForStill(client, kGoDuels, 1000ms));
    ASSERT_TRUE(clickAndSettle(client, kGoDuels, kDuelList, 0.3)) << "no duel list";
    ASSERT_TRUE(standin.waitForJournal("exec,duel.getduels,"));
    EXPECT_TRUE(waitForStill(client, kDuelList, 1000ms));
    ASSERT_TRUE(clickAndSettle(client, kCreateDuel, kNewDuel, 0.2)) << "no creation dialog";
    EXPECT_TRUE(clickAndSettle(client, kSearchFirst, middleOf(kSearchFirst), 0.1))
        << "the search stayed ticked";
    step("creation dialog");
    tapAt(client, kNewDuelSubmit);

    // Rival sits down ready at the first player list; the second, of both
    // seats, shows Start.
    ASSERT_TRUE(standin.waitForJournal(request("duel.isranked", "id=D101")));
    step("waiting room");
    ASSERT_TRUE(tapFor(standin, client, at.start(), "exec,duel.advduel.start,", 1));
    // The opening deals H1 to H5, each asked about as it comes.
    ASSERT_TRUE(standin.waitForJournal("runeid=H5&id=D101"));
    EXPECT_TRUE(waitForStill(client, at.table(), 1000ms));
    const Screenshot dealt = shot();
    step("dealt");

    // The hand: Spark Bolt H1 and H3 first, then Swift Wolf H2, Grey Wolf H4
    // and Briar Archer H5.
    ASSERT_TRUE(
        doubleTapFor(standin, client, at.handCard(0, 5), "exec,duel.advduel.invokerune,", 1));
    EXPECT_TRUE(waitForRaisedPane(client, dealt)) << "the pane did not come back up";
    ASSERT_TRUE(
        doubleTapFor(standin, client, at.handCard(0, 4), "exec,duel.advduel.invokerune,", 2));
    EXPECT_TRUE(waitForRaisedPane(client, dealt)) << "the pane did not come back up";
    ASSERT_TRUE(
        tapFor(standin, client, at.handCard(0, 3), "exec,duel.advduel.setselectedrune,", 1));
    EXPECT_TRUE(waitForStill(client, at.table()));
    step("power column");
    const DesignBox swift = at.handCard(0, 3);
    ASSERT_TRUE(tapUntilHeard(standin, client, "exec,duel.advduel.activatepower,", 1, [&] {
        dragDesign(client, centreX(swift), centreY(swift), centreX(at.ownCreature(1)),
                   centreY(at.ownCreature(1)));
    }));
    EXPECT_TRUE(waitForRaisedPane(client, dealt)) << "the pane did not come back up";
    ASSERT_TRUE(
        doubleTapFor(standin, client, at.handCard(0, 2), "exec,duel.advduel.activatepower,", 2));
    EXPECT_TRUE(waitForRaisedPane(client, dealt)) << "the pane did not come back up";
    step("first turn played");
    const Screenshot beforeRival = shot();
    ASSERT_TRUE(tapFor(standin, client, at.endTurn(), "exec,duel.advduel.endturn,", 1));

    // Rival's turn: its powers and both young wolves come out over the
    // middle of the table, then the first wolf attacks and No defend shows
    // until it is answered. A tap while only a card passes there is lost.
    Screenshot noDefend;
    bool letThrough = false;
    const Deadline deadline(90s);
    while (!letThrough && !deadline.passed()) {
        if (changedShare(client, beforeRival, shot(), at.noDefend()) < 0.4 ||
            !waitForStill(client, at.noDefend(), 1000ms)) {
            std::this_thread::sleep_for(100ms);
            continue;
        }
        noDefend = shot();
        tapAt(client, at.noDefend());
        letThrough = standin.waitForLines("exec,duel.advduel.vorhast.defense,", 1, 3s);
    }
    ASSERT_TRUE(letThrough) << "No defend never answered the first attack";
    step("first attack let through");
    // The second wolf once No defend shows again: the grey wolf defends.
    EXPECT_TRUE(waitForChange(client, noDefend, middleOf(at.noDefend()), 0.3));
    ASSERT_TRUE(waitForLook(client, noDefend, middleOf(at.noDefend()))) << "no second attack";
    step("second attack");
    saveArtifact("demo_duel_rival_attacks.png");
    doubleTapAt(client, at.ownCreature(0));
    ASSERT_TRUE(standin.waitForLines("exec,duel.advduel.vorhast.defense,", 2, 6s));

    // The second turn draws H6. The archer comes out in front; Rival's last
    // wolf cannot stop its range, and lets both wolves through.
    ASSERT_TRUE(standin.waitForJournal("runeid=H6&id=D101", 60s));
    ASSERT_TRUE(
        doubleTapFor(standin, client, at.handCard(0, 2), "exec,duel.advduel.activatepower,", 4));
    step("archer");
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(doubleTapFor(standin, client, at.ownCreature(k),
                                 "exec,duel.advduel.vorhast.attack,", k + 1));
    }
    ASSERT_TRUE(tapFor(standin, client, at.endTurn(), "exec,duel.advduel.endturn,", 2));
    ASSERT_TRUE(standin.waitForJournal("runeid=H7&id=D101", 60s));
    ASSERT_TRUE(
        doubleTapFor(standin, client, at.ownCreature(0), "exec,duel.advduel.vorhast.attack,", 4));

    // Rival's life at zero ends the duel, and the result asks for its own.
    ASSERT_TRUE(showsResult(standin, client, "Wren", "demo_duel_result.png"));
    returnToHub(standin, client, hub);
    EXPECT_LT(lookDiffers(client, hub, kDuels, shot(), kDuels), 0.1)
        << "the Duels building does not show as at the entry";

    expectInOrder(standin.journal(), {request("duel.createduel", "broadcast=1&"),
                                      move("start"),
                                      move("invokerune", "H1"),
                                      move("invokerune", "H3"),
                                      move("setselectedrune", "H2"),
                                      move("activatepower", "H1"),
                                      move("setselectedrune", "H4"),
                                      move("activatepower", "H3"),
                                      move("endturn"),
                                      move("vorhast.defense"),
                                      move("vorhast.defense", "H4"),
                                      move("setselectedrune", "H5"),
                                      move("activatepower", "H1"),
                                      move("activatepower", "H3"),
                                      move("vorhast.attack", "H5"),
                                      move("vorhast.attack", "H4"),
                                      move("vorhast.attack", "H2"),
                                      move("endturn"),
                                      move("vorhast.defense"),
                                      move("vorhast.defense"),
                                      request("duel.advduel.getruneinfo", "runeid=H7&"),
                                      move("vorhast.attack", "H5"),
                                      request("duel.getduelresultsext", "id=D101&nick=Wren\"")});
}

// A lesson's box as its screen places it, its text's size and a margin:
// centred and moved `shift` right, `shift` in from the right edge or from
// the left one; in the middle raised by `v`, or `v` below the top (the
// hub's welcome, 15 above the middle, stands 52.5 below it).
struct Lesson {
    enum Place { Centre, Top, RightTop, LeftTop };
    const char* name;
    double w, h;
    Place place;
    double shift, v;

    DesignBox box() const {
        const double bw = w + 20, bh = h + 20;
        double x = (500 - bw) / 2 + shift;
        if (place == RightTop) x = 500 - bw - shift;
        if (place == LeftTop) x = shift;
        return {x, place == Centre ? (375 - bh) / 2 - v : v, bw, bh};
    }
    // The face over the box's top, the same on every lesson.
    DesignBox face() const {
        const DesignBox b = box();
        return {b.x + (b.width - 55) / 2 + 12, b.y + 2, 31, 20};
    }
    // Continue on the box's bottom row, where a text that fits leaves it;
    // a longer text pushes it down.
    DesignBox next() const {
        const DesignBox b = box();
        return {b.x + (b.width - 60) / 2, b.y + b.height - 46, 60, 30};
    }
};

// The hub's lessons, the duel list's and the duel's, in the order the
// first duel meets them.
constexpr Lesson kWelcome{"WELCOME", 230, 220, Lesson::Top, 0, 52.5};
constexpr Lesson kWelcomeDuels{"WELCOME2", 200, 150, Lesson::LeftTop, 10, 5};
constexpr Lesson kCreateLesson{"CREATEDUEL", 220, 150, Lesson::Top, 0, 50};
constexpr Lesson kStartLesson{"DUELWELCOME2", 250, 85, Lesson::Top, 25, 5};
constexpr Lesson kStarted1{"DUELSTARTED1", 250, 125, Lesson::Centre, 40, 0};
constexpr Lesson kStarted2{"DUELSTARTED2", 250, 100, Lesson::Centre, 40, 0};
constexpr Lesson kStarted3{"DUELSTARTED3", 250, 170, Lesson::Centre, 40, 55};
constexpr Lesson kStarted4{"DUELSTARTED4", 280, 190, Lesson::Centre, 40, 45};
constexpr Lesson kFirstCreature{"INVOKECRIATURE", 300, 185, Lesson::Top, 40, 15};
constexpr Lesson kZoom{"INVOKECRIATUREZOOM", 300, 150, Lesson::Top, 75, 1};
constexpr Lesson kZoomInfo{"TUT_ZOOM_INFO", 250, 130, Lesson::RightTop, 40, 10};
constexpr Lesson kEndTurn{"ENDTURN1", 290, 160, Lesson::Top, 10, 2};
constexpr Lesson kAttacked{"ATTACKINGTOYOU", 250, 160, Lesson::Top, 90, 2};
constexpr Lesson kFight{"EXPLAIN_ATTACK_MECH", 230, 190, Lesson::Centre, 80, 0};
constexpr Lesson kFightResult{"ATTACKING_DEFENDER", 270, 280, Lesson::Centre, 90, 0};
constexpr Lesson kSecondPower{"INVOKEPOWER2", 270, 160, Lesson::Centre, 40, 40};
constexpr Lesson kSecondWolf{"INVOKECREATURE2", 250, 160, Lesson::Centre, 40, 55};
constexpr Lesson kThirdWolf{"INVOKECREATURE3", 250, 150, Lesson::Centre, 40, 30};
constexpr Lesson kAttack{"ATTACK1", 340, 145, Lesson::Top, 10, 2};
constexpr Lesson kUndefended{"ATTACKING_NODEFENDER", 230, 140, Lesson::Centre, 80, 0};
constexpr Lesson kRemindEnd{"REMEMBERENDTURN", 230, 130, Lesson::Top, 40, 10};
constexpr Lesson kDeathMode{"DEATHMODE", 250, 150, Lesson::Top, 40, 10};
constexpr Lesson kRangedAttack{"ATTACKRANGECREATURE", 230, 160, Lesson::Centre, 80, 0};
constexpr Lesson kOwnArcher{"INVOKEDRANGECREATURE", 290, 180, Lesson::Top, 40, 5};
constexpr Lesson kShepherd{"INVOKEDEFFECTSCREATURE", 320, 170, Lesson::Top, 40, 2};

// The first duel's lessons, told by a box with the tutor's face: each
// found by the face where its box stands, its Continue by the look of the
// hub welcome's, wherever its text has pushed it.
class TutorialDuelFlow : public DemoDuel {
  protected:
    // The hub's welcome, once it has settled: the face and Continue of
    // every later box look as its do.
    void learnLessonLooks(const ClientRun& client) {
        EXPECT_TRUE(waitForStill(client, kWelcome.box(), 1000ms));
        welcome_ = shot();
    }
    bool shows(const ClientRun& client, const Lesson& l) {
        return lookDiffers(client, welcome_, kWelcome.face(), shot(), l.face()) < 0.1;
    }
    bool await(const ClientRun& client, const Lesson& l) {
        const Deadline deadline(60s);
        while (!shows(client, l)) {
            if (deadline.passed()) {
                ADD_FAILURE() << l.name << " never showed";
                return false;
            }
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_TRUE(waitForStill(client, l.box(), 800ms));
        step(l.name);
        return true;
    }
    // Continue on the lesson once it shows; its box changes or goes.
    bool proceed(const ClientRun& client, const Lesson& l) {
        if (!await(client, l)) return false;
        const Screenshot before = shot();
        const auto button =
            findBelow(client, welcome_, middleOf(kWelcome.next()), before, middleOf(l.next()), 150);
        if (!button) {
            ADD_FAILURE() << l.name << " shows no Continue";
            return false;
        }
        tapAt(client, *button);
        if (!waitForChange(client, before, l.box(), 0.1)) {
            ADD_FAILURE() << l.name << " stayed after Continue";
            return false;
        }
        return true;
    }

  private:
    Screenshot welcome_;
};

// Pip, at level 1, follows the hub's tutorial to the duel list, whose
// Create asks for the trainer at once, and the duel's lessons to the
// trainer's surrender: the starter deck dealt in the lessons' order, each
// lesson's move made where it points (the first power, the young wolf it
// pays for, the zoom of the wolf, End Turn, the wolf defending, the second
// power and the two wolves, the attack on the trainer's wolf and the one on
// the trainer), the Continues of those that explain, and after the trainer's
// two turns (its second draw empties its deck of two) the own archer and
// shepherd, until the trainer has no creature left.
TEST_F(TutorialDuelFlow, PipFollowsTheLessonsUntilTheTrainerGivesUp) {
    auto& standin = startStandin({});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHub(standin, kSecondSlot, "Pip");
    learnLessonLooks(client);
    const Screenshot hub = shot();
    const std::string invoke = "exec,duel.advduel.invokerune,";
    const std::string pay = "exec,duel.advduel.activatepower,";
    const std::string attack = "exec,duel.advduel.vorhast.attack,";
    const std::string defend = "exec,duel.advduel.vorhast.defense,";
    const std::string endTurn = "exec,duel.advduel.endturn,";

    ASSERT_TRUE(proceed(client, kWelcome));
    ASSERT_TRUE(await(client, kWelcomeDuels));
    tapAt(client, kDuels);
    ASSERT_TRUE(await(client, kCreateLesson));
    ASSERT_TRUE(standin.waitForJournal("exec,duel.getduels,"));
    EXPECT_TRUE(waitForStill(client, kCreateDuel, 1000ms));
    tapAt(client, kCreateDuel);
    ASSERT_TRUE(standin.waitForJournal(request("duel.createduel", "allow_pattern=TRAINERVH2&")));

    // The trainer sits down, and the lesson points at Start.
    ASSERT_TRUE(await(client, kStartLesson));
    ASSERT_TRUE(tapFor(standin, client, at.start(), "exec,duel.advduel.start,", 1));
    for (const Lesson* l : {&kStarted1, &kStarted2, &kStarted3}) ASSERT_TRUE(proceed(client, *l));

    // The first turn: the hand H1 and H4 Spark Bolt, H2 Young Wolf, H3 Swift
    // Wolf, H5 Wolf Shepherd.
    ASSERT_TRUE(await(client, kStarted4));
    ASSERT_TRUE(doubleTapFor(standin, client, at.handCard(0, 5), invoke, 1));
    ASSERT_TRUE(await(client, kFirstCreature));
    ASSERT_TRUE(doubleTapFor(standin, client, at.handCard(1, 4), pay, 1));
    // The wolf framed moves the lesson's mark to the magnifier; the zoom
    // closed ends the lesson.
    ASSERT_TRUE(await(client, kZoom));
    EXPECT_TRUE(waitForStill(client, at.table(), 1500ms));
    Screenshot before = shot();
    tapAt(client, at.ownCreature(0));
    EXPECT_TRUE(waitForChange(client, before, at.magnifier(), 0.1)) << "no mark on the magnifier";
    EXPECT_TRUE(waitForStill(client, at.table()));
    before = shot();
    tapAt(client, at.magnifier());
    EXPECT_TRUE(waitForChange(client, before, at.zoomCorner(), 0.3)) << "no zoom";
    EXPECT_TRUE(waitForStill(client, at.table(), 800ms));
    tapAt(client, at.zoomCorner());
    ASSERT_TRUE(proceed(client, kZoomInfo));
    ASSERT_TRUE(await(client, kEndTurn));
    ASSERT_TRUE(tapFor(standin, client, at.endTurn(), endTurn, 1));

    // The trainer's wolf attacks; No defend shows beside the lesson, and
    // the young wolf defends. The fight is explained, then its result.
    ASSERT_TRUE(await(client, kAttacked));
    const Screenshot noDefend = shot();
    doubleTapAt(client, at.ownCreature(0));
    ASSERT_TRUE(standin.waitForLines(defend, 1));
    ASSERT_TRUE(proceed(client, kFight));
    ASSERT_TRUE(await(client, kFightResult));
    saveArtifact("tutorial_duel_fight_result.png");
    ASSERT_TRUE(proceed(client, kFightResult));

    // The second turn draws H6: the power H4, then the young wolf H6 and the
    // swift wolf H3, paid with H1 and H4; the young wolf's attack meets the
    // trainer's wolf, and the swift wolf's reaches the trainer.
    ASSERT_TRUE(await(client, kSecondPower));
    ASSERT_TRUE(doubleTapFor(standin, client, at.handCard(0, 4), invoke, 2));
    ASSERT_TRUE(await(client, kSecondWolf));
    ASSERT_TRUE(doubleTapFor(standin, client, at.handCard(2, 3), pay, 2));
    ASSERT_TRUE(await(client, kThirdWolf));
    ASSERT_TRUE(doubleTapFor(standin, client, at.handCard(0, 2), pay, 3));
    ASSERT_TRUE(await(client, kAttack));
    ASSERT_TRUE(doubleTapFor(standin, client, at.ownCreature(1), attack, 1));
    ASSERT_TRUE(proceed(client, kFightResult));
    ASSERT_TRUE(doubleTapFor(standin, client, at.ownCreature(0), attack, 2));
    ASSERT_TRUE(proceed(client, kUndefended));
    ASSERT_TRUE(await(client, kRemindEnd));
    ASSERT_TRUE(tapFor(standin, client, at.endTurn(), endTurn, 2));

    // The trainer's second draw empties its deck; its archer shoots past
    // the swift wolf, which cannot stop a ranged attack, and the table
    // lets it through by itself.
    ASSERT_TRUE(proceed(client, kDeathMode));
    ASSERT_TRUE(proceed(client, kRangedAttack));
    ASSERT_TRUE(standin.waitForLines(defend, 2));

    // The third turn draws H7, the archer, paid with both powers; the swift
    // wolf's attack falls on the trainer's archer.
    ASSERT_TRUE(standin.waitForJournal("runeid=H7&id=D101", 60s));
    ASSERT_TRUE(doubleTapFor(standin, client, at.handCard(1, 2), pay, 5));
    ASSERT_TRUE(proceed(client, kOwnArcher));
    ASSERT_TRUE(doubleTapFor(standin, client, at.ownCreature(1), attack, 3));
    ASSERT_TRUE(proceed(client, kFightResult));
    ASSERT_TRUE(tapFor(standin, client, at.endTurn(), endTurn, 3));

    // The trainer's archer again, No defend as it showed first, and the own
    // archer defends: the trainer's last creature falls.
    ASSERT_TRUE(waitForLook(client, noDefend, middleOf(at.noDefend()))) << "no second archer";
    doubleTapAt(client, at.ownCreature(0));
    ASSERT_TRUE(standin.waitForLines(defend, 3));

    // The fourth turn draws H8: the shepherd, paid with both powers, and
    // End Turn; the trainer gives up.
    ASSERT_TRUE(standin.waitForJournal("runeid=H8&id=D101", 60s));
    ASSERT_TRUE(doubleTapFor(standin, client, at.handCard(0, 2), pay, 7));
    ASSERT_TRUE(proceed(client, kShepherd));
    ASSERT_TRUE(tapFor(standin, client, at.endTurn(), endTurn, 4));
    ASSERT_TRUE(showsResult(standin, client, "Pip", "tutorial_duel_result.png"));
    returnToHub(standin, client, hub);

    expectInOrder(standin.journal(), {request("duel.createduel", "allow_pattern=TRAINERVH2&"),
                                      move("start"),
                                      move("invokerune", "H1"),
                                      move("setselectedrune", "H2"),
                                      move("activatepower", "H1"),
                                      move("endturn"),
                                      move("vorhast.defense", "H2"),
                                      move("invokerune", "H4"),
                                      move("setselectedrune", "H6"),
                                      move("activatepower", "H1"),
                                      move("setselectedrune", "H3"),
                                      move("activatepower", "H4"),
                                      move("vorhast.attack", "H6"),
                                      move("vorhast.attack", "H3"),
                                      move("endturn"),
                                      move("vorhast.defense"),
                                      move("setselectedrune", "H7"),
                                      move("activatepower", "H1"),
                                      move("activatepower", "H4"),
                                      move("vorhast.attack", "H3"),
                                      move("endturn"),
                                      move("vorhast.defense", "H7"),
                                      move("setselectedrune", "H5"),
                                      move("activatepower", "H1"),
                                      move("activatepower", "H4"),
                                      move("endturn"),
                                      request("duel.getduelresultsext", "id=D101&nick=Pip\"")});
}

}  // namespace
}  // namespace vh::e2e
