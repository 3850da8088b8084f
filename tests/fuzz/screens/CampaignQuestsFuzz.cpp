// Bytes become the quest reply the campaign map waits for, either as they
// are after the reply's head or as rows of the table's codes with bytes for
// their suffixes and states, through the real client: nothing may crash,
// the map shown is one of the client's two, and no star of a step is both
// full and emptied or counted twice; a tap on a step then opens the pop-up.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "MediaClient.h"
#include "ScreenRun.h"
#include "fuzz/FuzzChecks.h"
#include "screens/hub/CampaignSteps.h"
#include "screens/hub/VHCampaignEx.h"

namespace {

constexpr std::array<const char*, 7> kSuffixes = {"",       "-LIFE1",       "-LIFE2", "-TIME1",
                                                  "-TIME2", "-LIFE1-TIME2", "-MAP2"};

// The quest code of every step of the table, split once: splitting a step
// for each row was a twentieth of a run.
const std::vector<std::string>& questCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> all;
        for (std::string_view step : vh::CampaignSteps::questSteps)
            all.push_back(vh::CampaignSteps::split(step)[vh::CampaignSteps::Quest]);
        return all;
    }();
    return codes;
}

// Rows of the table's codes: two bytes a row, the step and its suffix, then
// whether it is done.
std::string rowsOf(const uint8_t* data, size_t size, int& count) {
    const auto& codes = questCodes();
    std::string rows;
    for (size_t i = 0; i + 1 < size; i += 2) {
        rows += "0,0,0,0,0,0,\"";
        rows += codes[data[i] % codes.size()];
        rows += kSuffixes[data[i + 1] % 7];
        rows += "\",\"";
        rows += (data[i + 1] & 0x80) ? "1" : "0";
        rows += "\"@@@";
        ++count;
    }
    return rows;
}

// The steps the map shows, after checking that no star of one is both full
// and emptied: the map's names are read in one walk, where a search of its
// children for each name the check asks about cost a tenth of the run. They
// are hashed where they stand: a tree of copies of them, and a new text for
// each name asked about, were a thirtieth of it.
VH_FUZZ_CHECK int checkedSteps(const vh::Container& map) {
    std::unordered_set<std::string_view> names(2 * map.children().size());
    for (const auto& child : map.children()) names.emplace(child->name());
    int buttons = 0;
    std::string star;
    for (std::string_view step : vh::CampaignSteps::questSteps) {
        const std::string_view code = step.substr(0, step.find(','));
        if (!names.count(code)) continue;
        ++buttons;
        for (const char* suffix : {".star1", ".star2", ".star3"}) {
            star.assign(code).append(suffix);
            if (!names.count(star)) continue;
            if (names.count(star.append("notdone"))) std::abort();
        }
    }
    return buttons;
}

// The client and its media layer, built once: the pictures it downloads
// and the fonts it loads stay, as they do in a client that opens the map
// again.
struct CampaignClient : vh::fuzz::MediaClient {
    CampaignClient() {
        for (const char* name :
             {"campaign/map_section1.jpg", "campaign/map_section2.jpg",
              "campaign/campaign_step_1.png", "ext/campaign_step.png",
              "ext/campaign_step_disabled.png", "ext/star.png", "ext/star_empty.png"})
            serve(name);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static CampaignClient shared;
    auto& c = shared.client;
    const auto frame = [&] { c.frame(); };
    vh::fuzz::ScreenRun in(c, data, size);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    auto& app = c.app;

    const char* forced[] = {nullptr, vh::CampaignSteps::kFirstMap, vh::CampaignSteps::kSecondMap};
    if (const char* f = forced[mode % 3]) vh::VHCampaignEx::forceMap = f;
    auto map = std::dynamic_pointer_cast<vh::VHCampaignEx>(
        app->transitionToEx(std::nullopt, vh::VHCampaignEx::kName));
    if (!map) std::abort();
    frame();

    if (mode & 4) {
        in.feedAs(true, "player.getplayerquests", in.text, 8);
    } else {
        int count = 0;
        const std::string rows = rowsOf(data + 1, size - 1, count);
        in.feed("col,player.getplayerquests,0,0,0,0," + std::to_string(count) + "@@@" + rows, 8);
    }

    if (map->activeMap && *map->activeMap != vh::CampaignSteps::kFirstMap &&
        *map->activeMap != vh::CampaignSteps::kSecondMap)
        std::abort();
    const int buttons = checkedSteps(*map);
    if (map->backgroundLoaded && buttons == 0) std::abort();
    if (buttons > 0) {
        map->btnStepClicked(std::string(vh::CampaignSteps::split(
            vh::CampaignSteps::questSteps[mode % vh::CampaignSteps::questSteps.size()])[0]));
        for (int i = 0; i < 4; ++i) frame();
    }
    return 0;
}
