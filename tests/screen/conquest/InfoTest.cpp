/*
 * Checks the construction pop-up of the conquest map: what it asks for, how the status reply
 * decides the landlord line, the action button and the permission, and how taking or abandoning a
 * village changes them. Many tests come in through openOver, which draws the map, picks the
 * village and taps Info; others open the pop-up alone and call intializeConstruction themselves.
 * Replies built by reply and status go in through deliver, and a frame is run before the labels
 * are read. The lookups has and text search the pop-up held in info, so that member must be set
 * first.
 */
#include "ConquestFixture.h"
#include "screens/conquest/VHConquestInfoEx.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kVillage = "CON-VH-1-V2";

class Info : public Conquest {
  protected:
    // The map drawn with the village held by K1, the village chosen and
    // Info tapped.
    void openOver(const std::string& holder = "K1") {
        open();
        answerStatus({peace(kVillage, holder)});
        press(kVillage);
        runFrames(1);
        // Drops what the map has asked so far, so that a test's first sent() shows only what came
        // from opening the pop-up.
        sent();
        press("btnInfo");
        runFrames(1);
        // The cast gives null when the screen on top is not the pop-up, so a test should assert
        // info before using it.
        info = std::dynamic_pointer_cast<VHConquestInfoEx>(app->getActualListenerEx());
    }
    static std::string reply(const std::string& rule, const std::string& fields) {
        return "rc," + rule + ",0,0,\"" + fields + "\"";
    }
    // The costs and levels are the same in every status reply; the caller's fields come last and
    // are the part that decides the landlord, kingdom and permission.
    static std::string status(const std::string& fields) {
        return reply("city.getconstructionstatus",
                     "rc=true&time_cost=30&gold_cost=100&food_cost=5&lumber_cost=6&stone_cost=7&"
                     "iron_cost=8&control_points=4&siege_size=3&minlevel=10&maxlevel=20&" +
                         fields);
    }
    // A missing child and a hidden one both count as false, so this cannot tell whether an element
    // was never built. Tests that need that look up the child directly.
    bool has(const std::string& name) const {
        auto o = info->childByName(name);
        return o && o->visible();
    }
    std::string text(const std::string& name) const {
        auto l = std::dynamic_pointer_cast<BitmapTextField>(info->childByName(name));
        // The marker text keeps a missing label apart from one that is there but empty.
        return l ? l->text() : "<none>";
    }
    std::string owner(const std::string& who) const {
        return " - " + app->getNlsString("CONS_OWNER") + ": " + who + " - ";
    }
    std::shared_ptr<VHConquestInfoEx> info;
};

TEST_F(Info, OpensOverTheMapAndAsksForTheChosenConstruction) {
    openOver();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->activeCode, kVillage);
    EXPECT_EQ(info->parentVHScreenEx.lock(), map);
    EXPECT_TRUE(map->childByName(VHConquestMapEx::kCover));
    EXPECT_THAT(sent(), ElementsAre(std::string("city.getconstructionstatus code=") + kVillage));
    EXPECT_EQ(text("titleLabel"), app->getNlsString(kVillage));
    EXPECT_EQ(text("description"), app->getNlsString("TYPE") + ": " + app->getNlsString("VILLAGE"));
    // Before the status arrives the label holds a bare 200. The reply's gold_cost of 100 then
    // replaces it, together with its unit.
    EXPECT_EQ(text("siegeGoldCost"), "200");
    deliver(status("owner=null&clan_id=K1"));
    runFrames(1);
    EXPECT_EQ(text("siegeGoldCost"), "100 " + app->getNlsString("GOLD"));
    EXPECT_EQ(text("siegeTimeCost"), "30 " + app->getNlsString("MINUTES"));
    EXPECT_EQ(text("siegeLevel"), app->getNlsString("SIEGE_LEVEL") + ": (10/20)");
    EXPECT_EQ(text("stateLabel"), app->getNlsString("INPEACE"));
}

