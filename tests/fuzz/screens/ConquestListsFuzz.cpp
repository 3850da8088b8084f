// Bytes become the replies of the conquest map's three pop-ups: production
// rows, live sieges or a construction's status, either as the parameters of
// a reply as they come or as entries of any index built of the fields with
// missing, huge, negative and non-numeric times, codes the table lacks and
// names holding markers or markup, through the real client, up to three
// replies with boxes, pages and refreshes between them. Nothing may crash,
// a list never shows more rows than a page holds nor gathers display
// objects from one reply to the next, and going to a row's construction
// leaves one map.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "MediaClient.h"
#include "ScreenRun.h"
#include "fuzz/FuzzChecks.h"
#include "screens/conquest/VHConquestInfoEx.h"
#include "screens/conquest/VHConquestMapEx.h"
#include "screens/conquest/VHEvents.h"
#include "screens/conquest/VHProduction.h"

namespace {

// A list's frame, its controls and six rows of a dozen parts each.
constexpr int kListParts = 40;
constexpr int kRowParts = 12;

constexpr std::array<const char*, 16> kFields = {
    "from", "amount", "type", "rune_code", "totalTime", "doneTime", "landlord", "clanname",
    "to",   "type",   "from", "totalTime", "doneTime",  "owner",    "clan_id",  "allow_def_others"};
constexpr std::array<const char*, 20> kValues = {"CON-VH-1-V1",
                                                 "CON-VH-3-F1",
                                                 "CON-NOWHERE",
                                                 "TYPE_GOLD",
                                                 "TYPE_RUNE",
                                                 "ATTACK",
                                                 "DEFENSE",
                                                 "60",
                                                 "15",
                                                 "0",
                                                 "-7",
                                                 "12.7",
                                                 "99999999999999999999",
                                                 "soon",
                                                 "",
                                                 "NONE",
                                                 "%type %1",
                                                 "<b>Ash</b>",
                                                 "CRE-WOLF",
                                                 "null"};

// Three bytes a field: its entry's index, which field and its value.
std::string entriesOf(std::string_view part) {
    std::string params = "rc=true&";
    for (size_t i = 0; i + 2 < part.size(); i += 3) {
        const auto byte = [&](size_t k) { return static_cast<uint8_t>(part[i + k]); };
        const int n = byte(0) % 24;
        const std::string key = kFields[byte(1) % kFields.size()];
        const bool indexed = byte(1) % kFields.size() < 13;
        params += key + (indexed ? "." + std::to_string(n) : std::string()) + "=" +
                  kValues[byte(2) % kValues.size()] + "&";
    }
    return params;
}

VH_FUZZ_CHECK void checkList(const vh::ConquestList& list) {
    const auto shown = std::count_if(list.duels.begin(), list.duels.end(),
                                     [](const auto& row) { return row->visible(); });
    if (shown > static_cast<long>(vh::ConquestList::kPerPage)) std::abort();
    if (list.numChildren() > kListParts) std::abort();
    for (const auto& row : list.duels) {
        if (row->numChildren() > kRowParts) std::abort();
    }
}

VH_FUZZ_CHECK void checkMaps(vh::Vorhast& app) {
    int maps = 0;
    if (auto* root = app.gpuRoot()) {
        for (const auto& child : root->children()) {
            maps += child->name() == vh::VHConquestMapEx::kName;
        }
    }
    if (maps > 1) std::abort();
}

struct ListsClient : vh::fuzz::MediaClient {
    ListsClient() {
        for (const char* name : {"conquest/map1.jpg", "conquest/map3.jpg",
                                 "ext/conquer_village1.png", "ext/conquer_village2.png"})
            serve(name);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static ListsClient shared;
    auto& c = shared.client;
    const auto frame = [&] { c.frame(); };
    vh::fuzz::ScreenRun in(c, data, size);
    if (!in.begin()) return 0;
    // The screen (production, live sieges, information), whether the bytes
    // are the reply as it comes, a limited list of no kingdom, a box ticked
    // between replies, and a go-to at the end.
    const uint8_t mode = in.mode;
    const int screen = (mode >> 6) % 3;
    auto& app = c.app;
    app->player().apply([&](vh::PlayerRecord& r) {
        r.globalPlayerLevel = 12;
        r.globalKingdomId = std::string("K1");
    });
    app->globalPlayer = "Wren";

    std::shared_ptr<vh::ConquestList> list;
    std::shared_ptr<vh::VHConquestInfoEx> info;
    const char* rule = "city.getconstructionstatus";
    if (screen == 0) {
        if (mode & 8) {
            vh::ProductionSeam::consFilter = std::string("CON-VH-1-V1");
            vh::ProductionSeam::showNoClan = true;
        }
        list = app->transitionTo<vh::VHProduction>(std::nullopt, vh::VHProduction::kName);
        rule = "player.getplayerproduction";
    } else if (screen == 1) {
        list = app->transitionTo<vh::VHEvents>(std::nullopt, vh::VHEvents::kName);
        rule = "player.getplayerliveevents";
    } else {
        info = app->transitionToEx<vh::VHConquestInfoEx>(std::nullopt, vh::VHConquestInfoEx::kName);
        if (!info) std::abort();
        info->intializeConstruction((mode & 8) ? "CON-VH-3-F1" : "CON-VH-1-V2");
    }
    if (screen < 2 && !list) std::abort();
    for (int i = 0; i < 2; ++i) frame();

    for (const std::string_view part : in.piecesAt('\xFF', 3)) {
        in.feedAnswer(rule, (mode & 4) ? std::string(part) : entriesOf(part), 2);
        if (info) {
            if (info->isUnloaded) return 0;
            if (mode & 16) info->btnTakeClicked();
            continue;
        }
        if (list->isUnloaded) return 0;
        checkList(*list);
        list->scrollerDownRClicked();
        if (mode & 16) list->btnRefreshClicked();
        checkList(*list);
        list->scrollerDownLClicked();
    }
    if (list && !list->isUnloaded && (mode & 32) && !list->duels.empty() &&
        list->duels[0]->visible()) {
        list->duels[0]->btnActionClicked();
        for (int i = 0; i < 6; ++i) frame();
        checkMaps(*app);
    }
    return 0;
}
