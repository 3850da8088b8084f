/*
 * Hands small scripts to Scenario::parse as text and checks what comes out, down to the bytes
 * meant for the wire. Statements work in sequence: a when or connect line opens a block that takes
 * the action lines after it, a duel line takes settings, and an as line decides whom the following
 * blocks answer. Expected bytes come partly from message helpers and partly from literals, which
 * pin the wire form independently of those helpers. A bad script must give a false result, and the
 * error text, where a test asks for it, names the line or the limit.
 */
#include "standin/Scenario.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vh::standin {
namespace {

TEST(Scenario, RowsOfOneShapeNumberTheirColumns) {
    // {i} counts from 1 and is replaced wherever it stands, even twice in one cell: for the second
    // of the two rows P{i}{i} becomes P22. A cell without it, such as K, is repeated as it is.
    // Single and repeated rows fill the same collection in script order.
    const std::string text = R"(when duel.getduels
  collection duel.getduels 3
    row A,x
    rows 2 D{i},P{i}{i},K
)";
    std::string error;
    auto scenario = Scenario::parse(text, &error);
    ASSERT_TRUE(scenario) << error;
    EXPECT_EQ(scenario->rules.at(0).actions.at(0).bytes,
              collectionMessage("duel.getduels", 3,
                                {{"A", "x"}, {"D1", "P11", "K"}, {"D2", "P22", "K"}}));
    // The first text has rows with no collection open, the second a count that is not a number.
    for (const char* bad : {"when r\n  rows 2 A\n", "when r\n  collection r 1\n    rows x A\n"}) {
        EXPECT_FALSE(Scenario::parse(bad)) << bad;
    }
}

// A count asks for rows, not memory: past what all the collections of one
// scenario may hold, "rows" is refused, however the rows are spread.
TEST(Scenario, RowsStopAtTheScenariosLimit) {
    std::string error;
    EXPECT_FALSE(Scenario::parse("when r\n  collection r 1\n    rows 2000000000 A{i}\n", &error));
    EXPECT_NE(error.find("limit"), std::string::npos) << error;
    EXPECT_FALSE(Scenario::parse("when r\n  collection r 1\n    rows 2000000000\n"));
    // The total of 1 is not compared with the 200000 rows that follow it, so the script parses.
    // Three copies make 600000 rows in three separate blocks, none too large alone; their refusal
    // shows that the count runs on across blocks.
    const std::string third = "when r\n  collection r 1\n    rows 200000 A\n";
    EXPECT_TRUE(Scenario::parse(third));
    EXPECT_FALSE(Scenario::parse(third + third + third));
    // A caller's own limit is kept the same way.
    EXPECT_FALSE(Scenario::parse(third, nullptr, size_t{1} << 20));
    // The same limit of 1048576 that refused 200000 rows accepts 2000, so a small limit does not
    // simply refuse everything.
    EXPECT_TRUE(
        Scenario::parse("when r\n  collection r 1\n    rows 2000 A\n", nullptr, size_t{1} << 20));
}

TEST(Scenario, EventsOfOneShapeGoOutTogetherNumbered) {
    const std::string text = R"(when cityroom.say
  event cityroom.playersaid nick=Wren&text=hi&
  events 3 cityroom.playersaid nick=P{i}&text=line {i} of 3&
)";
    std::string error;
    auto scenario = Scenario::parse(text, &error);
    ASSERT_TRUE(scenario) << error;
    const auto& actions = scenario->rules.at(0).actions;
    // One event line and one events line make two actions: the three repeated messages are joined
    // in the bytes of a single action, not spread over three.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[1].bytes,
              eventMessage("cityroom.playersaid", "nick=P1&text=line 1 of 3&") +
                  eventMessage("cityroom.playersaid", "nick=P2&text=line 2 of 3&") +
                  eventMessage("cityroom.playersaid", "nick=P3&text=line 3 of 3&"));
    // In order: no rule after the count, a count that is not a number, and an events line outside
    // any block.
    for (const char* bad : {"when r\n  events 2\n", "when r\n  events x r a=1\n", "events 2 r\n"}) {
        EXPECT_FALSE(Scenario::parse(bad)) << bad;
    }
    // They share the rows' limit.
    EXPECT_FALSE(Scenario::parse("when r\n  events 2000000000 r a={i}\n", &error));
    EXPECT_NE(error.find("limit"), std::string::npos) << error;
    // Each half must pass alone under the same limit, or the refusal of the two together would
    // prove nothing about sharing. On the wire a row here takes 18 bytes and an event 19, about
    // 3.7 million in all and below the 8388608 of kLimit, so the limit weighs more than the text
    // sent.
    const std::string rows = "when r\n  collection r 1\n    rows 100000 A\n";
    const std::string events = "when q\n  events 100000 r a=1\n";
    constexpr size_t kLimit = size_t{1} << 23;
    EXPECT_TRUE(Scenario::parse(rows, nullptr, kLimit));
    EXPECT_TRUE(Scenario::parse(events, nullptr, kLimit));
    EXPECT_FALSE(Scenario::parse(rows + events, nullptr, kLimit));
}

