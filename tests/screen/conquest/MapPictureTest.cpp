#include <gtest/gtest.h>

#include <array>

#include "core/Vorhast.h"
#include "platform/gpu/GpuButton.h"
#include "screens/ScreenTable.h"
#include "screens/conquest/VHConquestInfoEx.h"
#include "screens/conquest/VHConquestMapEx.h"
#include "screens/conquest/VHEvents.h"
#include "screens/conquest/VHProduction.h"
#include "support/DeviceSizes.h"
#include "support/MediaClientRig.h"
#include "support/TestPng.h"

namespace vh {
namespace {

// The whole client with every registered screen, its media on the build's
// files, three kingdoms' emblems served by the content host, and a world
// connection whose session has come; Wren at level 12 in Oakhold.
struct MapClient : test::MediaClientRig {
    MapClient(const test::PictureDevice& d, const char* language)
        : MediaClientRig(d.w, d.h, "conquestpicture") {
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        addAllScreens(p.screens);
        startMedia(std::move(p));
        app->baseURLKingdomLogos = "http://logos.test/clanlogos/";
        const uint8_t colours[][3] = {{200, 40, 40}, {40, 160, 60}, {40, 80, 200}};
        int i = 0;
        for (const char* kingdom : {"K2", "K3", "K7"}) {
            PixelImage png{8, 8, {}, false};
            for (int px = 0; px < 64; ++px) {
                png.rgba.insert(png.rgba.end(), {colours[i][0], colours[i][1], colours[i][2], 255});
            }
            http->setBody(app->baseURLKingdomLogos + kingdom, test::encodePng(png));
            ++i;
        }
        app->unloadPreviousVHScreen("VHLogin");
        enterWorld();
        app->globalPlayer = "Wren";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 12;
            r.globalKingdomId = std::string("K7");
            r.globalLastRoom = "CRM-ZVK-VH-MAIN-1";
        });
        VHConquestMapEx::currentMap = std::nullopt;
    }
    ~MapClient() { map.reset(); }
    void settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            clock.advance(33);
            loop.step();
        }
    }
    void status(const std::string& params) {
        tcp->last()->pushData("rc,city.getconstructionsstatus,0,0,\"rc=true&" + params + "\"@#@");
        settle();
    }
    // The map as the hub opens it, its picture come.
    bool openMap() {
        map = app->transitionToEx<VHConquestMapEx>(std::nullopt, VHConquestMapEx::kName);
        settle();
        return map != nullptr;
    }
    std::shared_ptr<VHConquestMapEx> map;
};

// Every state of a construction on the first map: in peace with an owner
// and smoke, with the player as landlord, waiting for its siege and fighting
// with both bars, the paths and the entries' badges, and the pointer on a
// selected construction with its buttons; saved to be looked at. The
// defender's bar, 60 percent full, is checked by its pixels: bar colour in
// its lower part, back colour above.
TEST(ConquestMapPicture, EveryStateOfAConstructionWithPathsBadgesAndAPointer) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        MapClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        ASSERT_TRUE(c.openMap());
        c.status(
            "code.0=CON-VH-1-ENTRY1&state.0=1&clan_id.0=K2&time_last_taken.0=3&"
            "code.1=CON-VH-1-ENTRY2&state.1=1&"
            "code.2=CON-VH-1-ENTRY3&state.2=1&clan_id.2=K7&actual_owner.2=Wren&"
            "code.3=CON-VH-1-V1&state.3=3&clan_id.3=K2&enemy_clan_id.3=K7&challenge_id.3=D6&"
            "siege_mins.3=3&clan_players.3=2&enemy_clan_players.3=4&"
            "code.4=CON-VH-1-V2&state.4=3&clan_id.4=K3&enemy_clan_id.4=K7&challenge_id.4=D8&"
            "clan_points.4=4&enemy_clan_points.4=7&total_clan1_players_alive.4=6&"
            "total_clan1_players.4=10&total_clan2_players_alive.4=9&total_clan2_players.4=10&"
            "code.5=CON-VH-1-V3&state.5=1&clan_id.5=K3&"
            "code.6=CON-VH-1-V4&state.6=1&code.7=CON-VH-1-V5&state.7=1&clan_id.7=K7&");
        ASSERT_TRUE(c.map->showingConns);
        c.map->selectFortress("CON-VH-1-V3");
        c.settle(30);
        EXPECT_EQ(c.media->pendingImagesEx(), 0) << "a conquest picture is missing";
        const auto rgba = c.draw("conquest_map" + suffix);
        const auto* v2 = c.map->drawnOf("CON-VH-1-V2");
        ASSERT_TRUE(v2 && v2->barBack[0] && v2->barValue[0]);
        const auto& back = *v2->barBack[0];
        const auto pixel = [&](float x, float y) {
            const size_t i =
                (static_cast<size_t>(y) * c.w + static_cast<size_t>(x + c.app->displacementW)) * 4;
            return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
        };
        const float x = back.x() + back.width() / 2;
        const auto filled = pixel(x, back.y() + back.height() * 0.8f);
        const auto empty = pixel(x, back.y() + back.height() * 0.2f);
        EXPECT_GT(filled[0], 150) << "the bar's yellow";
        EXPECT_LT(empty[0], 80) << "the back's black";
        // The badge of an entry is drawn where it stands.
        auto badge = c.map->childByName("CON-VH-1-ENTRY2.entry");
        ASSERT_TRUE(badge);
        int parchment = 0;
        for (float bx = badge->x(); bx < badge->x() + badge->width(); bx += 1) {
            const auto p = pixel(bx, badge->y() + badge->height() / 2);
            parchment += p[0] > 230 && p[1] > 220 && p[2] > 190;
        }
        EXPECT_GT(parchment, 3) << "the badge's parchment";
    });
}

