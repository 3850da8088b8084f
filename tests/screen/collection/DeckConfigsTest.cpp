#include "DeckFixture.h"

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

}  // namespace
}  // namespace vh::test
