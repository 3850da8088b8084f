#include "KingdomFormsFixture.h"
#include "core/ReplyWait.h"
#include "screens/kingdoms/KingdomForms.h"
#include "utils/RequestText.h"

namespace vh::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What Submit does with a typed name and emblem: one of the three refusals,
// in their order, or the founding request with every separator gone.
TEST_F(KingdomForms, SubmitChecksTheNameInUtf16UnitsAndTheEmblem) {
    struct Case {
        const char* what;
        std::string name;
        std::string emblem;
        // The dialog's key, or empty when the request goes.
        const char* refusal;
    };
    const std::string emoji = "\xF0\x9F\x91\x91";  // two units
    std::string eightEmoji, nineEmoji;
    for (int i = 0; i < 8; ++i) eightEmoji += emoji;
    nineEmoji = eightEmoji + emoji;
    const Case cases[] = {
        {"empty", "", kDefault, "MSG_NAME_KINGDOM_TOO_SHORT"},
        {"empty before no emblem", "", "", "MSG_NAME_KINGDOM_TOO_SHORT"},
        {"only separators", "&\"=", kDefault, "MSG_NAME_KINGDOM_TOO_SHORT"},
        {"sixteen", "Abcdefghijklmnop", kDefault, nullptr},
        {"seventeen", "Abcdefghijklmnopq", kDefault, "MSG_NAME_KINGDOM_TOO_LONG"},
        {"sixteen accented",
         "\xC3\x91"
         "abcdefghijklmn\xC3\xB3",
         kDefault, nullptr},
        {"eight wide", eightEmoji, kDefault, nullptr},
        {"nine wide", nineEmoji, kDefault, "MSG_NAME_KINGDOM_TOO_LONG"},
        {"no emblem", "North", "", "MSG_KINGDOM_INVALID_EMBLEM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openFounding());
        form->typeName(c.name);
        std::dynamic_pointer_cast<InputField>(form->childByName("txtEmblem"))
            ->setInputText(c.emblem);
        press(form->childByName("btnSubmit"));
        if (c.refusal) {
            EXPECT_EQ(infoText(), inDialog(app->getNlsString(c.refusal)));
            EXPECT_THAT(sent(), IsEmpty());
            EXPECT_TRUE(form->allowClicks);
            press("VHDialogInfo");
        } else {
            EXPECT_THAT(sent(), ElementsAre("clan.rcreateclan clanname=" + c.name +
                                            "&urllogo=" + withoutRequestSeparators(kDefault) +
                                            "&goldcost=0" + allOn()));
            EXPECT_FALSE(shownIn(*form, "btnSubmit"));
            EXPECT_FALSE(form->allowClicks);
        }
        form->unLoad();
    }
}

// Typed text loses its separators, line endings included, and cannot add
// a parameter.
TEST_F(KingdomForms, TypedNameAndEmblemCannotAddParameters) {
    ASSERT_TRUE(openFounding());
    form->typeName("No&rth\"\r");
    std::dynamic_pointer_cast<InputField>(form->childByName("txtEmblem"))
        ->setInputText("http://x.test/e.png&goldcost=9");
    form->btnSubmitClicked();
    EXPECT_THAT(sent(), ElementsAre("clan.rcreateclan clanname=North&urllogo=http://x.test/"
                                    "e.pnggoldcost9&goldcost=0" +
                                    allOn()));
}

// The boxes flip on each tap, also while a request waits, and the request
// carries them nobles first.
TEST_F(KingdomForms, ThePermissionPartFollowsTheBoxes) {
    ASSERT_TRUE(openFounding());
    for (bool on : form->permissions().on) EXPECT_TRUE(on);
    for (const auto& s : kingdoms::kPermissionSwitches) {
        if (std::string_view(s.button) != "PermInviteButton_8") press(form->childByName(s.button));
    }
    audio->clearEffects();
    form->typeName("North");
    form->btnSubmitClicked();
    EXPECT_THAT(sent(),
                ElementsAre("clan.rcreateclan clanname=North&urllogo=" +
                            withoutRequestSeparators(kDefault) +
                            "&goldcost=0&permitinvitations_8=1&permitsiege_8=0"
                            "&permitcontruction_8=0&permitcontructionext_8=0&permitinvitations=0"
                            "&permitsiege=0&permitcontruction=0&permitcontructionext=0"));
    press(form->childByName("PermSiegeButton_16"));
    EXPECT_TRUE(form->permissions().on[5]);
    EXPECT_THAT(audio->effects(), Contains("btnLPressed"));
}

// Editing asks for the kingdom and shows exactly what its information says,
// as often as it comes; a reply without a name changes nothing.
TEST_F(KingdomForms, EditingShowsTheKingdomsInformation) {
    joinKingdom(32);
    ASSERT_TRUE(openForm("K1"));
    EXPECT_THAT(sent(), ElementsAre("clan.rgetclaninfo clanid=K1"));
    for (bool on : form->permissions().on) EXPECT_FALSE(on);
    EXPECT_FALSE(infoText());
    answer("clan.rgetclaninfo", "gold=5");
    runFrames(1);
    EXPECT_EQ(form->emblemText(), "");
    form->unLoad();
    ASSERT_TRUE(openForm("K1"));
    sent();
    answer("clan.rgetclaninfo",
           "rc=true&clan_name=North&permitsiege=1&permitinvitations_8=1&permitcontruction=2");
    runFrames(1);
    EXPECT_EQ(text(*form, "txtName"), "North");
    EXPECT_THAT(form->emblemText(), withRnd(std::string(kLogos) + "K1"));
    const bool expected[8] = {true, false, false, false, false, true, false, false};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(form->permissions().on[i], expected[i]) << i;
    // The automatic preview asks with a second query.
    EXPECT_THAT(http->requests().back(), withRnd(std::string(kLogos) + "K1", 2));
    form->btnSubmitClicked();
    EXPECT_THAT(sent(), ElementsAre("clan.rupdateclan clanid=K1&urllogo=" +
                                    withoutRequestSeparators(form->emblemText()) +
                                    "&goldcost=0&permitinvitations_8=1&permitsiege_8=0"
                                    "&permitcontruction_8=0&permitcontructionext_8=0"
                                    "&permitinvitations=0&permitsiege=1&permitcontruction=0"
                                    "&permitcontructionext=0"));
}

// The server's name is held to the same rule, though it is not sent; an
// edited kingdom whose id names nothing is never asked for.
TEST_F(KingdomForms, EditingChecksTheServersNameAndItsId) {
    joinKingdom(32);
    ASSERT_TRUE(openForm("K1"));
    sent();
    answer("clan.rgetclaninfo", "rc=true&clan_name=Abcdefghijklmnopq");
    runFrames(1);
    form->btnSubmitClicked();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_NAME_KINGDOM_TOO_LONG")));
    EXPECT_THAT(sent(), IsEmpty());
    form->unLoad();
    ASSERT_TRUE(openForm("K1&clanid=K2"));
    EXPECT_THAT(sent(), IsEmpty());
    form->btnSubmitClicked();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_NAME_KINGDOM_TOO_SHORT")));
}

// Previews: the typed address with a fresh query; only http(s) is fetched,
// only 1 MiB read, and only the newest preview's picture shown.
TEST_F(KingdomForms, PreviewsShowTheNewestPictureOnly) {
    // The founding's own preview: the default emblem, then the button.
    ASSERT_TRUE(openForm());
    EXPECT_THAT(http->requests().back(), withRnd(kDefault));
    EXPECT_FALSE(form->childByName("btnPreview"));
    runFrames(2);
    EXPECT_EQ(emblemSide(), 4);
    ASSERT_TRUE(form->childByName("btnPreview"));
    press("VHDialogInfo");
    auto emblem = std::dynamic_pointer_cast<InputField>(form->childByName("txtEmblem"));
    const std::string mine = std::string(kLogos) + "mine.png";
    struct Case {
        const char* what;
        std::string address;
        // What the host answers: a body (none: a missing file), its delay.
        std::optional<std::string> body;
        // The dialog's key, or empty; the emblem's side afterwards.
        const char* dialog;
        int side;
        bool fetched;
    };
    const Case cases[] = {
        {"a picture", mine, picture(6), nullptr, 6, true},
        {"missing", mine, std::nullopt, "CLAN_LOGO_NOTFOUND", 6, true},
        {"not a picture", mine, std::string("<html>"), "CLAN_LOGO_NOTFOUND", 6, true},
        {"just 1 MiB", mine,
         picture(5) + std::string(size_t{1024 * 1024} - picture(5).size(), '\0'), nullptr, 5, true},
        {"over 1 MiB", mine, picture(7) + std::string(size_t{1024 * 1024}, '\0'),
         "CLAN_LOGO_NOTFOUND", 5, true},
        {"a file", "file:///etc/passwd", picture(8), "CLAN_LOGO_SECURITY_ERROR", 5, false},
        {"no scheme", "content.test/clanlogos/a.png", picture(8), "CLAN_LOGO_SECURITY_ERROR", 5,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        http->clearReplies();
        if (c.body) http->setBody(c.address, *c.body);
        const size_t before = http->requests().size();
        emblem->setInputText(c.address);
        press(form->childByName("btnPreview"));
        runFrames(2);
        EXPECT_EQ(http->requests().size(), before + (c.fetched ? 1 : 0));
        if (c.fetched) {
            EXPECT_THAT(http->requests().back(), withRnd(c.address));
        }
        if (c.dialog) {
            EXPECT_EQ(infoText(), inDialog(app->getNlsString(c.dialog)));
            press("VHDialogInfo");
        } else {
            EXPECT_FALSE(infoText());
        }
        EXPECT_EQ(emblemSide(), c.side);
    }
    // A slow first preview answers after a quick second one: the second's
    // picture stays.
    HeadlessHttpClient::Reply slow;
    slow.body = picture(9);
    slow.delayMs = 3000;
    http->setReply(mine, slow);
    emblem->setInputText(mine);
    press(form->childByName("btnPreview"));
    const std::string other = std::string(kLogos) + "other.png";
    http->setBody(other, picture(3));
    emblem->setInputText(other);
    press(form->childByName("btnPreview"));
    advance(4000);
    EXPECT_EQ(emblemSide(), 3);
    EXPECT_FALSE(infoText());
}

// A founding whose default emblem cannot be fetched has no Preview button,
// and Submit still sends the address.
TEST_F(KingdomForms, AFailedFirstPreviewLeavesNoButton) {
    http->clearReplies();
    ASSERT_TRUE(openForm());
    runFrames(2);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("CLAN_LOGO_NOTFOUND")));
    press("VHDialogInfo");
    EXPECT_FALSE(form->childByName("btnPreview"));
    EXPECT_EQ(emblemSide(), 0);
    sent();
    form->typeName("North");
    form->btnSubmitClicked();
    EXPECT_THAT(sent(), ElementsAre("clan.rcreateclan clanname=North&urllogo=" +
                                    withoutRequestSeparators(kDefault) + "&goldcost=0" + allOn()));
}

