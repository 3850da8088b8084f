/*
 * Drives the campaign map screen from a quest reply to what it puts on show, and from taps to the
 * screens that follow. A test opens the map, feeds it quest rows through answerQuests() or a raw
 * reply through deliver(), and reads the result back from the map's named children with steps()
 * and arrows(). The fixture's map pointer is what those helpers read, so it has to follow when the
 * client replaces the screen. VHCampaignEx::forceMap outlives a single screen and overrides the
 * map the quests would choose.
 */
#include <gmock/gmock.h>

#include "CampaignFixture.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/Texture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A step as the map shows it: "<step number> <on|off> [done] <stars>",
// the stars "+" full and "-" emptied in name order.
class CampaignMap : public Campaign {
  protected:
    // Walks the step table and not the map's children, so the lines come in table order and the
    // number is the step's place in the whole campaign. With the second map up, the nine steps of
    // the first have no button and are passed over, but still counted, so the first line begins
    // with 10.
    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        int number = 0;
        for (std::string_view step : CampaignSteps::questSteps) {
            ++number;
            // The quest code is the entry up to its first comma. It names the button and is the
            // stem of the names of its marks.
            const std::string code(step.substr(0, step.find(',')));
            auto button = std::dynamic_pointer_cast<GpuButton>(map->childByName(code));
            if (!button) continue;
            // The look is told by the texture's width alone: 2 pixels reads as on, another width
            // or no texture as off.
            const bool enabled = button->texture() && button->texture()->width() == 2;
            std::string line = std::to_string(number) + (enabled ? " on" : " off");
            if (map->childByName(code + ".done")) line += " done";
            std::string stars;
            for (const char* s : {".star1", ".star2", ".star3"}) {
                // Full and emptied stars are separate children and both are looked for, so a star
                // present in both forms would give two signs and fail the comparison.
                if (map->childByName(code + s)) stars += '+';
                if (map->childByName(code + s + "notdone")) stars += '-';
            }
            if (!stars.empty()) line += " " + stars;
            out.push_back(line);
        }
        return out;
    }
    // Gives "L", "R", "LR" or, with neither arrow present, an empty string.
    std::string arrows() const {
        return std::string(map->childByName("btnArrowL") ? "L" : "") +
               (map->childByName("btnArrowR") ? "R" : "");
    }
};

// Both ends are included: allDone(10, 17) gives eight lines, from "10 on done +++" to "17 on done
// +++".
std::vector<std::string> allDone(int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back(std::to_string(i) + " on done +++");
    return v;
}

TEST_F(CampaignMap, AsksForTheCampaignQuestsOnceAndShowsLoadingWithBackMeanwhile) {
    audio->clearEffects();
    open();
    EXPECT_THAT(audio->effects(), ElementsAre("popUp"));
    EXPECT_THAT(sent(), ElementsAre("player.getplayerquests vh=1&filter=QUEST-VH-CAMPAIGN"));
    EXPECT_EQ(app->getActualListenerEx(), map);
    EXPECT_TRUE(map->childByName("loading"));
    EXPECT_TRUE(map->childByName("btnExit"));
    EXPECT_TRUE(map->childByName("txtExit"));
    runFrames(3);
    // sent() gives only what was written since its last call, so an empty list here means the
    // three frames brought no second request.
    EXPECT_THAT(sent(), ElementsAre());
}

