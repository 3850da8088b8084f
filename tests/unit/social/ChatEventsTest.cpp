/*
 * Feeds server packages to readChatEvent and checks the typed event that comes back. The result is
 * an optional variant: empty when the package is to be ignored, otherwise holding the one event
 * type that its rule stands for. Each test asserts that there is a value before reading it, and
 * std::get throws if the variant holds another type. The helpers answer, collection and event
 * build the three kinds of package used here.
 */
#include "screens/social/ChatEvents.h"

#include <gtest/gtest.h>

#include "ChatPackages.h"

namespace vh::social {
namespace {

using test::answer;
using test::collection;
using test::event;

// Columns are read by position: 0 is the nick, 3 the level, 5 the clan id and 6 the state. A short
// row such as {"Bob"} is kept with empty fields, and an eighth column does no harm.
TEST(ChatEvents, ListRowsKeepReplyOrderAndSkipRowsWithoutANick) {
    auto e = readChatEvent(collection("cityroom.getcityroomplayers",
                                      {{"Ann", "x", "x", "7", "x", "K1", "2"},
                                       {"", "x", "x", "3", "x", "", "1"},
                                       {"Bob"},
                                       {"TRAINVH2", "", "", "5", "", "", "1", "extra"}}));
    ASSERT_TRUE(e);
    const auto& listed = std::get<PlayersListed>(*e);
    ASSERT_EQ(listed.players.size(), 3u);
    EXPECT_EQ(listed.players[0].code, "Ann");
    EXPECT_EQ(listed.players[0].level, "7");
    EXPECT_EQ(listed.players[0].clanId, "K1");
    EXPECT_EQ(listed.players[0].state, "2");
    EXPECT_EQ(listed.players[1].code, "Bob");
    EXPECT_EQ(listed.players[1].level, "");
    EXPECT_EQ(listed.players[2].code, "TRAINVH2");
    // A list refused, or sent in the wrong form, lists nobody.
    auto refused = readChatEvent(answer("cityroom.getcityroomplayers", "rc=false&"));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(std::get<PlayersListed>(*refused).players.empty());
}

TEST(ChatEvents, PushesThatLackTheirNickReadAsNothing) {
    for (const char* rule :
         {"cityroom.playerjoined", "cityroom.playerleft", "cityroom.playerstatechanged",
          "cityroom.playersaid", "cityroom.clanplayersaid", "cityroom.playerwhispered",
          "duel.evt.playersaid", "cityroom.challengereceived"}) {
        // The other fields are filled in, so only the absent nick can cause the rejection; the
        // next check covers a nick that is present but empty.
        EXPECT_FALSE(readChatEvent(event(rule, "text=hi&state=2&level=3&duelid=D1&"))) << rule;
        EXPECT_FALSE(readChatEvent(event(rule, "nick=&text=hi&"))) << rule;
    }
    // A nick is not enough on its own: the rule must be known. A malformed or default-built
    // package also gives no event.
    EXPECT_FALSE(readChatEvent(event("cityroom.unknown", "nick=Ann&")));
    EXPECT_FALSE(readChatEvent(APIPackage("garbage")));
    EXPECT_FALSE(readChatEvent(APIPackage()));
}

TEST(ChatEvents, EachLineRuleSaysWhereItWasSaid) {
    const std::pair<const char*, LineSaid::Where> cases[] = {
        {"cityroom.playersaid", LineSaid::Where::Room},
        {"cityroom.clanplayersaid", LineSaid::Where::Kingdom},
        {"cityroom.playerwhispered", LineSaid::Where::WhisperIn},
        {"duel.evt.playersaid", LineSaid::Where::Duel},
    };
    for (const auto& [rule, where] : cases) {
        // Markup and challenge-like marks must come through unchanged, as the reader neither
        // strips nor escapes them.
        auto e = readChatEvent(event(rule, "nick=<b>&text=<i>-@x@-&"));
        ASSERT_TRUE(e) << rule;
        const auto& line = std::get<LineSaid>(*e);
        EXPECT_EQ(line.where, where) << rule;
        EXPECT_EQ(line.nick, "<b>");
        EXPECT_EQ(line.text, "<i>-@x@-");
    }
    // Only the nick is required for a line; a missing text reads as empty.
    auto noText = readChatEvent(event("cityroom.playersaid", "nick=Ann&"));
    ASSERT_TRUE(noText);
    EXPECT_EQ(std::get<LineSaid>(*noText).text, "");
}

TEST(ChatEvents, AChallengeNeedsADuelIdThatIsAPlainToken) {
    auto e = readChatEvent(event("cityroom.challengereceived", "nick=Ann&level=5&duelid=D-77&"));
    ASSERT_TRUE(e);
    const auto& c = std::get<ChallengeReceived>(*e);
    EXPECT_EQ(c.nick, "Ann");
    EXPECT_EQ(c.level, "5");
    EXPECT_EQ(c.duelId, "D-77");
    // One id for each refusal: empty, with a space, with a control character, and with a letter
    // outside ASCII. The nick and level are valid, so the id alone decides.
    for (const char* id : {"", "D 1", "D\x01", "\xC3\xB1"}) {
        std::string params = "nick=Ann&level=5&duelid=";
        params.append(id).append("&");
        EXPECT_FALSE(readChatEvent(event("cityroom.challengereceived", params))) << id;
    }
}

TEST(ChatEvents, AnswersCarryTheirOutcome) {
    auto joined = readChatEvent(event("cityroom.playerjoined", "nick=Ann&level=3&clanid=K2&"));
    ASSERT_TRUE(joined);
    // The push carries no state, so a player who joins starts with "1".
    EXPECT_EQ(std::get<PlayerJoined>(*joined).player.state, "1");
    EXPECT_EQ(std::get<PlayerJoined>(*joined).player.clanId, "K2");

    auto whisper = readChatEvent(answer("cityroom.whisper", "rc=true&to=Bob&text=hi&"));
    ASSERT_TRUE(whisper);
    EXPECT_TRUE(std::get<WhisperAnswered>(*whisper).ok);
    EXPECT_EQ(std::get<WhisperAnswered>(*whisper).to, "Bob");

    auto say =
        readChatEvent(answer("cityroom.say", "rc=false&error=ERROR_SILENCED_PLAYER&minutes=4&"));
    ASSERT_TRUE(say);
    EXPECT_FALSE(std::get<SayAnswered>(*say).ok);
    // The minutes stay text, as they arrived.
    EXPECT_EQ(std::get<SayAnswered>(*say).minutes, "4");

    const std::pair<const char*, ModerationAnswered::Command> moderation[] = {
        {"security.addban", ModerationAnswered::Command::Ban},
        {"security.removeban", ModerationAnswered::Command::Unban},
        {"player.silenceplayer", ModerationAnswered::Command::Silence},
        {"player.unsilenceplayer", ModerationAnswered::Command::Unsilence},
    };
    for (const auto& [rule, command] : moderation) {
        // The four packages differ only in their rule, so the rule alone picks the command, and
        // the error code is passed on as it came.
        auto e = readChatEvent(answer(rule, "rc=false&error=NOT_ALLOWED&"));
        ASSERT_TRUE(e) << rule;
        EXPECT_EQ(std::get<ModerationAnswered>(*e).command, command);
        EXPECT_EQ(std::get<ModerationAnswered>(*e).error, "NOT_ALLOWED");
    }

    auto created = readChatEvent(answer("duel.createduel", "rc=true&duelid=D 1&"));
    ASSERT_TRUE(created);
    EXPECT_TRUE(std::get<DuelAnswered>(*created).ok);
    // The id "D 1" is not a plain token, so it is emptied, yet the answer itself is kept. A
    // challenge with such an id is dropped altogether.
    EXPECT_EQ(std::get<DuelAnswered>(*created).duelId, "");
    auto join =
        readChatEvent(answer("duel.join", "rc=false&error=DUEL_ERROR_PLAYER_ALREADY_IN_DUEL&"));
    ASSERT_TRUE(join);
    // Creating and joining share one event type, so the request field is what tells them apart.
    EXPECT_EQ(std::get<DuelAnswered>(*join).request, DuelAnswered::Request::Join);

    auto moved = readChatEvent(
        answer("cityroom.switchprincipalroom", "rc=true&room_code=CRM-ZVK-VH-MAIN-1&"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(std::get<RoomSwitched>(*moved).roomCode, "CRM-ZVK-VH-MAIN-1");
}

}  // namespace
}  // namespace vh::social
