/*
 * Checks how cards travel between the duel deck and the reserve, by drag or by multi-select, and
 * how the screen reacts to the server's verdict. The tests follow one pattern: load both rows,
 * touch cards or press buttons, compare the requests recorded, then feed in the answer and look at
 * rows, dialogs and focus. Reading sent() also empties the record, so a bare call throws away
 * requests a later check must not see. A move stays pending until its answer arrives, which is why
 * the loops answer and close the dialog before the next case.
 */
#include "DeckFixture.h"
#include "platform/classic/TextField.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/VHCardInfo.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Powers, creatures and objects in both rows: the duel deck P1, C1 C1 C1,
// O1 and the reserve C2 C2 C2, O2, P2.
class DeckMoves : public Deck {
  protected:
    // Within a stack the highest id comes first, so although the rows arrive in rising order, card
    // 4 heads the C1 stack and card 12 the C2 stack. The tests pick those ids when they need the
    // copy a touch reaches.
    void loadBoth() {
        load({"1,P1", "2,C1", "3,C1", "4,C1", "5,O1"},
             {"10,C2,46,0", "11,C2,46,0", "12,C2,46,0", "13,O2,46,0", "14,P2,46,0"});
    }
    void pressOnDeck(const std::string& name) { press(deck->childByName(name)); }
    // A failed ASSERT here returns from this helper alone and the calling test carries on, so
    // later failures in the same test may just follow from a dialog that was not there.
    void pressInDialog(const char* dialog, const char* button) {
        auto d = std::dynamic_pointer_cast<Container>(find(dialog));
        ASSERT_TRUE(d) << dialog;
        press(d->childByName(button));
    }
};

