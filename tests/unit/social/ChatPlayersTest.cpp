/*
 * Checks the chat's player list, its paging and its selection on plain values, without a screen.
 * The list tests merge, remove and update nicks, then compare the order; some also look the nicks
 * up with indexOf, since a shift in the order must leave that lookup in step. The paging and
 * selection tests start from room(), move with nextPage and previousPage, and read the outcome
 * from page(): first index, row count, arrows and marked row.
 */
#include "screens/social/ChatPlayers.h"

#include <gtest/gtest.h>

namespace vh::social {
namespace {

std::vector<std::string> nicks(const ChatPlayerList& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list.at(i).code);
    return out;
}

// Appended: GCC 12 at -O3 misreads "x" + std::string as an overlapping copy.
std::string numbered(std::string_view prefix, int i) {
    std::string out(prefix);
    return out.append(std::to_string(i));
}

VHChatPlayer player(std::string nick, std::string level = "4") {
    return {std::move(nick), std::move(level), "1", ""};
}

TEST(ChatPlayerList, HumansComeFirstNewestFirstAndTrainersLastInOrder) {
    ChatPlayerList list;
    for (const char* nick : {"TRAINVH1", "Ann", "TRAINVH2", "Bob", "Cid"}) list.merge(player(nick));
    EXPECT_EQ(nicks(list), (std::vector<std::string>{"Cid", "Bob", "Ann", "TRAINVH1", "TRAINVH2"}));
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list.indexOf(list.at(i).code), i);
}

TEST(ChatPlayerList, ANickListedAgainKeepsItsPlaceAndTakesTheNewFields) {
    ChatPlayerList list;
    list.merge(player("Ann"));
    list.merge(player("Bob"));
    list.merge({"Ann", "9", "2", "K7"});
    EXPECT_EQ(nicks(list), (std::vector<std::string>{"Bob", "Ann"}));
    const auto& ann = list.at(1);
    EXPECT_EQ(ann.level, "9");
    EXPECT_EQ(ann.state, "2");
    EXPECT_EQ(ann.clanId, "K7");
}

TEST(ChatPlayerList, RemovingKeepsEveryOtherNickFindable) {
    ChatPlayerList list;
    for (const char* nick : {"A", "B", "C", "D", "TRAIN1", "TRAIN2", "TRAIN3"})
        list.merge(player(nick));
    // One nick leaves from each group, which shifts the entries behind it: D C B A TRAIN1 TRAIN2
    // TRAIN3 becomes D B A TRAIN2 TRAIN3. An index left over from before would make setState below
    // change the wrong player or none.
    EXPECT_TRUE(list.remove("C"));
    EXPECT_TRUE(list.remove("TRAIN1"));
    EXPECT_FALSE(list.remove("C"));
    EXPECT_FALSE(list.remove("Nobody"));
    EXPECT_EQ(nicks(list), (std::vector<std::string>{"D", "B", "A", "TRAIN2", "TRAIN3"}));
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list.indexOf(list.at(i).code), i);
    EXPECT_TRUE(list.setState("TRAIN3", "6"));
    EXPECT_EQ(list.at(4).state, "6");
    EXPECT_FALSE(list.setState("C", "6"));
}

TEST(ChatPlayerList, TwoThousandPlayersMergeIntoOneRecordEach) {
    ChatPlayerList list;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2000; ++i) {
            // One nick in ten is a trainer, which makes 200 trainers and 1800 humans. The second
            // round repeats the nicks with level 1, so a size of 2000 shows that no nick was added
            // twice.
            list.merge(player(numbered(i % 10 == 0 ? "TRAIN" : "P", i), std::to_string(round)));
        }
    }
    ASSERT_EQ(list.size(), 2000u);
    // Humans fill indexes 0 to 1799 from P1999 down to P1, as number 0 is a trainer; the trainers
    // follow from 1800 in join order, TRAIN0 first.
    EXPECT_EQ(list.at(0).code, "P1999");
    EXPECT_EQ(list.at(1799).code, "P1");
    EXPECT_EQ(list.at(1800).code, "TRAIN0");
    EXPECT_EQ(list.at(1999).level, "1");
}

