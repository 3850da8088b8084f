#include "standin/DuelDirector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vh::standin {
namespace {

// Three kinds of card, numbers chosen so that each fight outcome can be
// told apart: the wolf falls to the bear, the bear holds against the wolf,
// and only the archer can stop the archer.
constexpr const char* kCards = R"(# a comment line
[POW-SPARK]
TYPE: 2
SKILL: SKILL-P-POWER 1
[CRE-WOLF]
TYPE: 3
SKILL: SKILL-C-ATTACK 2
SKILL: SKILL-C-DEFENSE 0
SKILL: SKILL-C-PV 2
SKILL: SKILL-C-INVPOWER 1
[CRE-BEAR]
TYPE: 3
SKILL: SKILL-C-ATTACK 3
SKILL: SKILL-C-DEFENSE 1
SKILL: SKILL-C-PV 4
SKILL: SKILL-C-INVPOWER 2
[CRE-ARCHER]
TYPE: 3
SKILL: SKILL-C-ATTACK 3
SKILL: SKILL-C-PV 3
SKILL: SKILL-C-INVPOWER 1
SKILL: SKILL-C-RANGE 2
LEGEND.en: not a number: SKILL: x
)";

// The messages of a reply, each as "rc RULE PARAMS", "exec RULE PARAMS" or
// "col RULE ROWS", the delays between them left out.
std::vector<std::string> messages(const std::vector<Action>& actions) {
    std::vector<std::string> out;
    for (const auto& a : actions) {
        if (a.kind != Action::Kind::Send) continue;
        std::string bytes = a.bytes;
        for (size_t end; (end = bytes.find("@#@")) != std::string::npos; bytes.erase(0, end + 3)) {
            std::string m = bytes.substr(0, end);
            const size_t c1 = m.find(',');
            const size_t c2 = m.find(',', c1 + 1);
            std::string head = m.substr(0, c1);
            std::string rule = m.substr(c1 + 1, c2 - c1 - 1);
            if (head == "col") {
                const size_t rows = m.find("@@@");
                const size_t total = m.rfind(',', rows);
                out.push_back("col " + rule + " " + m.substr(total + 1, rows - total - 1));
            } else {
                const size_t quote = m.find('"');
                out.push_back(head + " " + rule + " " + m.substr(quote + 1, m.size() - quote - 2));
            }
        }
    }
    return out;
}

class DuelTable : public ::testing::Test {
  protected:
    DuelScript rival() {
        DuelScript s;
        s.opponent = "Rival";
        s.level = 12;
        s.profession = "PRF-WARLORD";
        s.playerDeck = {"POW-SPARK", "CRE-WOLF", "POW-SPARK", "CRE-BEAR", "CRE-WOLF", "CRE-WOLF"};
        s.opponentDeck = {"POW-SPARK", "CRE-WOLF", "CRE-ARCHER", "POW-SPARK"};
        s.hand = 4;
        s.opponentHand = 4;
        return s;
    }
    void build(std::vector<DuelScript> scripts) {
        director = std::make_unique<DuelDirector>(std::move(scripts), readCardBook(kCards));
    }
    std::vector<std::string> ask(const std::string& rule, const std::string& params) {
        auto reply = director->answer(rule, params, "Wren");
        EXPECT_TRUE(reply) << rule << " " << params;
        return reply ? messages(*reply) : std::vector<std::string>{};
    }
    // A duel created by Wren and started, its opening dealt: Wren on turn
    // with H1 to H4 (spark, wolf, spark, bear) in hand.
    std::string started() {
        auto created = ask("duel.createduel", "max_players=2&");
        EXPECT_EQ(created.at(0), "rc duel.createduel rc=true&duelid=D101&");
        ask("duel.advduel.getplayingrunes", "id=D101");  // before the start: the board only
        ask("duel.getduelplayers", "id=D101&");
        ask("duel.advduel.start", "id=D101&");
        ask("duel.advduel.getplayingrunes", "id=D101");
        return "id=D101&";
    }
    std::unique_ptr<DuelDirector> director;
};