TEST(Scenario, ParsesRulesConnectStepsAndTheThreeWireForms) {
    const std::string text = R"(# a comment
session S-{n}-x

connect
  event cityroom.playerjoined nick=Ann&
connect 2 silent
  close

when player.getplayerinfo nick=Hero cached times 2
  delay 50
  split 4
  answer player.getplayerinfo rc=true&nick=Hero&level=3&
  collection cards.list 2
    row C1,3
    row C2
  raw a\0b\\c\n\xC3\xBA
  zero
  close
)";
    std::string error;
    auto scenario = Scenario::parse(text, &error);
    ASSERT_TRUE(scenario) << error;
    EXPECT_EQ(scenario->sessionFor(12), "S-12-x");

    ASSERT_EQ(scenario->onConnect.size(), 2u);
    // A connect line without a number is stored as connection 0. A script cannot write that value
    // itself, since "connect 0" is refused, so 0 is free to mark the unnumbered form.
    EXPECT_EQ(scenario->onConnect[0].connection, 0);
    ASSERT_EQ(scenario->onConnect[0].actions.size(), 1u);
    EXPECT_EQ(scenario->onConnect[0].actions[0].bytes,
              "exec,cityroom.playerjoined,0,0,\"nick=Ann&\"@#@");
    EXPECT_EQ(scenario->onConnect[1].connection, 2);
    EXPECT_FALSE(scenario->onConnect[0].silent);
    EXPECT_TRUE(scenario->onConnect[1].silent);
    EXPECT_EQ(scenario->onConnect[1].actions[0].kind, Action::Kind::Close);

    ASSERT_EQ(scenario->rules.size(), 1u);
    const Rule& rule = scenario->rules[0];
    EXPECT_EQ(rule.rule, "player.getplayerinfo");
    // The words "times 2" at the end of the when line become the rule's use count, while the words
    // before them are its parameters.
    EXPECT_EQ(rule.times, 2);
    EXPECT_EQ(rule.params.at("nick"), "Hero");
    // A word without "=" is kept as a key with no value. at() throws for a key that is absent, so
    // this also proves that "cached" was stored.
    EXPECT_EQ(rule.params.at("cached"), std::nullopt);
    // Nine indented lines give seven actions, because the two row lines belong to the collection
    // above them.
    ASSERT_EQ(rule.actions.size(), 7u);
    EXPECT_EQ(rule.actions[0].kind, Action::Kind::Delay);
    EXPECT_EQ(rule.actions[0].amount, 50);
    EXPECT_EQ(rule.actions[1].kind, Action::Kind::Split);
    EXPECT_EQ(rule.actions[1].amount, 4);
    EXPECT_EQ(rule.actions[2].bytes,
              "rc,player.getplayerinfo,0,0,\"rc=true&nick=Hero&level=3&\"@#@");
    // Rows may differ in length: C1 has two cells and C2 one. The 2 after the zeros is the total
    // from the script, each row starts with @@@ and six zeros, and one more @@@ closes the last
    // row before the @#@ that ends the message.
    EXPECT_EQ(rule.actions[3].bytes,
              "col,cards.list,0,0,0,0,2@@@0,0,0,0,0,0,\"C1\",\"3\"@@@0,0,0,0,0,0,\"C2\"@@@@#@");
    // The length 8 has to be given, because the second byte is zero and a string built from the
    // bare literal would stop after "a".
    EXPECT_EQ(rule.actions[4].bytes, std::string("a\0b\\c\n\xC3\xBA", 8));
    EXPECT_EQ(rule.actions[5].bytes, std::string(1, '\0'));
    EXPECT_EQ(rule.actions[6].kind, Action::Kind::Close);
}