TEST_F(Info, TheLandlordRowsDecideTheActionAndThePermission) {
    struct Case {
        const char* what;
        const char* kingdom;
        const char* fields;
        const char* landlord;  // null: no landlord
        const char* action;    // null: none
        bool box;
    };
    // A missing owner, the word null and an empty value all mean no landlord, and a member of the
    // holding kingdom is then offered to take the village. With owner=Ash and clan_id=K1, Ash is
    // named but the player, Wren, gets no button. A different, absent or unsent kingdom gives no
    // button either, and only the landlord gets the box.
    const Case cases[] = {
        {"the landlord, allowing", "K1", "owner=Wren&clan_id=K1&allow_def_others=1", "Wren",
         "ABANDON_VILLAGE", true},
        {"the landlord, not allowing", "K1", "owner=Wren&clan_id=K1&allow_def_others=0", "Wren",
         "ABANDON_VILLAGE", true},
        {"a member, no landlord", "K1", "clan_id=K1&allow_def_others=1", nullptr, "TAKE_OWNERSHIP",
         false},
        {"a member, landlord null", "K1", "owner=null&clan_id=K1", nullptr, "TAKE_OWNERSHIP",
         false},
        {"a member, landlord empty", "K1", "owner=&clan_id=K1", nullptr, "TAKE_OWNERSHIP", false},
        {"another member is landlord", "K1", "owner=Ash&clan_id=K1", "Ash", nullptr, false},
        {"another kingdom's", "K1", "clan_id=K2", nullptr, nullptr, false},
        {"no kingdom", nullptr, "clan_id=K1", nullptr, nullptr, false},
        {"no clan id", "K1", "", nullptr, nullptr, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The kingdom is set before the pop-up opens; a null in the table means a player who
        // belongs to none.
        joinKingdom(k.kingdom ? std::optional<std::string>(k.kingdom) : std::nullopt);
        openOver();
        ASSERT_TRUE(info);
        deliver(status(k.fields));
        runFrames(1);
        EXPECT_EQ(text("ownername"),
                  owner(k.landlord ? k.landlord : app->getNlsString("NO_OWNER")));
        EXPECT_EQ(has("BtnStter"), k.action != nullptr);
        if (k.action) {
            EXPECT_EQ(text("txtSetter"), app->getNlsString(k.action));
        }
        EXPECT_EQ(has("allowBox"), k.box);
        // The box and the line of text take each other's place: the landlord can change the
        // permission, everyone else only reads it.
        EXPECT_EQ(has("allowLine"), !k.box);
        if (k.box) {
            // This works because rows with a box have the permission as their last field, so the
            // text ends in =1 exactly when it is allowed.
            EXPECT_EQ(info->allowTicked, std::string(k.fields).ends_with("=1"));
            EXPECT_EQ(has("allowTicked"), info->allowTicked);
        } else {
            // A reply without the field counts as not allowing, so those rows expect the refusing
            // text.
            const bool allows =
                std::string(k.fields).find("allow_def_others=1") != std::string::npos;
            EXPECT_EQ(text("allowLine"),
                      app->getNlsString(allows ? "OT_ALLOW_DEF_OTHERS" : "DONOT_ALLOW_DEF_OTHERS"));
        }
        info->btnExitClicked();
        runFrames(1);
        // The map is taken off as well, because the next case's openOver opens a map of its own.
        app->unloadPreviousVHScreenEx(VHConquestMapEx::kName);
        sent();
    }
}

TEST_F(Info, AFortressHasNoLandlordLineNoButtonNoPermission) {
    // Opened without a map beneath, so the construction is set by hand instead of by the map's
    // selection.
    auto alone = app->transitionToEx<VHConquestInfoEx>(std::nullopt, VHConquestInfoEx::kName);
    ASSERT_TRUE(alone);
    info = alone;
    info->intializeConstruction("CON-VH-3-F1");
    EXPECT_THAT(sent(), ElementsAre("city.getconstructionstatus code=CON-VH-3-F1"));
    // The reply names an owner, the player's kingdom and a granted permission, so what is missing
    // afterwards is missing because of the kind, not for lack of data.
    deliver(status("owner=Ash&clan_id=K1&allow_def_others=1"));
    runFrames(1);
    EXPECT_EQ(text("description"),
              app->getNlsString("TYPE") + ": " + app->getNlsString("FORTRESS"));
    EXPECT_FALSE(info->childByName("ownername"));
    EXPECT_FALSE(has("BtnStter"));
    EXPECT_FALSE(has("allowBox"));
    EXPECT_FALSE(has("allowLine"));
}

TEST_F(Info, ACodeTheTableLacksShowsItsTextAndNoKind) {
    info = app->transitionToEx<VHConquestInfoEx>(std::nullopt, VHConquestInfoEx::kName);
    ASSERT_TRUE(info);
    // Without a table entry the code itself becomes the title and the kind stays blank. The
    // landlord line is left out too, yet the box still follows from Wren being the owner within
    // her kingdom.
    info->intializeConstruction("CON-NOWHERE");
    EXPECT_EQ(text("titleLabel"), "CON-NOWHERE");
    EXPECT_EQ(text("description"), app->getNlsString("TYPE") + ": ");
    deliver(status("owner=Wren&clan_id=K1"));
    runFrames(1);
    EXPECT_FALSE(info->childByName("ownername"));
    EXPECT_TRUE(has("allowBox")) << "the landlord still sets the permission";
}

TEST_F(Info, ACodeThatWouldChangeTheRequestIsNotSent) {
    info = app->transitionToEx<VHConquestInfoEx>(std::nullopt, VHConquestInfoEx::kName);
    ASSERT_TRUE(info);
    // Put into the request as it is, the & would start a second argument, x=1. Such a code must
    // therefore send nothing at all.
    info->intializeConstruction("CON&x=1");
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(Info, TakeIsHiddenWhileUnansweredShownAfterARefusalAndGoneAfterSuccess) {
    openOver();
    deliver(status("clan_id=K1"));
    runFrames(1);
    sent();
    press("BtnStter");
    EXPECT_FALSE(has("BtnStter"));
    EXPECT_FALSE(has("txtSetter"));
    // Calls the handler directly, since the hidden button can no longer be pressed. The handler
    // itself has to ignore a second take while the first is unanswered.
    info->btnTakeClicked();
    EXPECT_THAT(sent(), ElementsAre(std::string("city.takevillageownership code=") + kVillage))
        << "one take however often tapped";
    // The error is a text key, shown translated in a dialog. Nothing changed hands, so the button
    // returns and the line still names no owner.
    deliver(reply("city.takevillageownership", "rc=false&error=SIEGE_LEVEL_NOT_FITS_TAKE"));
    runFrames(1);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("SIEGE_LEVEL_NOT_FITS_TAKE")));
    EXPECT_TRUE(has("BtnStter"));
    EXPECT_EQ(text("ownername"), owner(app->getNlsString("NO_OWNER")));
    info->dialogClosed();
    press("BtnStter");
    deliver(reply("city.takevillageownership", "rc=true"));
    runFrames(1);
    // The new landlord is shown from the success reply alone, without asking for the status again.
    EXPECT_EQ(text("ownername"), owner("Wren"));
    EXPECT_FALSE(has("BtnStter"));
    EXPECT_FALSE(has("allowBox")) << "nothing new is offered until the next opening";
    // The first take was already read out above, so these two are the repeated take and the map's
    // own refresh.
    const auto asked = sent();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::string("city.takevillageownership code=") + kVillage);
    EXPECT_TRUE(asked[1].starts_with("city.getconstructionsstatus")) << "the map refreshes";
    // The map's request was taken out of the record by sent() above, so the flag is set by hand
    // before its answer is given.
    askPending = true;
    answerStatus({peace(kVillage, "K1")});

    info->btnExitClicked();
    runFrames(1);
    EXPECT_EQ(map->lastStepClicked, kVillage) << "the map selects it again";
    EXPECT_FALSE(map->childByName(VHConquestMapEx::kCover));
    EXPECT_TRUE(map->allowClicks);
    // Info is tapped without choosing the village again, which works only because the map selected
    // it on the way back.
    press("btnInfo");
    runFrames(1);
    info = std::dynamic_pointer_cast<VHConquestInfoEx>(app->getActualListenerEx());
    ASSERT_TRUE(info);
    deliver(status("owner=Wren&clan_id=K1"));
    runFrames(1);
    EXPECT_TRUE(has("BtnStter"));
    EXPECT_EQ(text("txtSetter"), app->getNlsString("ABANDON_VILLAGE"));
    EXPECT_TRUE(has("allowBox"));
}

