/*
 * Delivers server packages to a ChatModel and checks two things: the state it keeps (histories,
 * player list, open tab) and the ChatEffects it returns for the screen (lines to draw, sound,
 * balloon, requests, redraws). A table of cases runs through one parameterised test, and separate
 * tests follow sequences in which earlier packages matter. Each test gets a new model. The player
 * list and duel answers count only after notifyChatState(true), so those tests open the chat
 * first. The bubble functions are tested on bare entries, without a model.
 */
#include "screens/social/ChatModel.h"

#include <gtest/gtest.h>

#include "ChatPackages.h"

namespace vh::social {
namespace {

using test::answer;
using test::collection;
using test::event;

// The player's own nick, handed over with each package. The model compares senders with it, so a
// room line from this nick leaves the balloon unchanged.
constexpr std::string_view kOwn = "Wren";

// A model whose texts read as their keys in brackets, so each line shows
// which text it took.
class ChatModelFixture : public ::testing::Test {
  protected:
    // Each lookup gets its own brackets, so a line made of two texts shows both: "[BAN_NOT_DONE]
    // [NO_RIGHTS]" means that the error code was looked up as a key too.
    ChatModel model{[](std::string_view key) {
        std::string out = "[";
        return out.append(key).append("]");
    }};

    // The effects belong to this one package, while changes to the model stay for the next call.
    ChatEffects deliver(const APIPackage& package) { return model.dataReceived(package, kOwn); }
};

// One row of the table: a package, the tab open when it arrives, and the outcome expected on a new
// model.
struct RuleCase {
    const char* name;
    APIPackage package;
    // The same package can end differently by tab: a room line is drawn in the Room tab but only
    // recorded when the Duel tab is open.
    ChatTab tab;
    // The line drawn now, if one is.
    std::optional<ChatEntry> drawn;
    // Where the line is recorded: the room's history, the duel's or none.
    std::optional<ChatTab> recordedIn;
    // Empty when no sound is to be played.
    std::string sound;
    Balloon balloon;
};

// Joins the fixture's model with a table row, so that a TEST_P body can use both.
class ChatRules : public ChatModelFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ChatRules, DrawRecordSoundAndBalloonAsTheRuleSays) {
    const auto& c = GetParam();
    // The tab must be set before delivery, since the model decides on drawing and balloon while it
    // handles the package.
    model.tab = c.tab;
    ChatEffects out = deliver(c.package);
    if (c.drawn) {
        // Stops the test here if the count is wrong, as the checks below index the first line.
        ASSERT_EQ(out.draw.size(), 1u);
        EXPECT_EQ(out.draw[0].kind, c.drawn->kind);
        EXPECT_EQ(out.draw[0].label, c.drawn->label);
        EXPECT_EQ(out.draw[0].text, c.drawn->text);
        EXPECT_EQ(out.draw[0].colour, c.drawn->colour);
        EXPECT_EQ(out.draw[0].duelId, c.drawn->duelId);
    } else {
        EXPECT_TRUE(out.draw.empty());
    }
    // An empty optional equals no tab, so a row with nullopt expects both histories to stay empty.
    EXPECT_EQ(model.chatMsgs.size(), c.recordedIn == ChatTab::Room ? 1u : 0u);
    EXPECT_EQ(model.duelMsgs.size(), c.recordedIn == ChatTab::Duel ? 1u : 0u);
    EXPECT_EQ(out.sound, c.sound);
    EXPECT_EQ(out.balloon, c.balloon);
}

using K = LineKind;
namespace c = colours;
// Lines from people are recorded even when the open tab hides them. ADMIN notices made from
// answers are the reverse: drawn at once, even in the Rooms tab, but not recorded. The player's
// own sent whisper is drawn in the Duel tab although it goes into the room's history. A whisper in
// the Rooms tab still raises the balloon without being drawn, while a room line or challenge in
// the Duel tab does not.
const RuleCase kRules[] = {
    {"RoomLine", event("cityroom.playersaid", "nick=Ann&text=hi&"), ChatTab::Room,
     ChatEntry{K::Room, "Ann", "hi", c::kPlayer, ""}, ChatTab::Room, "", Balloon::PendingMsgs},
    {"RoomLineInTheDuelTab", event("cityroom.playersaid", "nick=Ann&text=hi&"), ChatTab::Duel,
     std::nullopt, ChatTab::Room, "", Balloon::Unchanged},
    {"OwnRoomLine", event("cityroom.playersaid", "nick=Wren&text=hi&"), ChatTab::Room,
     ChatEntry{K::Room, "Wren", "hi", c::kPlayer, ""}, ChatTab::Room, "", Balloon::Unchanged},
    {"AdminRoomLine", event("cityroom.playersaid", "nick=ADMIN&text=restart&"), ChatTab::Room,
     ChatEntry{K::Room, "ADMIN", "restart", c::kSystem, ""}, ChatTab::Room, "",
     Balloon::PendingMsgs},
    {"LineThatLooksLikeAChallenge",
     event("cityroom.playersaid", "nick=Ann&text=-@0123456789abcdef0123456789abcdef@-x&"),
     ChatTab::Room,
     ChatEntry{K::Room, "Ann", "-@0123456789abcdef0123456789abcdef@-x", c::kPlayer, ""},
     ChatTab::Room, "", Balloon::PendingMsgs},
    {"KingdomLine", event("cityroom.clanplayersaid", "nick=Ann&text=go&"), ChatTab::Room,
     ChatEntry{K::Kingdom, "Ann", "go", c::kKingdom, ""}, ChatTab::Room, "", Balloon::PendingMsgs},
    {"WhisperInTheRoomsTab", event("cityroom.playerwhispered", "nick=Ann&text=psst&"),
     ChatTab::Rooms, std::nullopt, ChatTab::Room, "whisper", Balloon::PendingMsgs},
    {"Whisper", event("cityroom.playerwhispered", "nick=Ann&text=psst&"), ChatTab::Room,
     ChatEntry{K::WhisperIn, "[WHISPER_TEXT]Ann", "psst", c::kWhisper, ""}, ChatTab::Room,
     "whisper", Balloon::PendingMsgs},
    {"DuelLine", event("duel.evt.playersaid", "nick=Rival&text=gg&"), ChatTab::Duel,
     ChatEntry{K::Duel, "Rival", "gg", c::kPlayer, ""}, ChatTab::Duel, "", Balloon::PendingMsgs},
    {"DuelLineInTheRoomTab", event("duel.evt.playersaid", "nick=Rival&text=gg&"), ChatTab::Room,
     std::nullopt, ChatTab::Duel, "", Balloon::Unchanged},
    {"Challenge", event("cityroom.challengereceived", "nick=Ann&level=5&duelid=D-1&"),
     ChatTab::Room, ChatEntry{K::Challenge, "Ann(5)", "Ann(5) [CHALLENGE]", c::kPlayer, "D-1"},
     ChatTab::Room, "challenge", Balloon::PendingDuel},
    {"TrainersChallenge", event("cityroom.challengereceived", "nick=TRAINVH3&level=3&duelid=D-2&"),
     ChatTab::Room,
     ChatEntry{K::Challenge, "[TRAINER](3)", "[TRAINER](3) [CHALLENGE]", c::kPlayer, "D-2"},
     ChatTab::Room, "challenge", Balloon::PendingDuel},
    {"ChallengeInTheDuelTab", event("cityroom.challengereceived", "nick=Ann&level=5&duelid=D-1&"),
     ChatTab::Duel, std::nullopt, ChatTab::Room, "challenge", Balloon::Unchanged},
    {"OwnWhisperSent", answer("cityroom.whisper", "rc=true&to=Bob&text=hi&"), ChatTab::Duel,
     ChatEntry{K::WhisperOut, "[YOU_WHISPER_TO]Bob", "hi", c::kWhisper, ""}, ChatTab::Room,
     "whisper", Balloon::Unchanged},
    {"OwnWhisperRefused", answer("cityroom.whisper", "rc=false&error=X&"), ChatTab::Room,
     ChatEntry{K::System, "ADMIN", "[WHISPER_FAILED]", c::kSystem, ""}, std::nullopt, "",
     Balloon::Unchanged},
    {"RoomLineAccepted", answer("cityroom.say", "rc=true&"), ChatTab::Room, std::nullopt,
     std::nullopt, "", Balloon::Unchanged},
    {"RoomLineRefused", answer("cityroom.say", "rc=false&error=ERROR_FLOOD&"), ChatTab::Room,
     std::nullopt, std::nullopt, "", Balloon::Unchanged},
    {"RoomLineOfASilencedPlayer",
     answer("cityroom.say", "rc=false&error=ERROR_SILENCED_PLAYER&minutes=7&"), ChatTab::Rooms,
     ChatEntry{K::System, "ADMIN", "[PLAYER_IS_SILENCED]", c::kSystem, ""}, std::nullopt, "",
     Balloon::Unchanged},
    {"BanDone", answer("security.addban", "rc=true&"), ChatTab::Room,
     ChatEntry{K::System, "ADMIN", "[BAN_DONE]", c::kSystem, ""}, std::nullopt, "",
     Balloon::Unchanged},
    {"BanRefused", answer("security.addban", "rc=false&error=NO_RIGHTS&"), ChatTab::Room,
     ChatEntry{K::System, "ADMIN", "[BAN_NOT_DONE] [NO_RIGHTS]", c::kSystem, ""}, std::nullopt, "",
     Balloon::Unchanged},
    {"UnbanDone", answer("security.removeban", "rc=true&"), ChatTab::Room,
     ChatEntry{K::System, "ADMIN", "[UNBAN_DONE]", c::kSystem, ""}, std::nullopt, "",
     Balloon::Unchanged},
    {"UnbanRefused", answer("security.removeban", "rc=false&error=E&"), ChatTab::Room,
     ChatEntry{K::System, "ADMIN", "[UNBAN_NOT_DONE] [E]", c::kSystem, ""}, std::nullopt, "",
     Balloon::Unchanged},
    {"SilenceDone", answer("player.silenceplayer", "rc=true&"), ChatTab::Room,
     ChatEntry{K::System, "ADMIN", "[SILENCE_DONE]", c::kSystem, ""}, std::nullopt, "",
     Balloon::Unchanged},
    {"SilenceRefused", answer("player.silenceplayer", "rc=false&error=E&"), ChatTab::Room,
     ChatEntry{K::System, "ADMIN", "[SILENCE_NOT_DONE] [E]", c::kSystem, ""}, std::nullopt, "",
     Balloon::Unchanged},
    {"UnsilenceDone", answer("player.unsilenceplayer", "rc=true&"), ChatTab::Room,
     ChatEntry{K::System, "ADMIN", "[UNSILENCE_DONE]", c::kSystem, ""}, std::nullopt, "",
     Balloon::Unchanged},
    {"UnsilenceRefused", answer("player.unsilenceplayer", "rc=false&error=E&"), ChatTab::Room,
     ChatEntry{K::System, "ADMIN", "[UNSILENCE_NOT_DONE] [E]", c::kSystem, ""}, std::nullopt, "",
     Balloon::Unchanged},
};

// The row's name becomes the end of the test's name, as in
// Rules/ChatRules.DrawRecordSoundAndBalloonAsTheRuleSays/RoomLine. GoogleTest needs these names to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, ChatRules, ::testing::ValuesIn(kRules),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ChatModelFixture, TheSilencedLineNamesTheMinutesLeft) {
    // The fixture's bracketed keys have no %1 in them, so this test needs a model whose text has a
    // place for the number.
    ChatModel real{[](std::string_view) { return std::string("again in %1 minutes"); }};
    ChatEffects out = real.dataReceived(
        answer("cityroom.say", "rc=false&error=ERROR_SILENCED_PLAYER&minutes=7&"), kOwn);
    ASSERT_EQ(out.draw.size(), 1u);
    EXPECT_EQ(out.draw[0].text, "again in 7 minutes");
}