TEST_F(DuelTable, ReadsTheNumbersOfEachKindOfCard) {
    const CardBook book = readCardBook(kCards);
    ASSERT_EQ(book.size(), 4u);
    EXPECT_EQ(book.at("POW-SPARK").kind, CardStats::Kind::Power);
    EXPECT_EQ(book.at("POW-SPARK").energy, 1);
    const CardStats& bear = book.at("CRE-BEAR");
    EXPECT_EQ(bear.kind, CardStats::Kind::Creature);
    EXPECT_EQ(bear.attack, 3);
    EXPECT_EQ(bear.defense, 1);
    EXPECT_EQ(bear.life, 4);
    EXPECT_EQ(bear.cost, 2);
    EXPECT_FALSE(bear.ranged);
    EXPECT_TRUE(book.at("CRE-ARCHER").ranged);
    EXPECT_TRUE(readCardBook("SKILL: SKILL-C-PV 3\n[]\n[X\n").empty());
}

// The waiting room of a duel the player creates: alone at first, then the
// opponent joins ready; the start runs it and the first board request deals
// the opening: counts and lives, the player's turn, the player's hand face
// up and the opponent's face down.
TEST_F(DuelTable, SeatsTheOpponentAndDealsTheOpeningInOrder) {
    build({rival()});
    ASSERT_EQ(ask("duel.createduel", "max_players=2&").at(0),
              "rc duel.createduel rc=true&duelid=D101&");
    EXPECT_EQ(ask("duel.getduelinfo", "id=D101&").at(0),
              "rc duel.getduelinfo rc=true&duelid=D101&player_creator=Wren&turn_time=60&");
    EXPECT_EQ(ask("duel.getduelplayers", "id=D101&"),
              (std::vector<std::string>{"col duel.getduelplayers 1",
                                        "exec duel.evt.playerjoined duelid=D101&nick=Rival&"}));
    EXPECT_EQ(ask("duel.getduelplayers", "id=D101&"),
              std::vector<std::string>{"col duel.getduelplayers 2"});
    EXPECT_EQ(ask("duel.advduel.start", "id=D101&"),
              (std::vector<std::string>{"rc duel.advduel.start rc=true&",
                                        "exec duel.evt.duelrunning duelid=D101&"}));
    EXPECT_EQ(ask("duel.advduel.start", "id=D101&").at(0),
              "rc duel.advduel.start rc=false&error=DUEL_ALREADY_STARTED&");
    EXPECT_EQ(
        ask("duel.advduel.getplayingrunes", "id=D101&"),
        (std::vector<std::string>{
            "col duel.advduel.getplayingrunes 0",
            "exec duel.evt.totalrunes duelid=D101&nick=Wren&count=6&",
            "exec duel.evt.totalrunes duelid=D101&nick=Rival&count=4&",
            "exec duel.evt.maxpv duelid=D101&nick=Wren&pv=20&",
            "exec duel.evt.maxpv duelid=D101&nick=Rival&pv=20&",
            "exec duel.evt.beginplayerturn duelid=D101&nick=Wren&turn_max_time=60&"
            "total_duel_time=0&",
            "exec duel.evt.shownewrune duelid=D101&nick=Wren&definition_code=POW-SPARK&id=H1&",
            "exec duel.evt.shownewrune duelid=D101&nick=Wren&definition_code=CRE-WOLF&id=H2&",
            "exec duel.evt.shownewrune duelid=D101&nick=Wren&definition_code=POW-SPARK&id=H3&",
            "exec duel.evt.shownewrune duelid=D101&nick=Wren&definition_code=CRE-BEAR&id=H4&",
            "exec duel.evt.shownewrune duelid=D101&nick=Rival&id=O1&",
            "exec duel.evt.shownewrune duelid=D101&nick=Rival&id=O2&",
            "exec duel.evt.shownewrune duelid=D101&nick=Rival&id=O3&",
            "exec duel.evt.shownewrune duelid=D101&nick=Rival&id=O4&",
        }));
    // Asked again, the board comes without a second deal.
    EXPECT_EQ(ask("duel.advduel.getplayingrunes", "id=D101&"),
              std::vector<std::string>{"col duel.advduel.getplayingrunes 0"});
}

