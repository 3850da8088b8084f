#include "DeckFixture.h"
#include "core/ReplyWait.h"
#include "core/ScreenKit.h"
#include "downloaders/files/PictureNames.h"
#include "downloaders/layer/MediaLayer.h"
#include "screens/collection/VHDeckConfigName.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Ann's deck manager with the configuration choice open on six usable
// configurations and one whose id could split a request; DEFAULT is the
// active one.
class DeckConfigs : public Deck {
  protected:
    void choose() {
        load({"1,P1", "2,C1", "3,O1"}, {"10,C2,46,0"});
        press(deck->childByName("btnDecks"));
        EXPECT_THAT(sent(), ElementsAre("rune.getdeckconfigs "));
        page("rune.getdeckconfigs", 7,
             {"D1,DEFAULT", "a&b=c,Bad", "D2,Attack", "D3,Defence", "D4,Fourth", "D5,Fifth",
              "D6,Sixth"});
    }
    void answerOption(const char* button) {
        auto d = std::dynamic_pointer_cast<Container>(find("VHDialogOption"));
        ASSERT_TRUE(d);
        press(d->childByName(button));
    }
    std::string slots() const {
        std::string out;
        for (int n = 0; n < 6; ++n) {
            if (!shown("decks_tmpDeck." + std::to_string(n))) continue;
            out += (out.empty() ? "" : " ") + label("decks_deckName." + std::to_string(n));
        }
        return out;
    }
};

TEST_F(DeckConfigs, TheChoiceShowsFiveSlotsOfUsableRowsTheActiveOneFramed) {
    choose();
    EXPECT_TRUE(deck->isDeckSelectionMode);
    EXPECT_EQ(slots(), "Default Attack Defence Fourth Fifth");
    EXPECT_FALSE(shown("btnDecks"));
    EXPECT_FALSE(card("1")->visible()) << "the duel deck row makes way";
    ASSERT_TRUE(deck->checkDeck);
    EXPECT_TRUE(deck->checkDeck->visible());
    auto first = deck->childByName("decks_tmpDeck.0");
    EXPECT_LT(deck->checkDeck->x(), first->x());
    EXPECT_GT(deck->checkDeck->x() + deck->checkDeck->width(), first->x() + first->width());
    // Card touches wait while the choice is open.
    tap(card("10"));
    EXPECT_FALSE(deck->isInZoomMode);
}

TEST_F(DeckConfigs, DeletingAsksFirstAndRefusesTheActiveOne) {
    choose();
    deck->deleteBtnClicked(0);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CANNOT_DELETE_ACTIVE_DC")));
    EXPECT_THAT(sent(), IsEmpty());
    press("VHDialogInfo");
    deck->deleteBtnClicked(1);
    EXPECT_THAT(sent(), IsEmpty()) << "only once confirmed";
    answerOption("btnSubmit");
    EXPECT_THAT(sent(), ElementsAre("rune.deletedeckconfig name=D2"));
    answer("rune.deletedeckconfig", "rc=false&error=ONLY_ONE_DECK_CONFIG&");
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("ONLY_ONE_DECK_CONFIG")));
    press("VHDialogInfo");
    deck->deleteBtnClicked(1);
    answerOption("btnCancel");
    EXPECT_THAT(sent(), IsEmpty());
    deck->deleteBtnClicked(1);
    answerOption("btnSubmit");
    sent();
    answer("rune.deletedeckconfig", "rc=true&");
    EXPECT_THAT(sent(), ElementsAre("rune.getdeckconfigs "));
    page("rune.getdeckconfigs", 1, {"D1,DEFAULT"});
    EXPECT_EQ(slots(), "Default");
}

TEST_F(DeckConfigs, ARefusedSwitchOffersTheChoiceAgainUnderTheActiveName) {
    choose();
    deck->deckClicked(1);
    EXPECT_THAT(sent(), ElementsAre("rune.activatedeckconfig name=D2"));
    EXPECT_EQ(label("selectedDeckConfigLabel"), " - Attack - ");
    EXPECT_EQ(slots(), "");
    EXPECT_TRUE(shown("LOADING_ACTIVE_CARDS"));
    answer("rune.activatedeckconfig", "rc=false&");
    EXPECT_EQ(label("selectedDeckConfigLabel"), " - Default - ");
    EXPECT_EQ(slots(), "Default Attack Defence Fourth Fifth");
    EXPECT_FALSE(shown("LOADING_ACTIVE_CARDS"));
    EXPECT_TRUE(deck->isDeckSelectionMode);
    EXPECT_TRUE(deck->checkDeck->visible());
}

