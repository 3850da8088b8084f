/*
 * Checks the compact chat and the chat balloon by pushing messages, pressing named children and
 * moving the test clock, then reading which parts are visible and which modes are set. Two
 * fixtures extend the shared Chat fixture, one fetching the compact chat from the app and the
 * other opening the balloon. Each runs the base SetUp before using app, and asserts its own
 * pointer so that a failed setup skips the test body.
 */
#include "ChatFixture.h"

namespace vh::test {
namespace {

using ::testing::IsEmpty;

// The compact chat as the world login makes it: placed and folded.
class CompactChat : public Chat {
  protected:
    void SetUp() override {
        Chat::SetUp();
        app->initializeSimpleChat();
        compact = std::dynamic_pointer_cast<VHSimpleChat>(app->getSimpleChat());
        ASSERT_TRUE(compact);
    }
    // False means either hidden or absent, so a negative check also passes when no child has that
    // name.
    bool look(std::string_view name) const {
        auto o = compact->childByName(name);
        return o && o->visible();
    }
    std::shared_ptr<VHSimpleChat> compact;
};

TEST_F(CompactChat, ASeventhLineDropsTheOldest) {
    // Lines l0 to l6 go in; six are kept, so l0 is gone and l1 is at the front.
    for (int i = 0; i < 7; ++i) compact->addText("Bob", "l" + std::to_string(i), 0xFFFFFF, true);
    ASSERT_EQ(compact->msgs.size(), 6u);
    EXPECT_EQ(compact->msgs.front()->text(), "<Bob>: l1");
}

TEST_F(CompactChat, AFriendsLineUnfoldsItForFiveSeconds) {
    // The friend must be known before the line arrives, as a stranger's line leaves the chat
    // folded.
    app->friends().replace({{"Bob", ""}});
    push("cityroom.playersaid", "nick=Bob&text=hi&");
    EXPECT_TRUE(SimpleChat::isExpanded);
    EXPECT_TRUE(look("chatTabClose"));
    EXPECT_TRUE(look("chatGoto"));
    // The two steps straddle the limit: still open at 4900 ms, folded at 5100 ms.
    advance(4900);
    EXPECT_TRUE(SimpleChat::isExpanded);
    advance(200);
    EXPECT_FALSE(SimpleChat::isExpanded);
    EXPECT_TRUE(look("chatTab"));
}

TEST_F(CompactChat, AStrangersLineLeavesItFoldedAndMarksTheTab) {
    push("cityroom.playersaid", "nick=Zed&text=hi&");
    EXPECT_FALSE(SimpleChat::isExpanded);
    EXPECT_TRUE(look("chatTabSaid"));
    // A challenge outranks an ordinary line, so the duel tab takes the place of the said tab.
    push("cityroom.challengereceived", "nick=Zed&level=3&duelid=0123456789abcdef0123456789abcdef&");
    EXPECT_TRUE(look("chatTabDuel"));
    EXPECT_FALSE(look("chatTabSaid"));
    press("chatTabDuel");
    EXPECT_TRUE(SimpleChat::isExpanded);
    EXPECT_TRUE(compact->manualExpanded);
    EXPECT_TRUE(compact->msgs.back()->visible());
    advance(10000);
    EXPECT_TRUE(SimpleChat::isExpanded) << "opened by hand, it stays open";
    press("chatTabClose");
    EXPECT_FALSE(SimpleChat::isExpanded);
}

TEST_F(CompactChat, LinesTakeTheirKindsColours) {
    struct Case {
        const char* rule;
        const char* params;
        uint32_t colour;
    };
    const Case cases[] = {
        {"cityroom.playersaid", "nick=ADMIN&text=a&", 0xDBDFED},
        {"cityroom.playerwhispered", "nick=Bob&text=a&", 0xE590E6},
        {"duel.evt.playersaid", "nick=Bob&text=a&", 0xFFF113},
        {"cityroom.clanplayersaid", "nick=Bob&text=a&", 0x50FE04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        push(c.rule, c.params);
        // The newest line is at the back, so each case reads the line it has just pushed.
        EXPECT_EQ(compact->msgs.back()->color(), c.colour);
        EXPECT_TRUE(SimpleChat::isExpanded);
    }
}

TEST_F(CompactChat, AFailedWhisperAddsNoLine) {
    deliver("rc,cityroom.whisper,0,0,\"rc=false&to=Bob&text=x&\"");
    EXPECT_THAT(compact->msgs, IsEmpty());
}

TEST_F(CompactChat, TheButtonOpensThePanel) {
    // The chatGoto button belongs to the unfolded look, so the chat is unfolded first.
    compact->setIsExpanded(true);
    press("chatGoto");
    ASSERT_TRUE(app->globalVHChat);
    EXPECT_TRUE(app->globalVHChat->visible());
}

// The balloon as the bracket opens it, telling of what waits.
class Balloon : public Chat {
  protected:
    void SetUp() override {
        Chat::SetUp();
        balloon = std::dynamic_pointer_cast<VHChatBallon>(openChatBalloon(*app, true));
        ASSERT_TRUE(balloon);
    }
    std::shared_ptr<VHChatBallon> balloon;
};

TEST_F(Balloon, PendingLooksReplaceEachOtherAsTheirRulesSay) {
    balloon->setModePendingDuels();
    // A pending duel is not displaced by a pending message.
    balloon->setModePendingMsgs();
    EXPECT_TRUE(balloon->isInPendingDuelsMode);
    EXPECT_FALSE(balloon->isInPendingMsgsMode);
    // Unsetting the message look also ends the duel look, which lets the next message show.
    balloon->unsetModePendingMsgs();
    EXPECT_FALSE(balloon->isInPendingDuelsMode);
    balloon->setModePendingMsgs();
    EXPECT_TRUE(balloon->isInPendingMsgsMode);
    balloon->setModePendingDuels();
    EXPECT_TRUE(balloon->isInPendingDuelsMode);
    EXPECT_FALSE(balloon->isInPendingMsgsMode);
}

TEST_F(Balloon, ALineInTheHiddenPanelMarksItAndClosingThePanelClearsIt) {
    open();
    app->hiddeChat();
    push("cityroom.playersaid", "nick=Bob&text=hi&");
    EXPECT_TRUE(balloon->isInPendingMsgsMode);
    // Opening the panel through the balloon comes first; the mark is checked as cleared once the
    // panel is closed.
    press("btnChat");
    EXPECT_TRUE(chat->lastState);
    press("btnClose");
    EXPECT_FALSE(balloon->isInPendingMsgsMode);
}

TEST_F(Balloon, ATapWhileClicksAreBarredDoesNothing) {
    app->allowChatBallonClicks = false;
    press("btnChat");
    // The panel may never have been created or may merely be hidden; both count as not opened.
    EXPECT_FALSE(app->globalVHChat && app->globalVHChat->visible());
}

}  // namespace
}  // namespace vh::test