// Each move the table could not make is refused with the server's code and
// changes nothing; the ones it can make answer with their events.
TEST_F(DuelTable, AcceptsTheMovesTheTableCanMakeAndRefusesTheRest) {
    build({rival()});
    const std::string id = started();
    struct Case {
        const char* rule;
        std::string params;
        std::vector<std::string> reply;
    };
    const std::string duel = "duelid=D101&";
    const Case cases[] = {
        // A creature is paid for, not invoked; a card not in the hand.
        {"duel.advduel.invokerune",
         id + "runeid=H2&",
         {"rc duel.advduel.invokerune rc=false&error=ERROR_WRONG_STATE&"}},
        {"duel.advduel.invokerune",
         id + "runeid=O1&",
         {"rc duel.advduel.invokerune rc=false&error=ERROR_OBJECT_NOT_EXISTS&"}},
        {"duel.advduel.invokerune",
         id + "runeid=H1&",
         {"rc duel.advduel.invokerune rc=true&",
          "exec duel.evt.invokerune " + duel + "nick=Wren&definition_code=POW-SPARK&id=H1&"}},
        {"duel.advduel.invokerune",
         id + "runeid=H1&",
         {"rc duel.advduel.invokerune rc=false&error=ERROR_OBJECT_NOT_EXISTS&"}},
        {"duel.advduel.activatepower",
         id + "runeid=H3&",
         {"rc duel.advduel.activatepower rc=false&error=ERROR_OBJECT_NOT_EXISTS&"}},
        // The wolf selected, the power's use brings it out.
        {"duel.advduel.setselectedrune",
         id + "runeid=H2&",
         {"rc duel.advduel.setselectedrune rc=true&"}},
        {"duel.advduel.activatepower",
         id + "runeid=H1&",
         {"rc duel.advduel.activatepower rc=true&id=H1&",
          "exec duel.evt.activaterune " + duel + "nick=Wren&id=H1&",
          "exec duel.evt.invokerune " + duel + "nick=Wren&definition_code=CRE-WOLF&id=H2&"}},
        {"duel.advduel.activatepower",
         id + "runeid=H1&",
         {"rc duel.advduel.activatepower rc=false&error=ERROR_OBJECT_ALREADY_USED&"}},
        // The bear needs two, and one power is left to invoke: half paid.
        {"duel.advduel.invokerune",
         id + "runeid=H3&",
         {"rc duel.advduel.invokerune rc=true&",
          "exec duel.evt.invokerune " + duel + "nick=Wren&definition_code=POW-SPARK&id=H3&"}},
        {"duel.advduel.setselectedrune",
         id + "runeid=H4&",
         {"rc duel.advduel.setselectedrune rc=true&"}},
        {"duel.advduel.activatepower",
         id + "runeid=H3&",
         {"rc duel.advduel.activatepower rc=true&id=H3&",
          "exec duel.evt.activaterune " + duel + "nick=Wren&id=H3&"}},
        {"duel.advduel.vorhast.attack",
         id + "runeid=H2",
         {"rc duel.advduel.vorhast.attack rc=false&error=MSG_ADVDUEL_VH_CANNOTATTACKFIRSTTURN&"}},
        {"duel.advduel.vorhast.defense",
         id,
         {"rc duel.advduel.vorhast.defense rc=false&error=ERROR_WRONG_STATE&"}},
        {"duel.advduel.discardcards",
         id + "ids=H4&",
         {"rc duel.advduel.discardcards rc=false&error=ERROR_WRONG_STATE&"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ask(c.rule, c.params), c.reply) << c.rule << " " << c.params;
    }
    auto own = director->seat("D101", false);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->hand, std::vector<std::string>{"H4"});
    EXPECT_EQ(own->board, (std::vector<std::string>{"H1", "H2", "H3"}));
    EXPECT_EQ(own->deck, 2u);
    // Out of turn every move is refused.
    ask("duel.advduel.endturn", id);
    for (const char* rule : {"duel.advduel.endturn", "duel.advduel.invokerune",
                             "duel.advduel.activatepower", "duel.advduel.vorhast.attack"}) {
        EXPECT_EQ(ask(rule, id + "runeid=H2&").at(0),
                  "rc " + std::string(rule) + " rc=false&error=ERROR_WRONG_STATE&")
            << rule;
    }
}