// The quest reply over the campaign's edge cases: the map it opens, the step
// to fight next, the arrows, and every step's look, marks and stars.
TEST_F(CampaignMap, TheQuestReplyDecidesMapStepsMarksStarsAndArrows) {
    struct Case {
        const char* name;
        std::vector<QuestRow> rows;
        std::optional<std::string> forceMap;
        const char* map;
        std::string active;
        const char* arrows;
        std::vector<std::string> steps;
    };
    auto step1Won = progress(1);
    // The first row is the step's own quest. Winning it alone moves the next fight to step 2,
    // while the bonus rows stay open and leave step 1 at "+--".
    step1Won[0].second = "1";
    // Step 1 stays done here, since only bonus rows are added. Four open rows meet three stars,
    // which all come out emptied, and the row of step 12 leaves no trace on the first map.
    auto step2Time = progress(2);
    // More unfinished rows for step 1 than it has stars, and bonuses of
    // another map's step.
    step2Time.insert(step2Time.begin(), {{code(1) + "-LIFE1", "0"},
                                         {code(1) + "-TIME1", "0"},
                                         {code(1) + "-TIME2", "0"},
                                         {code(1) + "-LIFE2", "0"},
                                         {code(12) + "-TIME1", "0"}});
    // The table has 17 steps, so progress(18) leaves none to fight. The active step is then empty
    // and the second map opens, just as it does for a reply without rows. A forced name wins over
    // that choice only when it is one of the maps; "../x.jpg" falls back to the map of the step to
    // fight next.
    const std::vector<Case> cases = {
        {"a new player",
         progress(1),
         {},
         "map_section1.jpg",
         code(1),
         "",
         {"1 on ---", "2 off", "3 off", "4 off", "5 off", "6 off", "7 off", "8 off", "9 off"}},
        {"step 1 won without its bonuses",
         step1Won,
         {},
         "map_section1.jpg",
         code(2),
         "",
         {"1 on done +--", "2 on ---", "3 off", "4 off", "5 off", "6 off", "7 off", "8 off",
          "9 off"}},
        {"more unfinished rows than stars, and another map's rows",
         step2Time,
         {},
         "map_section1.jpg",
         code(2),
         "",
         {"1 on done ---", "2 on ---", "3 off", "4 off", "5 off", "6 off", "7 off", "8 off",
          "9 off"}},
        {"the first map done",
         progress(10),
         {},
         "map_section2.jpg",
         code(10),
         "L",
         {"10 on ---", "11 off", "12 off", "13 off", "14 off", "15 off", "16 off", "17 off"}},
        {"the first map done, shown by the arrow", progress(10), "map_section1.jpg",
         "map_section1.jpg", code(10), "R", allDone(1, 9)},
        {"everything won", progress(18), {}, "map_section2.jpg", "", "L", allDone(10, 17)},
        {"everything won, the first map", progress(18), "map_section1.jpg", "map_section1.jpg", "",
         "R", allDone(1, 9)},
        {"no rows", {}, {}, "map_section2.jpg", "", "L", allDone(10, 17)},
        {"a forced map of another name is not shown",
         progress(1),
         "../x.jpg",
         "map_section1.jpg",
         code(1),
         "",
         {"1 on ---", "2 off", "3 off", "4 off", "5 off", "6 off", "7 off", "8 off", "9 off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, to nothing as well, so that a map forced by one case does not decide
        // the next.
        VHCampaignEx::forceMap = c.forceMap;
        open();
        answerQuests(c.rows);
        EXPECT_EQ(map->activeMap.value_or(""), c.map);
        EXPECT_EQ(map->activeQuestStep, c.active);
        EXPECT_TRUE(map->backgroundLoaded);
        EXPECT_FALSE(map->childByName("loading"));
        ASSERT_TRUE(map->childByName("backImage"));
        // Child 0 is drawn first, so the picture has to be there to lie beneath the steps and
        // arrows.
        EXPECT_EQ(map->childAt(0)->name(), "backImage");
        EXPECT_EQ(arrows(), c.arrows);
        EXPECT_THAT(steps(), ElementsAreArray(c.steps));
        EXPECT_TRUE(map->questsStatusVector.empty());
        // The next case needs a map that has not had its answer yet.
        app->unloadPreviousVHScreenEx(VHCampaignEx::kName);
    }
}

TEST_F(CampaignMap, AFailedReplyCountsAsACampaignWithoutAPendingStep) {
    open();
    // A refusal carries no rows and ends where the "no rows" case does: second map, every step
    // done.
    deliver("rc,player.getplayerquests,0,0,\"rc=false&error=ERROR_OBJECT_CORRUPTED&\"");
    settle();
    EXPECT_EQ(map->activeMap.value_or(""), "map_section2.jpg");
    EXPECT_THAT(steps(), ElementsAreArray(allDone(10, 17)));
}

TEST_F(CampaignMap, ARepliesNobodyAskedForChangeNothing) {
    open();
    answerQuests(progress(3));
    const auto before = steps();
    // Were this second reply read, the active step would fall back from 3 to 1.
    deliver(questsReply(progress(1)));
    deliver("rc,player.getplayerquests,0,0,\"rc=true&\"");
    settle();
    EXPECT_EQ(map->activeQuestStep, code(3));
    EXPECT_EQ(steps(), before);
}

// The map picture: one that fails keeps the loading state with Back
// working; one that arrives after the screen was left is ignored.
TEST_F(CampaignMap, AMapPictureThatFailsOrComesLateChangesNothing) {
    http->setFailure(std::string(kBase) + "campaign/map_section1.jpg", HttpFailure::Network);
    open();
    answerQuests(progress(1));
    EXPECT_FALSE(map->backgroundLoaded);
    EXPECT_TRUE(map->childByName("loading"));
    EXPECT_FALSE(map->childByName(code(1)));
    press("btnExit");
    EXPECT_TRUE(app->getPreviousVHScreen("VHRooms"));

    serve("campaign/map_section1.jpg", 50, 37);
    open();
    deliver(questsReply(progress(1)));
    // A single frame and no settle() before leaving, so that the picture's arrival falls after the
    // unload.
    runFrames(1);
    // Keeps the unloaded screen alive, so its children can still be looked at once the picture has
    // come.
    auto left = map;
    app->unloadPreviousVHScreenEx(VHCampaignEx::kName);
    settle();
    EXPECT_TRUE(left->isUnloaded);
    EXPECT_FALSE(left->childByName("backImage"));
    EXPECT_FALSE(left->childByName(code(1)));
}

TEST_F(CampaignMap, TheArrowsRebuildTheMapOnTheOtherPictureAndBackForgetsIt) {
    open();
    // With everything won the second map opens, which is the one with the left arrow.
    answerQuests(progress(18));
    // Discards the first map's request; the one expected further down is then surely the new
    // screen's.
    sent();
    audio->clearEffects();
    press("btnArrowL");
    EXPECT_THAT(audio->effects(), ElementsAre("btnLPressed"));
    EXPECT_EQ(VHCampaignEx::forceMap->value_or(""), "map_section1.jpg");
    runFrames(3);
    auto next =
        std::dynamic_pointer_cast<VHCampaignEx>(app->getPreviousVHScreenEx(VHCampaignEx::kName));
    ASSERT_TRUE(next);
    EXPECT_NE(next, map);
    EXPECT_TRUE(map->isUnloaded);
    EXPECT_THAT(sent(), ElementsAre("player.getplayerquests vh=1&filter=QUEST-VH-CAMPAIGN"));
    // The arrow made a new screen that has to ask for the quests again. From here the helpers must
    // feed and read that one, not the unloaded map.
    map = next;
    answerQuests(progress(18));
    EXPECT_EQ(map->activeMap.value_or(""), "map_section1.jpg");
    EXPECT_EQ(arrows(), "R");

    press("btnExit");
    EXPECT_FALSE(VHCampaignEx::forceMap);
    EXPECT_TRUE(map->isUnloaded);
    EXPECT_TRUE(app->getPreviousVHScreen("VHRooms"));
}

// A tap on a step covers the map and opens the pop-up, which takes the
// replies; the map's controls take no tap until it says it closed, however
// often it says so.
TEST_F(CampaignMap, AStepTapCoversTheMapUntilThePopUpCloses) {
    open();
    answerQuests(progress(2));
    audio->clearEffects();
    // Step 3 is still off at progress(2), yet its tap opens the pop-up; whether it can be fought
    // is settled there.
    press(code(3));
    EXPECT_THAT(audio->effects(), ElementsAre("btnLPressed", "popUp"));
    EXPECT_EQ(map->lastStepClicked, code(3));
    auto step = app->getPreviousVHScreenEx(VHCampaignStepEx::kName);
    ASSERT_TRUE(step);
    EXPECT_EQ(app->getActualListenerEx(), step);
    ASSERT_TRUE(map->childByName(VHCampaignEx::kCover));
    EXPECT_EQ(map->childAt(map->numChildren() - 1)->name(), VHCampaignEx::kCover);
    // Calling the handlers directly goes past the cover, so this shows that they ignore taps
    // themselves while the pop-up is open.
    map->btnStepClicked(code(1));
    map->btnExitClicked();
    EXPECT_EQ(map->lastStepClicked, code(3));
    EXPECT_FALSE(map->isUnloaded);

    press("btnClose");
    EXPECT_TRUE(step->isUnloaded);
    EXPECT_FALSE(map->childByName(VHCampaignEx::kCover));
    EXPECT_EQ(app->getActualListenerEx(), map);
    // The pop-up's closing has already been reported once; a second report must leave the map as
    // the listener.
    map->subWindowClosed();
    EXPECT_EQ(app->getActualListenerEx(), map);
    press(code(1));
    EXPECT_EQ(map->lastStepClicked, code(1));
}

TEST_F(CampaignMap, TheSelectedStepIsTheTableEntryOfTheLastTap) {
    open();
    EXPECT_FALSE(map->getLastSelectedStep());
    map->lastStepClicked = code(16);
    EXPECT_THAT(*map->getLastSelectedStep(),
                ElementsAre(code(16), "campaign_step_1.png", "TRAINERVH70", "115", "130",
                            "CRM-ZVK-VH-MAIN-3", "Demon II"));
    // This is the beginning of real step codes but none in full, so the lookup has to compare
    // whole codes.
    map->lastStepClicked = "QUEST-VH-CAMPAIGN-STEP";
    EXPECT_FALSE(map->getLastSelectedStep());
}

}  // namespace
}  // namespace vh::test