TEST_F(Info, AbandonLeavesNoLandlordAndTheBoxSendsEachTap) {
    openOver();
    deliver(status("owner=Wren&clan_id=K1&allow_def_others=0"));
    runFrames(1);
    sent();
    // The box starts unticked, so the taps send 1 and then 0. Neither waits for an answer, unlike
    // the take button.
    press("allowBox");
    press("allowBox");
    EXPECT_THAT(sent(), ElementsAre(std::string("city.setconstructionallows code=") + kVillage +
                                        "&allow_defense_others=1",
                                    std::string("city.setconstructionallows code=") + kVillage +
                                        "&allow_defense_others=0"));
    deliver(reply("city.setconstructionallows", "rc=false&error=X"));
    runFrames(1);
    // The refusal brings up no dialog, so the press on the button that follows is not blocked by
    // one.
    EXPECT_FALSE(infoText()) << "a refused permission is not reported";
    press("BtnStter");
    EXPECT_THAT(sent(), ElementsAre(std::string("city.abandonvillage code=") + kVillage));
    deliver(reply("city.abandonvillage", "rc=true"));
    runFrames(1);
    EXPECT_EQ(text("ownername"), owner(app->getNlsString("NO_OWNER")));
    EXPECT_FALSE(has("BtnStter"));
}

