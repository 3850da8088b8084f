// The album drawn by the whole client with the build's art, fonts and
// catalogue: a thumbnail page with owned and grey cards, and a zoomed card
// with the alchemy panel in the middle of a disenchant's burst; saved at a
// phone's and a desktop's size in both languages, to be looked at.
#include <gtest/gtest.h>

#include "core/cardtypes/VHCardInstanceEx.h"
#include "locale/VHLocale.h"
#include "platform/anim/AnimClock.h"
#include "screens/ScreenTable.h"
#include "screens/collection/VHAlbumEx.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"

namespace vh {
namespace {

struct AlbumClient : test::CardClientRig {
    AlbumClient(int w, int h) : CardClientRig(w, h) {
        VorhastScreenPlatform p;
        // The album's slides, zooms and bursts run on the GPU layer's clock.
        loop.addClock(anim);
        p.gpuClock = anim;
        addAllScreens(p.screens);
        // The album alone on the stage, as the hub leaves it.
        p.screens.remove("VHLogin");
        startCards(std::move(p));
        enterWorld();
        app->globalPlayer = "Wren";
    }
    void settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            clock.advance(33);
            loop.step();
        }
    }
    void send(const std::string& message, int frames = 20) {
        tcp->last()->pushData(message + "@#@");
        settle(frames);
    }
    void rows(const std::string& rule, const std::vector<std::string>& rs, int frames = 20) {
        std::string text = "col," + rule + ",a,b,c,0," + std::to_string(rs.size()) + "@@@";
        for (const auto& r : rs) text += "1,2,3,4,5,6," + r + "@@@";
        send(text, frames);
    }
    std::shared_ptr<AnimClock> anim = std::make_shared<AnimClock>();
};

TEST(AlbumPicture, ThumbnailPageAndAlchemyMidBurst) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        AlbumClient c(d.w, d.h);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        VHLocale::currentLanguage = language;
        VHAlbumEx::lastPendingGoldCheck = c.clock.nowMs();
        auto album =
            std::dynamic_pointer_cast<VHAlbumEx>(c.app->transitionToEx(std::nullopt, "VHAlbumEx"));
        ASSERT_TRUE(album);
        c.send(
            "rc,player.getplayerinfo,0,0,\"rc=true&nick=Wren&alchemy_points=120&"
            "default_vh_r_bag=R1&\"");
        c.rows("album.getdefinitions",
               {R"("CRE-WOLF","3")", R"("POW-SPARKBOLT","1")", R"("CRE-GREYWOLF","2")"});
        c.draw("album_page" + suffix);
        EXPECT_FALSE(album->childByName("loadingQuad"));

        album->btnSelectClicked("POW-SPARKBOLT");
        c.settle(40);
        ASSERT_TRUE(album->isInZoomedCardsMode);
        c.draw("album_zoomed_page" + suffix);
        // The young wolf, third on the page after the spark bolt and the
        // grey wolf.
        album->lastCardClicked = album->zoomedCards.at(2);
        album->zoomCard(album->zoomedCards.at(2));
        c.settle(30);
        c.rows("album.getdefinitionids", {R"("W-1")", R"("W-2")", R"("W-3")"});
        album->backAlchemyClicked();
        c.settle(40);
        c.send("rc,alchemy.getcostbyrarity,0,0,\"rc=true&cost=60&benefit=15&\"");
        album->backDestroyCardAlcClicked();
        c.send("rc,alchemy.destroy,0,0,\"rc=true&benefit=15&\"", 12);
        c.draw("album_alchemy" + suffix);
        EXPECT_TRUE(album->childByName("alchFloating"));
        EXPECT_EQ(album->definitionsCnt.countOf("CRE-WOLF"), 2);
    });
    VHLocale::currentLanguage = "en";
}

}  // namespace
}  // namespace vh
