/*
 * Plays one scripted reply file against the mailbox and the friend list, and checks what they
 * show. serve() passes the scripted answers on to the client, so what a screen shows depends on
 * how many times it was opened before. Adding or dropping an opening therefore shifts the pages
 * and letters that later openings get.
 */
#include "../hub/ScenarioReplies.h"
#include "MailFixture.h"
#include "screens/social/VHMessages.h"

namespace vh::test {
namespace {

// The mail and friends scenario as the stand-in plays it: every request
// the client writes is answered by its blocks.
class MailScenario : public ServedByScenario<FriendsAndMail, 6, 3> {
  protected:
    std::string pageLabel(const ScreenBase& s, std::string_view name) const {
        auto l = std::dynamic_pointer_cast<KitLabel>(s.childByName(name));
        return l ? l->text() : "";
    }
};

TEST_F(MailScenario, EachOpeningBringsTheNextMailboxAndFriendList) {
    replies.load("mail-friends.txt");
    // One label per opening, in the order of the script; the same label twice still stands for two
    // separate replies.
    for (const char* label : {"- Page 1/1-", "- Page 1/1-", "- Page 1/2-", "- Page 1/3-",
                              "- Page 1/63-", "- Page 1/1250-", "- Page 1/1-"}) {
        auto box =
            std::dynamic_pointer_cast<VHMessages>(app->transitionTo(std::nullopt, "VHMessages"));
        ASSERT_TRUE(box);
        serve();
        EXPECT_EQ(pageLabel(*box, "main_pagesText"), label);
        box->btnCloseClicked();
    }
    for (const char* label :
         {"- Page 1/1-", "- Page 1/1-", "- Page 1/2-", "- Page 1/2-", "- Page 1/1-"}) {
        ASSERT_TRUE(openList());
        serve();
        EXPECT_EQ(pageLabel(*friends, "pagesText"), label);
        friends->btnCloseClicked();
    }
    // The last list: the repeated nick once, bob beside jimbob.
    EXPECT_EQ(friends->serverMatches.size(), 4u);
}

TEST_F(MailScenario, TheKingdomMailsAndTheirAnswers) {
    replies.load("mail-friends.txt");
    VHMessages* box = nullptr;
    // The letters belong to the seventh mailbox, so six are opened and closed first. The last
    // stays open, and the raw pointer relies on the client still holding that box once b is gone.
    for (int i = 0; i < 7; ++i) {
        auto b =
            std::dynamic_pointer_cast<VHMessages>(app->transitionTo(std::nullopt, "VHMessages"));
        serve();
        if (i < 6) b->btnCloseClicked();
        box = b.get();
    }
    ASSERT_TRUE(box);
    EXPECT_EQ(box->serverMatches.size(), 7u);
    box->viewMessage("I2");
    serve();
    box->btnOkClicked();
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_YOU_ARE_ALREADY_IN_KINDOM")));
    // The refusal of I2 is dismissed before I1 is opened in the same box.
    press("VHDialogInfo");
    box->viewMessage("I1");
    serve();
    EXPECT_THAT(box->bodyText(), ::testing::EndsWith(": Aldric"));
    box->btnOkClicked();
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_INVITATION_ACCEPTED")));
}

}  // namespace
}  // namespace vh::test