// The opponent's turn: its turn begins with its cards refreshed and a card
// drawn face down, its powers come out, then each creature it can pay for,
// then its creatures attack one at a time, each waiting for the player's
// defence; after the last the player's turn begins with a draw.
TEST_F(DuelTable, PlaysTheOpponentsTurnOneAttackAtATime) {
    build({rival()});
    const std::string id = started();
    const std::string duel = "duelid=D101&";
    EXPECT_EQ(
        ask("duel.advduel.endturn", id),
        (std::vector<std::string>{
            "rc duel.advduel.endturn rc=true&",
            "exec duel.evt.beginplayerturn " + duel +
                "nick=Rival&turn_max_time=60&total_duel_time=30&",
            "exec duel.evt.activaterunes " + duel + "nick=Rival&",
            "exec duel.evt.invokerune " + duel + "nick=Rival&definition_code=POW-SPARK&id=O1&",
            "exec duel.evt.invokerune " + duel + "nick=Rival&definition_code=POW-SPARK&id=O4&",
            "exec duel.evt.activaterune " + duel + "nick=Rival&id=O1&",
            "exec duel.evt.invokerune " + duel + "nick=Rival&definition_code=CRE-WOLF&id=O2&",
            "exec duel.evt.activaterune " + duel + "nick=Rival&id=O4&",
            "exec duel.evt.invokerune " + duel + "nick=Rival&definition_code=CRE-ARCHER&id=O3&",
            "exec duel.evt.vorhast.attack " + duel + "nick=Rival&id=O2&",
        }));
    // A defender that is not on the board is refused.
    EXPECT_EQ(ask("duel.advduel.vorhast.defense", id + "runeid=H9&").at(0),
              "rc duel.advduel.vorhast.defense rc=false&error=ERROR_OBJECT_NOT_EXISTS&");
    EXPECT_EQ(ask("duel.advduel.vorhast.defense", id),
              (std::vector<std::string>{
                  "rc duel.advduel.vorhast.defense rc=true&",
                  "exec duel.evt.vorhast.combatresult " + duel +
                      "nick=Rival&defender=avatar&damagedone.0=2&damagedoneplayer.0=Wren&",
                  "exec duel.evt.setpv " + duel + "nick=Wren&pv=18&",
                  "exec duel.evt.vorhast.attack " + duel + "nick=Rival&id=O3&",
              }));
    EXPECT_EQ(ask("duel.advduel.vorhast.defense", id),
              (std::vector<std::string>{
                  "rc duel.advduel.vorhast.defense rc=true&",
                  "exec duel.evt.vorhast.combatresult " + duel +
                      "nick=Rival&defender=avatar&damagedone.0=3&damagedoneplayer.0=Wren&",
                  "exec duel.evt.setpv " + duel + "nick=Wren&pv=15&",
                  "exec duel.evt.beginplayerturn " + duel +
                      "nick=Wren&turn_max_time=60&total_duel_time=60&",
                  "exec duel.evt.activaterunes " + duel + "nick=Wren&",
                  "exec duel.evt.shownewrune " + duel + "nick=Wren&definition_code=CRE-WOLF&id=H5&",
              }));
    EXPECT_EQ(director->seat("D101", false)->life, 15);
    EXPECT_EQ(director->seat("D101", true)->board,
              (std::vector<std::string>{"O1", "O4", "O2", "O3"}));
}