// On the desktop build a tapped preview stays within the kingdoms' emblem
// folder; the form's own previews are never refused, and a phone build
// refuses none.
class DesktopKingdomForms : public KingdomForms {
  protected:
    BuildSettings buildFlags() const override {
        BuildSettings flags;
        flags.isFash = true;
        flags.isAndroid = false;
        return flags;
    }
};

TEST_F(DesktopKingdomForms, ATappedPreviewStaysInTheEmblemFolder) {
    ASSERT_TRUE(openForm());
    // The default emblem lies elsewhere, and its preview still goes.
    EXPECT_THAT(http->requests().back(), withRnd(kDefault));
    runFrames(2);
    press("VHDialogInfo");
    auto emblem = std::dynamic_pointer_cast<InputField>(form->childByName("txtEmblem"));
    const size_t before = http->requests().size();
    emblem->setInputText("http://elsewhere.test/e.png");
    press(form->childByName("btnPreview"));
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("CLAN_LOGO_SECURITY_ERROR")));
    EXPECT_EQ(http->requests().size(), before);
    press("VHDialogInfo");
    emblem->setInputText(std::string(kLogos) + "K1");
    press(form->childByName("btnPreview"));
    EXPECT_EQ(http->requests().size(), before + 1);
}

TEST_F(KingdomForms, APhoneBuildPreviewsAnyWebAddress) {
    ASSERT_FALSE(app->flags().isFash);
    ASSERT_TRUE(openFounding());
    const size_t before = http->requests().size();
    std::dynamic_pointer_cast<InputField>(form->childByName("txtEmblem"))
        ->setInputText("http://elsewhere.test/e.png");
    press(form->childByName("btnPreview"));
    EXPECT_EQ(http->requests().size(), before + 1);
}

