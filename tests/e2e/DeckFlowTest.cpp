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

}  // namespace
}  // namespace vh::e2e
