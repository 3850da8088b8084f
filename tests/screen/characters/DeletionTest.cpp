/*
 * Tests the deletion of a player: a question on the list, a dialog that wants a drawn code of four
 * digits retyped, then the request and the reload of the list. The code and its random source are
 * static members of the dialog's class, so a test can script the draws before the dialog opens and
 * read the code afterwards. A wrong code keeps the dialog and its code, and closing sends nothing.
 * The last test lets the request wait for a new account connection and its session id.
 */
#include "CharactersFixture.h"
#include "platform/classic/InputField.h"
#include "platform/runtime/Random.h"
#include "screens/characters/VHPlayersDelete.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;

// Draws the values it is given, in order, then 0.
class ScriptedRandom : public Random {
  public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    double next() override { return i_ < values_.size() ? values_[i_++] : 0; }

  private:
    std::vector<double> values_;
    size_t i_ = 0;
};

class Deletion : public Characters {
  protected:
    void TearDown() override {
        // Tests point this static at a generator on their own stack. Left set, it would dangle
        // into the next test that draws a code.
        VHPlayersDelete::codeRandom = nullptr;
        Characters::TearDown();
    }
    // The list with Ann and Bo, the question about Bo answered yes.
    void askToDelete() {
        list = openPlayers();
        reply(playersReply({"Ann", "Bo"}));
        press("deleteButton2");
        ASSERT_TRUE(app->getPreviousVHScreen("VHDialogOption"));
        // This is the yes of the question box; it opens the deletion dialog, which draws its code
        // at that moment.
        press("btnSubmit");
    }
    // A failed assertion leaves just this helper, so the calling test would go on without having
    // submitted a code.
    void retype(const std::string& code) {
        auto field = std::dynamic_pointer_cast<InputField>(find("pjPass"));
        ASSERT_TRUE(field);
        field->setInputText(code);
        press("btnSubmit");
    }
    std::shared_ptr<VHPlayers> list;
};

TEST(DeletionCode, EachDigitIsTheNearestWholeNumberToSevenTimesTheDrawPlusOne) {
    struct Case {
        std::vector<double> draws;
        const char* code;
    };
    // The values sit on both sides of the rounding steps: 0.0714 * 7 + 1 = 1.4998 gives 1, 0.0715
    // gives 1.5005 and so 2. A half goes up, as 0.5 gives 4.5 and so 5. The digits 1 and 8
    // therefore come up half as often as those between.
    const Case cases[] = {
        {{0, 0.0714, 0.0715, 0.999}, "1128"},
        {{0.2142, 0.2143, 0.5, 0.92}, "2357"},
        {{0.93, 0.9999999, 0.6, 0.3}, "8853"},
    };
    for (const auto& c : cases) {
        ScriptedRandom r(c.draws);
        EXPECT_EQ(VHPlayersDelete::drawCode(r), c.code);
    }
    // The fixed seed repeats the same 200 codes in every run, so a digit out of range would show
    // up each time.
    SeededRandom seeded(7);
    for (int i = 0; i < 200; ++i) {
        std::string code = VHPlayersDelete::drawCode(seeded);
        ASSERT_EQ(code.size(), 4u);
        for (char d : code) ASSERT_TRUE(d >= '1' && d <= '8') << code;
    }
}

TEST_F(Deletion, TheQuestionNamesTheNickAndNoForgetsIt) {
    list = openPlayers();
    reply(playersReply({"Ann", "Bo"}));
    audio->clearEffects();
    forget();
    press("deleteButton2");
    EXPECT_EQ(sounds("btnPressed"), 1u);
    EXPECT_EQ(list->nickToDelete, "Bo");
    // Answers no through the list's callback, as the question box would. The nick is kept between
    // question and answer, and a no has to empty it.
    list->dialogOptionClosed(false);
    EXPECT_FALSE(list->nickToDelete);
    EXPECT_FALSE(app->getPreviousVHScreen("VHPlayersDelete"));
    EXPECT_TRUE(sent("player.rdeleteplayer").empty());
}

