/*
 * Checks the mail text helpers directly, then drives the mailbox with server replies and compares
 * the requests it sends and the state it shows. A test usually opens the mailbox, feeds it a list,
 * acts on it and reads the requests. Reading them also clears them, so a bare sent() drops what
 * earlier steps asked and the next expectation covers just the steps after it. Some tests press
 * the buttons by name and others call the screen's methods, which also reaches actions whose
 * button is not on show.
 */
#include "MailFixture.h"
#include "core/ReplyWait.h"
#include "platform/classic/InputField.h"
#include "screens/social/MailText.h"
#include "screens/social/VHMessages.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An id of 32 characters, the length that is cut from a mail's body when more text follows the id.
constexpr const char* kKingdom = "0123456789abcdef0123456789abcdef";

// A mail row: id, sender, subject, body, read flag, kind, age in minutes.
std::string mail(const std::string& id, const std::string& from = "Bob",
                 const std::string& subject = "Hi", const std::string& body = "Hello",
                 const std::string& read = "0", const std::string& kind = "NORMAL",
                 const std::string& age = "5") {
    // The fields are joined without quoting, so no argument may hold a comma, or the fields after
    // it would shift. mail("A") gives "A,Bob,x,Hi,Hello,0,NORMAL,x,5": unread, normal, five
    // minutes old.
    return id + "," + from + ",x," + subject + "," + body + "," + read + "," + kind + ",x," + age;
}

// Unread mails with the ids M0 to M(n-1), so the id tells the place in the list: with eight a
// page, M8 is the first row of page two.
std::vector<std::string> mails(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        std::string id = "M";
        out.push_back(mail(id.append(std::to_string(i))));
    }
    return out;
}

TEST(MailText, BodiesKingdomIdsAndRecipients) {
    // Only the first three of a tag are taken out, and opening and closing tags are counted apart:
    // three pairs go and the fourth stays as text.
    EXPECT_EQ(social::shownBody("<b>a</b><b>b</b><b>c</b><b>d</b>"), "abc<b>d</b>");
    // The same limit holds for line breaks: three become new lines and the fourth stays as
    // written.
    EXPECT_EQ(social::shownBody("1<br>2<br>3<br>4"), "1\n2\n3<br>4");
    EXPECT_EQ(social::shownBody("<font size=40>big</font>"), "<font size=40>big</font>");
    // The id starts after the "@" and ends after 32 characters, so "tail" is cut off; a shorter
    // rest is taken whole, and without an "@" the id is read from the start of the text.
    EXPECT_EQ(social::kingdomIdOf(std::string("Join @") + kKingdom + "tail"), kKingdom);
    EXPECT_EQ(social::kingdomIdOf("@short"), "short");
    EXPECT_EQ(social::kingdomIdOf(std::string(kKingdom) + "more"), kKingdom);
    struct Case {
        const char* what;
        std::string to;
        std::string chosen;
        std::string after;
    };
    // Nicks are compared whole, between commas: "bob" is still added after "jimbob", though the
    // text already holds those letters. A missing final comma is put in before the first added
    // nick, but an empty choice leaves the text untouched.
    const Case cases[] = {
        {"one already listed", "ann,", "ann,carl,", "ann,carl,"},
        {"the end of a longer nick", "jimbob,", "bob,", "jimbob,bob,"},
        {"a To without its final comma", "ann", "carl,", "ann,carl,"},
        {"an empty choice", "ann", "", "ann"},
        {"into nothing", "", "a,b,", "a,b,"},
    };
    for (const Case& c : cases) EXPECT_EQ(social::addRecipients(c.to, c.chosen), c.after) << c.what;
    // Only the first entry that equals the kingdom's name becomes "toclan"; a second one stays, as
    // it may be a player's nick.
    EXPECT_EQ(social::recipientsParam("Kingdom,ann,Kingdom,", "Kingdom"), "toclan,ann,Kingdom,");
    // Each line break turns into one space and the length stays the same; a thousand in a row show
    // that the replacing does not stop after a few.
    EXPECT_EQ(social::oneLine(std::string(1000, '\n') + "x\r"), std::string(1000, ' ') + "x ");
}

