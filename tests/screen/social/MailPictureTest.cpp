/*
 * Opens the mailbox, the friends picker and the friends list in a GL client, feeds them server
 * replies as text, checks that their texts fit and saves a picture of each. One client per device
 * and language walks through the screens in a fixed order, and each step starts from the state the
 * one before it left: the reply needs a mail in view, and the picker is opened from the writer.
 * The names in the rows are chosen to strain the columns, so shortening them weakens the fit
 * checks.
 */
#include <gtest/gtest.h>

#include "../hub/HubGlRig.h"
#include "core/Vorhast.h"
#include "platform/classic/InputField.h"
#include "screens/social/VHFriends.h"
#include "screens/social/VHMessages.h"
#include "support/DeviceSizes.h"
#include "support/TextsFit.h"

namespace vh {
namespace {

using Device = test::PictureDevice;

// One page of mail of every kind, with long senders and subjects.
const char* const kMails[] = {
    R"("I1","Oakhold","x","Join us","Welcome @0123456789abcdef0123456789abcdef","0","CLAN_INVITATION","x","3")",
    R"("E1","Tordek","x","Let me in","@fedcba9876543210fedcba9876543210","0","CLAN_ENTRY_REQUEST","x","1500")",
    R"("N1","Mira","x","<b>Bold</b> subject","<b>Hello</b> Wren<br>see you at the keep<br>Mira <font size=40>x</font>","0","NORMAL","x","12")",
    R"("N2","AVeryLongNickIndeedOfAPlayer","x","A subject that is far too long to be shown whole in its column","b","1","NORMAL","x","70")",
    R"("N3","Bran","x","RE: Hi","b","1","NORMAL","x","0")",
    R"("N4","Elsa","x","Trade","b","1","NORMAL","x","20000")",
    R"("N5","Aldric","x","Council","b","1","NORMAL","x","59")",
    R"("N6","Hild","x","News","b","1","NORMAL","x","300")",
    R"("N7","Bob","x","Next page","b","1","NORMAL","x","5")",
};

// Each row is a nick and a state. The rows cover states 0, 1, 2, 6, 7 and 8, a nick too long for
// comfort, and a nick that is the end of another, bob and jimbob.
const char* const kFriends[] = {
    R"("Tordek","1")", R"("Mira","2")", R"("Bran","6")",   R"("AVeryLongNickIndeedOfAPlayer","7")",
    R"("Elsa","0")",   R"("bob","8")",  R"("jimbob","1")",
};

// Builds a collection reply: a header with the rule and the row count, then the rows, each part
// ended by "@@@". For rule R and one row X it gives "col,R,a,b,c,0,1@@@1,2,3,4,5,6,X@@@". The six
// numbers fill the columns that come before a row's own fields.
std::string collection(const std::string& rule, const char* const* rows, size_t n) {
    std::string text = "col," + rule + ",a,b,c,0," + std::to_string(n) + "@@@";
    for (size_t i = 0; i < n; ++i) text += std::string("1,2,3,4,5,6,") + rows[i] + "@@@";
    return text;
}

// The client with the mailbox open over nothing, Wren of a kingdom.
struct MailClient : test::HubGlRig {
    MailClient(const Device& d, const char* language)
        : HubGlRig(d.w, d.h, d.phone, language, "mailpicture") {
        app->globalPlayer = "Wren";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 4;
            r.globalKingdomId = "K7";
        });
        // Starts with no friends, so the names drawn later come from the replies sent in the test.
        app->friends().replace({});
        settle();
    }
};

using test::expectTextsFit;

// The list, a read mail, an invitation with its kingdom, the writer, the
// friends list and the picker, at a phone's and a desktop's size in both
// languages, saved to be looked at.
TEST(MailPicture, TheThreeModesTheListAndThePicker) {
    // A new client is built for every picture set, so nothing carries over from one size or
    // language to the next.
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        MailClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        const float ratio = c.app->rescaleRatio;
        auto box =
            std::dynamic_pointer_cast<VHMessages>(c.app->transitionTo(std::nullopt, "VHMessages"));
        ASSERT_TRUE(box);
        // Nine mails against eight rows a page, so the list is drawn full and with a second page.
        c.send(collection("message.rgetmessages", kMails, std::size(kMails)));
        ASSERT_TRUE(box->isListMode);
        test::expectTextsFit(*box, ratio);
        c.draw("mail_list" + suffix);

        box->viewMessage("N1");
        c.settle();
        test::expectTextsFit(*box, ratio);
        c.draw("mail_view" + suffix);

        box->viewMessage("I1");
        // Viewing the invitation asks for its kingdom; this is the answer, and the picture has to
        // wait for it to show the name and the owner.
        c.send("rc,clan.rgetclaninfo,0,0,\"rc=true&clan_name=Oakhold&owner=Aldric&\"");
        test::expectTextsFit(*box, ratio);
        c.draw("mail_invitation" + suffix);

        box->btnReplyClicked();
        std::dynamic_pointer_cast<InputField>(box->childByName("write_msgContent"))
            ->setInputText("Thanks, I will think about it.");
        c.settle();
        test::expectTextsFit(*box, ratio);
        c.draw("mail_write" + suffix);

        box->btnFriendsClicked();
        auto picker =
            std::dynamic_pointer_cast<VHFriends>(c.app->classicScreens().childByName("VHFriends"));
        ASSERT_TRUE(picker);
        c.send(collection("player.getfriends", kFriends, std::size(kFriends)));
        // Two rows are selected before drawing, so the picture shows marked and unmarked rows side
        // by side.
        picker->slotSelected("Mira");
        picker->slotSelected("bob");
        c.settle();
        test::expectTextsFit(*picker, ratio);
        c.draw("friends_picker" + suffix);
        // The picker and then the mailbox are closed, so that the friends list below is opened on
        // its own and not borrowed by the writer.
        picker->btnOkClieced();
        box->btnCloseClicked();

        auto list =
            std::dynamic_pointer_cast<VHFriends>(c.app->transitionTo(std::nullopt, "VHFriends"));
        ASSERT_TRUE(list);
        // The list opened here is fed its own reply, the same rows as the picker had, so the two
        // pictures can be compared.
        c.send(collection("player.getfriends", kFriends, std::size(kFriends)));
        test::expectTextsFit(*list, ratio);
        c.draw("friends_list" + suffix);
        list->btnCloseClicked();
    });
}

}  // namespace
}  // namespace vh