TEST_F(Deletion, AWrongCodeIsRefusedThenTheRightOneDeletesOnceAndTheListReloads) {
    // The draws give 3.1, 4.5, 1 and 7.93, so the code is 3518. They are used up after that, and a
    // second dialog would draw 1111.
    ScriptedRandom r({0.3, 0.5, 0.0, 0.99});
    VHPlayersDelete::codeRandom = &r;
    askToDelete();
    ASSERT_TRUE(app->getPreviousVHScreen("VHPlayersDelete"));
    EXPECT_EQ(VHPlayersDelete::securityCode.get(), "3518");
    // A second yes while the dialog is open must neither add a dialog nor change the code the
    // player is reading.
    list->dialogOptionClosed(true);
    auto names = classicNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "VHPlayersDelete"), 1);
    EXPECT_EQ(VHPlayersDelete::securityCode.get(), "3518") << "no second dialog drew a code";
    EXPECT_TRUE(list->childByName("backDisable2"));
    EXPECT_NE(labelText("DescriptionHeader").find("3518"), std::string::npos);
    EXPECT_NE(labelText("DescriptionHeader").find("Bo"), std::string::npos);
    forget();
    // The comparison is exact: a blank before or after the right digits is refused too, since
    // nothing is trimmed.
    for (const char* wrong : {"", "3519", " 3518", "3518 "}) {
        SCOPED_TRACE(wrong);
        retype(wrong);
        EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("INVALID_DEL_CODE")));
        app->unloadPreviousVHScreen("VHDialogInfo");
        EXPECT_TRUE(app->getPreviousVHScreen("VHPlayersDelete"));
        EXPECT_EQ(VHPlayersDelete::securityCode.get(), "3518");
    }
    retype("3518");
    EXPECT_FALSE(app->getPreviousVHScreen("VHPlayersDelete"));
    EXPECT_FALSE(list->childByName("backDisable2"));
    EXPECT_TRUE(app->getPreviousVHScreen("VHDialogWait"));
    // Asks again while the first request is unanswered; the one line found below shows that this
    // call sent nothing.
    list->deletePlayerStep2("Bo");
    EXPECT_THAT(sent("player.rdeleteplayer"),
                ElementsAre("exec,player.rdeleteplayer,ACC,NONE,\"nick=Bo\""));
    // The list reloads even on a refusal, so it shows what the server still holds.
    reply("rc,player.rdeleteplayer,0,0,\"rc=false&\"");
    EXPECT_TRUE(list->isUnloaded);
    EXPECT_FALSE(app->getPreviousVHScreen("VHDialogWait"));
    EXPECT_EQ(sent("player.getuserplayers").size(), 1u);
}

// A deletion the server never answers, or whose connection is cut, ends
// its wait box and leaves the list usable.
TEST_F(Deletion, ADeletionLeftUnansweredEndsItsWaitAndTheListStaysUsable) {
    for (const auto& c : answerFailures()) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        askToDelete();
        // No draws are scripted here, so the code is read back from the class once the dialog has
        // drawn it.
        retype(VHPlayersDelete::securityCode);
        EXPECT_TRUE(app->getPreviousVHScreen("VHDialogWait"));
        c.fail();
        EXPECT_FALSE(app->getPreviousVHScreen("VHDialogWait"));
        EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("MSG_CONNECTION_ERROR_LONG")));
        EXPECT_FALSE(list->isUnloaded);
        EXPECT_TRUE(list->acceptClicks);
    }
}

TEST_F(Deletion, ANewDialogDrawsANewCodeAndClosingSendsNothing) {
    // The first four draws give 3518 again; the next four give 0.1 * 7 + 1 = 1.7 each and so 2222.
    // A code kept from the closed dialog would still read 3518.
    ScriptedRandom r({0.3, 0.5, 0.0, 0.99, 0.1, 0.1, 0.1, 0.1});
    VHPlayersDelete::codeRandom = &r;
    askToDelete();
    forget();
    press("btnClose");
    EXPECT_FALSE(app->getPreviousVHScreen("VHPlayersDelete"));
    EXPECT_FALSE(list->childByName("backDisable2"));
    EXPECT_TRUE(sent("player.rdeleteplayer").empty());
    press("deleteButton2");
    press("btnSubmit");
    EXPECT_EQ(VHPlayersDelete::securityCode.get(), "2222");
}

TEST_F(Deletion, AfterAFailedWorldLoginTheDeletionWaitsForTheAccountServer) {
    ScriptedRandom r({0, 0, 0, 0});
    VHPlayersDelete::codeRandom = &r;
    list = openPlayers();
    reply(playersReply({"Ann", "Bo"}));
    press("submitButton1");
    serverSends("W@#@");
    reply("rc,rlogin,0,0,\"rc=false&error=ERROR_X&\"");
    // Leaves no connection at all, so the deletion has to open one to the account server itself.
    app->disconnectAll();
    // Kept to tell a newly opened connection from the old one.
    auto before = tcp->last();
    press("deleteButton2");
    press("btnSubmit");
    retype("1111");
    ASSERT_NE(tcp->last(), before) << "the account server was connected again";
    EXPECT_TRUE(app->connectedPrimary());
    // A request carries the session id, so it is held until the server has sent one. It then goes
    // out with the new ACC9, not with the ACC of the first connection.
    EXPECT_TRUE(requests().empty()) << "nothing before the session id";
    serverSends("ACC9@#@");
    EXPECT_THAT(sent("player.rdeleteplayer"),
                ElementsAre("exec,player.rdeleteplayer,ACC9,NONE,\"nick=Bo\""));
}

}  // namespace
}  // namespace vh::test