TEST(PlayerStates, EachCodeShowsItsIcon) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "ext/skills_sphere2.png"},    {"2", "ext/state_sword_attack.png"},
        {"6", "ext/state_match_icon.png"},  {"7", "ext/state_lupa.png"},
        {"8", "ext/state_lupa.png"},        {"3", "ext/skills_sphere2_red.png"},
        {"", "ext/skills_sphere2_red.png"}, {"11", "ext/skills_sphere2_red.png"},
    };
    // Code 11 must give the red sphere, so a match on the first character alone, which would take
    // it for 1, fails here.
    for (const auto& [code, icon] : cases) EXPECT_EQ(stateIcon(code), icon) << code;
    EXPECT_EQ(rowText({"TRAINVH2", "3", "1", ""}, "Trainer"), "Trainer(3)");
    EXPECT_EQ(rowText({"Ann", "12", "1", ""}, "Trainer"), "Ann(12)");
}

// A room of `count` humans named P1... in join order.
ChatPlayers room(int count) {
    ChatPlayers players;
    for (int i = 1; i <= count; ++i) players.players.merge(player(numbered("P", i)));
    return players;
}

TEST(ChatPlayerPages, TenShowOnOnePageWithoutArrows) {
    ChatPlayers players = room(10);
    PlayerPage page = players.page();
    EXPECT_EQ(page.count, 10u);
    EXPECT_FALSE(page.up);
    EXPECT_FALSE(page.down);
    EXPECT_FALSE(players.nextPage());
}

TEST(ChatPlayerPages, TheEleventhShowsAloneOnTheSecondPage) {
    ChatPlayers players = room(11);
    EXPECT_TRUE(players.page().down);
    ASSERT_TRUE(players.nextPage());
    PlayerPage page = players.page();
    // Humans list newest first, so of P11 to P1 the oldest, P1, is pushed to index 10 and stands
    // alone in row 0 of the second page.
    EXPECT_EQ(page.first, 10u);
    EXPECT_EQ(page.count, 1u);
    EXPECT_TRUE(page.up);
    EXPECT_FALSE(page.down);
    EXPECT_EQ(players.atRow(0)->code, "P1");
    EXPECT_EQ(players.atRow(1), nullptr);
    EXPECT_TRUE(players.previousPage());
    EXPECT_FALSE(players.previousPage());
    EXPECT_EQ(players.playersIdx, 0u);
}

TEST(ChatPlayerPages, APageEmptiedByLeavesKeepsItsPlace) {
    ChatPlayers players = room(11);
    players.nextPage();
    // Ten players remain, yet the page still starts at index 10: a leave does not turn the page
    // back, and the up arrow is the way to the players.
    players.remove("P1");
    PlayerPage page = players.page();
    EXPECT_EQ(page.first, 10u);
    EXPECT_EQ(page.count, 0u);
    EXPECT_TRUE(page.up);
    EXPECT_FALSE(page.down);
}

TEST(ChatPlayerSelection, FollowsTheNickAcrossPagesJoinsAndLeaves) {
    ChatPlayers players = room(12);
    EXPECT_FALSE(players.select(PlayerPage::kRows));
    ASSERT_TRUE(players.select(2));  // P10
    EXPECT_EQ(players.selectedPlayerCode, "P10");
    EXPECT_EQ(players.page().selectedRow, 2u);
    // A join moves the selected player down a row; the mark follows.
    players.players.merge(player("P13"));
    EXPECT_EQ(players.page().selectedRow, 3u);
    players.nextPage();
    EXPECT_FALSE(players.page().selectedRow);
    players.previousPage();
    EXPECT_EQ(players.page().selectedRow, 3u);
    // An empty row selects nobody and keeps the selection.
    players.nextPage();
    // Thirteen players leave three on the second page, in rows 0 to 2, so row 5 is empty.
    EXPECT_FALSE(players.select(5));
    EXPECT_EQ(players.selectedPlayerCode, "P10");
    players.remove("P10");
    EXPECT_EQ(players.selectedPlayerCode, "");
    players.previousPage();
    EXPECT_FALSE(players.page().selectedRow);
}

}  // namespace
}  // namespace vh::social