// Travel is the sum of the horizontal and vertical distance and must exceed fifty: 30 + 20 = 50 is
// still a tap, 30 + 21 = 51 drags, although its straight line is only about 37 units.
TEST_F(DeckMoves, ATouchBecomesADragPastFiftyUnitsOfTravel) {
    loadBoth();
    // The limit is in design units while touches are in stage units, so the offsets are scaled
    // before use.
    const float s = app->rescaleRatio;
    struct Case {
        float dx, dy;
        bool drags;
    };
    for (const Case& c :
         {Case{30, 20, false}, Case{30, 21, true}, Case{-50, 0, false}, Case{0, -51, true}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // Inside this declaration the bare name already means the new variable, so the fixture's
        // method has to be reached through this.
        auto card = this->card("4");
        const float x = card->x() + card->width() / 2;
        const float y = card->y() + card->height() / 2;
        audio->clearEffects();
        touch(TouchPhase::Began, x, y, card);
        touch(TouchPhase::Moved, x + c.dx * s, y + c.dy * s, card);
        EXPECT_EQ(deck->isDraggin, c.drags);
        // A drag must have played popUp2 and nothing else; the effects were cleared just before
        // the touch so that the previous case cannot count.
        EXPECT_EQ(audio->effects().size() == 1 && audio->effects()[0] == "popUp2", c.drags);
        touch(TouchPhase::Ended, x + c.dx * s, y + c.dy * s, card);
        EXPECT_FALSE(deck->isDraggin);
        EXPECT_THAT(sent(), IsEmpty()) << "a duel deck card let go above the line stays";
        // A touch that stayed a tap zoomed the card: back out of it.
        EXPECT_EQ(deck->isInZoomMode, !c.drags);
        // The zoom in gets frames to finish before the zoom out starts, and that one gets its own,
        // so the next case begins with the card at rest. The requests made meanwhile are then
        // dropped, or they would fail its check that nothing was sent.
        runFrames(40);
        deck->zoomOutCard();
        runFrames(40);
        sent();
    }
}

// A stack shows its top copy alone; the one beneath is built when the top
// is lifted, by a drag or a zoom, and goes again with the next layout.
TEST_F(DeckMoves, ALiftedReserveCopyShowsTheOneBeneathUntilTheNextLayout) {
    for (bool byZoom : {false, true}) {
        SCOPED_TRACE(byZoom ? "zoom" : "drag");
        loadBoth();
        // Card 12 is the top of the C2 stack, 11 lies beneath it and 10 at the bottom.
        auto top = card("12");
        ASSERT_EQ(top->parent(), deck);
        // A view that is off the page may still be a hidden child of the screen, so having a
        // parent is not enough; onPage also asks for visibility.
        EXPECT_FALSE(onPage(card("11"))) << "not built for the page";
        const float x = top->x();
        const float cx = x + top->width() / 2;
        const float cy = top->y() + top->height() / 2;
        touch(TouchPhase::Began, cx, cy, top);
        if (byZoom) {
            // Released where it began, the touch has no travel and counts as a tap, which zooms.
            touch(TouchPhase::Ended, cx, cy, top);
            ASSERT_TRUE(deck->isInZoomMode);
        } else {
            // Sixty units upwards is past the fifty that start a drag.
            touch(TouchPhase::Moved, cx, cy - 60 * app->rescaleRatio, top);
            ASSERT_TRUE(deck->isDraggin);
        }
        auto under = card("11");
        ASSERT_EQ(under->parent(), deck);
        EXPECT_TRUE(under->visible());
        EXPECT_EQ(under->x(), x);
        EXPECT_EQ(under->y(), deck->reservePoint);
        // Children with a lower index are drawn first, so the copy beneath must come before the
        // lifted one or it would cover it.
        EXPECT_LT(deck->childIndex(under.get()), deck->childIndex(top.get()));
        EXPECT_FALSE(onPage(card("10"))) << "one copy beneath only";
        if (byZoom) {
            runFrames(40);
            sent();
            deck->zoomOutCard();
            runFrames(40);
            // After a zoom the test asks for the layout itself, while in the other branch the
            // release of the drag brings it about.
            deck->reorderReserveCards();
        } else {
            // Let go on the reserve: the row is laid out again.
            touch(TouchPhase::Ended, cx, cy, top);
        }
        EXPECT_EQ(top->parent(), deck);
        EXPECT_FALSE(onPage(under));
        EXPECT_THAT(sent(), IsEmpty()) << "nothing moved";
        // Leaving for another screen lets the next pass open a new deck manager with freshly
        // loaded rows.
        app->transitionTo("VHDeckEx", "VHRooms");
        runFrames(3);
    }
}

TEST_F(DeckMoves, TheBarsBottomEdgeDecidesWhereADroppedCardGoes) {
    loadBoth();
    struct Case {
        const char* id;
        float offLine;
        std::vector<std::string> sent;
    };
    // Vertical positions grow downwards, so -1 is just above the line and 1 just below. A touch
    // exactly on the line moves neither card: a reserve card must be released above it to enter
    // bag 45, a duel deck card below it to enter bag 46.
    const Case cases[] = {
        {"12", 0, {}},
        {"12", -1, {"rune.moverune bag=45&id.0=12&"}},
        {"4", 0, {}},
        {"4", 1, {"rune.moverune bag=46&id.0=4&"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.offLine));
        const auto card = this->card(c.id);
        // Taken before the drop, since the drag shifts the view.
        const float home = card->x();
        dropAt(card, c.offLine);
        EXPECT_EQ(sent(), c.sent);
        if (c.sent.empty()) {
            EXPECT_EQ(card->x(), home) << "back in its place";
            continue;
        }
        // The wait text depends on the direction. The id is compared as a std::string because
        // comparing two char pointers would compare addresses, not letters.
        EXPECT_EQ(waitText(),
                  inDialog(app->getNlsString(c.id == std::string("12") ? "ACTIVATING_CARD"
                                                                       : "DEACTIVATING_CARD")));
        // While it is on its way no other change starts: a drag drops back.
        dropAt(this->card("13"), -1);
        EXPECT_THAT(sent(), IsEmpty());
        // The refusal ends the pending move and returns the card, so the next case starts from the
        // same rows and can send again.
        answer("rune.moverune", "rc=false&error=BAG_ERROR_LEVELIS_HIGHER&");
        press("VHDialogInfo");
    }
    // All the moves were refused or not asked for, so the duel deck still has its five cards in
    // their loaded layout.
    EXPECT_EQ(ids(deck->activeCards), "1 4 3 2 5");
}

TEST_F(DeckMoves, ASuccessfulMoveChangesRowsCountersAndFocus) {
    loadBoth();
    dropAt(card("12"), -1);
    sent();
    answer("rune.moverune", "rc=true&");
    // Types keep their order of powers, creatures and objects. Card 12 is the only C2 here and
    // goes in front of the whole C1 stack, not among its copies.
    EXPECT_EQ(ids(deck->activeCards), "1 12 4 3 2 5") << "a new creature heads the creatures";
    EXPECT_EQ(ids(deck->reserveCards), "14 11 10 13");
    EXPECT_EQ(deck->lastActiveCardFocused, card("12"));
    EXPECT_EQ(label("activeCardsLabel"), "Active (6 of 40)  ");
    EXPECT_EQ(label("reserveCardsLabel"), "Reserve (4)  ");
    EXPECT_FALSE(waitText());
    // One copy of a stack of three goes back: its stack keeps the focus.
    dropAt(card("3"), 1);
    sent();
    answer("rune.moverune", "rc=true&");
    // Cards 4 and 2 are left of the stack, and either may hold the focus, so the definition is
    // compared and not the id.
    EXPECT_EQ(deck->lastActiveCardFocused->definitionCode, "C1");
    EXPECT_EQ(ids(deck->reserveCards), "14 3 11 10 13");
    // The last copy of a definition: the card before its place is focused.
    dropAt(card("12"), 1);
    sent();
    answer("rune.moverune", "rc=true&");
    EXPECT_EQ(ids(deck->activeCards), "1 4 2 5");
    // Card 12 stood right after card 1 and no other C2 remains in the duel deck, so the focus
    // falls back to card 1.
    EXPECT_EQ(deck->lastActiveCardFocused, card("1"));
}

TEST_F(DeckMoves, EachRefusalShowsItsTextAndPutsTheCardBack) {
    loadBoth();
    struct Case {
        const char* id;
        float offLine;
        const char* error;
        std::string key;
    };
    // The text key is the server's error behind "VHDeck.", with two exceptions: a full duel deck
    // gets the suffix _ACT when activating but none when deactivating, and missing skills without
    // a list of them get the suffix 3.
    const Case cases[] = {
        {"12", -1, "BAG_ERROR_MAXRUNES_EXCEEDED", "VHDeck.BAG_ERROR_MAXRUNES_EXCEEDED_ACT"},
        {"4", 1, "BAG_ERROR_MAXRUNES_EXCEEDED", "VHDeck.BAG_ERROR_MAXRUNES_EXCEEDED"},
        {"12", -1, "BAG_ERROR_LEVELIS_HIGHER", "VHDeck.BAG_ERROR_LEVELIS_HIGHER"},
        {"12", -1, "BAG_ERROR_MAXRUNES_OFONETYPE_EXCEEDED",
         "VHDeck.BAG_ERROR_MAXRUNES_OFONETYPE_EXCEEDED"},
        {"12", -1, "ERROR_LOCATION_CANNOT_BE_EQUIPED_FOR_PROFESSION",
         "VHDeck.ERROR_LOCATION_CANNOT_BE_EQUIPED_FOR_PROFESSION"},
        {"12", -1, "ERROR_NOTENOUGHT_SKILLS", "VHDeck.ERROR_NOTENOUGHT_SKILLS3"},
        {"12", -1, "SOMETHING_NEW", "VHDeck.SOMETHING_NEW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const auto card = this->card(c.id);
        // dropAt moves the card vertically, so its height is what shows that it went back.
        const float home = card->y();
        dropAt(card, c.offLine);
        ASSERT_EQ(sent().size(), 1u);
        answer("rune.moverune", std::string("rc=false&error=") + c.error + "&");
        EXPECT_EQ(infoText(), inDialog(app->getNlsString(c.key)));
        EXPECT_EQ(card->y(), home);
        EXPECT_TRUE(deck->lastMoveCards.empty());
        press("VHDialogInfo");
    }
    // A key without a text comes back as itself, so an error the client does not know is still
    // shown by its key.
    EXPECT_EQ(app->getNlsString("VHDeck.SOMETHING_NEW"), "VHDeck.SOMETHING_NEW");
}

// The chain runs: refused move, cost of the missing skills, question to the player, one learnskill
// at a time, then the same move again. A skill already known counts as learnt; any other refusal
// in these cases ends the chain without a second move.
TEST_F(DeckMoves, MissingSkillsAreOfferedAndLearntThenTheCardGoesIn) {
    struct Case {
        const char* what;
        int points;
        std::vector<std::string> learnt;  // answers to each learnskill
        bool activatedAgain;
        std::string message;
    };
    const Case cases[] = {
        {"both learnt, the first already known",
         5,
         {"rc=false&error=ERROR_OBJECT_ALREADY_EXISTS&", "rc=true&"},
         true,
         ""},
        {"the second refused for level",
         9,
         {"rc=true&", "rc=false&error=ERROR_NOT_ENOUGTH_LEVEL&req_def=SK-B&req_level=12&"},
         false,
         "level"},
        {"the first refused otherwise", 5, {"rc=false&error=ERROR_X&"}, false, "problem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadBoth();
        // Set before the cost arrives, because the points are weighed against the total cost in
        // that answer.
        app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLearnPoints = c.points; });
        dropAt(card("12"), -1);
        sent();
        // The list has an empty entry in the middle and one at its end; both are skipped, so the
        // codes are numbered 0 and 1 without a gap.
        answer("rune.moverune", "rc=false&error=ERROR_NOTENOUGHT_SKILLS&skill=SK-A,,SK-B,&");
        EXPECT_THAT(sent(), ElementsAre("player.learnskillcostmultiple "
                                        "&code.0=SK-A&code.1=SK-B&onlyunknown=1"));
        EXPECT_FALSE(infoText());
        answer("player.learnskillcostmultiple", "rc=true&totalcost=5&");
        EXPECT_EQ(deck->currentOption, 1) << "equal points are enough";
        EXPECT_FALSE(deck->allowClicks);
        pressInDialog("VHDialogOption", "btnSubmit");
        EXPECT_EQ(deck->currentOption, -1);
        EXPECT_EQ(waitText(), inDialog(app->getNlsString("VHDeck.LEARNING_SKILL_WAIT")));
        EXPECT_THAT(sent(), ElementsAre("player.learnskill code=SK-A"));
        for (size_t i = 0; i < c.learnt.size(); ++i) {
            answer("player.learnskill", c.learnt[i]);
            // Each answer but the last must bring the request for SK-B. In the third case the
            // single refusal is the last answer, so SK-B is not asked for at all.
            if (i + 1 < c.learnt.size()) {
                EXPECT_THAT(sent(), ElementsAre("player.learnskill code=SK-B"));
            }
        }
        EXPECT_TRUE(deck->allowClicks);
        if (c.activatedAgain) {
            EXPECT_EQ(waitText(), inDialog(app->getNlsString("ACTIVATING_CARD")));
            EXPECT_THAT(sent(), ElementsAre("rune.moverune bag=45&id.0=12&"));
            answer("rune.moverune", "rc=true&");
            EXPECT_TRUE(deck->isActiveCard(card("12")));
        } else {
            EXPECT_FALSE(waitText());
            EXPECT_THAT(sent(), IsEmpty());
            std::string text =
                app->getNlsString(c.message == "level" ? "VHDeck.ERROR_NOT_ENOUGTH_LEVEL"
                                                       : "VHDeck.LEARNING_SKILL_PROBLEM");
            // For the level refusal the skill's name comes from req_def and the level from
            // req_level in the answer, not from the list in the refused move.
            parts::replaceFirst(text, "%1", app->getNlsString("SK-B_mname"));
            parts::replaceFirst(text, "%2", "12");
            EXPECT_EQ(infoText(), inDialog(text));
            press("VHDialogInfo");
        }
        // The screen is left so that the next case loads a new one with card 12 back in the
        // reserve.
        deck->btnExitClicked();
        runFrames(2);
    }
}

// Four points against a cost of five: the question is skipped, clicks stay allowed and the message
// names the skill, the points held and the cost.
TEST_F(DeckMoves, TooFewLearnPointsOnlyTellWhatTheSkillsCost) {
    loadBoth();
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLearnPoints = 4; });
    dropAt(card("12"), -1);
    sent();
    answer("rune.moverune", "rc=false&error=ERROR_NOTENOUGHT_SKILLS&skill=SK-A&");
    sent();
    answer("player.learnskillcostmultiple", "rc=true&totalcost=5&");
    std::string text = app->getNlsString("VHDeck.ERROR_NOTENOUGHT_SKILLS");
    parts::replaceFirst(text, "%1", app->getNlsString("SK-A_mname"));
    parts::replaceFirst(text, "%2", "4");
    parts::replaceFirst(text, "%3", "5");
    parts::replaceFirst(text, "%4", app->getNlsString("VHDeck.ERROR_NOTENOUGHT_SKILLS_NOTENO"));
    EXPECT_EQ(infoText(), inDialog(text));
    EXPECT_TRUE(deck->allowClicks);
    EXPECT_EQ(deck->currentOption, -1);
}