TEST_F(ChatModelFixture, HistoriesKeepTheNewestTwelveOfEveryKind) {
    for (int i = 0; i < 10000; ++i) {
        const std::string n = std::to_string(i);
        // One parameter string holds the fields for the five rules; each rule reads those it
        // needs.
        std::string params = "nick=Ann&level=1&duelid=D";
        params.append(n).append("&text=").append(n).append("&");
        for (const char* rule :
             {"cityroom.playersaid", "cityroom.clanplayersaid", "cityroom.playerwhispered",
              "cityroom.challengereceived", "duel.evt.playersaid"}) {
            deliver(event(rule, params));
        }
    }
    ASSERT_EQ(model.chatMsgs.size(), maxMsgCnt);
    ASSERT_EQ(model.duelMsgs.size(), maxMsgCnt);
    // Four of the rules share the room's history, and the challenge comes last among them in each
    // round, so the newest entry is the challenge D9999.
    EXPECT_EQ(model.chatMsgs.entries().back().duelId, "D9999");
    // The duel history gets one line a round, so its twelve entries run from 9988 to 9999.
    EXPECT_EQ(model.duelMsgs.entries().front().text, "9988");
}

TEST_F(ChatModelFixture, ListRulesCountOnlyWhileShown) {
    // The chat has not been shown yet, so neither the list nor the join may leave a player behind.
    deliver(collection("cityroom.getcityroomplayers", {{"Ann", "", "", "3", "", "", "1"}}));
    deliver(event("cityroom.playerjoined", "nick=Bob&level=2&"));
    EXPECT_TRUE(model.list.players.empty());

    // Opening asks the server for the players; the list fills only when that answer is delivered.
    ChatEffects opened = model.notifyChatState(true);
    EXPECT_EQ(opened.send, std::vector<ChatRequest>{playersRequest()});
    EXPECT_TRUE(
        deliver(collection("cityroom.getcityroomplayers", {{"Ann", "", "", "3", "", "", "1"},
                                                           {"TRAINVH1", "", "", "2", "", "", "1"},
                                                           {"Cid", "", "", "4", "", "", "2"}}))
            .redrawPage);
    // Ann is already listed, so the join updates her row instead of adding a fourth. The rows then
    // stand as Cid, Ann, TRAINVH1, which is not the order they arrived in.
    deliver(event("cityroom.playerjoined", "nick=Ann&level=9&clanid=K1&"));
    ASSERT_EQ(model.list.players.size(), 3u);
    EXPECT_EQ(model.list.players.at(0).code, "Cid");
    EXPECT_EQ(model.list.players.at(1).level, "9");
    EXPECT_EQ(model.list.players.at(1).state, "1");

    // A state change names only the row to redraw, here index 2. A nick that is not listed asks
    // for no redraw at all.
    ChatEffects changed = deliver(event("cityroom.playerstatechanged", "nick=TRAINVH1&state=2&"));
    EXPECT_EQ(changed.redrawRow, 2u);
    EXPECT_FALSE(changed.redrawPage);
    EXPECT_FALSE(deliver(event("cityroom.playerstatechanged", "nick=Zed&state=2&")).redrawRow);
    EXPECT_FALSE(deliver(event("cityroom.playerleft", "nick=Zed&")).redrawPage);

    // Row 0 is Cid, so his leaving must also clear the selection, or it would name a player no
    // longer listed.
    model.list.select(0);
    EXPECT_TRUE(deliver(event("cityroom.playerleft", "nick=Cid&")).redrawPage);
    EXPECT_EQ(model.list.selectedPlayerCode, "");

    model.list.nextPage();
    // Closing drops the players and sets the list index back to 0, so the next opening starts
    // afresh.
    ChatEffects closed = model.notifyChatState(false);
    EXPECT_TRUE(closed.send.empty());
    EXPECT_TRUE(model.list.players.empty());
    EXPECT_EQ(model.list.playersIdx, 0u);
}

