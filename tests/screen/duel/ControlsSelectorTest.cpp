// The server's target selectors: the list, the prompt, a target's double tap
// and the answers to it.
#include "screen/duel/ControlsFixture.h"

namespace vh::test {
namespace {

// list hands the table a complete new answer, so a selector missing from its rows counts as gone.
// row leaves the fourth column blank.
class ControlsSelectors : public ControlsTable {
  protected:
    using Rows = std::vector<std::vector<std::string>>;
    void list(const Rows& rows) { apply(collection("duel.advduel.getselectors", rows)); }
    static std::vector<std::string> row(const std::string& id, const std::string& kind,
                                        const std::string& effect, const std::string& count) {
        return {id, kind, effect, "", count};
    }
};

TEST_F(ControlsSelectors, TheListDecidesWhatThePromptShows) {
    list({row("7", "ANY", "SKILL-O-FREEZERUNE", "2")});
    ASSERT_TRUE(duel->isSelectorPromptShown());
    EXPECT_EQ(duel->selectedSelector, 7);
    // Holding the old panel keeps it alive, so a new one cannot turn up at the same address and
    // pass for it.
    const auto panel = duel->childByName("selectorsBack");
    const auto description = duel->childByName("selectorDescription");
    sent();
    // A lower count of the same selector rewrites the text in the same prompt.
    list({row("7", "ANY", "SKILL-O-FREEZERUNE", "1")});
    EXPECT_EQ(duel->childByName("selectorsBack"), panel);
    EXPECT_EQ(duel->lastSelectorCnt, "1");
    // The count came from the server, so showing it calls for no request in return.
    EXPECT_TRUE(sent().empty());
    // Another selector at the head replaces it; the old parts lose their names.
    list({row("8", "vh_r_criature_definition", "SKILL-O-SENTTOHAND", "2")});
    EXPECT_NE(duel->childByName("selectorsBack"), panel);
    // The old panel stays on the display while it goes out. With its name taken away, a lookup by
    // name finds the new panel and not the one that is leaving.
    EXPECT_EQ(panel->name(), "");
    EXPECT_TRUE(duel->contains(panel.get()));
    EXPECT_NE(duel->childByName("selectorDescription"), description);
    advance(1500);
    EXPECT_FALSE(duel->contains(panel.get()));
}

TEST_F(ControlsSelectors, OnlyClosedRowsDropThemAllAndAnEmptyListClosesThePrompt) {
    // However the server writes the id, the one closed is found again: a
    // prompt that came back after each close could never be put away.
    for (const char* id : {"7", "7.5", "99999999999"}) {
        SCOPED_TRACE(id);
        // If 7 and 7.5 are read as the same number, an id closed in the round before would have
        // this selector dropped before it was shown.
        duel->discartedSelectors.clear();
        list({row(id, "ANY", "SKILL-O-FREEZERUNE", "1")});
        ASSERT_TRUE(duel->isSelectorPromptShown());
        // Closing first asks for the list again. When the answer holds nothing but the selector
        // just closed, the table sends removeselectors and shows no prompt.
        duel->btnCloseSelectorsClicked();
        EXPECT_EQ(sent(), std::vector<std::string>{"duel.advduel.getselectors id=D1&"});
        list({row(id, "ANY", "SKILL-O-FREEZERUNE", "1")});
        EXPECT_EQ(sent(),
                  std::vector<std::string>{"duel.advduel.removeselectors id=D1&norefresh=1"});
        EXPECT_EQ(duel->selectedSelector, -1);
        EXPECT_FALSE(duel->isSelectorPromptShown());
    }
    list({row("9", "ANY", "SKILL-O-FREEZERUNE", "1")});
    ASSERT_TRUE(duel->isSelectorPromptShown());
    // The sound has to come from the close below, so those of the rounds above are forgotten
    // first.
    audio->clearEffects();
    list({});
    EXPECT_FALSE(duel->isSelectorPromptShown());
    EXPECT_EQ(duel->selectedSelector, -1);
    EXPECT_TRUE(played("btnLPressed"));
}

// Two checks stand before the request: the card's kind must suit the selector, and the card must
// not hold the skill the effect gives. A skill written as 0 counts as not held, so
// SKILL-C-MULTIPLEATTACK is refused at 2 and accepted at 0.
TEST_F(ControlsSelectors, ADoubleTapAnswersOnlyACompatibleCardWithoutTheSkill) {
    struct Case {
        const char* name;
        std::string kind, effect;
        Skills skills;
        std::string refusal;
    } cases[] = {
        {"wrong kind",
         "vh_r_object_definition",
         "SKILL-O-FREEZERUNE",
         {},
         "VHDuel.STDDUELWARN_AVOID_EFFECT_INCOMPATIBLE_RUNE"},
        {"skill held",
         "ANY",
         "SKILL-O-TEMPORAL-MA",
         {{"SKILL-C-MULTIPLEATTACK", "2"}},
         "VHDuel.MSG_STDDUELWARN_AVOID_EFFECT_ALREADYHASSKILL"},
        {"skill at 0", "ANY", "SKILL-O-TEMPORAL-MA", {{"SKILL-C-MULTIPLEATTACK", "0"}}, ""},
        {"a creature for creatures", "vh_r_criature_definition", "SKILL-O-FREEZERUNE", {}, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A refused double tap leaves its selector open; a new id in the next case replaces it.
        list({row(std::to_string(10 + n), c.kind, c.effect, "1")});
        auto target = onBoard("T" + std::to_string(n), "3", c.skills, 1);
        sent();
        duel->setEventText("", -1);
        doubleTap(target);
        const std::string expected = "duel.advduel.activateselector id=D1&runeid=T" +
                                     std::to_string(n) + "&selectorid=" + std::to_string(10 + n) +
                                     "&";
        EXPECT_EQ(sent(), c.refusal.empty() ? std::vector<std::string>{expected}
                                            : std::vector<std::string>{})
            << c.name;
        // The label tells the two outcomes apart as well: an accepted target shows that orders are
        // being sent, a refused one shows the reason.
        EXPECT_EQ(textOf(duel->eventsLabel),
                  c.refusal.empty() ? nls("SENDING_ORDERS") + "..." : nls(c.refusal))
            << c.name;
        advance(1000);
        ++n;
    }
}

// The prompt takes a while to come in; a double tap on a target whose first
// tap lands before the prompt has finished still answers the selector.
TEST_F(ControlsSelectors, ADoubleTapStraddlingThePromptsComingInAnswersIt) {
    struct Case {
        const char* name;
        int64_t firstTapAfterMs;
    } cases[] = {
        {"before the description fades in", 400},
        {"before the close button has shown", 1800},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto target = onBoard("T" + std::to_string(n), "3", {}, 1);
        list({row(std::to_string(20 + n), "ANY", "SKILL-O-FREEZERUNE", "1")});
        advance(c.firstTapAfterMs);
        sent();
        // The taps are 300 ms apart, inside the window of 500. They fall at 400 and 700 ms after
        // the list in the first case and at 1800 and 2100 in the second, so the prompt is still
        // changing around them, and that must not make the table forget the first tap.
        tap(target, 300);
        tap(target);
        EXPECT_EQ(sent(), std::vector<std::string>{"duel.advduel.activateselector id=D1&runeid=T" +
                                                   std::to_string(n) +
                                                   "&selectorid=" + std::to_string(20 + n) + "&"})
            << c.name;
        // Takes the prompt away and gives it time to go, so that the next case meets a new one
        // coming in.
        list({});
        advance(2000);
        ++n;
    }
}

// A count above zero is enough to go on with the same prompt. After a count of 0, an answer
// without a count or a failure, the table cannot tell what is left and asks for the list again.
TEST_F(ControlsSelectors, TheAnswersKeepTheCountOrAskForTheList) {
    list({row("7", "ANY", "SKILL-O-FREEZERUNE", "2")});
    sent();
    apply(answer("duel.advduel.activateselector", "rc=true&selectorcnt=1&"));
    EXPECT_EQ(duel->lastSelectorCnt, "1");
    EXPECT_TRUE(sent().empty());
    for (const char* reply : {"rc=true&selectorcnt=0&", "rc=true&", "rc=false&"}) {
        apply(answer("duel.advduel.activateselector", reply));
        EXPECT_EQ(sent(), std::vector<std::string>{"duel.advduel.getselectors id=D1&"}) << reply;
    }
}

TEST_F(ControlsSelectors, OnTheOpponentsTurnATapNeverAnswersASelector) {
    list({row("7", "ANY", "SKILL-O-FREEZERUNE", "1")});
    // Changed once the list has come, so the prompt is up and it is the turn that stops the tap.
    duel->activePlayer = "Rival";
    auto target = onBoard("T", "3", {}, 1);
    sent();
    doubleTap(target);
    // Nothing at all goes out, not even a request that names the card.
    EXPECT_TRUE(sent().empty());
}

TEST_F(ControlsSelectors, TheDescriptionNamesTheCountTheKindAndTheEnemy) {
    list({row("7", "vh_r_criature_definition", "SKILL-O-SENTTOHAND", "2")});
    const std::string withEnemy = textOf(duel->childByName("selectorDescription"));
    EXPECT_NE(withEnemy.find("2"), std::string::npos) << withEnemy;
    EXPECT_NE(withEnemy.find(nls("ENEMYFACTION")), std::string::npos) << withEnemy;
    // A percent sign left in the text would be a marker that was not filled.
    EXPECT_EQ(withEnemy.find('%'), std::string::npos) << withEnemy;
    // Same kind and count, but an effect that is not bound to the enemy, so the word must be
    // missing now.
    list({row("8", "vh_r_criature_definition", "SKILL-O-FREEZERUNE", "2")});
    const std::string plain = textOf(duel->childByName("selectorDescription"));
    EXPECT_EQ(plain.find(nls("ENEMYFACTION")), std::string::npos) << plain;
}

// The count and the kind are the server's: a marker in either shows as
// written, and the text's own markers are still filled.
TEST_F(ControlsSelectors, AMarkerInTheServersCountShowsAsWritten) {
    // This count looks like one of the text's own markers. Filling the markers one after another
    // over the whole text would replace it too and write the enemy's word twice.
    list({row("7", "vh_r_criature_definition", "SKILL-O-SENTTOHAND", "%FACTION")});
    const std::string text = textOf(duel->childByName("selectorDescription"));
    EXPECT_EQ(text, "Double tap %FACTION " + nls("ENEMYFACTION") + " " +
                        nls("vh_r_criature_definition") + " to send it back to its owner's hand");
}

}  // namespace
}  // namespace vh::test