// A fight: each creature takes the other's attack less its own defence, the
// fallen leave the board, and the opponent defends only with a creature
// that outlives the blow.
TEST_F(DuelTable, ResolvesFightsByAttackAgainstDefence) {
    DuelScript script = rival();
    script.playerDeck = {"POW-SPARK", "POW-SPARK", "CRE-BEAR", "CRE-WOLF", "POW-SPARK"};
    script.opponentDeck = {"CRE-BEAR", "CRE-WOLF"};
    script.trainer = true;  // brings them out for nothing
    build({script});
    const std::string id = started();
    const std::string duel = "duelid=D101&";
    for (const char* power : {"H1", "H2"}) ask("duel.advduel.invokerune", id + "runeid=" + power);
    ask("duel.advduel.setselectedrune", id + "runeid=H3&");
    ask("duel.advduel.activatepower", id + "runeid=H1&");
    ask("duel.advduel.activatepower", id + "runeid=H2&");
    // The trainer's bear and wolf out; the bear attacks, the own bear holds:
    // 3 - 1 each way.
    ask("duel.advduel.endturn", id);
    EXPECT_EQ(ask("duel.advduel.vorhast.defense", id + "runeid=H3&"),
              (std::vector<std::string>{
                  "rc duel.advduel.vorhast.defense rc=true&",
                  "exec duel.evt.vorhast.defense " + duel + "nick=Wren&runeid=H3&",
                  "exec duel.evt.vorhast.combatresult " + duel +
                      "nick=Rival&defender=H3&damagedone2defender=2&defendercurrentlife=2&"
                      "damagedone2attacker=2&attackercurrentlife=2&",
                  "exec duel.evt.vorhast.attack " + duel + "nick=Rival&id=O2&",
              }));
    // The wolf against the wounded bear: the wolf falls, the bear holds.
    EXPECT_EQ(ask("duel.advduel.vorhast.defense", id + "runeid=H3&").at(2),
              "exec duel.evt.vorhast.combatresult " + duel +
                  "nick=Rival&defender=H3&damagedone2defender=1&defendercurrentlife=1&"
                  "damagedone2attacker=3&attackercurrentlife=0&runedestroy.0=O2&");
    EXPECT_EQ(director->seat("D101", true)->board, std::vector<std::string>{"O1"});
    // The own bear attacks; the trainer always defends, and both fall.
    EXPECT_EQ(ask("duel.advduel.vorhast.attack", id + "runeid=H3"),
              (std::vector<std::string>{
                  "rc duel.advduel.vorhast.attack rc=true&",
                  "exec duel.evt.vorhast.attack " + duel + "nick=Wren&id=H3&",
                  "exec duel.evt.vorhast.defense " + duel + "nick=Rival&runeid=O1&",
                  "exec duel.evt.vorhast.combatresult " + duel +
                      "nick=Wren&defender=O1&damagedone2defender=2&defendercurrentlife=0&"
                      "damagedone2attacker=2&attackercurrentlife=0&runedestroy.0=O1&"
                      "runedestroy.1=H3&",
              }));
    EXPECT_EQ(ask("duel.advduel.vorhast.attack", id + "runeid=H3").at(0),
              "rc duel.advduel.vorhast.attack rc=false&error=ERROR_OBJECT_NOT_EXISTS&");
    // With no creature left anywhere, the trainer gives up at its turn.
    EXPECT_EQ(ask("duel.advduel.endturn", id),
              (std::vector<std::string>{"rc duel.advduel.endturn rc=true&",
                                        "exec duel.evt.end.surrender " + duel + "nick=Rival&"}));
    EXPECT_EQ(ask("duel.getduelresultsext", "id=D101&").at(0),
              "rc duel.getduelresultsext rc=true&won_xp=120&won_gold=35&final_state=2&"
              "iswinner=1&xptolevelup=180&");
}

// Attacking uses a creature until its owner's next turn: it cannot defend,
// on either side, while a trainer still defends with whatever it has.
TEST_F(DuelTable, ACreatureThatAttackedCannotDefendUntilItsOwnersTurn) {
    build({rival()});
    const std::string id = started();
    const std::string duel = "duelid=D101&";
    ask("duel.advduel.invokerune", id + "runeid=H1&");
    ask("duel.advduel.setselectedrune", id + "runeid=H2&");
    ask("duel.advduel.activatepower", id + "runeid=H1&");
    ask("duel.advduel.endturn", id);
    ask("duel.advduel.vorhast.defense", id);
    ask("duel.advduel.vorhast.defense", id);
    // Rival's wolf and archer attacked: neither stops the own wolf.
    EXPECT_EQ(ask("duel.advduel.vorhast.attack", id + "runeid=H2"),
              (std::vector<std::string>{
                  "rc duel.advduel.vorhast.attack rc=true&",
                  "exec duel.evt.vorhast.attack " + duel + "nick=Wren&id=H2&",
                  "exec duel.evt.vorhast.combatresult " + duel +
                      "nick=Wren&defender=avatar&damagedone.0=2&damagedoneplayer.0=Rival&",
                  "exec duel.evt.setpv " + duel + "nick=Rival&pv=18&",
              }));
    ask("duel.advduel.endturn", id);
    EXPECT_EQ(ask("duel.advduel.vorhast.defense", id + "runeid=H2&").at(0),
              "rc duel.advduel.vorhast.defense rc=false&error=ERROR_OBJECT_ALREADY_USED&");
    EXPECT_EQ(ask("duel.advduel.vorhast.defense", id).at(0),
              "rc duel.advduel.vorhast.defense rc=true&");
}