// Adds the mailbox to the friends fixture. `box` is the mailbox opened last, and the readers below
// use it without a check, so openMail must have succeeded first.
class Mail : public FriendsAndMail {
  protected:
    // The link to the opener is set after the transition; through it the opener's subWindowClosed
    // is recorded when the mailbox closes. A failed open gives null, for the caller to assert on.
    std::shared_ptr<VHMessages> openMail() {
        box = std::dynamic_pointer_cast<VHMessages>(app->transitionTo(std::nullopt, "VHMessages"));
        if (box) box->linkHub(opener);
        return box;
    }
    bool shownMail(std::string_view name) const {
        auto o = box->childByName(name);
        return o && o->visible();
    }
    // A label that is missing reads as "", just like an empty one, so comparing with "" does not
    // prove that the label is there.
    std::string text(std::string_view name) const {
        auto l = std::dynamic_pointer_cast<KitLabel>(box->childByName(name));
        return l ? l->text() : "";
    }
    std::shared_ptr<InputField> field(std::string_view name) const {
        return std::dynamic_pointer_cast<InputField>(box->childByName(name));
    }
    // The ids of the visible rows in order, parted by spaces; a visible row without an id shows as
    // "?", so it cannot be overlooked.
    std::string shownIds() const {
        std::string out;
        for (const auto& slot : box->duels) {
            if (slot->visible()) out += (out.empty() ? "" : " ") + slot->duelId.value_or("?");
        }
        return out;
    }
    // Runs a frame after delivering, so the mailbox has taken in the reply before a test looks at
    // it.
    void list(const std::vector<std::string>& rs) {
        rows("message.rgetmessages", rs);
        runFrames(1);
    }
    std::shared_ptr<VHMessages> box;
};

TEST_F(Mail, ListsEightAPage) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::string label;
        bool right;
        size_t firstPage;
    };
    // The page count is rounded up but is never below one: no mail gives 1/1, nine mails give 1/2
    // and sixteen still 1/2. An id that comes twice counts once, so three rows with the ids A, B,
    // A leave two mails.
    const Case cases[] = {
        {"none", {}, "- Page 1/1-", false, 0},
        {"eight", mails(8), "- Page 1/1-", false, 8},
        {"nine", mails(9), "- Page 1/2-", true, 8},
        {"sixteen", mails(16), "- Page 1/2-", true, 8},
        {"an id twice", {mail("A"), mail("B"), mail("A", "Eve")}, "- Page 1/1-", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openMail());
        EXPECT_THAT(sent(), ElementsAre("message.rgetmessages "));
        list(c.rows);
        EXPECT_EQ(text("main_pagesText"), c.label);
        EXPECT_EQ(shownMail("main_scrollerDownR"), c.right);
        EXPECT_FALSE(shownMail("main_scrollerDownL"));
        // serverMatches holds the mails of all pages, so it is capped at eight to get the rows of
        // page one.
        EXPECT_EQ(box->serverMatches.size() > 8 ? 8 : box->serverMatches.size(), c.firstPage);
        EXPECT_TRUE(box->isListMode);
        box->btnCloseClicked();
        // Closing tells the opener once; the log is then cleared, as the next case opens and
        // closes a mailbox of its own.
        EXPECT_THAT(*log, ElementsAre("VHRooms.subWindowClosed"));
        log->clear();
    }
}

TEST_F(Mail, ReadingMarksUnreadOnesAndShowsTheBodyAsText) {
    openMail();
    // A has the read flag "0" and R has "1"; sent() then drops the request made on opening.
    list({mail("A", "Bob", "Hi", "<b>x</b><br><font size=40>y"), mail("R", "Eve", "S", "b", "1")});
    sent();
    box->viewMessage("A");
    box->btnBackClicked();
    list({mail("A", "Bob", "Hi", "<b>x</b><br><font size=40>y")});
    box->viewMessage("A");
    // The three requests follow the steps: viewing marks A, going back asks for the list again,
    // and since that list still gives A as unread, viewing it marks it again.
    EXPECT_THAT(sent(), ElementsAre("message.rmarkasviewed id=A", "message.rgetmessages ",
                                    "message.rmarkasviewed id=A"));
    EXPECT_TRUE(box->isViewMode);
    EXPECT_EQ(box->bodyText(), "x\n<font size=40>y");
    EXPECT_EQ(text("view_msgFrom"), "Bob");
    // The accept button belongs to invitations and entry requests; a normal mail must not show it.
    EXPECT_FALSE(shownMail("yes_btnOk"));
    // A list the mailbox did not ask for is not acted on.
    list({});
    EXPECT_TRUE(box->isViewMode);
}

