/*
 * Plays whole sessions on the deck screen against scripted replies: reserves of several sizes, a
 * card dragged into the deck, saved decks, and the refusals of a full deck. A test names a reply
 * file, and start loads it, opens the screen and has the loading requests answered. After that, an
 * action that writes a request is followed by serve before labels and dialogs are compared.
 */
#include "../hub/ScenarioReplies.h"
#include "DeckFixture.h"
#include "screens/collection/VHDeckConfigName.h"
#include "screens/common/ScreenParts.h"

namespace vh::test {
namespace {

// The deck manager's scenarios as the stand-in plays them: every request the
// screen writes is answered by their blocks.
class DeckScenario : public ServedByScenario<Deck, 8, 2> {
  protected:
    // The replies must be loaded before the screen opens, since opening writes the first requests.
    // The login line gets a handler that does nothing, so no reply follows it.
    void start(const char* file) {
        replies.load(file);
        replies.answer("rlogin nick=Wren", [](const std::string&) {});
        ASSERT_TRUE(open());
        serve();
    }
    // Hides the fixture's dropAt so that a drop and its reply are one step; callers read labels
    // and dialogs straight after.
    void dropAt(const VHDeckEx::Card& c, float offLine) {
        Deck::dropAt(c, offLine);
        serve();
    }
    void answerOption() {
        auto d = std::dynamic_pointer_cast<Container>(find("VHDialogOption"));
        ASSERT_TRUE(d);
        press(d->childByName("btnSubmit"));
    }
};

TEST_F(DeckScenario, EachReserveSizeLoads) {
    struct Case {
        const char* file;
        std::string reserve;
        // False for 29 cards, which the label counts but which are not put on screen.
        bool laidOut;
    };
    const Case cases[] = {
        {"deck-empty.txt", "Reserve (0)  ", true},   {"deck-one.txt", "Reserve (1)  ", true},
        {"deck-short.txt", "Reserve (29)  ", false}, {"deck-large.txt", "Reserve (20000)  ", true},
        {"deck-5000.txt", "Reserve (5000)  ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        start(c.file);
        EXPECT_EQ(label("activeCardsLabel"), "Active (6 of 40)  ");
        EXPECT_EQ(label("reserveCardsLabel"), c.reserve);
        EXPECT_TRUE(deck->allowClicks);
        // An empty reserve has no card to find, so its label stands in for one and laidOut is true
        // for it. For 29 cards both sides are false.
        EXPECT_EQ(reserveOnScreen() > 0 || c.reserve == "Reserve (0)  ", c.laidOut);
        deck->btnExitClicked();
        runFrames(2);
    }
}

TEST_F(DeckScenario, ACardDraggedUpFromALargeReserveJoinsTheDeck) {
    start("deck-large.txt");
    ASSERT_TRUE(deck->cardById("U1"));
    auto first = viewAt(deck->reserveCards->cards().front());
    dropAt(first, -1);
    EXPECT_EQ(label("activeCardsLabel"), "Active (7 of 40)  ");
    EXPECT_EQ(label("reserveCardsLabel"), "Reserve (19999)  ");
    EXPECT_TRUE(deck->isActiveCard(first));
}

TEST_F(DeckScenario, SavedDecksSwitchedRefusedAndNotDeleted) {
    start("deck-configs.txt");
    press(deck->childByName("btnDecks"));
    serve();
    // Counts the visible ones among six slot names, 0 to 5: a result of 5 leaves one hidden, and 0
    // means the whole choice is closed.
    const auto shownSlots = [&] {
        int n = 0;
        for (int i = 0; i < 6; ++i) n += shown("decks_tmpDeck." + std::to_string(i));
        return n;
    };
    EXPECT_EQ(shownSlots(), 5);
    // Deleting first asks for confirmation; the refusal comes only after the option is submitted
    // and served.
    deck->deleteBtnClicked(1);
    answerOption();
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("ONLY_ONE_DECK_CONFIG")));
    press("VHDialogInfo");
    deck->deckClicked(2);
    serve();
    EXPECT_EQ(shownSlots(), 5) << "a refused switch offers the choice again";
    EXPECT_EQ(label("selectedDeckConfigLabel"), " - Default - ");
    // Slot 1 is accepted where slot 2 was refused: the choice closes and selection mode ends. An
    // info dialog opens here too, so a message alone is no sign of a failed switch.
    deck->deckClicked(1);
    serve();
    EXPECT_EQ(shownSlots(), 0);
    EXPECT_FALSE(deck->isDeckSelectionMode);
    EXPECT_EQ(label("activeCardsLabel"), "Active (6 of 40)  ");
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CARDMAXREACHED_SWITCH")));
}

// A copy refused as a name taken, then with a code that has no text, then
// made: the list read again shows it in the server's place.
TEST_F(DeckScenario, SavedDeckCopiedAfterTwoRefusals) {
    start("deck-configs.txt");
    press(deck->childByName("btnDecks"));
    serve();
    press(deck->childByName("decks_copyBtn.0"));
    auto dialog = std::dynamic_pointer_cast<VHDeckConfigName>(find("VHDeckConfigName"));
    ASSERT_TRUE(dialog);
    const std::pair<const char*, std::string> refused[] = {
        {"Attack", "Deck name already exists"},
        {"Limit", "DECK_CONFIG_LIMIT"},
    };
    for (const auto& [name, shows] : refused) {
        SCOPED_TRACE(name);
        dialog->typeName(name);
        press(dialog->btnSubmit);
        serve();
        EXPECT_EQ(infoText(), shows);
        // The dialog must outlive a refusal, because the next name is typed into the same object.
        EXPECT_FALSE(dialog->isUnloaded);
        press("VHDialogInfo");
    }
    dialog->typeName("Wolves");
    press(dialog->btnSubmit);
    serve();
    EXPECT_TRUE(dialog->isUnloaded);
    // The copy lands at place 1 rather than at the end, and Swarm is then found at place 4.
    EXPECT_EQ(label("decks_deckName.1"), "Wolves");
    EXPECT_EQ(label("decks_deckName.4"), "Swarm");
    EXPECT_FALSE(shown("decks_tmpDeck.5"));
}

TEST_F(DeckScenario, TheFullDecksRefusals) {
    start("deck-full.txt");
    EXPECT_EQ(label("activeCardsLabel"), "Active (40 of 40)  ");
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLearnPoints = 6; });
    struct Case {
        const char* id;
        std::string key;
    };
    const Case cases[] = {
        {"X1", "VHDeck.BAG_ERROR_MAXRUNES_EXCEEDED_ACT"},
        {"X2", "VHDeck.BAG_ERROR_LEVELIS_HIGHER"},
        {"X3", "VHDeck.BAG_ERROR_MAXRUNES_OFONETYPE_EXCEEDED"},
        {"X4", "VHDeck.ERROR_LOCATION_CANNOT_BE_EQUIPED_FOR_PROFESSION"},
        {"X9", "VHDeck.ERROR_UNEXPECTEDERROR"},
    };
    // Each refusal's dialog is closed before the next drop, so that infoText reads the message of
    // the current card.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        dropAt(deck->cardById(c.id), -1);
        EXPECT_EQ(infoText(), inDialog(app->getNlsString(c.key)));
        press("VHDialogInfo");
    }
    // Missing skills, learnt (the first already known): the card is sent
    // again, and the full deck refuses it then.
    dropAt(deck->cardById("X5"), -1);
    ASSERT_TRUE(find("VHDialogOption"));
    press(std::dynamic_pointer_cast<Container>(find("VHDialogOption"))->childByName("btnSubmit"));
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("VHDeck.BAG_ERROR_MAXRUNES_EXCEEDED_ACT")));
    press("VHDialogInfo");
    // The second ending: a skill needs a higher level.
    dropAt(deck->cardById("X6"), -1);
    press(std::dynamic_pointer_cast<Container>(find("VHDialogOption"))->childByName("btnSubmit"));
    serve();
    // The text has two places to fill: %1 takes the skill's name and %2 the level, here 12.
    std::string level = app->getNlsString("VHDeck.ERROR_NOT_ENOUGTH_LEVEL");
    parts::replaceFirst(level, "%1", app->getNlsString("SKILL-C-RANGE_mname"));
    parts::replaceFirst(level, "%2", "12");
    EXPECT_EQ(infoText(), inDialog(level));
    press("VHDialogInfo");
    EXPECT_TRUE(deck->isReserveCard(deck->cardById("X6")));
}

}  // namespace
}  // namespace vh::test