// The duel ends when a life reaches zero, or when the player surrenders.
TEST_F(DuelTable, EndsByALifeAtZeroOrASurrender) {
    DuelScript script = rival();
    script.life = 2;
    build({script});
    std::string id = started();
    const std::string duel = "duelid=D101&";
    ask("duel.advduel.endturn", id);
    EXPECT_EQ(ask("duel.advduel.vorhast.defense", id),
              (std::vector<std::string>{
                  "rc duel.advduel.vorhast.defense rc=true&",
                  "exec duel.evt.vorhast.combatresult " + duel +
                      "nick=Rival&defender=avatar&damagedone.0=2&damagedoneplayer.0=Wren&",
                  "exec duel.evt.setpv " + duel + "nick=Wren&pv=0&",
                  "exec duel.evt.playerisdeath " + duel + "nick=Wren&",
                  "exec duel.evt.end.dead " + duel,
              }));
    EXPECT_EQ(ask("duel.advduel.vorhast.defense", id).at(0),
              "rc duel.advduel.vorhast.defense rc=false&error=ERROR_WRONG_STATE&");
    EXPECT_EQ(ask("duel.getduelresultsext", "id=D101&").at(0),
              "rc duel.getduelresultsext rc=true&won_xp=20&won_gold=5&final_state=2&"
              "iswinner=0&xptolevelup=180&");

    ask("duel.createduel", "");
    ask("duel.advduel.start", "id=D102&");  // refused: the opponent is not seated yet
    ask("duel.getduelplayers", "id=D102&");
    ask("duel.advduel.start", "id=D102&");
    EXPECT_EQ(ask("duel.surrender", "id=D102&"),
              (std::vector<std::string>{"rc duel.surrender rc=true&",
                                        "exec duel.evt.end.surrender duelid=D102&nick=Wren&"}));
}

// Which script plays a duel: the first whose conditions the opening request
// holds and whose character is the player; a joined duel keeps its id and
// its creator is the opponent, who starts it once the player is ready.
TEST_F(DuelTable, PicksTheScriptByTheOpeningRequestAndStartsAJoinedDuel) {
    DuelScript trainer = rival();
    trainer.opponent = "TRAINERVH2";
    trainer.conditions = {{"allow_pattern", "TRAINERVH2"}};
    DuelScript pips = rival();
    pips.opponent = "Tordek";
    pips.character = "Pip";
    build({trainer, pips, rival()});
    ask("duel.createduel", "allow_pattern=TRAINERVH2&max_players=2&");
    ask("duel.createduel", "max_players=2&");
    EXPECT_EQ(ask("duel.getduelplayers", "id=D101&").at(1),
              "exec duel.evt.playerjoined duelid=D101&nick=TRAINERVH2&");
    EXPECT_EQ(ask("duel.getduelplayers", "id=D102&").at(1),
              "exec duel.evt.playerjoined duelid=D102&nick=Rival&");
    ASSERT_TRUE(director->answer("duel.createduel", "", "Pip"));
    EXPECT_EQ(messages(*director->answer("duel.getduelplayers", "id=D103&", "Pip")).at(1),
              "exec duel.evt.playerjoined duelid=D103&nick=Tordek&");

    EXPECT_EQ(ask("duel.join", "id=J-7&").at(0), "rc duel.join rc=true&duelid=J-7&");
    EXPECT_EQ(ask("duel.getduelinfo", "id=J-7&").at(0),
              "rc duel.getduelinfo rc=true&duelid=J-7&player_creator=Rival&turn_time=60&");
    EXPECT_EQ(ask("duel.advduel.start", "id=J-7&").at(0),
              "rc duel.advduel.start rc=false&error=ERROR_NOT_OWNER&");
    EXPECT_EQ(ask("duel.setplayerready", "id=J-7&"),
              (std::vector<std::string>{"rc duel.setplayerready rc=true&",
                                        "exec duel.evt.duelrunning duelid=J-7&"}));
    // Sent to a duel it never heard of: seated at once.
    EXPECT_EQ(ask("duel.getduelinfo", "id=M-1&").at(0),
              "rc duel.getduelinfo rc=true&duelid=M-1&player_creator=Rival&turn_time=60&");

    // Not the director's: another rule, a duel it does not hold, no script.
    EXPECT_FALSE(director->answer("player.getplayerinfo", "", "Wren"));
    EXPECT_FALSE(director->answer("duel.advduel.endturn", "id=X&", "Wren"));
    DuelDirector none({}, {});
    EXPECT_FALSE(none.answer("duel.createduel", "", "Wren"));
}

}  // namespace
}  // namespace vh::standin
