// Bytes become the conquest map's status replies and alert packages, either
// as the parameters of a status reply as they come or as entries of any
// index built of the table's codes and fields with missing, huge and
// non-numeric values, through the real client, one reply after another as
// the polls bring them: nothing may crash, and no construction gathers more
// display objects than its drawing has parts; a tap on a construction then
// selects it.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MediaClient.h"
#include "ScreenRun.h"
#include "fuzz/FuzzChecks.h"
#include "screens/conquest/ConquestTables.h"
#include "screens/conquest/VHConquestMapEx.h"

namespace {

// A construction's parts: the button, smoke, plate, label, landlord mark,
// logo and pole, banner and attacker logo, two bars of two pictures, two
// counters of two icons and a number, the countdown's plate and text, and
// the badge and label and paths of the connection view.
constexpr int kPartsPerConstruction = 32;
// The toolbar, title, arrows, action buttons, pointer, dimmer and effects.
constexpr int kScreenParts = 120;

constexpr std::array<const char*, 22> kFields = {"code",
                                                 "state",
                                                 "clan_id",
                                                 "clan_name",
                                                 "actual_owner",
                                                 "enemy_clan_id",
                                                 "challenge_id",
                                                 "time_last_taken",
                                                 "siege_mins",
                                                 "clan_players",
                                                 "enemy_clan_players",
                                                 "clan_points",
                                                 "enemy_clan_points",
                                                 "both_max_clan_points",
                                                 "clan_points_max",
                                                 "enemy_clan_points_max",
                                                 "total_clan1_players_alive",
                                                 "total_clan1_players",
                                                 "total_clan2_players_alive",
                                                 "total_clan2_players",
                                                 "state",
                                                 "code"};
constexpr std::array<const char*, 10> kValues = {
    "3", "0", "", "-7", "12.7", "99999999999999999999", "lots", "K2", "K3", "D6&x=1"};

// Three bytes a field: its entry's index, which field, and its value (a
// code of the table for "code").
std::string entriesOf(const uint8_t* data, size_t size) {
    static const auto codes = vh::conquest::constructionsOfMap("MAPCODE1");
    std::string params = "rc=true&";
    for (size_t i = 0; i + 2 < size; i += 3) {
        const int n = data[i] % 64;
        const char* key = kFields[data[i + 1] % kFields.size()];
        const std::string value = std::string(key) == "code" && data[i + 2] < 200
                                      ? codes[data[i + 2] % codes.size()]
                                      : kValues[data[i + 2] % kValues.size()];
        params += std::string(key) + "." + std::to_string(n) + "=" + value + "&";
    }
    return params;
}

VH_FUZZ_CHECK void checkParts(const vh::VHConquestMapEx& map) {
    const size_t drawn = vh::conquest::constructionsOfMap("MAPCODE1").size();
    if (static_cast<size_t>(map.numChildren()) > drawn * kPartsPerConstruction + kScreenParts) {
        std::abort();
    }
}

// The map's pictures and two kingdoms' emblems served.
struct ConquestClient : vh::fuzz::MediaClient {
    ConquestClient() {
        for (const char* name : {"conquest/map2.jpg", "ext/conquer_village1.png",
                                 "ext/conquer_village2.png", "ext/conquer_emblem.png"})
            serve(name);
        for (const char* kingdom : {"K2", "K3"}) serveAt(client.app->baseURLKingdomLogos + kingdom);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static ConquestClient shared;
    auto& c = shared.client;
    const auto frame = [&] { c.frame(); };
    vh::fuzz::ScreenRun in(c, data, size);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    auto& app = c.app;
    app->player().apply([&](vh::PlayerRecord& r) {
        r.globalPlayerLevel = 12;
        r.globalKingdomId = (mode & 8) ? std::optional<std::string>("K2") : std::nullopt;
    });
    auto map = app->transitionToEx<vh::VHConquestMapEx>(std::nullopt, vh::VHConquestMapEx::kName);
    if (!map) std::abort();
    for (int i = 0; i < 4; ++i) frame();

    // The input in up to three replies, split where a 0xFF byte stands.
    for (const std::string_view part : in.piecesAt('\xFF', 3)) {
        const std::string params =
            (mode & 1) ? std::string(part)
                       : entriesOf(reinterpret_cast<const uint8_t*>(part.data()), part.size());
        in.feedAnswer("city.getconstructionsstatus", params, 0);
        if (mode & 2) {
            in.feedAnswer("player.getplayerliveevents", "isonlyattacks=1&hasattacks=1&", 0);
        }
        for (int i = 0; i < 4; ++i) frame();
        if (map->isUnloaded) return 0;
        checkParts(*map);
    }
    for (const auto& code : vh::conquest::constructionsOfMap("MAPCODE1")) {
        if (!map->drawnOf(code)) continue;
        map->selectFortress(code);
        if (mode & 4) map->btnConnectionsClicked();
        break;
    }
    for (int i = 0; i < 30; ++i) frame();
    if (!map->isUnloaded) checkParts(*map);
    return 0;
}
