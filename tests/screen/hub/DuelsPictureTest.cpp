#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "HubGlRig.h"
#include "client/ClientAssembly.h"
#include "core/DuelScreen.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "downloaders/client/VorhastMediaHost.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/storage/DiskFileStore.h"
#include "screens/ScreenTable.h"
#include "screens/hub/VHDuelResult.h"
#include "screens/hub/VHDuels.h"
#include "screens/hub/VHNewDuel.h"
#include "screens/hub/VHRooms.h"
#include "support/DeviceSizes.h"

namespace vh {
namespace {

using Device = test::PictureDevice;
constexpr const auto& kDevices = test::kPictureDevices;

// One page of every row kind: free duels of a player (with a kingdom) and
// of a trainer, a full duel waiting, a running one, one of a tournament and
// a row cut short.
const char* const kPage[] = {
    R"("D1","","","","1","9","","","Tordek","4","PRF-WARLORD","NONE","","NONE","1","CRM-ZVK-VH-MAIN","","K-7","")",
    R"("D2","","","","1","9","","","TRAINERVH3","4","PRF-IA","NONE","","NONE","1","CRM-ZVK-VH-MAIN","","","")",
    R"("D3","","","","1","9","","","Mirabel-of-the-Long-Name","5","PRF-CONJURER","Osric","3","PRF-ALCHEMIST","1","CRM-ZVK-VH-MAIN","","","")",
    R"("D4","","","","1","9","","","Ysolde","6","PRF-RUNEMASTER","Garm","7","PRF-WIZARD","3","CRM-ZVK-VH-MAIN","","","")",
    R"("D5","","","","1","9","","","Hale","8","PRF-SORCERER","Ivo","8","PRF-APOTHECARY","3","CRM-ZVK-VH-MAIN","MATCH-000042","","")",
    R"("D6","","","","1","9","","","Short")",
};

// The whole client on the build's files with the hub open at level 4 and
// a world connection whose session has come.
struct DuelsClient : test::HubGlRig {
    DuelsClient(const Device& d, const char* language)
        : HubGlRig(d.w, d.h, d.phone, language, "duelspicture") {
        app->globalPlayer = "Mirabel";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerProfession = "PRF-WIZARD";
            r.globalPlayerLevel = 4;
            r.globalLastRoom = "CRM-ZVK-VH-MAIN";
            r.globalForbidenSkills.emplace();
        });
        app->friends().replace({});
        hub = std::dynamic_pointer_cast<VHRooms>(app->transitionTo(std::nullopt, "VHRooms"));
        settle();
    }
    ~DuelsClient() { hub.reset(); }
    void settle() {
        for (int i = 0; i < 20; ++i) {
            clock.advance(33);
            loop.step();
        }
    }
    void send(const std::string& message) {
        tcp->last()->pushData(message + "@#@");
        settle();
    }

    std::shared_ptr<VHRooms> hub;
};

// The duel list with a page of every row kind, the creation dialog and a
// victory with a new level, at a phone's and a desktop's size in both
// languages; saved to be looked at.
TEST(DuelsPicture, TheListTheDialogAndAVictoryAtTwoSizes) {
    test::forEachPicture(
        kDevices, [&](const auto& d, const char* language, const std::string& suffix) {
            DuelsClient c(d, language);
            ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
            c.hub->duelsClickedForLowLevel();
            auto list = std::dynamic_pointer_cast<VHDuels>(c.app->getPreviousVHScreen("VHDuels"));
            ASSERT_TRUE(list);
            std::string page = "col,duel.getduels,a,b,c,0,6@@@";
            for (const char* row : kPage) page += std::string("1,2,3,4,5,6,") + row + "@@@";
            c.send(page);
            c.send("col,duel.getduels,a,b,c,0,0@@@");
            EXPECT_EQ(c.media->pendingImages(), 0) << "a content picture is missing";
            c.draw("duels_list" + suffix);

            list->btnCreateClicked();
            c.settle();
            ASSERT_TRUE(c.app->getPreviousVHScreen("VHNewDuel"));
            c.draw("duels_new" + suffix);
            std::dynamic_pointer_cast<VHNewDuel>(c.app->getPreviousVHScreen("VHNewDuel"))
                ->btnCancelClicked();

            list->btnCloseClicked();
            DuelScreen::campaignHeroQuest->reset();
            auto result = std::dynamic_pointer_cast<VHDuelResult>(
                c.app->transitionTo(std::nullopt, "VHDuelResult"));
            ASSERT_TRUE(result);
            c.settle();
            c.draw("duels_result_loading" + suffix);
            result->fetchResults("D1");
            c.send(
                "rc,duel.getduelresultsext,0,0,\"rc=true&won_xp=120&won_gold=35&iswinner=1&"
                "xptolevelup=0&\"");
            // The hub's own question at its entry is answered first.
            c.send("rc,player.getplayerinfo,0,0,\"rc=true&nick=Mirabel&level=4&\"");
            c.send("rc,player.getplayerinfo,0,0,\"rc=true&nick=Mirabel&level=5&\"");
            EXPECT_TRUE(result->childByName("levelLabel")->visible());
            c.draw("duels_result" + suffix);
        });
}

}  // namespace
}  // namespace vh
