#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the Deck
// button the hub's Home building reveals; the deck manager's duel deck
// counter, top right, and the first stack of its reserve page, whose top
// edge is a card and 5 above the bottom.
constexpr DesignBox kDeck{126, 205, 50, 50};
constexpr DesignBox kActiveCounter{365, 3, 130, 18};
constexpr DesignBox kFirstReserve{30, 261, 85, 109};

// The saved decks in the same window: the Decks button between the rows,
// the first slot's copy button on its top edge, the third and fourth
// slots; the copy's dialog (250 x 150 under its plate, centred), its name
// field and its OK.
constexpr DesignBox kDecks{349, 177, 34, 40};
constexpr DesignBox kFirstSlotCopy{58, 12, 30, 30};
constexpr DesignBox kThirdSlot{208, 27, 77, 106};
constexpr DesignBox kFourthSlot{308, 27, 77, 106};
constexpr DesignBox kCopyDialog{125, 102.5, 250, 170};
constexpr DesignBox kCopyName{163, 175.5, 174, 30};
constexpr DesignBox kCopyOk{267.5, 222.5, 45, 45};

class DeckFlow : public AccountScreens {};

// From the hub's Deck on a reserve of 20,000 cards: the first reserve
// stack dragged up into the duel deck is moved by the server and the duel
// deck's counter changes.
TEST_F(DeckFlow, ACardDraggedUpFromALargeReserveJoinsTheDeck) {
    auto& standin = startStandin({.scenario = scenario("deck-large.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    openFromHome(client, kDeck, "Deck");
    EXPECT_TRUE(standin.waitForJournal("exec,rune.getallreserverunes,"));
    EXPECT_TRUE(waitForStill(client, kFirstReserve));
    step("deck");
    const Screenshot before = shot();
    dragDesign(client, centreX(kFirstReserve), centreY(kFirstReserve), centreX(kFirstReserve), 60);
    EXPECT_TRUE(standin.waitForJournal("exec,rune.moverune,"));
    EXPECT_TRUE(standin.waitForJournal("\"bag=B45&id.0="));
    EXPECT_TRUE(waitForChange(client, before, kActiveCounter, 0.002)) << "the counter stayed";
}

// From the hub's Deck, Decks shows Wren's three saved decks; the first is
// copied under the name Wolves, and once the dialog has closed the list
// read again shows the copy in a fourth slot, the others as they were.
TEST_F(DeckFlow, ASavedDeckCopiedUnderANewNameGetsItsSlot) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    openFromHome(client, kDeck, "Deck");
    EXPECT_TRUE(standin.waitForJournal("exec,rune.getallreserverunes,"));
    EXPECT_TRUE(waitForStill(client, kDecks));
    clickDesign(client, centreX(kDecks), centreY(kDecks));
    EXPECT_TRUE(standin.waitForJournal("exec,rune.getdeckconfigs,"));
    EXPECT_TRUE(waitForStill(client, kFourthSlot));
    step("saved decks");
    const Screenshot slots = shot();
    EXPECT_TRUE(clickAndSettle(client, kFirstSlotCopy, kCopyDialog, 0.3)) << "no dialog";
    typeInto(client, kCopyName, "Wolves");
    step("copy dialog");
    clickDesign(client, centreX(kCopyOk), centreY(kCopyOk));
    EXPECT_TRUE(standin.waitForJournal("\"newname=Wolves&fromname=K1\""));
    EXPECT_TRUE(standin.waitForLines("exec,rune.getdeckconfigs,", 2));
    EXPECT_TRUE(waitForChange(client, slots, kFourthSlot, 0.3)) << "no fourth slot";
    EXPECT_TRUE(waitForStill(client, kCopyDialog));
    step("copied");
    EXPECT_LT(changedShare(client, slots, shot(), kThirdSlot), 0.05) << "the dimmer stayed";
}

}  // namespace
}  // namespace vh::e2e