TEST_F(DeckConfigs, ASwitchLoadsBothRowsAgain) {
    choose();
    deck->deckClicked(2);
    sent();
    answer("rune.activatedeckconfig", "rc=true&somereached=1&");
    EXPECT_THAT(sent(),
                ElementsAre("player.getplayerinfo getreserveid=1", "rune.getbagrunes bag=45"));
    EXPECT_FALSE(deck->activeCards);
    EXPECT_FALSE(deck->reserveCards);
    EXPECT_FALSE(deck->isDeckSelectionMode);
    EXPECT_FALSE(deck->isSelectMode);
    EXPECT_EQ(slots(), "");
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CARDMAXREACHED_SWITCH")));
    EXPECT_EQ(deck->activeReserveIdx, 0);
}

// A switch while a move waits for its answer: the move goes with its wait
// box, every view of both rows is disposed and off the screen, the card
// pictures held over their limit go, and the move's late answer touches
// none of the new rows.
TEST_F(DeckConfigs, ASwitchForgetsThePendingMoveItsViewsAndTheirPictures) {
    load({"1,P1", "2,C1", "3,O1"}, {"10,C2,46,0", "11,C3,46,0"});
    struct Sink : IVHCardLoaderCaller {};
    auto sink = std::make_shared<Sink>();
    TextureCache& textures = content.layer->textures();
    for (int i = 0; i < 16; ++i) {
        const std::string name = "card-clp-held" + std::to_string(i) + ".jpg";
        servePicture(
            *http,
            PictureNames::contentAddress(content.host->baseURL(), name, content.host->appVersion()),
            4, 4);
        textures.fetchTexture(name, sink);
    }
    runFrames(3);
    ASSERT_EQ(textures.getTextureCount("card-clp-", "_t.jpg"), 16);
    dropAt(card("10"), -5);
    EXPECT_THAT(sent(), ElementsAre("rune.moverune bag=45&id.0=10&"));
    ASSERT_TRUE(deck->isMovePending());
    ASSERT_TRUE(waitText());
    const std::vector<VHDeckEx::Card> old = {card("1"), card("2"), card("3"), card("10"),
                                             card("11")};
    deck->btnDecksClicked();
    sent();
    page("rune.getdeckconfigs", 2, {"D1,DEFAULT", "D2,Attack"});
    deck->deckClicked(1);
    sent();
    answer("rune.activatedeckconfig", "rc=true&");
    EXPECT_FALSE(deck->isMovePending());
    EXPECT_FALSE(waitText()) << "nothing waits for the move any more";
    for (const auto& view : old) {
        SCOPED_TRACE(view->objectId.value_or("?"));
        EXPECT_FALSE(view->parent());
        EXPECT_EQ(view->numChildren(), 0u) << "disposed";
    }
    EXPECT_EQ(textures.getTextureCount("card-clp-", "_t.jpg"), 0);
    EXPECT_THAT(sent(),
                ElementsAre("player.getplayerinfo getreserveid=1", "rune.getbagrunes bag=45"));
    page("rune.getbagrunes", 2, {"20,P2", "21,C2"});
    answer("rune.moverune", "rc=true&");
    EXPECT_EQ(ids(deck->activeCards), "20 21");
    EXPECT_FALSE(infoText());
}

