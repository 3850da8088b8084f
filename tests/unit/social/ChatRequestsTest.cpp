/*
 * Checks how a typed chat line becomes a request, and when no request is made. The first tests
 * cover the text steps on their own, cutting by letters and folding accents. The table then runs
 * whole lines through submitLine, where the prefix, the open tab and the duel id decide the rule
 * and its parameters. The last test covers requests built from server values, where an id holding
 * a character that does not belong makes the whole request empty.
 */
#include "screens/social/ChatRequests.h"

#include <gtest/gtest.h>

namespace vh::social {
namespace {

TEST(ChatInput, CutsALongLineBetweenLetters) {
    const std::string a(300, 'a');
    EXPECT_EQ(cutToLetters(a, kInputLimit), std::string(250, 'a'));
    // 249 plain letters, then a two-byte letter that is the 250th, then more.
    std::string mixed(249, 'b');
    mixed.append("\xC3\xB1xyz");
    EXPECT_EQ(cutToLetters(mixed, kInputLimit), std::string(249, 'b').append("\xC3\xB1"));
    // 250 two-byte letters are 500 bytes, all kept.
    std::string wide;
    for (int i = 0; i < 260; ++i) wide.append("\xC3\xA9");
    EXPECT_EQ(cutToLetters(wide, kInputLimit).size(), 500u);
    // A four-byte letter is never split, nor is a letter cut short by the
    // end of the text read as more than a byte each.
    EXPECT_EQ(cutToLetters("\xF0\x9F\x98\x80z", 1), "\xF0\x9F\x98\x80");
    EXPECT_EQ(cutToLetters("\xE2\x82", 2), "\xE2\x82");
    EXPECT_EQ(cutToLetters("\xE2\x82", 1), "\xE2");
}

TEST(ChatInput, FoldsEveryAccentedLetterOfTheSix) {
    EXPECT_EQ(replaceInvalidChars("\xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA\xC3\xB1"), "aeioun");
    // The a is written as \x61 because a hex escape takes in each hex digit that follows, so \xB1
    // with a plain a behind it would be read as one longer escape.
    EXPECT_EQ(replaceInvalidChars("ma\xC3\xB1\x61na ma\xC3\xB1\x61na ma\xC3\xB1\x61na"),
              "manana manana manana");
    // Capitals and other letters stay as they are.
    EXPECT_EQ(replaceInvalidChars("\xC3\x81\xC3\xBC\xC3"), "\xC3\x81\xC3\xBC\xC3");
}

// An empty request means that nothing is sent. toRoomTab stands last with a default, so a row
// names it just when the line also moves the player to the room tab.
struct LineCase {
    const char* name;
    const char* typed;
    ChatTab tab;
    std::optional<std::string> duelId;
    std::optional<ChatRequest> request;
    bool toRoomTab = false;
};

class SubmitLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SubmitLine, SendsWhatTheLineAsks) {
    const auto& c = GetParam();
    Submission s = submitLine(c.typed, c.tab, c.duelId);
    EXPECT_EQ(s.request, c.request);
    EXPECT_EQ(s.toRoomTab, c.toRoomTab);
}

using R = ChatRequest;
// Commands match on the whole word, so /bankrobber and /silencer are whispers to those nicks.
// Separators are stripped before the check for emptiness: &= leaves nothing and is not sent, while
// the ban time 2&x=1 becomes 2x1. Room lines keep their accents, but duel, kingdom and whisper
// text is folded. A duel line without a duel id falls back to the room, whereas one with a
// malformed id is dropped.
const LineCase kLines[] = {
    {"RoomLineUnfolded",
     "hola \xC3\xB1u",
     ChatTab::Room,
     {},
     R{"cityroom.say", "text=hola \xC3\xB1u"}},
    {"RoomLineWithoutSeparators",
     "a&pass=b\"c",
     ChatTab::Room,
     {},
     R{"cityroom.say", "text=apassbc"}},
    {"EmptyLine", "", ChatTab::Room, {}, std::nullopt},
    {"OnlySeparators", "&=", ChatTab::Room, {}, std::nullopt},
    {"DuelLineFolded", "gan\xC3\xA9", ChatTab::Duel, std::string("D1"),
     R{"duel.say", "id=D1&text=gane"}},
    {"DuelLineWithoutDuelGoesToTheRoom",
     "hi",
     ChatTab::Duel,
     {},
     R{"cityroom.say", "text=hi"},
     true},
    {"DuelLineForABrokenDuelId", "hi", ChatTab::Duel, std::string("D&1"), std::nullopt},
    {"RoomsTabSendsNothing", "hi", ChatTab::Rooms, {}, std::nullopt},
    {"KingdomLineFolded", "!a\xC3\xBAn", ChatTab::Rooms, {}, R{"cityroom.saytoclan", "text=aun"}},
    {"KingdomBang", "!", ChatTab::Room, {}, std::nullopt},
    {"Whisper",
     "/Tordek hola qu\xC3\xA9 tal",
     ChatTab::Room,
     {},
     R{"cityroom.whisper", "to=Tordek&text=hola que tal"}},
    {"WhisperToANickThatBeginsLikeACommand",
     "/bankrobber hi",
     ChatTab::Room,
     {},
     R{"cityroom.whisper", "to=bankrobber&text=hi"}},
    {"WhisperToSilencer", "/silencer hush", ChatTab::Duel, std::string("D1"),
     R{"cityroom.whisper", "to=silencer&text=hush"}},
    {"WhisperWithoutSeparators",
     "/Bo&b x=1&y",
     ChatTab::Room,
     {},
     R{"cityroom.whisper", "to=Bob&text=x1y"}},
    {"WhisperWithoutMessage", "/Tordek", ChatTab::Room, {}, std::nullopt},
    {"WhisperWithBlankMessage", "/Tordek ", ChatTab::Room, {}, std::nullopt},
    {"SlashAlone", "/", ChatTab::Room, {}, std::nullopt},
    {"SlashBlank", "/ hi", ChatTab::Room, {}, std::nullopt},
    {"BanWithoutNick", "/ban", ChatTab::Room, {}, std::nullopt},
    {"BanWithBlankOnly", "/ban ", ChatTab::Room, {}, std::nullopt},
    {"BanTimeDefaultsToOne",
     "/ban Mallory",
     ChatTab::Room,
     {},
     R{"security.addban", "ban_type=PLAYER&entity_name=Mallory&ban_time=1"}},
    {"BanWithTime",
     "/ban Mallory 24",
     ChatTab::Room,
     {},
     R{"security.addban", "ban_type=PLAYER&entity_name=Mallory&ban_time=24"}},
    {"BanTimeWithoutSeparators",
     "/ban Mallory 2&x=1",
     ChatTab::Room,
     {},
     R{"security.addban", "ban_type=PLAYER&entity_name=Mallory&ban_time=2x1"}},
    {"Unban",
     "/unban Mallory",
     ChatTab::Room,
     {},
     R{"security.removeban", "ban_type=PLAYER&entity_name=Mallory"}},
    {"Silence",
     "/silence Mallory 30",
     ChatTab::Room,
     {},
     R{"player.silenceplayer", "to=Mallory&time=30"}},
    {"SilenceTimeDefaultsToOne",
     "/silence Mallory",
     ChatTab::Room,
     {},
     R{"player.silenceplayer", "to=Mallory&time=1"}},
    {"Unsilence",
     "/unsilence Mallory",
     ChatTab::Room,
     {},
     R{"player.unsilenceplayer", "to=Mallory"}},
    {"UnsilenceWithoutNick", "/unsilence", ChatTab::Room, {}, std::nullopt},
};

// The name becomes part of the test's name, so it must be unique in the table and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, SubmitLine, ::testing::ValuesIn(kLines),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SubmitLine, ALineLongerThanTheLimitIsSentCut) {
    const std::string typed(400, 'z');
    Submission s = submitLine(typed, ChatTab::Room, {});
    ASSERT_TRUE(s.request);
    // The limit counts the typed letters alone; the text= in front comes on top of the 250.
    EXPECT_EQ(s.request->params, std::string("text=").append(250, 'z'));
}

TEST(ChatRequestTexts, ServerValuesThatAreNoTokensSendNothing) {
    EXPECT_EQ(switchRoomRequest("CRM-ZVK-VH-MAIN-2"),
              (R{"cityroom.switchprincipalroom", "room_code=CRM-ZVK-VH-MAIN-2&"}));
    EXPECT_FALSE(switchRoomRequest("CRM&x=1"));
    // A typed nick is repaired by dropping its separators, Tor&dek to Tordek, but an id is taken
    // whole or refused. A nick made of separators alone leaves nobody to send to.
    EXPECT_EQ(challengeRequest("Tor&dek", "D-9"),
              (R{"cityroom.sendchallenge", "to=Tordek&duelid=D-9"}));
    EXPECT_FALSE(challengeRequest("Tordek", "D 9"));
    EXPECT_FALSE(challengeRequest("&", "D9"));
    EXPECT_EQ(joinRequest("D9"), (R{"duel.join", "id=D9&"}));
    EXPECT_FALSE(joinRequest(""));
    EXPECT_FALSE(joinRequest("D9&id=D10"));
    EXPECT_EQ(playersRequest(), (R{"cityroom.getcityroomplayers", ""}));
}

}  // namespace
}  // namespace vh::social
