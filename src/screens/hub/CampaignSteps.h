#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/APIPackage.h"

namespace vh {

// The campaign's chain of duels as the client knows it: one text of seven
// comma-separated fields a step (quest code, step picture, trainer nick
// pattern, x and y on the map picture in design units, the chat room the
// duel is made in, the hero's name). Only this table names pictures and
// rooms: the server's quest codes are compared with it, nothing more.
struct CampaignSteps {
    static constexpr std::array<std::string_view, 17> questSteps = {
        "QUEST-VH-CAMPAIGN-STEP1,campaign_step_1.png,TRAINVHBOSS,85,280,CRM-ZVK-VH-MAIN,Vuvivid",
        "QUEST-VH-CAMPAIGN-STEP2,campaign_step_1.png,TRAINERVH8,120,250,CRM-ZVK-VH-MAIN,Alearis",
        "QUEST-VH-CAMPAIGN-STEP3,campaign_step_1.png,TRAINERVH10,160,220,CRM-ZVK-VH-MAIN,Unamide",
        "QUEST-VH-CAMPAIGN-STEP4,campaign_step_1.png,TRAINERVH15,120,170,CRM-ZVK-VH-MAIN-1,Amarath",
        "QUEST-VH-CAMPAIGN-STEP5,campaign_step_1.png,TRAINERVH20,110,100,CRM-ZVK-VH-MAIN-1,Nuid",
        "QUEST-VH-CAMPAIGN-STEP6,campaign_step_1.png,TRAINERVH22,180,150,CRM-ZVK-VH-MAIN-1,Variad",
        "QUEST-VH-CAMPAIGN-STEP7,campaign_step_1.png,TRAINERVH25,260,170,CRM-ZVK-VH-MAIN-1,Alamar",
        "QUEST-VH-CAMPAIGN-STEP8,campaign_step_1.png,TRAINERVH30,320,150,CRM-ZVK-VH-MAIN-2,Othored",
        "QUEST-VH-CAMPAIGN-STEP9,campaign_step_1.png,TRAINERVH32,370,125,CRM-ZVK-VH-MAIN-2,Madruid",
        "QUEST-VH-CAMPAIGN-MAP2-STEP1,campaign_step_1.png,TRAINERVH35,110,270,CRM-ZVK-VH-MAIN-2,"
        "Tiamantis",
        "QUEST-VH-CAMPAIGN-MAP2-STEP2,campaign_step_1.png,TRAINERVH36,170,240,CRM-ZVK-VH-MAIN-2,"
        "Erude",
        "QUEST-VH-CAMPAIGN-MAP2-STEP3,campaign_step_1.png,TRAINERVH40,210,220,CRM-ZVK-VH-MAIN-2,"
        "Manir",
        "QUEST-VH-CAMPAIGN-MAP2-STEP4,campaign_step_1.png,TRAINERVH45,250,180,CRM-ZVK-VH-MAIN-2,"
        "Furiath",
        "QUEST-VH-CAMPAIGN-MAP2-STEP5,campaign_step_1.png,TRAINERVH50,300,130,CRM-ZVK-VH-MAIN-3,"
        "Elenor",
        "QUEST-VH-CAMPAIGN-MAP2-STEP6,campaign_step_1.png,TRAINERVH60,190,120,CRM-ZVK-VH-MAIN-3,"
        "Demon",
        "QUEST-VH-CAMPAIGN-MAP2-STEP7,campaign_step_1.png,TRAINERVH70,115,130,CRM-ZVK-VH-MAIN-3,"
        "Demon II",
        "QUEST-VH-CAMPAIGN-MAP2-STEP8,campaign_step_1.png,TRAINERVH100,80,80,CRM-ZVK-VH-CENTER,"
        "Demon III",
    };
    // The two map pictures under "campaign/".
    static constexpr const char* kFirstMap = "map_section1.jpg";
    static constexpr const char* kSecondMap = "map_section2.jpg";

    // The fields of a step's entry.
    enum Field { Quest, Picture, Trainer, X, Y, Room, Hero, kFields };
    using Entry = std::vector<std::string>;

    // The entry of the step with that quest code, split into its fields;
    // none for a code the table lacks.
    static std::optional<Entry> entryOf(std::string_view questCode);
    static Entry split(std::string_view step);
    // The step lies on the second map.
    static bool onSecondMap(std::string_view questCode);
    // The step to fight next: the first row, in the reply's order, still to
    // do (state "0") that is no bonus quest; empty when there is none.
    static std::string activeStepOf(const APIPackage& quests);
    // The step a row counts against: the code without the first of each of
    // the bonus suffixes.
    static std::string stepOfQuest(std::string_view questCode);
    // The step of every row still to do, in the reply's order, once a row.
    static std::vector<std::string> unfinishedSteps(const APIPackage& quests);
};

}  // namespace vh