TEST_F(ChatModelFixture, DuelAnswersReachThePanelOnlyWhileShown) {
    // The chat is hidden here, so even a successful answer is not passed on.
    EXPECT_FALSE(deliver(answer("duel.join", "rc=true&duelid=D1&")).duelAnswer);
    model.notifyChatState(true);
    auto out = deliver(answer("duel.createduel", "rc=true&duelid=D1&"));
    ASSERT_TRUE(out.duelAnswer);
    EXPECT_EQ(out.duelAnswer->duelId, "D1");
}

TEST_F(ChatModelFixture, ASuccessfulRoomSwitchEmptiesBothHistories) {
    deliver(event("cityroom.playersaid", "nick=Ann&text=hi&"));
    deliver(event("duel.evt.playersaid", "nick=Ann&text=gg&"));
    // Starting from the Rooms tab makes the move to the Room tab visible, which happens even when
    // the switch is refused.
    model.tab = ChatTab::Rooms;

    ChatEffects refused = deliver(answer("cityroom.switchprincipalroom", "rc=false&"));
    EXPECT_TRUE(refused.toRoomTab);
    EXPECT_FALSE(refused.historiesFlushed);
    EXPECT_EQ(model.tab, ChatTab::Room);
    EXPECT_EQ(model.chatMsgs.size(), 1u);

    // Hidden: the histories go, and nothing is asked.
    ChatEffects hidden =
        deliver(answer("cityroom.switchprincipalroom", "rc=true&room_code=CRM-ZVK-VH-MAIN-1&"));
    EXPECT_TRUE(hidden.historiesFlushed);
    EXPECT_TRUE(hidden.send.empty());
    EXPECT_TRUE(model.chatMsgs.empty());
    EXPECT_TRUE(model.duelMsgs.empty());

    model.notifyChatState(true);
    // A player is listed first so that the clearing can be seen: the old room's list goes, and a
    // new one is requested because the chat is shown.
    deliver(collection("cityroom.getcityroomplayers", {{"Ann"}}));
    model.tab = ChatTab::Duel;
    ChatEffects shown =
        deliver(answer("cityroom.switchprincipalroom", "rc=true&room_code=CRM-ZVK-VH-MAIN&"));
    EXPECT_EQ(shown.send, std::vector<ChatRequest>{playersRequest()});
    EXPECT_TRUE(model.list.players.empty());
    EXPECT_EQ(model.tab, ChatTab::Room);
}