TEST_F(DeckMoves, MultiSelectTakesWholeDuelDeckStacksAndSingleReserveCopies) {
    loadBoth();
    pressOnDeck("btnSelect");
    EXPECT_TRUE(shown("msgMultiSelect"));
    EXPECT_FALSE(shown("btnFilterPow"));
    // The first tap on any copy in the duel deck selects its whole stack.
    tap(card("3"));
    EXPECT_TRUE(card("2")->isSelected && card("3")->isSelected && card("4")->isSelected);
    EXPECT_TRUE(shown("btnDeActivate"));
    EXPECT_FALSE(shown("msgMultiSelect"));
    // A second tap lets go of the touched copy alone: 4 and 2 stay selected, as the request below
    // shows, listed in row order.
    tap(card("3"));
    EXPECT_FALSE(card("3")->isSelected);
    audio->clearEffects();
    pressOnDeck("btnDeActivate");
    EXPECT_THAT(sent(), ElementsAre("rune.moverune bag=46&id.0=4&id.1=2&"));
    answer("rune.moverune", "rc=true&");
    EXPECT_FALSE(deck->isSelectMode) << "a successful move ends multi-select";
    EXPECT_FALSE(shown("btnCancel"));
    EXPECT_TRUE(shown("btnSelect"));

    // A reserve copy after a duel deck stack: the duel deck selection goes.
    pressOnDeck("btnSelect");
    tap(card("1"));
    tap(card("12"));
    // The selection belongs to one row at a time, which also decides the buttons offered:
    // activate, album and sell for the reserve, deactivate for the duel deck.
    EXPECT_FALSE(card("1")->isSelected);
    EXPECT_TRUE(card("12")->isSelected) << "the copy on top, which a touch reaches";
    EXPECT_FALSE(card("11")->isSelected) << "one copy only";
    for (const char* b : {"btnActivate", "btnToAlbum", "btnSell"}) EXPECT_TRUE(shown(b)) << b;
    EXPECT_FALSE(shown("btnDeActivate"));
    tap(card("14"));
    struct Case {
        const char* button;
        std::vector<std::string> sent;
        const char* sound;
    };
    // Ids follow the row and not the order of the taps: 12 was tapped first, yet 14 is sent first.
    // A move or sale puts all cards in one request, the album takes one request for each card.
    const Case cases[] = {
        {"btnActivate", {"rune.moverune bag=45&id.0=14&id.1=12&"}, "btnLPressed"},
        {"btnSell", {"rune.sellrunerarity bag=46&id.0=14&id.1=12&"}, "coins"},
        {"btnToAlbum",
         {"album.movetoalbum cardid=14", "album.movetoalbum cardid=12"},
         "btnLPressed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        audio->clearEffects();
        pressOnDeck(c.button);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(audio->effects().front(), c.sound);
        // Refused, the selection stays for the next action.
        for (size_t i = 0; i < c.sent.size(); ++i) {
            // The rule to answer is the request's text up to its first blank, so
            // "album.movetoalbum cardid=14" is answered as album.movetoalbum. Each refusal opens a
            // dialog that has to be closed.
            answer(c.sent[i].substr(0, c.sent[i].find(' ')), "rc=false&error=E&");
            press("VHDialogInfo");
        }
    }
    // Nothing selected: nothing is sent and no wait opens, the sound plays.
    tap(card("14"));
    tap(card("12"));
    audio->clearEffects();
    pressOnDeck("btnSell");
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(waitText());
    EXPECT_THAT(audio->effects(), ElementsAre("coins"));
}

TEST_F(DeckMoves, EachAlbumAnswerTakesOutItsOwnCardOnly) {
    loadBoth();
    pressOnDeck("btnSelect");
    for (const char* id : {"14", "12", "13"}) tap(card(id));
    pressOnDeck("btnToAlbum");
    EXPECT_THAT(sent(), ElementsAre("album.movetoalbum cardid=14", "album.movetoalbum cardid=12",
                                    "album.movetoalbum cardid=13"));
    // The answers carry no card id, so they are matched to the requests in the order sent: this
    // one is for 14, the refusal for 12 and the last for 13.
    answer("album.movetoalbum", "rc=true&");
    EXPECT_EQ(ids(deck->reserveCards), "12 11 10 13");
    EXPECT_TRUE(waitText()) << "two answers are still to come";
    answer("album.movetoalbum", "rc=false&error=ERROR_UNIT_IS_IN_USEIN_DUELDECK&");
    EXPECT_EQ(ids(deck->reserveCards), "12 11 10 13") << "the refused card stays";
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("VHDeck.ERROR_UNIT_IS_IN_USEIN_DUELDECK")));
    press("VHDialogInfo");
    answer("album.movetoalbum", "rc=true&");
    EXPECT_EQ(ids(deck->reserveCards), "12 11 10");
    EXPECT_FALSE(card("13"));
    EXPECT_EQ(label("reserveCardsLabel"), "Reserve (3)  ");
    // The wait box closes once the last answer is in, even though one of the three was a refusal.
    EXPECT_FALSE(waitText());
}