TEST(Scenario, AccountsWithTheirCharactersTurnTheBookkeepingOn) {
    auto none = Scenario::parse("when r\n  close\n");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->keepsAccounts);

    // The bare word accounts switches the bookkeeping on with nobody registered, so keepsAccounts
    // cannot be derived from the list being non-empty.
    auto empty = Scenario::parse("accounts\n");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->keepsAccounts);
    EXPECT_TRUE(empty->accounts.empty());

    auto two = Scenario::parse(
        "account a@b.c pw1\ncharacter Wren PRF-WIZARD\ncharacter Bo PRF-ALCHEMIST\n"
        "account d@e.f pw2\nwhen login\n  close\n");
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->keepsAccounts);
    ASSERT_EQ(two->accounts.size(), 2u);
    EXPECT_EQ(two->accounts[0].email, "a@b.c");
    EXPECT_EQ(two->accounts[0].password, "pw1");
    // Character lines go to the account most recently opened: both land in the first, and the
    // second, which has none after it, stays empty.
    ASSERT_EQ(two->accounts[0].characters.size(), 2u);
    EXPECT_EQ(two->accounts[0].characters[1].nick, "Bo");
    EXPECT_EQ(two->accounts[0].characters[1].profession, "PRF-ALCHEMIST");
    EXPECT_TRUE(two->accounts[1].characters.empty());
    ASSERT_EQ(two->rules.size(), 1u);
}

// An `as` section answers only the character that logged in to the world
// with that nick; blocks outside any section answer everyone, and a section's
// block that does not apply lets the request fall through to the next one.
TEST(Scenario, AsSectionsAnswerOnlyTheirCharacter) {
    // Order matters here. The common block for Rival stands first and so wins over a section's
    // block, and the block after "as *" stands last, since it fits everyone and would otherwise
    // answer before the sections are reached.
    const std::string text = R"(when player.getplayerinfo nick=Rival
  answer player.getplayerinfo nick=Rival&
as Pip
when player.getplayerinfo
  answer player.getplayerinfo level=1&
as Wren
when player.getplayerinfo
  answer player.getplayerinfo level=12&
as *
when player.getplayerinfo
  answer player.getplayerinfo level=0&
)";
    std::string error;
    auto scenario = Scenario::parse(text, &error);
    ASSERT_TRUE(scenario) << error;
    struct Case {
        const char* character;
        const char* params;
        const char* answer;
    };
    // Wren without parameters skips the Rival block and Pip's section and gets level 12; with
    // nick=Rival she gets the first block. An empty character and one without a section both end
    // at level 0.
    const Case cases[] = {
        {"Pip", "", "level=1&"}, {"Wren", "", "level=12&"}, {"Wren", "nick=Rival&", "nick=Rival&"},
        {"", "", "level=0&"},    {"Other", "", "level=0&"},
    };
    for (const auto& c : cases) {
        // A new, empty vector for every case keeps the uses of one lookup from influencing the
        // next.
        std::vector<int> uses;
        const Rule* rule = scenario->ruleFor("player.getplayerinfo", c.params, uses, c.character);
        ASSERT_TRUE(rule) << c.character;
        EXPECT_EQ(rule->actions.at(0).bytes, answerMessage("player.getplayerinfo", c.answer))
            << c.character << " " << c.params;
    }
}

