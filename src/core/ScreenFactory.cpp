#include "core/ScreenFactory.h"

#include <algorithm>
#include <array>

#include "core/VHDialogInfo.h"
#include "core/VHDialogMessage.h"
#include "core/VHDialogOption.h"
#include "core/VHDialogWait.h"
#include "core/VHLoading.h"
#include "core/VHScreen.h"
#include "core/VHScreenEx.h"
#include "core/tutorial/VHTutorialMsg.h"

namespace vh {

namespace {

constexpr std::array<std::string_view, 42> kClassic = {
    "VHPlayers",         "VHKingdomDonate",
    "VHSellToMarket",    "VHSimpleChat",
    "VHFriends",         "VHProduction",
    "VHPlayersDelete",   "VHLoading",
    "VHEvents",          "VHChat",
    "VHKingdoms",        "VHInviteToKingdom",
    "VHMessages",        "VHKingdom",
    "VHNewEditKingdom",  "VHChatBallon",
    "VHNewDuel",         "VHDeckConfigName",
    "VHMarketFilters",   "VHRooms",
    "VHPJView",          "VHTops",
    "VHTopsKingdom",     "VHTutorialMsg",
    "VHManual",          "VHLogin",
    "VHMatches",         "VHDialogMessage",
    "VHNewPlayer",       "VHNewUser",
    "VHDuels",           "VHSkills",
    "VHMatchPop",        "VHNews",
    "VHDuelResult",      "VHLossPassword",
    "VHLossPasswordAdv", "VHLossPasswordCodeAdv",
    "VHConfig",          "VHDialogInfo",
    "VHDialogOption",    "VHDialogWait",
};

constexpr std::array<std::string_view, 14> kGpu = {
    "VHDuelEx",      "VHCampaignStepEx", "VHConquestInfoEx", "VHShopPackBuyEx", "VHZoom3DCardEx",
    "VHPrizesEx",    "VHShopEx",         "VHConquestMapEx",  "VHCampaignEx",    "VHMachViewEx",
    "VHMarketBuyEx", "VHInMarketEx",     "VHDeckEx",         "VHAlbumEx",
};

template <class Map, class Screen>
std::shared_ptr<Screen> build(const Map& makers, std::string_view name, Vorhast& app) {
    auto it = makers.find(name);
    if (it == makers.end() || !it->second) return nullptr;
    std::shared_ptr<Screen> s;
    try {
        s = it->second(app);
    } catch (...) {
        return nullptr;
    }
    if (s) s->setName(std::string(name));
    return s;
}

}  // namespace

std::span<const std::string_view> ScreenFactory::classicNames() {
    return kClassic;
}
std::span<const std::string_view> ScreenFactory::gpuNames() {
    return kGpu;
}
bool ScreenFactory::isClassicName(std::string_view name) {
    return std::find(kClassic.begin(), kClassic.end(), name) != kClassic.end();
}
bool ScreenFactory::isGpuName(std::string_view name) {
    return std::find(kGpu.begin(), kGpu.end(), name) != kGpu.end();
}

bool ScreenFactory::addClassic(std::string_view name, ClassicMaker maker) {
    if (!isClassicName(name)) return false;
    classic_[std::string(name)] = std::move(maker);
    return true;
}

bool ScreenFactory::addGpu(std::string_view name, GpuMaker maker) {
    if (!isGpuName(name)) return false;
    gpu_[std::string(name)] = std::move(maker);
    return true;
}

bool ScreenFactory::hasClassic(std::string_view name) const {
    auto it = classic_.find(name);
    return it != classic_.end() && it->second;
}
bool ScreenFactory::hasGpu(std::string_view name) const {
    auto it = gpu_.find(name);
    return it != gpu_.end() && it->second;
}

std::shared_ptr<VHScreen> ScreenFactory::buildClassic(std::string_view name, Vorhast& app) const {
    return build<decltype(classic_), VHScreen>(classic_, name, app);
}

std::shared_ptr<VHScreenEx> ScreenFactory::buildGpu(std::string_view name, Vorhast& app) const {
    return build<decltype(gpu_), VHScreenEx>(gpu_, name, app);
}

void ScreenFactory::addCoreScreens() {
    addClassic<VHDialogInfo>("VHDialogInfo");
    addClassic<VHDialogOption>("VHDialogOption");
    addClassic<VHDialogWait>("VHDialogWait");
    addClassic<VHDialogMessage>("VHDialogMessage");
    addClassic<VHLoading>("VHLoading");
    addClassic<VHTutorialMsg>("VHTutorialMsg");
}

}  // namespace vh