TEST_F(Info, NamesAreShownAsWrittenAndTheMapDrawsItsStatusMeanwhile) {
    open();
    Entry held = peace(kVillage, "K2");
    // The kingdom's name comes from the map's status entry, not from the pop-up's reply, so it can
    // be checked before that reply is delivered. Markup and a marker in it must show as plain
    // characters.
    held.push_back({"clan_name", "<b>%1</b>"});
    answerStatus({held});
    press(kVillage);
    runFrames(1);
    press("btnInfo");
    runFrames(1);
    info = std::dynamic_pointer_cast<VHConquestInfoEx>(app->getActualListenerEx());
    ASSERT_TRUE(info);
    EXPECT_EQ(text("kingdomname"), app->getNlsString("KINGDOM") + ": <b>%1</b>");
    deliver(status("owner=<i>Ash</i>&clan_id=K2"));
    runFrames(1);
    EXPECT_EQ(text("ownername"), owner("<i>Ash</i>"));
    sent();
    // Answers the map while the pop-up is still on top; the village goes from peace to a siege in
    // the map's own data.
    answerStatus({waiting(kVillage, "2")});
    ASSERT_TRUE(map->getConstructionRemoteInfo(kVillage));
    EXPECT_TRUE(map->getConstructionRemoteInfo(kVillage)->underSiege())
        << "the poll's answer reaches the map beneath";
}

TEST_F(Info, HelpOpensTheManualAtTheKindsSlideAndThePopUpStays) {
    struct Case {
        const char* code;
        const char* slide;
    };
    for (const Case& k : {Case{kVillage, "man_conquering_village"},
                          Case{"CON-VH-3-F1", "man_conquering_fortress"}}) {
        SCOPED_TRACE(k.code);
        info = app->transitionToEx<VHConquestInfoEx>(std::nullopt, VHConquestInfoEx::kName);
        ASSERT_TRUE(info);
        info->intializeConstruction(k.code);
        info->btnHelpClicked();
        runFrames(1);
        EXPECT_EQ(ManualSeam::startSlide.get(), k.slide);
        EXPECT_FALSE(info->isUnloaded);
        // The manual is taken off before the pop-up is closed, so that the next case starts
        // without either.
        app->unloadScreen(ManualSeam::kScreenName);
        info->btnExitClicked();
        runFrames(1);
    }
}

TEST_F(Info, AnOpenPopUpHoldsNothingMoreOverManyFrames) {
    openOver();
    // The landlord's status brings up both the button and the ticked box, so they are part of what
    // is drawn while the frames run.
    deliver(status("owner=Wren&clan_id=K1&allow_def_others=1"));
    expectFlatOverFrames();
}

}  // namespace
}  // namespace vh::test