// A duel's settings follow its line; any other statement ends them.
TEST(Scenario, DuelsKeepTheirOpponentCardsAndPolicy) {
    // The second duel leaves out deck, against, life, turn and pace on purpose, to show which
    // settings carry over from the duel before it, even across an as line.
    const std::string text = R"(duel Rival 11 PRF-WARLORD
  deck CRE-WOLF POW-SPARKBOLT
  against POW-SPARKBOLT CRE-WOLF2
  hand 3
  life 12
  turn 90
  pace 0
as Pip
duel TRAINERVH2 1 PRF-IA allow_pattern=TRAINERVH2
  trainer
  hand 5 0
when duel.getduels
  collection duel.getduels 0
)";
    std::string error;
    auto scenario = Scenario::parse(text, &error);
    ASSERT_TRUE(scenario) << error;
    ASSERT_EQ(scenario->duels.size(), 2u);
    const DuelScript& rival = scenario->duels[0];
    EXPECT_EQ(rival.opponent, "Rival");
    EXPECT_EQ(rival.level, 11);
    EXPECT_EQ(rival.profession, "PRF-WARLORD");
    EXPECT_EQ(rival.opponentDeck, (std::vector<std::string>{"CRE-WOLF", "POW-SPARKBOLT"}));
    EXPECT_EQ(rival.playerDeck, (std::vector<std::string>{"POW-SPARKBOLT", "CRE-WOLF2"}));
    EXPECT_EQ(rival.hand, 3);
    // A single number after hand sets both sides, as 3 does here; two numbers set the player and
    // then the opponent, so "hand 5 0" below leaves the opponent without cards.
    EXPECT_EQ(rival.opponentHand, 3);
    EXPECT_EQ(rival.life, 12);
    EXPECT_EQ(rival.turnSeconds, 90);
    EXPECT_EQ(rival.paceMs, 0);
    EXPECT_FALSE(rival.trainer);
    // An empty character means the duel was written outside any section; the second one takes Pip
    // from the as line above it.
    EXPECT_TRUE(rival.character.empty());
    const DuelScript& trainer = scenario->duels[1];
    EXPECT_TRUE(trainer.trainer);
    EXPECT_EQ(trainer.hand, 5);
    EXPECT_EQ(trainer.opponentHand, 0);
    EXPECT_EQ(trainer.character, "Pip");
    EXPECT_EQ(trainer.conditions,
              (std::map<std::string, std::string>{{"allow_pattern", "TRAINERVH2"}}));
    // The when line ends the trainer's settings and becomes an ordinary rule, so the collection
    // under it is an action and not a misplaced duel setting.
    EXPECT_EQ(scenario->rules.size(), 1u);
    // The trainer plays with the cards and numbers of the script before it.
    EXPECT_EQ(trainer.opponentDeck, rival.opponentDeck);
    EXPECT_EQ(trainer.playerDeck, rival.playerDeck);
    EXPECT_EQ(trainer.life, 12);
    EXPECT_EQ(trainer.turnSeconds, 90);
    EXPECT_EQ(trainer.paceMs, 0);
}

TEST(Scenario, MalformedLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"answer r x=1", "line 1: 'answer' before any when or connect"},
        {"when r\n  shout", "line 2: unknown word 'shout'"},
        {"when r\n  row a", "line 2: row outside a collection"},
        {"when r\n  delay soon", "line 2: delay needs a number"},
        {"when r\n  split 0", "line 2: split needs a number"},
        {"when r times 0", "line 1: times needs a count from 1"},
        {"connect 0", "line 1: connect takes a connection number from 1"},
        {"connect loud", "line 1: connect takes a connection number from 1"},
        {"when r\n  raw \\q", "line 2: bad escape in raw bytes"},
        {"when r\n  raw \\x4", "line 2: bad escape in raw bytes"},
        {"when\n", "line 1: when needs a rule"},
        {"when r\n  collection r", "line 2: collection needs a rule and a total"},
        // Beyond an int: refused, not wrapped to connection 1, no limit, a total of 0.
        {"connect 4294967297", "line 1: connect takes a connection number from 1"},
        {"when r times 4294967296", "line 1: times needs a count from 1"},
        {"when r\n  collection r 4294967296", "line 2: collection needs a rule and a total"},
        {"account a@b.c", "line 1: account needs an e-mail address and a password"},
        {"account a@b.c pw extra", "line 1: account needs an e-mail address and a password"},
        {"character Wren PRF-WIZARD", "line 1: character before any account"},
        {"account a@b.c pw\ncharacter Wren", "line 2: character needs a nick and a profession"},
        // An account ends the block before it: its actions would be lost.
        {"when r\naccount a@b.c pw\n  close", "line 3: 'close' before any when or connect"},
        {"as", "line 1: as needs a nick, or * for everyone"},
        {"as Wren Pip", "line 1: as needs a nick, or * for everyone"},
        {"when r\nas Wren\n  close", "line 3: 'close' before any when or connect"},
        {"duel Rival", "line 1: duel needs an opponent's nick, level and profession"},
        {"duel Rival x PRF-IA", "line 1: duel needs an opponent's nick, level and profession"},
        {"duel Rival 1 PRF-IA pattern", "line 1: a duel's condition is KEY=VALUE"},
        {"duel Rival 1 PRF-IA\n  hand many", "line 2: hand needs one or two numbers"},
        {"duel Rival 1 PRF-IA\n  hand 1 2 3", "line 2: hand needs one or two numbers"},
        {"duel Rival 1 PRF-IA\n  pace 0\n  turn 0", "line 3: turn needs a number"},
        {"duel Rival 1 PRF-IA\n  deck", "line 2: deck needs card codes"},
        // Past its settings a duel takes no actions.
        {"duel Rival 1 PRF-IA\n  answer r x", "line 2: 'answer' before any when or connect"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(Scenario::parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
}  // namespace vh::standin