TEST_F(DeckMoves, ASaleAsksForThePlayersGoldAgain) {
    loadBoth();
    pressOnDeck("btnSelect");
    tap(card("13"));
    pressOnDeck("btnSell");
    sent();
    answer("rune.sellrunerarity", "rc=true&");
    // The sale's answer states no gold, so the player's record is fetched again.
    EXPECT_THAT(sent(), ElementsAre("player.getplayerinfo getreserveid=1"));
    EXPECT_EQ(ids(deck->reserveCards), "14 12 11 10");
}

TEST_F(DeckMoves, AMoveLostWithItsConnectionReloadsBothRows) {
    loadBoth();
    dropAt(card("12"), -1);
    sent();
    EXPECT_TRUE(deck->isMovePending());
    // The new connection takes over while the move is unanswered, so its outcome is unknown and
    // only the server's rows can settle it.
    connectWorld("W2");
    advance(1100);
    runFrames(2);
    EXPECT_FALSE(deck->isMovePending());
    EXPECT_FALSE(waitText());
    // Other requests may go out on the new connection too, so the list is only searched for this
    // one.
    EXPECT_THAT(sent(), ::testing::Contains("rune.getbagrunes bag=45"));
    // The server reports card 12 in the duel deck: the move had gone through although its answer
    // was lost.
    page("rune.getbagrunes", 2, {"1,P1", "12,C2"});
    EXPECT_THAT(sent(), ElementsAre("rune.getmaxbagunits bag=45", "rune.getallreserverunes "));
    answer("rune.getmaxbagunits", "rc=true&max=40&");
    page("rune.getallreserverunes", 1, {"10,C2,46,0"});
    EXPECT_EQ(ids(deck->activeCards), "1 12");
    EXPECT_EQ(ids(deck->reserveCards), "10");
    dropAt(card("10"), -1);
    EXPECT_THAT(sent(), ElementsAre("rune.moverune bag=45&id.0=10&")) << "moves work again";
}

