/*
 * Maps screen names to the makers that build them, within two fixed sets of names, one for each
 * display layer. Registration goes through add, which turns away a name outside its layer's set.
 * The has and build calls share entry, so they agree on what counts as registered. build runs the
 * maker, turns its failures into null and names the finished screen. addCoreScreens registers the
 * core's own windows, each but the loading one with an opener.
 */
#include "core/ScreenFactory.h"

#include <algorithm>
#include <array>

#include "core/ScreenBase.h"
#include "core/VHDialogInfo.h"
#include "core/VHDialogMessage.h"
#include "core/VHDialogOption.h"
#include "core/VHDialogWait.h"
#include "core/VHLoading.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"

namespace vh {

namespace {

// The size is written out, so one name too many does not compile, while one too few leaves an
// empty entry that an empty name would match.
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

bool ScreenFactory::add(std::string_view name, ScreenLayer layer, Maker maker, Opener opener) {
    // The layer picks the set to check: "VHShopEx" given to addClassic is turned away and entries_
    // stays as it was.
    if (!(layer == ScreenLayer::Classic ? isClassicName(name) : isGpuName(name))) return false;
    // Maker and opener are replaced together, so registering a name again without an opener drops
    // the earlier one.
    entries_[std::string(name)] = {layer, std::move(maker), std::move(opener)};
    return true;
}

bool ScreenFactory::addClassic(std::string_view name, Maker maker, Opener opener) {
    return add(name, ScreenLayer::Classic, std::move(maker), std::move(opener));
}

bool ScreenFactory::addGpu(std::string_view name, Maker maker, Opener opener) {
    return add(name, ScreenLayer::Gpu, std::move(maker), std::move(opener));
}

const ScreenFactory::Entry* ScreenFactory::entry(std::string_view name, ScreenLayer layer) const {
    auto it = entries_.find(name);
    // A row of the other layer or with an empty maker counts as absent: hasGpu("VHLoading") stays
    // false after addCoreScreens. The pointer returned aims into the map and holds until that row
    // is erased.
    if (it == entries_.end() || it->second.layer != layer || !it->second.maker) return nullptr;
    return &it->second;
}

void ScreenFactory::remove(std::string_view name) {
    if (auto it = entries_.find(name); it != entries_.end()) entries_.erase(it);
}

bool ScreenFactory::hasClassic(std::string_view name) const {
    return entry(name, ScreenLayer::Classic) != nullptr;
}

bool ScreenFactory::hasGpu(std::string_view name) const {
    return entry(name, ScreenLayer::Gpu) != nullptr;
}

std::shared_ptr<ScreenBase> ScreenFactory::build(std::string_view name, ScreenLayer layer,
                                                 Vorhast& app) const {
    const Entry* e = entry(name, layer);
    if (!e) return nullptr;
    std::shared_ptr<ScreenBase> s;
    try {
        s = e->maker(app);
    } catch (...) {
        // Whatever a maker throws ends here, so callers have a single failure to test for, the
        // null screen.
        return nullptr;
    }
    // A maker that made a screen of the other layer has made nothing usable.
    if (!s || s->layer() != layer) return nullptr;
    // The switcher finds and unloads screens by this name, so it is set before the screen is
    // handed out. It comes after the maker, so a screen's constructor cannot read it.
    s->setName(std::string(name));
    return s;
}

std::shared_ptr<ScreenBase> ScreenFactory::buildClassic(std::string_view name, Vorhast& app) const {
    return build(name, ScreenLayer::Classic, app);
}

std::shared_ptr<ScreenBase> ScreenFactory::buildGpu(std::string_view name, Vorhast& app) const {
    return build(name, ScreenLayer::Gpu, app);
}

ScreenFactory::Opener ScreenFactory::testOpener(std::string_view name) const {
    auto it = entries_.find(name);
    // The row is taken whatever its layer or maker. The result may be empty and must be tested
    // before it is called.
    return it == entries_.end() ? Opener{} : it->second.opener;
}

// The switcher's constructor runs this on the factory it was given, so a row registered earlier
// under one of these names is replaced.
void ScreenFactory::addCoreScreens() {
    addClassic<VHDialogInfo>("VHDialogInfo", [](Vorhast&, ScreenBase& host, const std::string& t) {
        host.showDialogInfo(t);
    });
    addClassic<VHDialogOption>(
        "VHDialogOption",
        [](Vorhast&, ScreenBase& host, const std::string& t) { host.showDialogOption(t); });
    addClassic<VHDialogWait>("VHDialogWait", [](Vorhast&, ScreenBase& host, const std::string& t) {
        host.showDialogWait(t, true);
    });
    addClassic<VHDialogMessage>(
        "VHDialogMessage", [](Vorhast& app, ScreenBase& host, const std::string& t) {
            VHDialogMessage::addMessage(t);
            auto m = std::dynamic_pointer_cast<VHDialogMessage>(
                app.transitionTo(std::nullopt, "VHDialogMessage"));
            if (!m) return;
            m->owner = std::static_pointer_cast<ScreenBase>(host.shared_from_this());
            // Runs last, once the text has been added and the owner is set.
            m->showTextValue();
        });
    addClassic<VHLoading>("VHLoading");
    addClassic<VHTutorialMsg>(
        "VHTutorialMsg", [](Vorhast& app, ScreenBase& host, const std::string& t) {
            auto tut = std::dynamic_pointer_cast<VHTutorialMsg>(
                app.transitionTo(std::nullopt, "VHTutorialMsg"));
            if (!tut) return;
            tut->msgW = 300;
            tut->msgH = 120;
            tut->msgText = t;
            tut->owner = std::static_pointer_cast<ScreenBase>(host.shared_from_this());
            tut->showTutorial();
            // Centres the overlay, after showTutorial: on an 800 by 600 stage, a box measuring 300
            // by 120 lands at 250, 240.
            tut->setPosition((app.stageW - tut->getMsgW()) / 2, (app.stageH - tut->getMsgH()) / 2);
        });
}

}  // namespace vh