// While its request waits, a second Submit sends nothing and Cancel does
// nothing; a refusal shows its text and gives both back.
TEST_F(KingdomForms, APendingRequestHoldsSubmitAndCancel) {
    struct Case {
        const char* error;
        const char* shown;
    };
    const Case cases[] = {
        {"ERROR_NOT_ENOUGTH_LEVEL",
         "You don't have enough level to create a Kingdom. Level 30 and 10.000 gold coins are "
         "required"},
        {"ERROR_NOT_ENOUGTH_OBJECTS",
         "You don't have enough gold to found a new Kingdom. 10.000 Gold Coins are required"},
        {"ERROR_OBJECT_ALREADY_EXISTS", "Kingdom already exists"},
        {"CLAN_LOGO_ERROR_FILESIZE_EXCEEDED",
         "New Kingdom Logo is too big. Maximum permitted size is 120K"},
        {"ERROR_NEW", "VHNewEditKingdom.ERROR_NEW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ASSERT_TRUE(openFounding());
        form->typeName("North");
        form->btnSubmitClicked();
        EXPECT_EQ(sent().size(), 1u);
        form->btnSubmitClicked();
        form->btnCancelClicked();
        EXPECT_THAT(sent(), IsEmpty());
        EXPECT_FALSE(form->isUnloaded);
        answer("clan.rcreateclan", std::string("rc=false&error=") + c.error);
        runFrames(1);
        EXPECT_EQ(infoText(), inDialog(c.shown));
        EXPECT_TRUE(shownIn(*form, "btnSubmit"));
        EXPECT_EQ(form->nameText(), "North");
        press("VHDialogInfo");
        form->btnCancelClicked();
        EXPECT_TRUE(form->isUnloaded);
        auto shown = popUp<VHKingdoms>("VHKingdoms");
        ASSERT_TRUE(shown);
        shown->unLoad();
        app->unloadScreen("VHKingdoms");
        requests();
    }
}

// No answer within the reply wait: the player is told and may try again;
// the late answer founds nothing.
TEST_F(KingdomForms, ASilentServerGivesSubmitBack) {
    ASSERT_TRUE(openFounding());
    form->typeName("North");
    form->btnSubmitClicked();
    sent();
    advance(kReplyWaitMs + 100);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_TRUE(form->allowClicks);
    answer("clan.rcreateclan", "rc=true&clanid=K9");
    runFrames(1);
    EXPECT_FALSE(app->globalKingdomId);
    EXPECT_FALSE(form->isUnloaded);
}

// A founding accepted: the record is asked for, the player is the new
// kingdom's emperor before its screen opens, and the screen greets him;
// the name stays the record's until it comes.
TEST_F(KingdomForms, AFoundingOpensTheNewKingdomWithItsGreeting) {
    struct Case {
        const char* clanid;
        std::optional<std::string> kept;
    };
    for (const Case& c : {Case{"K9", std::string("K9")}, Case{"K9/../K1", std::nullopt}}) {
        SCOPED_TRACE(c.clanid);
        app->player().apply([&](vh::PlayerRecord& r) {
            r.globalKingdomId.reset();
            r.globalKingdomRole = 0;
        });
        ASSERT_TRUE(openFounding());
        form->typeName("North");
        form->btnSubmitClicked();
        sent();
        answer("clan.rcreateclan", std::string("rc=true&clanid=") + c.clanid);
        runFrames(1);
        EXPECT_EQ(app->globalKingdomRole, 32);
        EXPECT_EQ(app->globalKingdomId, c.kept);
        EXPECT_FALSE(app->globalKingdomName);
        const auto lines = sent();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "player.getplayerinfo ");
        EXPECT_TRUE(form->isUnloaded);
        kingdom = popUp<VHKingdom>("VHKingdom");
        ASSERT_TRUE(kingdom);
        EXPECT_EQ(kingdom->parentRooms.lock(), hub);
        EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_KINDOM_SUCESS_CREATION")));
        press("VHDialogInfo");
        kingdom->btnCloseClicked();
        requests();
    }
}