TEST_F(DeckMoves, TheAgeLineIsForTheZoomedCardOnly) {
    loadBoth();
    auto zoomed = card("12");
    // The zoom state is set by hand, which spares the test the touch and the animation.
    deck->cardInfo = std::make_shared<VHCardInfo>(*app, 300, 200);
    deck->cardInfo->showInfo(zoomed);
    deck->isInZoomMode = true;
    deck->lastZoomedCard = zoomed;
    deck->askRuneInfo(zoomed);
    EXPECT_THAT(sent(), ElementsAre("rune.getruneinfo id=12"));
    const std::string before = deck->cardInfo->txtInfoDescExt2->text();
    // Card 11 is not the zoomed one, so its late figures must leave the text untouched.
    answer("rune.getruneinfo", "rc=true&id=11&AGE=3&DUELS=4&");
    EXPECT_EQ(deck->cardInfo->txtInfoDescExt2->text(), before);
    deck->askRuneInfo(zoomed);
    sent();
    answer("rune.getruneinfo", "rc=true&id=12&AGE=3&DUELS=4&");
    const std::string line = deck->cardInfo->txtInfoDescExt2->text();
    EXPECT_NE(line.find("Age: 3 Days"), std::string::npos) << line;
    EXPECT_NE(line.find("Duels: 4"), std::string::npos) << line;
    // The line is markup, the server's values only numbers in it.
    deck->askRuneInfo(zoomed);
    sent();
    answer("rune.getruneinfo", "rc=true&id=12&AGE=<u>9</u>&DUELS=4&");
    // An age that is not a plain number reads as 0, and its tags do not reach the markup.
    EXPECT_NE(deck->cardInfo->txtInfoDescExt2->text().find("Age: 0 Days"), std::string::npos);
}

}  // namespace
}  // namespace vh::test