// The name typed for a copy, as the dialog judges it: counted in letters
// after the characters that would split the request are gone.
TEST(DeckCopyName, IsJudgedInLettersOfWhatIsSent) {
    struct Case {
        const char* typed;
        const char* sent;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {"", "", "MSG_NAME_DECK_TOO_SHORT"},
        {"&=\"\n", "", "MSG_NAME_DECK_TOO_SHORT"},
        {"W", "W", std::nullopt},
        {"Thirteen lett", "Thirteen lett", std::nullopt},
        {"Fourteen lette", "Fourteen lette", "MSG_NAME_DECK_TOO_LONG"},
        // 13 letters in 15 bytes, then 14 letters.
        {"Müller-Würfel", "Müller-Würfel", std::nullopt},
        {"Müller-Würfels", "Müller-Würfels", "MSG_NAME_DECK_TOO_LONG"},
        {"a&b=c", "abc", std::nullopt},
        // Fourteen typed, thirteen once the separator is gone.
        {"Thirteen&lette", "Thirteenlette", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(deck::deckNameToSend(c.typed), c.sent);
        EXPECT_EQ(deck::deckNameProblem(c.typed), c.problem);
    }
}

// The configuration choice of DeckConfigs with the copy's dialog opened
// from the third slot (Attack, id D2).
class DeckCopy : public DeckConfigs {
  protected:
    void openCopy(int slot = 1) {
        choose();
        press(deck->childByName("decks_copyBtn." + std::to_string(slot)));
        dialog = std::dynamic_pointer_cast<VHDeckConfigName>(find("VHDeckConfigName"));
        ASSERT_TRUE(dialog);
        audio->clearEffects();
    }
    void submit(const std::string& name) {
        dialog->typeName("");
        type("deckName", name);
        press(dialog->btnSubmit);
    }
    bool dimmed() const { return deck->childByName("backDisableDeck") != nullptr; }
    bool dialogOpen() const { return find("VHDeckConfigName") != nullptr; }

    std::shared_ptr<VHDeckConfigName> dialog;
};

TEST_F(DeckCopy, EverySlotOffersACopyThatOpensTheDialogOverTheDimmedDeck) {
    openCopy();
    for (int n = 0; n < 5; ++n) EXPECT_TRUE(shown("decks_copyBtn." + std::to_string(n))) << n;
    EXPECT_TRUE(dimmed());
    EXPECT_EQ(dialog->DeckNameToCopy, std::optional<std::string>("D2"));
    ASSERT_TRUE(dialog->titleLabel && dialog->titleBack);
    EXPECT_EQ(std::dynamic_pointer_cast<KitLabel>(dialog->titleLabel)->text(),
              app->getNlsString("NEW_DECK"));
    EXPECT_EQ(dialog->typedName(), "");
    EXPECT_THAT(sent(), IsEmpty());
}

// A refusal keeps the dialog and the name typed; the next name goes, and
// the refreshed list shows the copy where the server puts it, the active
// deck still framed and the server's name shown as it stands.
TEST_F(DeckCopy, ARefusedNameStaysForMendingAndATakenOneRefreshesTheSlots) {
    openCopy();
    submit("Attack");
    EXPECT_THAT(sent(), ElementsAre("rune.copydeckconfig newname=Attack&fromname=D2"));
    EXPECT_FALSE(dialog->btnSubmit->visible()) << "one copy at a time";
    answer("rune.copydeckconfig", "rc=false&error=DECK_CONFIG_ALREADY_EXIST&");
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("DECK_CONFIG_ALREADY_EXIST")));
    EXPECT_EQ(infoText(), "Deck name already exists");
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(dialog->typedName(), "Attack");
    EXPECT_TRUE(dialog->btnSubmit->visible());
    EXPECT_TRUE(dimmed());
    press("VHDialogInfo");

    submit("Wö & <i>A</i>");
    EXPECT_THAT(sent(), ElementsAre("rune.copydeckconfig newname=Wö  <i>A</i>&fromname=D2"));
    answer("rune.copydeckconfig", "rc=true&");
    EXPECT_FALSE(dialogOpen());
    EXPECT_FALSE(dimmed());
    EXPECT_THAT(sent(), ElementsAre("rune.getdeckconfigs "));
    page("rune.getdeckconfigs", 3, {"D1,DEFAULT", "D7,Wö  <i>A</i>", "D2,Attack"});
    EXPECT_EQ(slots(), "Default Wö  <i>A</i> Attack");
    EXPECT_EQ(deck->duelBagConfig, std::optional<std::string>("DEFAULT"));
    EXPECT_EQ(deck->checkDeck->x(),
              deck->childByName("decks_tmpDeck.0")->x() - app->scaleVNumber(10));
    EXPECT_TRUE(deck->isDeckSelectionMode) << "the choice stays open";
}

