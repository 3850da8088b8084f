/*
 * Drives the live events list with canned server replies and checks its pages, its requests, the
 * text and times of its rows, and the ways from it to the map. A test opens the list with overHub
 * or overMap, stores it in the fixture's list member, feeds it a reply and then reads labels and
 * buttons by name. The helpers for the page, the loading text and the rows look through that
 * member, so it has to be set first. Reading sent() also empties the record, which is why some
 * tests call it and drop the result.
 */
#include "ListsFixture.h"
#include "locale/VHLocale.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;

// The trailing space belongs to the request: arguments follow it, and the form with the box
// unticked has none.
constexpr const char* kAsk = "player.getplayerliveevents ";

class Events : public OneList<VHEvents> {
  protected:
    // One frame runs after the delivery, so the checks that follow see the list with the reply
    // taken in.
    void reply(const std::vector<Siege>& entries) {
        deliver(events(entries));
        runFrames(1);
    }
};

TEST_F(Events, PagesSixEntriesAtATime) {
    struct Case {
        size_t entries;
        const char* page;
        bool right;
        size_t shown;
    };
    // The counts sit on the page edges: 0 entries still make one page, 6 fill it exactly, 7 are
    // the first to need a second page, and 12 fill two without starting a third.
    const Case cases[] = {
        {0, "- Page 1/1-", false, 0},
        {6, "- Page 1/1-", false, 6},
        {7, "- Page 1/2-", true, 6},
        {12, "- Page 1/2-", true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        list = overHub<VHEvents>();
        ASSERT_TRUE(list);
        EXPECT_THAT(sent(), ElementsAre(kAsk));
        reply(many<Siege>(c.entries));
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(has(*list, "scrollerDownR"), c.right);
        EXPECT_FALSE(has(*list, "scrollerDownL"));
        EXPECT_EQ(rowsShown(*list), c.shown);
        // The label is hidden as soon as there is a row, and carries the "nothing found" text only
        // for an empty reply.
        EXPECT_EQ(loading(), c.entries ? "<hidden>" : nls("NO_EVENTS_FOUND"));
        // The second page holds the remainder, 1 row for 7 entries and 6 rows for 12, and being
        // the last it offers only the way back.
        if (c.entries > 6) {
            press("scrollerDownR");
            EXPECT_EQ(rowsShown(*list), c.entries - 6);
            EXPECT_FALSE(has(*list, "scrollerDownR"));
            EXPECT_TRUE(has(*list, "scrollerDownL"));
        }
        list->btnCloseClicked();
    }
}

TEST_F(Events, TheBoxReturnsToPageOneAndRefreshKeepsThePage) {
    list = overHub<VHEvents>();
    reply(many<Siege>(12));
    press("scrollerDownR");
    sent();
    press("btnRefresh");
    EXPECT_THAT(sent(), ElementsAre(kAsk));
    // duelIdx is the index of the first entry on the page, not a page number, so page two starts
    // at 6.
    EXPECT_EQ(list->duelIdx, 6u);
    EXPECT_EQ(rowsShown(*list), 6u) << "the rows stay until the reply";
    // Four entries make one page, but a refresh leaves the index at 6. The label then reads 2/1,
    // no entry falls in the range from 6 on, and the left arrow must stay as the way back.
    reply(many<Siege>(4));
    EXPECT_EQ(page(), "- Page 2/1-");
    EXPECT_EQ(rowsShown(*list), 0u);
    EXPECT_TRUE(has(*list, "scrollerDownL"));
    // Ticking the box asks a different question, so the index goes back to 0 and the request gains
    // its argument.
    press("muteSoundsButton");
    EXPECT_TRUE(list->isSoundChecked);
    EXPECT_EQ(list->duelIdx, 0u);
    EXPECT_THAT(sent(), ElementsAre("player.getplayerliveevents show_my_villages=1"));
    press("muteSoundsButton");
    EXPECT_THAT(sent(), ElementsAre(kAsk));
}

TEST_F(Events, AnEmptyListKeepsItsTextWhileAskingAgain) {
    list = overHub<VHEvents>();
    reply({});
    // No reply has come yet at the next check, so the text seen there is the one left from the
    // empty answer.
    press("btnRefresh");
    EXPECT_EQ(loading(), nls("NO_EVENTS_FOUND"));
    reply(many<Siege>(1));
    EXPECT_EQ(loading(), "<hidden>");
}

TEST_F(Events, TheAlertFormChangesNothingOnTheList) {
    list = overHub<VHEvents>();
    reply(many<Siege>(7));
    press("btnRefresh");
    // This reply has the same command name as a list reply but carries flags instead of rows. It
    // arrives while the refresh is unanswered, so taking it for the answer would wipe the seven
    // entries.
    deliver("rc,player.getplayerliveevents,0,0,\"rc=true&isonlyattacks=1&hasattacks=1&\"");
    runFrames(1);
    EXPECT_EQ(rowsShown(*list), 6u);
    EXPECT_EQ(page(), "- Page 1/2-");
    EXPECT_TRUE(app->hasActiveAttacks) << "the core took the flags";
}

TEST_F(Events, OnlyTheAnswerToTheNewestRequestFillsTheList) {
    list = overHub<VHEvents>();
    // Two requests are now open, the one from opening and the one with the box ticked. Replies
    // come in the order asked, so the nine entries belong to the first and are dropped, and the
    // two that follow fill the list.
    press("muteSoundsButton");
    reply(many<Siege>(9));
    EXPECT_EQ(rowsShown(*list), 0u) << "the unticked state's answer";
    reply(many<Siege>(2));
    EXPECT_EQ(rowsShown(*list), 2u);
}

TEST_F(Events, PercentAndMinutesHoldForAnyTimes) {
    // The bar is 80 units at 100% and follows the whole percent: 15 of 60 gives 25% and 20 units.
    // At 150% it stops at 83. Fractions are cut before dividing, so 90.5 and 30.9 count as 90 and
    // 30, giving 33%, 26.4 units and 60 minutes left. A total that is zero, negative or no number
    // gives 0%, and a done time of -30 leaves 60 + 30 = 90 minutes.
    const std::vector<Times> cases = {
        {"60", "15", "25%", 20, "45m."},  {"60", "60", "100%", 80, "<1m."},
        {"60", "90", "150%", 83, "<1m."},  // past the bar, short of the time
        {"0", "5", "0%", 0, "<1m."},      {"", "", "0%", 0, "<1m."},
        {"soon", "x", "0%", 0, "<1m."},   {"-60", "30", "0%", 0, "<1m."},
        {"60", "-30", "0%", 0, "90m."},   {"90.5", "30.9", "33%", 26.4f, "60m."},
    };
    list = overHub<VHEvents>();
    // Answers the request made on opening. expectTimes asks anew before each answer, and a request
    // left open here would put every later reply one step behind.
    reply({});
    expectTimes(cases, [&](const std::string& total, const std::string& done) {
        reply({{.total = total, .done = done}});
    });
}

TEST_F(Events, TheTypeDecidesTheIconAndTheTextWhoseMarkersAreOurs) {
    // Builds the expected line from the same text key and marker filler, so the test holds
    // whatever the wording of the language file.
    const auto filled = [&](const char* key, const std::string& kind, const std::string& place,
                            const std::string& kingdom) {
        return VHLocale::fillNamedMarkers(nls(key),
                                          {{"%type", kind}, {"%1", place}, {"%2", kingdom}});
    };
    const std::string village = nls("VILLAGE");
    const std::string place = nls("CON-VH-1-V1");
    list = overHub<VHEvents>();
    // The rows cover both known types, a name that looks like a marker, a name with markup, an
    // unknown type and an unknown place. The marker name must come out as written, which fails if
    // filled-in values are searched for markers again.
    reply({{.from = "Ashford", .type = "ATTACK"},
           {.from = "Ashford", .type = "DEFENSE"},
           {.from = "%type %1", .type = "DEFENSE"},
           {.from = "<b>Ash</b>", .to = "CON-VH-3-F1", .type = "DEFENSE"},
           {.type = "TRUCE"},
           {.to = "CON-NOWHERE", .type = "ATTACK"}});
    EXPECT_EQ(line(0), filled("KINGDOM_IS_ATTAKING", village, place, ""));
    EXPECT_EQ(line(0).find("Ashford"), std::string::npos) << "an attack never shows its from";
    EXPECT_TRUE(line(1).ends_with("'Ashford'"));
    EXPECT_TRUE(line(2).ends_with("'%type %1'")) << line(2);
    EXPECT_TRUE(line(3).ends_with("'<b>Ash</b>'"));
    EXPECT_NE(line(3).find(nls("FORTRESS")), std::string::npos);
    EXPECT_EQ(line(4), "");
    // A code without an entry has no kind, so that marker becomes empty and the code itself serves
    // as the place name.
    EXPECT_EQ(line(5), filled("KINGDOM_IS_ATTAKING", "", "CON-NOWHERE", ""));
    const auto icon = [&](size_t i) { return list->duels[i]->childByName("iconType"); };
    EXPECT_TRUE(icon(0) && icon(1) && icon(2));
    EXPECT_FALSE(icon(4)) << "another type has no icon";
    // An unknown type loses only its icon and text; the times and the button still work.
    EXPECT_EQ(percent(4), "25%");
    EXPECT_EQ(time(4), "45m.");
    EXPECT_TRUE(has(*list->duels[4], "btnActionButton"));
}

TEST_F(Events, GoingToAConstructionFromTheMapLeavesOneMapWithOnePoll) {
    list = overMap<VHEvents>(&VHConquestMapEx::btnEventsClicked);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->parentConquest.lock(), map);
    EXPECT_THAT(sent(), ElementsAre(kAsk));
    reply({{.to = "CON-VH-3-F1", .type = "TRUCE"}});
    auto old = map;
    press(list->duels[0]->childByName("btnActionButton"));
    runFrames(6);
    EXPECT_TRUE(old->isUnloaded);
    EXPECT_TRUE(list->isUnloaded);
    EXPECT_EQ(maps(), 1u);
    EXPECT_EQ(VHConquestMapEx::currentMap.get(), "MAPCODE3");
    // Drops the requests made while the new map opened, so that only those of one poll period are
    // counted. A timer left running by the old map would make the count 2.
    sent();
    advance(VHConquestMapEx::kPollMs);
    int polls = 0;
    for (const auto& r : sent()) polls += r.starts_with("city.getconstructionsstatus");
    EXPECT_EQ(polls, 1);
}