TEST_F(Mail, AnInvitationAsksForItsKingdomAndAccepts) {
    openMail();
    const std::string body = std::string("Come @") + kKingdom;
    // Both mails are already read, so viewing sends no marking and the kingdom question stands
    // alone in the expectation.
    list(
        {mail("I", "King", "Join", body, "1", "CLAN_INVITATION"), mail("N", "Bob", "x", "y", "1")});
    sent();
    box->viewMessage("I");
    EXPECT_THAT(sent(), ElementsAre(std::string("clan.rgetclaninfo clanid=") + kKingdom));
    EXPECT_TRUE(shownMail("yes_btnOk"));
    answer("clan.rgetclaninfo", "rc=true&clan_name=<b>North</b>&owner=King");
    runFrames(1);
    // The kingdom's name comes from the server and keeps its tags as plain text, unlike the body,
    // whose first bold tags are taken out.
    EXPECT_THAT(box->bodyText(),
                ::testing::EndsWith(": <b>North</b>\n" + app->getNlsString("KING") + ": King"));
    press("yes_btnOk");
    // A second accept while the first waits for its answer sends nothing, so the expectation below
    // holds one request.
    box->btnOkClicked();
    EXPECT_THAT(sent(), ElementsAre(std::string("clan.racceptinvitation clanid=") + kKingdom +
                                    "&messageid=I"));
    // A refusal is explained in a dialog and leaves the mail open, so the player does not lose
    // sight of the invitation.
    answer("clan.racceptinvitation", "rc=false&error=ERROR_OBJECT_ALREADY_SET");
    runFrames(1);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_YOU_ARE_ALREADY_IN_KINDOM")));
    EXPECT_TRUE(box->isViewMode);
}

TEST_F(Mail, AnAnswerForAnotherInvitationIsNotShown) {
    openMail();
    list({mail("I", "King", "Join", std::string("@") + kKingdom, "1", "CLAN_INVITATION"),
          mail("N", "Bob", "x", "plain", "1")});
    box->viewMessage("I");
    box->btnBackClicked();
    // Going back asks for the list anew, so it has to be delivered again before another mail can
    // be viewed.
    list({mail("I", "King", "Join", std::string("@") + kKingdom, "1", "CLAN_INVITATION"),
          mail("N", "Bob", "x", "plain", "1")});
    box->viewMessage("N");
    answer("clan.rgetclaninfo", "rc=true&clan_name=North&owner=King");
    runFrames(1);
    EXPECT_EQ(box->bodyText(), "plain");
}

TEST_F(Mail, AnEntryRequestWithoutAtTakesTheBodysStart) {
    openMail();
    list({mail("E", "Joe", "Let me in", std::string(kKingdom) + "xyz", "1", "CLAN_ENTRY_REQUEST")});
    sent();
    box->viewMessage("E");
    // Unlike an invitation, an entry request does not ask for the kingdom when it is viewed.
    EXPECT_THAT(sent(), IsEmpty());
    press("yes_btnOk");
    // The id is the first 32 characters of the body, without "xyz", and the mail's sender goes
    // along as the nick to accept.
    EXPECT_THAT(sent(), ElementsAre(std::string("clan.racceptrequestentry clanid=") + kKingdom +
                                    "&messageid=E&nickaccepted=Joe"));
}