// Names refused before anything is sent, each with its message, and the
// dialog left as it was.
TEST_F(DeckCopy, NamesTooShortOrTooLongAreRefusedBeforeSending) {
    openCopy();
    const std::pair<const char*, const char*> refused[] = {
        {"", "MSG_NAME_DECK_TOO_SHORT"},
        {"&=", "MSG_NAME_DECK_TOO_SHORT"},
        {"Fourteen lette", "MSG_NAME_DECK_TOO_LONG"},
        {"Müller-Würfels", "MSG_NAME_DECK_TOO_LONG"},
    };
    for (const auto& [name, key] : refused) {
        SCOPED_TRACE(name);
        submit(name);
        EXPECT_EQ(infoText(), inDialog(app->getNlsString(key)));
        EXPECT_THAT(sent(), IsEmpty());
        EXPECT_TRUE(dialogOpen());
        EXPECT_EQ(dialog->typedName(), name);
        press("VHDialogInfo");
    }
    submit("Müller-Würfel");
    EXPECT_THAT(sent(), ElementsAre("rune.copydeckconfig newname=Müller-Würfel&fromname=D2"));
}

// Cancel closes and asks nothing again, unless a copy was already asked
// for: that one may be made, so the list is read again.
TEST_F(DeckCopy, CancelClosesAndRereadsTheListOnlyAfterACopyWasAsked) {
    openCopy();
    press(dialog->btnCancel);
    EXPECT_THAT(audio->effects(), ElementsAre("btnLPressed"));
    EXPECT_FALSE(dialogOpen());
    EXPECT_FALSE(dimmed());
    EXPECT_THAT(sent(), IsEmpty());

    press(deck->childByName("decks_copyBtn.2"));
    dialog = std::dynamic_pointer_cast<VHDeckConfigName>(find("VHDeckConfigName"));
    ASSERT_TRUE(dialog);
    submit("Spare");
    EXPECT_THAT(sent(), ElementsAre("rune.copydeckconfig newname=Spare&fromname=D3"));
    press(dialog->btnCancel);
    EXPECT_FALSE(dialogOpen());
    EXPECT_THAT(sent(), ElementsAre("rune.getdeckconfigs "));
    // The copy's own answer, late, finds nobody waiting for it.
    answer("rune.copydeckconfig", "rc=false&error=DECK_CONFIG_ALREADY_EXIST&");
    EXPECT_FALSE(infoText());
    EXPECT_THAT(sent(), IsEmpty());
}

// A server silent past the reply wait gives the OK back with a message,
// and a Cancel after it still has the list read again.
TEST_F(DeckCopy, ASilentServerGivesTheOkBack) {
    openCopy();
    submit("Spare");
    sent();
    advance(kReplyWaitMs + 100);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_TRUE(dialog->btnSubmit->visible());
    EXPECT_EQ(dialog->typedName(), "Spare");
    press("VHDialogInfo");
    answer("rune.copydeckconfig", "rc=true&");
    EXPECT_TRUE(dialogOpen()) << "the late answer is not acted on";
    EXPECT_THAT(sent(), IsEmpty());
    // The copy given up may have been made: Cancel reads the list again.
    press(dialog->btnCancel);
    EXPECT_FALSE(dialogOpen());
    EXPECT_THAT(sent(), ElementsAre("rune.getdeckconfigs "));
}

// The deck manager gone under the dialog (the player sent back to the
// hub): the dialog's close reaches nothing.
TEST_F(DeckCopy, ADialogOutlivingTheDeckManagerClosesAlone) {
    openCopy();
    std::weak_ptr<VHDeckEx> gone = deck;
    deck->unLoad();
    deck.reset();
    runFrames(1);
    ASSERT_TRUE(dialog && !dialog->isUnloaded);
    dialog->btnCancelClicked();
    EXPECT_TRUE(dialog->isUnloaded);
    EXPECT_THAT(sent(), IsEmpty());
}

}  // namespace
}  // namespace vh::test
