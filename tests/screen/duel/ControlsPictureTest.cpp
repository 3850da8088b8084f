/*
 * Sets up a duel table by hand and draws it in four states, with checks that the wanted state is
 * really on screen. A card is built and put on the display first, and then added to the list of
 * its seat or hand, which the controls work from. The four scenes share one table and run in
 * order, so what one scene changed is put back before the next: the zoom is closed and the
 * creature returned to its place, the power mode is switched off and the selector is closed. The
 * mulligan comes last and is left standing.
 */
#include <gtest/gtest.h>

#include "core/cardtypes/CardKinds.h"
#include "platform/display/Event.h"
#include "screen/duel/DuelPictureClient.h"
#include "screens/common/VHCardInfo.h"
#include "standin/Scenario.h"

namespace vh {
namespace {

using test::DuelClient;

// A card of the packaged catalogue on the table at the duel's card size.
VHDuelEx::CardView place(DuelClient& c, const std::string& id, const std::string& code,
                         const std::string& owner, float x, float y) {
    auto card = makeCardView(c.services, code);
    card->contructCard(code);
    card->objectId = id;
    card->ownerName = owner;
    card->setWidth(c.duel->cardsW);
    card->setHeight(c.duel->cardsH);
    card->setPosition(x, y);
    card->setVisible(true);
    // From here the card is drawn but belongs to no seat; the caller still has to push it into
    // playerCards or playerHandCards.
    c.duel->addChild(card);
    card->fixFontSizes();
    card->loadCardTexture();
    return card;
}

// Begins a touch just inside the card's corner and does not end it, so the card is still held when
// the picture is taken.
void touchStart(VHDuelEx& duel, const VHDuelEx::CardView& card) {
    Event e(EventType::Touch, true);
    e.phase = TouchPhase::Began;
    e.target = card;
    e.stagePoint = {card->x() + 1, card->y() + 1};
    duel.onTouch(e);
}

// The duel's controls at a phone's and a desktop's size in both languages:
// a board card zoomed with its information panel, the power column paying
// for a creature, a target selector's prompt and the mulligan's controls;
// saved to be looked at.
TEST(ControlsPicture, TheZoomThePowerColumnTheSelectorPromptAndTheMulligan) {
    // The suffix keeps the pictures of one size and language from overwriting those of another.
    test::eachDuelPicture([&](DuelClient& c, const std::string& suffix) {
        auto& duel = *c.duel;
        Vorhast& app = *c.app;
        c.apply(standin::answerMessage("duel.getduelinfo", "player_creator=Mirabel&"));
        c.apply(standin::collectionMessage(
            "duel.getduelplayers", 2,
            {{"0", "Mirabel", "1", "T1", "", "", "", "12", "PRF-WIZARD", "moss", "moss"},
             {"0", "Rival", "1", "T2", "", "", "", "12", "PRF-WIZARD", "ember", "ember"}}));
        duel.isRunning = true;
        duel.cleanDecksStuff();
        // isRunning was set directly, so the controls for getting ready and starting are put out
        // of sight by hand.
        for (const auto& w : {duel.backReadyIns, duel.btnStart, duel.btnStartLabel, duel.btnKick,
                              duel.btnKickLabel, duel.btnRanked, duel.btnRankedLabel}) {
            if (w) w->setVisible(false);
        }
        for (const char* arrow : {"btnExpandR", "btnExpandL", "btnExpandCBR", "btnExpandCBL"}) {
            if (auto a = duel.childByName(arrow)) a->removeFromParent(true);
        }
        duel.activePlayer = "Mirabel";
        duel.initializedBaseData = true;
        duel.maxCriatures = duel.maxObjects = 3;
        const float s = app.scaleVNumber(1);
        const float boardX = app.scaleVNumber(130);
        const float ownY = app.stageH / 2 + app.scaleVNumber(15);
        const char* powerCodes[] = {"POW-EVERFLAME", "POW-EVERFLAME", "POW-EVERFLAME"};
        // Three of the same power, 40 units apart: their tops lie at 10, 50 and 90 units.
        for (int i = 0; i < 3; ++i) {
            duel.playerCards[0].push_back(place(c, "P" + std::to_string(i), powerCodes[i],
                                                "Mirabel", app.scaleVNumber(5),
                                                app.scaleVNumber(10) + i * 40 * s));
        }
        auto creature = place(c, "C1", "CRE-MARSHSIREN", "Mirabel", boardX, ownY);
        duel.playerCards[0].push_back(creature);
        // Mirrors the own creature about the middle of the stage: the foe's lower edge lies 15
        // units above it and the creature's upper edge 15 below, which leaves 30 between them.
        auto foe = place(c, "C2", "CRE-EMBERDRAKE", "Rival", boardX,
                         app.stageH / 2 - duel.cardsH - app.scaleVNumber(15));
        duel.playerCards[1].push_back(foe);
        c.settle();

        // The zoom button works on the selected card, so one is chosen here without a touch.
        duel.lastSelectedUnit = creature;
        duel.btnZoomClicked();
        c.settle();
        ASSERT_TRUE(duel.cardInfo);
        EXPECT_TRUE(duel.cardInfo->visible());
        c.draw("controls_zoom" + suffix);
        duel.zoomOut();
        // The zoom enlarged and moved the card. Size and place are set back by hand, and the gate
        // the zoom closed is opened, so that the next scene starts from the board as it was laid
        // out.
        creature->setWidth(duel.cardsW);
        creature->setHeight(duel.cardsH);
        creature->setPosition(boardX, ownY);
        duel.setAcceptClicks(true);
        c.settle();

        duel.setPowerSelectionMode(true, nullptr, 4, false);
        c.settle();
        EXPECT_TRUE(duel.isPowerSelectionActive);
        c.draw("controls_powers" + suffix);
        duel.setPowerSelectionMode(false, nullptr, -1, false);

        c.apply(standin::collectionMessage(
            "duel.advduel.getselectors", 1,
            {{"31", "vh_r_criature_definition", "SKILL-O-SENTTOHAND", "0", "2"}}));
        // The prompt comes in by stages, so it gets three rounds before the picture.
        for (int i = 0; i < 3; ++i) c.settle();
        EXPECT_TRUE(duel.isSelectorPromptShown());
        c.draw("controls_selector" + suffix);
        duel.btnCloseSelectorsClicked();
        c.settle();

        // The pane is raised without its slide, so its position and its flag have to be changed
        // together.
        duel.backCardsIns->setVisible(true);
        duel.backCardsIns->setY(duel.paneDestUp);
        duel.isPaneDown = false;
        for (int i = 0; i < 4; ++i) {
            auto card = place(
                c, "H" + std::to_string(i), i == 0 ? "CRE-GREYWOLF" : "CRE-BRIARARCHER", "Mirabel",
                boardX + i * (duel.cardsW + 6 * s), duel.paneDestUp + app.scaleVNumber(20));
            duel.playerHandCards[0].push_back(card);
        }
        duel.molliganValue = 1;
        duel.showMulliganControls();
        // One card is crossed and the next one held, so the picture shows both states beside plain
        // cards.
        duel.playerHandCards[0][1]->setIsSelectedCross(true);
        touchStart(duel, duel.playerHandCards[0][2]);
        c.settle();
        EXPECT_TRUE(duel.isMulliganVisible());
        c.draw("controls_mulligan" + suffix);
    });
}

}  // namespace
}  // namespace vh