// Editing ends in the own kingdom, accepted or cancelled, without a word.
TEST_F(KingdomForms, EditingReturnsToTheKingdom) {
    joinKingdom(32);
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        ASSERT_TRUE(openForm("K1"));
        answer("clan.rgetclaninfo", "rc=true&clan_name=North");
        runFrames(2);
        if (infoText()) press("VHDialogInfo");
        if (accepted) {
            form->btnSubmitClicked();
            answer("clan.rupdateclan", "rc=true");
            runFrames(1);
        } else {
            press(form->childByName("btnClose"));
        }
        EXPECT_TRUE(form->isUnloaded);
        kingdom = popUp<VHKingdom>("VHKingdom");
        ASSERT_TRUE(kingdom);
        EXPECT_EQ(kingdom->parentRooms.lock(), hub);
        EXPECT_FALSE(infoText());
        kingdom->btnCloseClicked();
        requests();
    }
}

// From the list's Create to the form and back by Cancel.
TEST_F(KingdomForms, CreateOpensAFoundingInPlaceOfTheList) {
    ASSERT_TRUE(openList());
    rows("clan.rsearchclan", kingdomRows(2));
    runFrames(1);
    press(list->childByName("btnCreate"));
    form = popUp<VHNewEditKingdom>("VHNewEditKingdom");
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->editing());
    EXPECT_EQ(form->parentRooms.lock(), hub);
    EXPECT_EQ(form->emblemText(), kDefault);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_KINGDOMREQ")));
}

TEST_F(KingdomForms, TheFormHoldsNothingMoreOverManyFrames) {
    ASSERT_TRUE(openFounding());
    expectFlatOverFrames();
}

TEST(KingdomFormRules, Utf16Lengths) {
    EXPECT_EQ(kingdoms::utf16Length(""), 0u);
    EXPECT_EQ(kingdoms::utf16Length("abc"), 3u);
    EXPECT_EQ(kingdoms::utf16Length("\xC3\xB1"), 1u);
    EXPECT_EQ(kingdoms::utf16Length("\xE2\x82\xAC"), 1u);
    EXPECT_EQ(kingdoms::utf16Length("\xF0\x9F\x91\x91"), 2u);
    // Broken bytes count one each.
    EXPECT_EQ(kingdoms::utf16Length("\xF0\x9F"), 2u);
    EXPECT_EQ(kingdoms::utf16Length("\xFF"
                                    "a"),
              2u);
}

}  // namespace
}  // namespace vh::test
