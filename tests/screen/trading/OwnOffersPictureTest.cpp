/*
 * Runs a card client against scripted server messages, once for each size and language, and draws
 * two pictures per pass. Messages are pushed into the client's last TCP connection, and the run
 * helper moves the rig's clock and loop forward together. The replies follow the screens: player
 * and definitions for the album, a tap on its button, then the offers for the list that opened.
 */
#include <gtest/gtest.h>

#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "platform/anim/AnimClock.h"
#include "screens/ScreenTable.h"
#include "screens/trading/VHInMarketEx.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"

namespace vh {
namespace {

// Eight own offers over the album, as its On Sale button opens them, and
// the third zoomed with Stop Selling; at a phone's and a desktop's size in
// both languages, saved to be looked at.
TEST(OwnOffersPicture, TheListAndAZoomedOffer) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        test::CardClientRig c(d.w, d.h);
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        auto anim = std::make_shared<AnimClock>();
        c.loop.addClock(anim);
        // The loop and the platform share one clock object, so stepping the loop also drives the
        // animations.
        p.gpuClock = anim;
        addAllScreens(p.screens);
        p.screens.remove("VHLogin");
        c.startCards(std::move(p));
        c.enterWorld();
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        VHLocale::currentLanguage = language;
        c.app->globalPlayer = "Wren";
        AlbumSeam::lastPendingGoldCheck = c.clock.nowMs();
        const auto run = [&](int ms) {
            // Time moves in whole 33 ms steps, so a wait rounds up: run(300) takes 10 steps, 330
            // ms.
            for (int t = 0; t < ms; t += 33) {
                c.clock.advance(33);
                c.loop.step();
            }
        };
        const auto send = [&](const std::string& m) {
            c.tcp->last()->pushData(m + "@#@");
            run(700);
        };
        const auto rows = [&](const std::string& rule, const std::vector<std::string>& rs) {
            // The header ends with the row count, and six filler fields precede each row's own
            // values.
            std::string text = "col," + rule + ",a,b,c,0," + std::to_string(rs.size()) + "@@@";
            for (const auto& r : rs) text += "1,2,3,4,5,6," + r + "@@@";
            send(text);
        };
        auto album = c.app->transitionToEx(std::nullopt, "VHAlbumEx");
        ASSERT_TRUE(album);
        send("rc,player.getplayerinfo,0,0,\"rc=true&nick=Wren&default_vh_r_bag=R1&\"");
        rows("album.getdefinitions", {R"("CRE-WOLF","3")", R"("POW-SPARKBOLT","1")"});
        auto onSale = album->childByName("btnInMarket");
        ASSERT_TRUE(onSale);
        Event tap(EventType::Triggered);
        onSale->dispatchEvent(tap);
        run(300);
        auto list =
            std::dynamic_pointer_cast<VHInMarketEx>(c.app->gpuRoot()->childByName("VHInMarketEx"));
        ASSERT_TRUE(list);
        rows("market.getplayerrunes",
             {R"("S1","CRE-WOLF","120")", R"("S2","POW-SPARKBOLT","45")",
              R"("S3","CRE-EMBERDRAKE","2147483647")", R"("S4","OBJ-FROSTLANTERN","300")",
              R"("S5","CRE-GREYWOLF","75")", R"("S6","POW-STONESKIN","9")",
              R"("S7","OBJ-IRONTOTEM","1250")", R"("S8","CRE-WOLF","130")"});
        c.draw("market_own" + suffix);
        // Index 2 is S3, whose price is the largest signed 32-bit value, so the zoom shows a
        // ten-digit price.
        list->zoomCard(list->zoomedCards.at(2));
        run(1000);
        ASSERT_TRUE(list->isInZoomMode);
        c.draw("market_own_zoom" + suffix);
        list.reset();
        album.reset();
    });
    // The language is static and would carry over into later tests; a failed ASSERT above returns
    // only from the lambda.
    VHLocale::currentLanguage = "en";
}

}  // namespace
}  // namespace vh
