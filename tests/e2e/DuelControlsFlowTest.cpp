#include <chrono>
#include <string>

#include "e2e/support/DuelTable.h"

namespace vh::e2e {
namespace {

using DuelControlsFlow = DuelScreens;

// Wren is moved from the hub into a running duel and plays it with the
// pointer: a double tap invokes the hand's power, a tap on the wolf shows
// the power column, dragging it above the pane pays for it with the power,
// the magnifier zooms the board's creature, a double tap sends it to attack
// and No defend answers the rival's attack. Each request reaches the world
// server, in that order.
TEST_F(DuelControlsFlow, TheHandBoardAndDefenceControlsReachTheServerInOrder) {
    auto& standin = startStandin({.scenario = scenario("duel-controls-world.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = openLogin(standin);
    openList(standin, client, "demo@vorhast.test", "demo1234");
    const Screenshot list = shot();
    clickDesign(client, centreX(kFirstSlot), centreY(kFirstSlot));
    ASSERT_TRUE(standin.waitForJournal("exec,rlogin,"));
    ASSERT_TRUE(standin.waitForJournal("exec,duel.getduelinfo,"));
    ASSERT_TRUE(standin.waitForJournal("exec,duel.advduel.getplayingrunes,"));
    // The hand is dealt and raised on the pane, the boards replayed.
    EXPECT_TRUE(waitForChange(client, list, at.table(), 0.3)) << "no duel table";
    EXPECT_TRUE(waitForStill(client, at.table(), std::chrono::milliseconds(1000)));
    const Screenshot dealt = shot();
    step("dealt");
    // The cards' pictures come from the content host.
    EXPECT_TRUE(standin.waitForJournal("http answered 200 GET /vh/card-clp-wolf"))
        << "the content host did not serve the wolf's picture";

    // The power: a double tap invokes it, and it lands in the power column
    // while the pane comes down and up again with the wolf alone on it.
    doubleClickDesign(client, centreX(at.handCard(0, 2)), centreY(at.handCard(0, 2)));
    EXPECT_TRUE(standin.waitForJournal("exec,duel.advduel.invokerune,"));
    EXPECT_TRUE(waitForChange(client, dealt, at.ownPowers(), 0.05)) << "the power did not land";
    EXPECT_TRUE(waitForRaisedPane(client, dealt)) << "the pane did not come back up";
    step("power invoked");

    // The wolf costs one: a tap shows the power column to pay with.
    const Screenshot beforeColumn = shot();
    tapAt(client, at.handCard(0, 1));
    EXPECT_TRUE(standin.waitForJournal("exec,duel.advduel.setselectedrune,"));
    EXPECT_TRUE(waitForChange(client, beforeColumn, at.ownPowers(), 0.05));
    EXPECT_TRUE(waitForStill(client, at.table()));
    step("power column");
    saveArtifact("duel_controls_power_column.png");

    // Dropped above the pane, the wolf is paid with the power and comes out
    // in front of the board's creature; the empty hand leaves the pane down.
    const Screenshot beforeDrag = shot();
    const DesignBox wolf = at.handCard(0, 1);
    dragDesign(client, centreX(wolf), centreY(wolf), centreX(at.ownCreature(1)),
               centreY(at.ownCreature(1)));
    EXPECT_TRUE(standin.waitForJournal("exec,duel.advduel.activatepower,"));
    EXPECT_TRUE(waitForChange(client, beforeDrag, at.ownCreature(1), 0.05)) << "no wolf";
    EXPECT_TRUE(waitForStill(client, at.table(), std::chrono::milliseconds(1000)));
    step("wolf invoked");
    const DesignBox creature = at.ownCreature(1);

    // A tap on the board's creature brings the magnifier; it zooms the card
    // with its information beside it, and a tap on the card closes it.
    tapAt(client, creature);
    EXPECT_TRUE(waitForStill(client, at.table()));
    const Screenshot beforeZoom = shot();
    tapAt(client, at.magnifier());
    EXPECT_TRUE(waitForChange(client, beforeZoom, at.zoomCorner(), 0.3)) << "no zoom";
    EXPECT_TRUE(waitForStill(client, at.table(), std::chrono::milliseconds(800)));
    step("zoom");
    saveArtifact("duel_controls_zoom.png");
    const Screenshot zoomed = shot();
    EXPECT_GT(unevenShare(client, zoomed, at.zoomPicture()), 0.2)
        << "the zoomed card shows a plain face without its picture";
    tapAt(client, at.zoomCorner());
    EXPECT_TRUE(waitForChange(client, zoomed, at.zoomCorner(), 0.3)) << "the zoom stayed";
    EXPECT_TRUE(waitForStill(client, at.table()));

    // A double tap on the creature sends it to attack; the rival's turn
    // follows and its creature attacks, and No defend lets it through.
    const Screenshot beforeAttack = shot();
    doubleClickDesign(client, centreX(creature), centreY(creature));
    EXPECT_TRUE(standin.waitForJournal("exec,duel.advduel.vorhast.attack,"));
    EXPECT_TRUE(waitForChange(client, beforeAttack, at.noDefend(), 0.3)) << "no No defend";
    EXPECT_TRUE(waitForStill(client, at.noDefend()));
    step("rival attacks");
    tapAt(client, at.noDefend());
    EXPECT_TRUE(standin.waitForJournal("exec,duel.advduel.vorhast.defense,"));
    step("no defence");

    // Each control's first request, with the card it names, in the order of
    // the taps.
    const struct {
        const char* rule;
        const char* params;
    } expected[] = {
        {"duel.advduel.invokerune", "\"id=D5&runeid=H1&\""},
        {"duel.advduel.setselectedrune", "\"id=D5&runeid=H2&\""},
        {"duel.advduel.activatepower", "\"id=D5&runeid=H1&\""},
        {"duel.advduel.vorhast.attack", "\"id=D5&runeid=C1\""},
        {"duel.advduel.vorhast.defense", "\"id=D5&\""},
    };
    const auto journal = standin.journal();
    int previous = -1;
    for (const auto& e : expected) {
        const int line = indexOf(journal, std::string("exec,") + e.rule + ",");
        ASSERT_GE(line, 0) << e.rule << " never came";
        EXPECT_TRUE(journal[static_cast<size_t>(line)].ends_with(e.params))
            << journal[static_cast<size_t>(line)];
        EXPECT_GT(line, previous) << e.rule << " came before the request of the tap before it";
        previous = line;
    }
}

}  // namespace
}  // namespace vh::e2e