TEST_F(Events, GoingToAConstructionFromTheHubTakesTheHubOff) {
    list = overHub<VHEvents>();
    reply(many<Siege>(1));
    // Clearing the log ties the hub's unloading to the button press rather than to anything logged
    // during opening.
    log->clear();
    press(list->duels[0]->childByName("btnActionButton"));
    runFrames(3);
    EXPECT_THAT(*log, ::testing::Contains("VHRooms.unLoad"));
    EXPECT_EQ(maps(), 1u);
}

TEST_F(Events, TheMapsAlertFollowsTheFlagsTickByTickAndAfterTheListCloses) {
    app->player().apply([&](PlayerRecord& r) { r.hasActiveAttacks = true; });
    open();
    answerStatus({});
    auto alert = std::dynamic_pointer_cast<GpuButton>(map->childByName("btnEvents2"));
    ASSERT_TRUE(alert);
    std::vector<bool> seen;
    const auto watch = [&](int steps) {
        seen.clear();
        for (int i = 0; i < steps; ++i) {
            advance(VHConquestMapEx::kFlickerMs);
            seen.push_back(alert->visible());
        }
    };
    watch(4);
    // Neighbouring samples are compared instead of fixed values, so the test does not depend on
    // the phase in which the blinking starts.
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_NE(seen[i], seen[i - 1]) << "toggled each half second, step " << i;
    }
    const auto upTexture = [&] { return alert->texture(); };
    const auto own = upTexture();
    // The flag for the player's own kingdom is not in this reply and so becomes false, leaving
    // only the one for others. That is why clearing the others' flag further down is enough to
    // hide the alert.
    deliver("rc,player.getplayerliveevents,0,0,\"rc=true&isonlyattacks=1&hasattacksothers=1&\"");
    runFrames(1);
    EXPECT_NE(upTexture(), own) << "only others' sieges";
    map->btnEventsClicked();
    runFrames(1);
    list = std::dynamic_pointer_cast<VHEvents>(app->getActualListener());
    ASSERT_TRUE(list);
    app->player().apply([&](PlayerRecord& r) { r.hasActiveAttacksOthers = false; });
    // The list lies over the map at this point, so the map beneath has to go on ticking for the
    // alert to change.
    advance(VHConquestMapEx::kFlickerMs);
    EXPECT_FALSE(alert->visible()) << "hidden once both are clear";
    app->player().apply([&](PlayerRecord& r) { r.hasActiveAttacks = true; });
    list->btnCloseClicked();
    runFrames(1);
    EXPECT_EQ(upTexture(), own) << "the own kingdom's picture again";
    watch(2);
    EXPECT_NE(seen[0], seen[1]) << "blinking again after the close";
}

TEST_F(Events, NeitherListGrowsOverManyFrames) {
    list = overHub<VHEvents>();
    // Seven entries make a second page, so the arrow is up as well while the frames run.
    reply(many<Siege>(7));
    expectFlatOverFrames();
    list->btnCloseClicked();
    ASSERT_TRUE(overHub<VHProduction>());
    deliver(production(many<Produced>(7, {.type = "TYPE_RUNE", .card = std::string("CRE-WOLF")})));
    expectFlatOverFrames();
}

}  // namespace
}  // namespace vh::test
