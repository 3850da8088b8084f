/*
 * Sends the server's activation, refresh, life and freeze events to single cards and checks how
 * they react. SetUp adds catalogue entries with the skills the tests count on; a test then takes a
 * card, sends an event through on or apply, and reads the card's flags, its text fields and the
 * calls the duel recorded. A card's stored values and what it draws are separate states: several
 * events change the first and leave the second to a later redraw, so the tests often read both.
 * Delayed effects need advance to move the clock first.
 */
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "core/cardtypes/VHCardPowerEx.h"
#include "screen/duel/FlowFixture.h"

namespace vh::test {

using ::testing::Contains;

class FlowActivation : public FlowTable {
  protected:
    // The entries go in before a test takes its card, since a code the services do not know would
    // give a free creature without these skills.
    void SetUp() override {
        FlowTable::SetUp();
        skilled("POW-R", "2", {{"SKILL-P-POWER", "1"}, {"SKILL-P-REGENERATION", "1"}});
        skilled("POW-D", "2", {{"SKILL-P-POWER", "1"}, {"SKILL-P-MAXUSESDUEL", "3"}});
        skilled("OBJ-M", "4", {{"SKILL-O-MAXUSES", "2"}});
        // The starting numbers of most creature checks below: attack 2, life 5 and a range to
        // lose.
        skilled("CRE-L", "3",
                {{"SKILL-C-ATTACK", "2"}, {"SKILL-C-PV", "5"}, {"SKILL-C-RANGE", "1"}});
        skilled("CRE-I", "3", {{"SKILL-C-PV", "4"}, {"SKILL-C-IMMUNITY", "1"}});
    }
    // The type decides the class the tests cast to: 2 gives a power, 3 a creature and 4 an object.
    void skilled(const std::string& code, const std::string& type,
                 const std::vector<std::pair<std::string, std::string>>& skills) {
        CardDefinition::Items items{{"TYPE", type}, {"NAME.en", code}};
        for (size_t i = 0; i < skills.size(); ++i) {
            // A skill is a pair of keys sharing one index: POW-D gets SKILLCODE[1] as
            // SKILL-P-MAXUSESDUEL and SKILLVALUE[1] as 3.
            items.emplace_back("SKILLCODE[" + std::to_string(i) + "]", skills[i].first);
            items.emplace_back("SKILLVALUE[" + std::to_string(i) + "]", skills[i].second);
        }
        cardServices->add(code, std::move(items));
    }
    // Serves events that name the card by id and the player as Hero; those keyed by runeid or
    // cardid go through apply. Extra parameters come last and end with their own ampersand.
    void on(const std::string& rule, const std::string& id, const std::string& more = "") {
        apply(event(rule, "duelid=D1&nick=Hero&id=" + id + "&" + more));
    }
    // A missing field reads as "none", so the comparison fails with a message instead of
    // dereferencing null, and it stays distinct from an empty text.
    static std::string textOf(const std::shared_ptr<BitmapTextField>& f) {
        return f ? f->text() : "none";
    }
};

TEST_F(FlowActivation, APowerWithRegenerationSpendsOneUseOnEachOfItsThreeEvents) {
    struct Case {
        const char* rule;
        bool usedBefore;
        bool usedAfter;
    };
    // The discount event is listed with both starting flags to show that it spends a use and
    // leaves the used flag as it was.
    const Case cases[] = {
        {"duel.evt.activaterune", false, true},
        {"duel.evt.deactivaterune", true, false},
        {"duel.evt.discountpoweruse", true, true},
        {"duel.evt.discountpoweruse", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        open();
        auto card = held("P1", "POW-R", 0, true);
        auto* power = dynamic_cast<VHCardPowerEx*>(card.get());
        ASSERT_TRUE(power);
        // Fills the uses so that the text reads 2 before the event; the drop to 1 can then come
        // from that event alone.
        power->resetPowerUses();
        ASSERT_EQ(textOf(power->maxUses), "2");
        card->setIsUsed(c.usedBefore);
        on(c.rule, "P1");
        EXPECT_EQ(card->isUsed, c.usedAfter);
        EXPECT_EQ(textOf(power->maxUses), "1");
        EXPECT_TRUE(played("powerActivated"));
    }
}

TEST_F(FlowActivation, UsesOfTheDuelCountDownOnActivationAndOutlastTurns) {
    auto card = held("P1", "POW-D", 0, true);
    auto* power = dynamic_cast<VHCardPowerEx*>(card.get());
    on("duel.evt.activaterune", "P1");
    EXPECT_EQ(textOf(power->maxUsesDuel), "2");
    // This is the call that refills a power's other uses. The redraw after it would bring the text
    // back to 3 if the duel's uses were refilled too.
    power->resetPowerUses();
    card->refreshMainValues();
    EXPECT_EQ(textOf(power->maxUsesDuel), "2");
}

TEST_F(FlowActivation, AnObjectGrowsAndIsUsedWithOneUseLessAfterItsVisual) {
    auto card = held("O1", "OBJ-M", 0, true);
    auto* object = dynamic_cast<VHCardObjectEx*>(card.get());
    const float w = card->width();
    on("duel.evt.activaterune", "O1");
    EXPECT_TRUE(played("magicEffect4"));
    // On top, under its stars.
    EXPECT_EQ(duel->childIndex(card.get()), duel->numChildren() - 2);
    // The checks follow one timeline: the selection call has come by 750 ms, the card is grown but
    // not yet used at 1050 ms, and it is used at 1550 ms.
    advance(750);
    EXPECT_THAT(duel->calls, Contains("setPowerSelectionMode 0 -1 1"));
    advance(300);
    // The grown width is 95 times 1.3, or 123.5, scaled to the stage and floored, with one unit of
    // tolerance.
    EXPECT_NEAR(card->width(), std::floor(app->scaleVNumber(95 * 1.3f)), 1);
    EXPECT_GT(card->width(), w);
    EXPECT_FALSE(card->isUsed);
    advance(500);
    EXPECT_TRUE(card->isUsed);
    EXPECT_EQ(card->getSkillValue("SKILL-O-MAXUSES"), "1");
    // The object keeps its uses as a number beside the skill's text, and both have to go from 2 to
    // 1.
    EXPECT_EQ(object->currentMaxUses, 1);
    EXPECT_THAT(duel->calls, Contains("reorderPlayingCards Hero - 0 0 1"));
    EXPECT_THAT(duel->calls, Contains("rearrangePlayingCards Hero"));
}

TEST_F(FlowActivation, CreaturesReadyOnActivationAndTireWithTheDizzyMarkOnDeactivation) {
    auto card = held("C1", "CRE-L", 0, true);
    on("duel.evt.deactivaterune", "C1", "dizz=1&");
    EXPECT_TRUE(card->isUsed);
    ASSERT_TRUE(card->dizzedImage);
    EXPECT_TRUE(card->dizzedImage->visible() && card->dizzedImage->parent());
    on("duel.evt.activaterune", "C1");
    EXPECT_FALSE(card->isUsed);
    // Holds whether the mark was dropped, taken off the card or just hidden.
    EXPECT_FALSE(card->dizzedImage && card->dizzedImage->parent() && card->dizzedImage->visible());
    // An object tires without the mark.
    auto object = held("O1", "OBJ-A", 0, true);
    on("duel.evt.deactivaterune", "O1", "dizz=1&");
    EXPECT_TRUE(object->isUsed);
    EXPECT_FALSE(object->dizzedImage);
}

TEST_F(FlowActivation, APowerUseOfAnotherKindShowsTheBurstAndCountsNothing) {
    auto card = held("O1", "OBJ-M", 0, true);
    on("duel.evt.discountpoweruse", "O1");
    auto burst = duel->childByName("effectActivatePower");
    ASSERT_TRUE(burst);
    EXPECT_FALSE(played("powerActivated"));
    // The discount event takes no use from an object, so its skill keeps the catalogue's 2.
    EXPECT_EQ(card->getSkillValue("SKILL-O-MAXUSES"), "2");
    advance(1300);
    EXPECT_FALSE(burst->parent());
}

TEST_F(FlowActivation, LifeChangesWaitForTheNextRedraw) {
    auto card = held("C1", "CRE-L", 0, true);
    auto* creature = dynamic_cast<VHCardCriatureEx*>(card.get());
    apply(event("duel.evt.setcriaturepv", "duelid=D1&runeid=C1&pv=3&maxpv=5&"));
    // The new life of 3 is stored but not yet drawn, so the text still shows 5 until
    // refreshMainValues.
    EXPECT_EQ(textOf(creature->life), "5");
    EXPECT_EQ(creature->maxLife, 5);
    card->refreshMainValues();
    EXPECT_EQ(textOf(creature->life), "3");
    // Not a creature: nothing changes.
    auto power = held("P1", "POW-R", 0, true);
    apply(event("duel.evt.setcriaturepv", "duelid=D1&runeid=P1&pv=3&"));
    // An absent skill reads as an empty string, so the event must not have added a life skill to
    // the power.
    EXPECT_EQ(power->getSkillValue("SKILL-C-PV"), "");
}

TEST_F(FlowActivation, ARefreshReplacesSkillsButKeepsLifeAfterTheFirstAndRedrawsOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool refreshedBefore;
        std::string message;
        std::string life;
        bool redrawn;
    };
    // Life is taken from the message on the first refresh only: 9 there, 5 afterwards, even when a
    // turn's start sends 1. The redraw is a separate matter, brought by the card's answer,
    // beginturn or inmmediate.
    const Case cases[] = {
        {"first refresh of a drawn card", false,
         event("duel.evt.runeinjectrefresh", "duelid=D1&id=C1&SKILL-C-PV=9&SKILL-C-ATTACK=7&"), "9",
         false},
        {"a later refresh", true,
         event("duel.evt.runeinjectrefresh", "duelid=D1&id=C1&SKILL-C-PV=9&SKILL-C-ATTACK=7&"), "5",
         false},
        {"the card's answer", true,
         answer("duel.advduel.getruneinfo", "rc=true&id=C1&SKILL-C-PV=9&SKILL-C-ATTACK=7&"), "5",
         true},
        {"a turn's start", true,
         event("duel.evt.runeinjectrefresh",
               "duelid=D1&id=C1&SKILL-C-ATTACK=7&SKILL-C-PV=1&beginturn=1&"),
         "5", true},
        {"at once", true,
         event("duel.evt.runeinjectrefresh", "duelid=D1&id=C1&SKILL-C-ATTACK=7&inmmediate=1&"), "5",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        auto card = held("C1", "CRE-L", 0, true);
        // Set by hand, so that a case can stand for a later refresh without sending an earlier
        // one.
        card->isFirstTimeRefresh = !c.refreshedBefore;
        auto* creature = dynamic_cast<VHCardCriatureEx*>(card.get());
        apply(c.message);
        EXPECT_EQ(card->getSkillValue("SKILL-C-PV"), c.life);
        EXPECT_EQ(card->getSkillValue("SKILL-C-ATTACK"), "7");
        // The range is gone from the skills; its icon goes at the redraw.
        EXPECT_FALSE(card->hasSkill("SKILL-C-RANGE"));
        // The stored attack is 7 in all cases, while the text keeps the catalogue's 2 until a
        // redraw.
        EXPECT_EQ(textOf(creature->attack), c.redrawn ? "7" : "2");
        EXPECT_EQ(creature->range && creature->range->visible(), !c.redrawn);
    }
}

TEST_F(FlowActivation, ComboBurstsAndLostImmunityShowOutsideACombatAndRedrawOnlyThere) {
    struct Case {
        const char* name;
        bool attacking;
    };
    for (const auto& c : {Case{"outside a combat", false}, Case{"attacking", true}}) {
        SCOPED_TRACE(c.name);
        open();
        auto card = held("C1", "CRE-L", 0, true);
        auto* creature = dynamic_cast<VHCardCriatureEx*>(card.get());
        // No attack is sent: being the duel's last attacker is enough for the refresh to treat the
        // card as in combat.
        if (c.attacking) duel->lastCardAttaking = card;
        apply(event("duel.evt.runeinjectrefresh",
                    "duelid=D1&id=C1&SKILL-C-ATTACK=6&SKILL-C-PV=5&combo=1&"));
        EXPECT_TRUE(duel->childByName("effectCombo"));
        // The burst shows either way, but a fighting card's text stays at 2 instead of going to 6.
        EXPECT_EQ(textOf(creature->attack), c.attacking ? "2" : "6");
        advance(1300);
        EXPECT_FALSE(duel->childByName("effectCombo"));

        auto immune = held("I1", "CRE-I", 1, true);
        if (c.attacking) duel->lastCardDefending = immune;
        // Compares the count before and after, so the sounds of the combo above do not matter.
        const auto soundsBefore = audio->effects().size();
        apply(event("duel.evt.runeinjectrefresh", "duelid=D1&id=I1&SKILL-C-PV=4&"));
        const bool fush = audio->effects().size() > soundsBefore;
        EXPECT_EQ(fush, !c.attacking);
        auto mark = duel->childByName("lostImmunity");
        EXPECT_EQ(static_cast<bool>(mark), !c.attacking);
        if (mark) {
            // The mark starts with no width, and 1600 ms later it has left the table.
            EXPECT_NEAR(mark->width(), 0, 0.01);
            advance(1600);
            EXPECT_FALSE(mark->parent());
        }
    }
}

TEST_F(FlowActivation, ARefreshWithoutAHiddenSkillRevealsTheCard) {
    auto card = held("C1", "CRE-L", 1, true);
    card->setIsHidden(true);
    // A refresh replaces the whole set of skills, so a hidden card stays hidden only while each
    // message repeats SKILL-C-HIDDEN.
    apply(event("duel.evt.runeinjectrefresh", "duelid=D1&id=C1&SKILL-C-HIDDEN=1&"));
    EXPECT_TRUE(card->isHidden);
    apply(event("duel.evt.runeinjectrefresh", "duelid=D1&id=C1&SKILL-C-ATTACK=1&"));
    EXPECT_FALSE(card->isHidden);
}

TEST_F(FlowActivation, FreezesShowAtTheNextRedrawAndThawsAtOnce) {
    auto a = held("A1", "CRE-L", 0, true);
    auto b = held("B1", "CRE-L", 0, true);
    auto c = held("C1", "CRE-L", 0);
    apply(event("duel.evt.freezerune", "duelid=D1&id=A1&petrify=1&"));
    EXPECT_TRUE(a->isPetrified);
    // The flag is set at once, but the ice is not visible until showIsFreezed draws it.
    EXPECT_FALSE(a->imageFreezed && a->imageFreezed->visible());
    a->showIsFreezed();
    ASSERT_TRUE(a->imageFreezed);
    EXPECT_TRUE(a->imageFreezed->visible());
    // Thawed at a turn start and frozen again without petrify: frozen only.
    apply(event("duel.evt.activaterunes", "duelid=D1&nick=Hero&"));
    EXPECT_FALSE(a->isFreezed || a->isPetrified);
    EXPECT_FALSE(a->imageFreezed->visible());
    apply(event("duel.evt.freezerune", "duelid=D1&id=A1&"));
    EXPECT_FALSE(a->isPetrified);
    // A gap in the list ends it.
    for (const auto& card : {a, b, c}) card->isFreezed = true;
    // The list is read from index 0 up to the first missing one: unfreeze.1 is absent, so A1 thaws
    // and C1 at index 2 stays frozen.
    apply(event("duel.evt.unfreezerunes", "duelid=D1&nick=Hero&unfreeze.0=A1&unfreeze.2=C1&"));
    EXPECT_FALSE(a->isFreezed);
    EXPECT_TRUE(c->isFreezed);
    // The cards that stay frozen are listed; every card becomes ready.
    b->setIsUsed(true);
    // Here the list works the other way round: B1 is named and stays frozen yet becomes ready,
    // while C1 is not named and thaws.
    apply(event("duel.evt.activaterunes", "duelid=D1&nick=Hero&freezed.0=B1&"));
    EXPECT_TRUE(b->isFreezed);
    EXPECT_FALSE(b->isUsed);
    EXPECT_FALSE(c->isFreezed);
    // One card thaws a second later.
    apply(event("duel.evt.unfreezerune", "duelid=D1&cardid=B1&"));
    // Still frozen at 900 ms and thawed at 1100 ms, which brackets the delay from both sides.
    advance(900);
    EXPECT_TRUE(b->isFreezed);
    advance(200);
    EXPECT_FALSE(b->isFreezed);
}

}  // namespace vh::test