TEST_F(Mail, WritesToPickedFriendsAndTheKingdom) {
    // Gives Ann a kingdom, which the kingdom button and the "toclan" recipient below rely on.
    app->player().apply([&](PlayerRecord& r) { r.globalKingdomId = std::string(kKingdom); });
    openMail();
    list({});
    press("main_btnCreate");
    EXPECT_TRUE(box->isWriteMode);
    EXPECT_TRUE(shownMail("write_clann"));
    // Typed without a final comma and ending in "bob", so that adding the picked bob tries both
    // edge cases of the recipients text at once.
    field("write_msgTo")->setInputText("jimbob");
    press("write_firneds");
    auto picker = classic<VHFriends>("VHFriends");
    ASSERT_TRUE(picker);
    // The mailbox takes no clicks while the picker is open over it, and takes them again once the
    // choice is confirmed.
    EXPECT_FALSE(box->allowClicks);
    // pressRow works on the fixture's `friends`, so the picker opened by the mailbox has to be put
    // there first.
    friends = picker;
    rows("player.getfriends", {"bob,1", "carl,1"});
    runFrames(1);
    pressRow(0, "btnSelectButton");
    pressRow(1, "btnSelectButton");
    press("btnOk");
    EXPECT_TRUE(box->allowClicks);
    EXPECT_EQ(box->toText(), "jimbob,bob,carl,");
    const std::string kingdom = app->getNlsString("TO_KINGDOM");
    // The second press adds nothing: the kingdom stands once, in front of the nicks.
    press("write_clann");
    press("write_clann");
    EXPECT_EQ(box->toText(), kingdom + ",jimbob,bob,carl,");
    sent();
    // With the subject still empty, Send only warns; the dialog is pressed away before the fields
    // are filled.
    press("write_btnReply");
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSGWARN_SUBJECTEMPTY")));
    press("VHDialogInfo");
    // "&" and "=" part the parameters of a request, so they are dropped from the subject, and
    // "a&b=c" goes out as "abc". The line break in the text becomes a space.
    field("write_msgSubject")->setInputText("a&b=c");
    field("write_msgContent")->setInputText("one\ntwo");
    // A list reply while writing keeps the writer and its text.
    list(mails(3));
    EXPECT_TRUE(box->isWriteMode);
    EXPECT_EQ(box->toText(), kingdom + ",jimbob,bob,carl,");
    press("write_btnReply");
    // The second press falls in the wait for the first answer and sends nothing, so the mail is
    // not created twice.
    press("write_btnReply");
    EXPECT_THAT(
        sent(),
        ElementsAre("message.rcreatemessage to=toclan,jimbob,bob,carl,&subject=abc&text=one two"));
    // Only the server's yes brings the success message and a new request for the list.
    answer("message.rcreatemessage", "rc=true");
    runFrames(1);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_MESSAGE_SENT_SUCCESFULLY")));
    EXPECT_THAT(sent(), ElementsAre("message.rgetmessages "));
}

TEST_F(Mail, RepliesToTheShownMail) {
    openMail();
    list({mail("A", "Bob", "RE: Hi", "b", "1")});
    box->viewMessage("A");
    press("view_btnReply");
    // The sender is put in as it is, without the comma that picked nicks get.
    EXPECT_EQ(box->toText(), "Bob");
    // The prefix is added without looking for one that is already there, so replying to a reply
    // doubles it.
    EXPECT_EQ(field("write_msgSubject")->inputText(), "RE: RE: Hi");
    EXPECT_FALSE(shownMail("write_clann"));
}

TEST_F(Mail, DeletingOnPageTwoReturnsToPageTwo) {
    openMail();
    // Ten mails put M8 and M9 on page two, the page that must still be there after M9 is deleted.
    list(mails(10));
    press("main_scrollerDownR");
    box->viewMessage("M9");
    sent();
    press("view_btnDelete");
    // A second press before the answer must not send a second delete.
    press("view_btnDelete");
    EXPECT_THAT(sent(), ElementsAre("message.rdelete id=M9"));
    answer("message.rdelete", "rc=true");
    runFrames(1);
    EXPECT_THAT(sent(), ElementsAre("message.rgetmessages "));
    std::vector<std::string> left = mails(9);
    // Nine mails are left, so page two still exists and holds just M8; the mailbox comes back to
    // it and not to page one.
    list(left);
    EXPECT_EQ(text("main_pagesText"), "- Page 2/2-");
    EXPECT_EQ(shownIds(), "M8");
}