// The information pop-up over the dimmed map for Wren's own village: the
// costs, the landlord line, Abandon and the ticked permission box.
TEST(ConquestMapPicture, TheInformationPopUpOverTheMap) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        MapClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        ASSERT_TRUE(c.openMap());
        c.status(
            "code.0=CON-VH-1-V2&state.0=3&clan_id.0=K7&clan_name.0=Oakhold&"
            "enemy_clan_id.0=K3&challenge_id.0=D8&siege_mins.0=3&");
        c.map->selectFortress("CON-VH-1-V2");
        c.map->btnInfoClicked();
        c.settle(5);
        auto info = std::dynamic_pointer_cast<VHConquestInfoEx>(c.app->getActualListenerEx());
        ASSERT_TRUE(info);
        c.tcp->last()->pushData(
            "rc,city.getconstructionstatus,0,0,\"rc=true&time_cost=30&gold_cost=500&"
            "food_cost=40&lumber_cost=30&stone_cost=20&iron_cost=10&owner=Wren&clan_id=K7&"
            "control_points=6&siege_size=4&minlevel=8&maxlevel=16&allow_def_others=1\"@#@");
        c.settle(30);
        ASSERT_TRUE(info->childByName("allowBox"));
        c.draw("conquest_info" + suffix);
    });
}

// The production list over the dimmed map: bars part run, full and not
// producing, gold and card rows, a landlord, a kingdom and no kingdom.
TEST(ConquestMapPicture, TheProductionListOverTheMap) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        MapClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        ASSERT_TRUE(c.openMap());
        c.status("code.0=CON-VH-1-V2&state.0=1&clan_id.0=K7&clan_name.0=Oakhold&");
        c.map->btnToolbarProductionClicked();
        c.settle(5);
        auto list = std::dynamic_pointer_cast<VHProduction>(c.app->getActualListener());
        ASSERT_TRUE(list);
        c.tcp->last()->pushData(
            "rc,player.getplayerproduction,0,0,\"rc=true&"
            "from.0=CON-VH-1-V2&amount.0=120&type.0=TYPE_GOLD&totalTime.0=60&doneTime.0=15&"
            "landlord.0=Wren&clanname.0=Oakhold&"
            "from.1=CON-VH-1-V2&amount.1=1&type.1=TYPE_RUNE&rune_code.1=CRE-WOLF&"
            "totalTime.1=1440&doneTime.1=700&landlord.1=Wren&clanname.1=Oakhold&"
            "from.2=CON-VH-1-V3&amount.2=80&type.2=TYPE_GOLD&totalTime.2=120&doneTime.2=30&"
            "clanname.2=Oakhold&"
            "from.3=CON-VH-3-F1&amount.3=500&type.3=TYPE_GOLD&totalTime.3=2880&doneTime.3=100&"
            "clanname.3=Greymoor&"
            "from.4=CON-VH-2-F1&amount.4=1&type.4=TYPE_RUNE&rune_code.4=POW-SPARKBOLT&"
            "totalTime.4=90&doneTime.4=200&clanname.4=NONE&"
            "from.5=CON-VH-1-ENTRY1&amount.5=60&type.5=TYPE_GOLD&totalTime.5=30&doneTime.5=29&"
            "landlord.5=Hale&"
            "from.6=CON-VH-1-V4&amount.6=60&type.6=TYPE_GOLD&totalTime.6=30&doneTime.6=9&\"@#@");
        c.settle(30);
        ASSERT_TRUE(list->duels[0]->visible());
        c.draw("production_over_map" + suffix);
    });
}

// The live sieges over the map: attacks and defences, one past its length,
// one of another kind, on the first of two pages.
TEST(ConquestMapPicture, TheLiveSiegesList) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        MapClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        ASSERT_TRUE(c.openMap());
        c.status("code.0=CON-VH-1-V2&state.0=1&clan_id.0=K7&clan_name.0=Oakhold&");
        c.map->btnEventsClicked();
        c.settle(5);
        auto list = std::dynamic_pointer_cast<VHEvents>(c.app->getActualListener());
        ASSERT_TRUE(list);
        c.tcp->last()->pushData(
            "rc,player.getplayerliveevents,0,0,\"rc=true&"
            "from.0=Oakhold&to.0=CON-VH-1-V1&type.0=ATTACK&totalTime.0=60&doneTime.0=15&"
            "from.1=Greymoor&to.1=CON-VH-1-V2&type.1=DEFENSE&totalTime.1=90&doneTime.1=30&"
            "from.2=Oakhold&to.2=CON-VH-3-F1&type.2=ATTACK&totalTime.2=120&doneTime.2=150&"
            "from.3=Ashford&to.3=CON-VH-1-ENTRY1&type.3=DEFENSE&totalTime.3=45&doneTime.3=44&"
            "from.4=Stonewatch&to.4=CON-VH-2-F1&type.4=TRUCE&totalTime.4=30&doneTime.4=10&"
            "from.5=Oakhold&to.5=CON-VH-4-F1&type.5=ATTACK&totalTime.5=240&doneTime.5=0&"
            "from.6=Oakhold&to.6=CON-VH-1-V4&type.6=ATTACK&totalTime.6=30&doneTime.6=5&\"@#@");
        c.settle(30);
        ASSERT_TRUE(list->duels[0]->visible());
        c.draw("events_list" + suffix);
    });
}

}  // namespace
}  // namespace vh
