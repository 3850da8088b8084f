/*
 * Looks campaign steps up in the fixed questSteps table and reads the server's quest rows for what
 * is left to do. entryOf matches a code and hands the step's text to split. activeStepOf and
 * unfinishedSteps both choose rows through pending, but the first passes over bonus quests while
 * the second folds them into their step with stepOfQuest. Nothing is kept between calls.
 */
#include "screens/hub/CampaignSteps.h"

namespace vh {

namespace {

constexpr std::string_view kBonusSuffixes[] = {"-LIFE1", "-LIFE2", "-TIME1", "-TIME2"};

// A row still to do: a state of "0" in its second column.
bool pending(const APIPackage::Row& row) {
    // The size test also covers the callers, which read column 0 of a pending row without a check
    // of their own.
    return row.size() > 1 && row[1] == "0";
}

}  // namespace

CampaignSteps::Entry CampaignSteps::split(std::string_view step) {
    Entry fields;
    size_t from = 0;
    while (true) {
        const size_t comma = step.find(',', from);
        // At the last field comma is npos, and substr cuts the huge count down to the end of the
        // text, so the hero's name is added before the loop breaks.
        fields.emplace_back(step.substr(from, comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return fields;
}

std::optional<CampaignSteps::Entry> CampaignSteps::entryOf(std::string_view questCode) {
    for (std::string_view step : questSteps) {
        if (step.substr(0, step.find(',')) == questCode) return split(step);
    }
    return std::nullopt;
}

bool CampaignSteps::onSecondMap(std::string_view questCode) {
    return questCode.find("-MAP2") != std::string_view::npos;
}

std::string CampaignSteps::activeStepOf(const APIPackage& quests) {
    for (int i = 0; i < quests.getRowCnt(); ++i) {
        const auto* row = quests.getRow(i);
        if (!row || !pending(*row)) continue;
        const std::string_view code = (*row)[0];
        if (code.find("LIFE") == std::string_view::npos &&
            code.find("TIME") == std::string_view::npos)
            return std::string(code);
    }
    return {};
}

std::string CampaignSteps::stepOfQuest(std::string_view questCode) {
    std::string code(questCode);
    for (std::string_view suffix : kBonusSuffixes) {
        // "QUEST-VH-CAMPAIGN-STEP3-LIFE1" becomes "QUEST-VH-CAMPAIGN-STEP3"; a code without a
        // suffix comes back unchanged.
        if (const size_t at = code.find(suffix); at != std::string::npos)
            code.erase(at, suffix.size());
    }
    return code;
}

std::vector<std::string> CampaignSteps::unfinishedSteps(const APIPackage& quests) {
    std::vector<std::string> steps;
    for (int i = 0; i < quests.getRowCnt(); ++i) {
        const auto* row = quests.getRow(i);
        if (row && pending(*row)) steps.push_back(stepOfQuest((*row)[0]));
    }
    return steps;
}

}  // namespace vh