TEST_F(ChatModelFixture, APlainLineAfterTheDuelGoesToTheRoom) {
    model.tab = ChatTab::Duel;
    model.duelId = "D1";
    // With a duel id set and the Duel tab open, a plain line goes to the duel.
    EXPECT_EQ(model.submit("gg").request->rule, "duel.say");
    EXPECT_EQ(model.tab, ChatTab::Duel);
    // The tab still says Duel, but without an id there is no duel to speak in, so the next line
    // goes to the room and takes the tab with it.
    model.duelId.reset();
    Submission s = model.submit("back");
    EXPECT_EQ(s.request->rule, "cityroom.say");
    EXPECT_EQ(model.tab, ChatTab::Room);
    // The Rooms tab has no history, so callers must expect null. For the Duel tab the pointer
    // leads to the model's own history, not to a copy.
    EXPECT_EQ(model.historyOf(ChatTab::Rooms), nullptr);
    EXPECT_EQ(model.historyOf(ChatTab::Duel), &model.duelMsgs);
}

TEST(ChatBubbles, OtherPeoplesTextStaysPlainAndOwnLinesShowAsYou) {
    const ChatEntry markup{K::Room, "<b>", "<i>x</i> &amp;", c::kPlayer, ""};
    // The outer angle brackets are the bubble's own, put around the nick, so "<b>" shows as
    // "<<b>>" and the entity in the text stays as typed.
    EXPECT_EQ(bubbleText(markup, kOwn, "You"), "<<b>>: <i>x</i> &amp;");
    EXPECT_EQ(bubbleTail(markup, kOwn), Tail::Left);
    const ChatEntry own{K::Room, "Wren", "hi", c::kPlayer, ""};
    EXPECT_EQ(bubbleText(own, kOwn, "You"), "<You>: hi");
    EXPECT_EQ(bubbleTail(own, kOwn), Tail::Right);
    const ChatEntry admin{K::System, "ADMIN", "done", c::kSystem, ""};
    // A system line shows its text alone, without the ADMIN label.
    EXPECT_EQ(bubbleText(admin, kOwn, "You"), "done");
    EXPECT_EQ(bubbleTail(admin, kOwn), Tail::None);
    // A challenger whose nick is the player's own still speaks from the left.
    const ChatEntry challenge{K::Challenge, "Wren", "Wren(4) challenges", c::kPlayer, "D1"};
    // A challenge's text already names the challenger, so no label is put in front of it.
    EXPECT_EQ(bubbleText(challenge, kOwn, "You"), "Wren(4) challenges");
    EXPECT_EQ(bubbleTail(challenge, kOwn), Tail::Left);
}

}  // namespace
}  // namespace vh::social