TEST_F(Mail, AServerIdThatIsNoTokenIsNotSent) {
    openMail();
    // The space makes the id unfit for a request. The mail is unread, so viewing it would
    // otherwise send a marking; neither that nor the delete goes out.
    list({mail("A B", "Bob", "x", "y", "0")});
    sent();
    box->viewMessage("A B");
    press("view_btnDelete");
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(Mail, MarkAllAsksAndMarksOnlyUnread) {
    openMail();
    list({mail("A"), mail("B", "x", "y", "z", "1"), mail("C")});
    sent();
    box->btnMarkAllClicked();
    // The question's answer is handed over directly: a no sends nothing, and a yes sends one
    // marking for each unread mail, here A and C but not B.
    box->dialogOptionClosed(false);
    EXPECT_THAT(sent(), IsEmpty());
    box->dialogOptionClosed(true);
    EXPECT_THAT(sent(), ElementsAre("message.rmarkasviewed id=A", "message.rmarkasviewed id=C"));
    // A second yes without a new question must not repeat the markings.
    box->dialogOptionClosed(true);
    EXPECT_THAT(sent(), IsEmpty());
}

// A body taller than its window scrolls by drags; the next mail starts at
// its top, and a body of any length lays out no more than kMaxBodyH.
TEST_F(Mail, ALongBodyScrollsAndTheNextMailStartsAtTheTop) {
    std::string longBody;
    for (int i = 0; i < 120; ++i) longBody.append("word").append(std::to_string(i)).append(" ");
    std::string hugeBody;
    while (hugeBody.size() < 200000) hugeBody.append("many words make a very long mail ");
    const auto mailbox = std::vector<std::string>{mail("L", "Bob", "Long", longBody),
                                                  mail("S", "Eve", "Short", "brief"),
                                                  mail("H", "Cy", "Huge", hugeBody)};
    openMail();
    list(mailbox);
    box->viewMessage("L");
    // The window and the body are looked up once and used through all three mails: the mailbox
    // keeps them and refills them instead of building new ones.
    auto window = box->childByName("view_msgScroller");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->visible());
    auto body = find("view_msgContent");
    ASSERT_TRUE(body);
    const float windowH = app->scaleVNumber(VHMessages::kBodyH);
    EXPECT_GT(body->height(), windowH * 1.5f) << "laid out whole, taller than its window";
    const Point top = body->localToGlobal({0, 0});
    const Point corner = window->localToGlobal({0, 0});
    // The finger starts 10 above the window's lower edge and ends 10 below its upper edge, so the
    // whole drag stays inside the window and covers its height less 20.
    const Point from{corner.x + 40, corner.y + windowH - 10};
    dragFinger(from, {from.x, from.y - windowH + 20}, 10);
    // Gives the text time to come to rest after the finger is lifted.
    runFrames(60);
    // Half a window is asked for and not the full drag, so the check does not hang on how much of
    // the drag is used up before scrolling begins.
    EXPECT_LT(body->localToGlobal({0, 0}).y, top.y - windowH / 2) << "the body followed the drag";

    box->btnBackClicked();
    EXPECT_FALSE(window->visible()) << "the list hides the body";
    list(mailbox);
    box->viewMessage("S");
    // The scroll of the long mail must not carry over: the short one sits where the first one
    // began, and its body is as tall as the window.
    EXPECT_NEAR(body->localToGlobal({0, 0}).y, top.y, 0.5);
    EXPECT_NEAR(body->height(), windowH, 1);

    box->btnBackClicked();
    list(mailbox);
    box->viewMessage("H");
    // Some 200,000 characters must not be laid out in full; the extra 1 allows for rounding.
    EXPECT_LE(body->height(), app->scaleVNumber(VHMessages::kMaxBodyH) + 1);
}

// Drawing the same pages for many frames holds nothing more; paging back
// and forth refills the same rows.
TEST_F(Mail, HoldsNoMoreOverManyFramesAndPages) {
    openMail();
    list(mails(20));
    // Lets the screen settle before counting, so that what is made once for the first frames does
    // not look like growth.
    runFrames(10);
    const HeldCounts before = heldCounts();
    // Twenty mails fill three pages; each round goes to page two and back, so both ends of it show
    // the same rows and the counts must match.
    for (int i = 0; i < 30; ++i) {
        box->scrollerDownRClicked();
        box->scrollerDownLClicked();
        runFrames(10);
    }
    const HeldCounts after = heldCounts();
    EXPECT_EQ(after.displayObjects, before.displayObjects);
    EXPECT_EQ(after.textures, before.textures);
}

TEST_F(Mail, AnUnansweredSendFreesSendAfterTheWait) {
    openMail();
    list({});
    press("main_btnCreate");
    field("write_msgTo")->setInputText("a");
    field("write_msgSubject")->setInputText("b");
    field("write_msgContent")->setInputText("c");
    sent();
    press("write_btnReply");
    press("write_btnReply");
    EXPECT_EQ(sent().size(), 1u);
    // Steps just past the wait for a reply. The dialog that is then open is pressed away, and Send
    // works again although no answer ever came.
    advance(kReplyWaitMs + 100);
    runFrames(1);
    press("VHDialogInfo");
    press("write_btnReply");
    EXPECT_EQ(sent().size(), 1u);
}

}  // namespace
}  // namespace vh::test
