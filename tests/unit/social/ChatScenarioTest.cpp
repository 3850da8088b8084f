/*
 * Plays the chat-rooms scenario file through a ChatModel and checks the state it leaves. A request
 * is matched to a block by ruleFor, packagesOf cuts the block's bytes into packages, and
 * dataReceived takes them in order, so the model and the scenario text are tested together without
 * a connection. The last test leaves the model aside and checks that the scenario has an accepting
 * and a refusing answer for each request in its table.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "screens/social/ChatModel.h"
#include "standin/Scenario.h"

namespace vh::social {
namespace {

// The messages of a block's actions as the core hands them on, one package
// each.
std::vector<APIPackage> packagesOf(const standin::Rule& block) {
    std::vector<APIPackage> out;
    for (const auto& action : block.actions) {
        std::string_view bytes = action.bytes;
        // A message counts once its closing @#@ is found: A@#@B@#@ gives A and B, and bytes after
        // the last mark are left out.
        for (size_t end; (end = bytes.find("@#@")) != std::string_view::npos;) {
            out.emplace_back(bytes.substr(0, end));
            bytes.remove_prefix(end + 3);
        }
    }
    return out;
}

class ChatRoomsScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto loaded =
            standin::Scenario::load(std::string(VH_SCENARIO_DIR) + "/chat-rooms.txt", &error);
        ASSERT_TRUE(loaded) << error;
        scenario = std::move(*loaded);
        model.notifyChatState(true);
    }

    // Plays the block that answers the request as the client would send it.
    void play(std::string_view rule, std::string_view params) {
        const standin::Rule* block = scenario.ruleFor(rule, params, uses, "Wren");
        // A fatal check in a helper leaves just the helper; the test itself goes on, with the
        // model as it was before this play.
        ASSERT_NE(block, nullptr) << rule << " " << params;
        for (const auto& package : packagesOf(*block)) model.dataReceived(package, "Wren");
    }

    standin::Scenario scenario;
    // Handed to ruleFor on each play and kept for the whole test, so that asking the same thing
    // again can lead to another block. gtest builds a new fixture per test, which starts it empty.
    std::vector<int> uses;
    ChatModel model{[](std::string_view key) { return std::string(key); }};
};

TEST_F(ChatRoomsScenario, TheMainRoomListsHumansFirstAndFollowsItsPushes) {
    play("cityroom.getcityroomplayers", "");
    const auto& players = model.list.players;
    // Fourteen listed, two joined, one left.
    ASSERT_EQ(players.size(), 15u);
    EXPECT_EQ(players.at(0).code, "Nell");
    EXPECT_EQ(players.at(0).state, "7");
    EXPECT_EQ(players.at(players.size() - 1).code, "TRAINVH9");
    EXPECT_FALSE(players.indexOf("Hale"));
    EXPECT_EQ(players.at(*players.indexOf("Tordek")).state, "2");
    // Both challenges are the newest entries of the room's history.
    const auto& entries = model.chatMsgs.entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries.back().duelId, "CHAL-2");
    EXPECT_EQ(entries[entries.size() - 2].duelId, "CHAL-1");
}

TEST_F(ChatRoomsScenario, HeroesHoldTwoThousandPlayersWithTheTrainersLast) {
    play("cityroom.getcityroomplayers", "");
    model.notifyChatState(true);
    // The request is the same as before, but the second asking brings the 2,000-player list; a
    // single play gives the small main room of the test above.
    play("cityroom.getcityroomplayers", "");
    const auto& players = model.list.players;
    // 2,000 listed, 20 joined, 20 left.
    ASSERT_EQ(players.size(), 2000u);
    // Indexes 1940 to 1999 must be trainers and 1939 a human, which pins the border between the
    // two groups.
    for (size_t i = players.size() - 60; i < players.size(); ++i) {
        EXPECT_TRUE(isTrainer(players.at(i).code)) << i;
    }
    EXPECT_FALSE(isTrainer(players.at(players.size() - 61).code));
    EXPECT_EQ(players.at(0).code, "Late20");
}

TEST_F(ChatRoomsScenario, AFloodOfTenThousandLinesLeavesTwelveInEachHistory) {
    play("cityroom.say", "text=flood");
    EXPECT_EQ(model.chatMsgs.size(), maxMsgCnt);
    EXPECT_EQ(model.duelMsgs.size(), maxMsgCnt);
    EXPECT_EQ(model.chatMsgs.entries().back().duelId, "FLOOD-500");
}

TEST_F(ChatRoomsScenario, EveryRuleTheChatSendsHasBothOutcomes) {
    struct Request {
        const char* rule;
        const char* accepted;
        const char* refused;
    };
    const Request requests[] = {
        {"cityroom.say", "text=hello", "text=quiet"},
        {"cityroom.whisper", "to=Tordek&text=hi", "to=Nobody&text=hi"},
        {"security.addban", "ban_type=PLAYER&entity_name=Mallory&ban_time=1",
         "ban_type=PLAYER&entity_name=Tordek&ban_time=1"},
        {"security.removeban", "ban_type=PLAYER&entity_name=Mallory",
         "ban_type=PLAYER&entity_name=Tordek"},
        {"player.silenceplayer", "to=Mallory&time=1", "to=Tordek&time=1"},
        {"player.unsilenceplayer", "to=Mallory", "to=Tordek"},
        {"cityroom.switchprincipalroom", "room_code=CRM-ZVK-VH-MAIN-1&",
         "room_code=CRM-ZVK-VH-CENTER&"},
        {"duel.createduel", "allow_pattern=Tordek&", "allow_pattern=Mira&"},
        {"cityroom.sendchallenge", "to=Tordek&duelid=CH-TORDEK", "to=Mira&duelid=CH-MIRA"},
        {"duel.join", "id=CHAL-1&", "id=CHAL-2&"},
    };
    for (const auto& r : requests) {
        for (const char* params : {r.accepted, r.refused}) {
            const standin::Rule* block = scenario.ruleFor(r.rule, params, uses, "Wren");
            ASSERT_NE(block, nullptr) << r.rule << " " << params;
            auto packages = packagesOf(*block);
            ASSERT_FALSE(packages.empty());
            // Compares pointers, not text: params was copied from one of the two fields, so it
            // equals r.accepted on the first pass and not on the second. Just the first package is
            // checked, as the one that carries the outcome.
            EXPECT_EQ(packages[0].rc(), params == r.accepted) << r.rule << " " << params;
        }
    }
}

}  // namespace
}  // namespace vh::social
