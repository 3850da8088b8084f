/*
 * Renders the two rankings and the season's prizes through a real client fed with canned server
 * replies, then checks text fit and a few pixels of the drawn pictures. The rig sets up the
 * screens, the player and the emblem replies first; opening a ranking then pushes the season, the
 * table and the own row in that order. The picture of the bare player ranking is kept as the
 * reference against which the one with the prizes on top is compared.
 */
#include <gtest/gtest.h>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/ScreenTable.h"
#include "screens/progress/VHPrizesEx.h"
#include "screens/progress/VHTops.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"
#include "support/TestPng.h"
#include "support/TextsFit.h"

namespace vh {
namespace {

using Device = test::PictureDevice;

// Serves both as the client's emblem base and as the key prefix of the stubbed replies, so the two
// agree; ids are appended directly, hence the closing slash.
constexpr const char* kEmblems = "http://emblems.test/logos/";

// A page of every kind of row: emblems and none, a long name, values as
// the twins show them.
const char* const kRows[] = {
    R"("1","Aldric","980.0","x","K1")",
    R"("2","AVeryLongNickIndeedOfAPlayerOrKingdom","975","x","K2")",
    R"("3","<b>Bran</b>","7.50","x","NONE")",
    R"("4","Tordek","955","x","K1")",
    R"("5","Mira","930","x","K3")",
    R"("6","Wren","12.0","x","K7")",
    R"("7","Elsa","900","x","NONE")",
    R"("8","Hild","880","x","K2")",
    R"("9","Bob","870","x","K3")",
    R"("10","Cy","860","x","K1")",
    R"("11","Dana","850","x","K2")",
};

// Builds one collection message: a header ending in the row count, then each row behind six filler
// columns, every part closed by "@@@". The count comes from kRows, so adding a row keeps the
// header right; the present eleven overflow a ten-row page by one.
std::string table(const std::string& rule) {
    std::string text = "col," + rule + ",a,b,c,0," + std::to_string(std::size(kRows)) + "@@@";
    for (const char* r : kRows) text += std::string("1,2,3,4,5,6,") + r + "@@@";
    return text;
}

// The client with the rankings open over nothing, Wren of a kingdom, the
// emblems on their host.
struct RankingsClient : test::CardClientRig {
    // The screens and flags must be in the platform before it is moved into startCards. Name and
    // kingdom are set before any ranking opens, because the own row is requested for them.
    RankingsClient(const Device& d, const char* language) : CardClientRig(d.w, d.h) {
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        addAllScreens(p.screens);
        startCards(std::move(p));
        enterWorld();
        app->globalPlayer = "Wren";
        app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomId = "K7"; });
        app->baseURLKingdomLogos = kEmblems;
        const uint32_t colours[] = {0xFFB0302A, 0xFF2A6FB0, 0xFF3C9A3C, 0xFFC0A030};
        const char* ids[] = {"K1", "K2", "K3", "K7"};
        for (size_t i = 0; i < std::size(ids); ++i) {
            std::vector<uint8_t> px(16 * 16 * 4);
            for (size_t j = 0; j < px.size(); j += 4) {
                // The colours are packed as alpha, red, green, blue, and the cast keeps the low
                // byte: 0xFFB0302A shifted by 16 gives 0xFFB0, stored as 0xB0, a red of 176.
                px[j] = static_cast<uint8_t>(colours[i] >> 16);
                px[j + 1] = static_cast<uint8_t>(colours[i] >> 8);
                px[j + 2] = static_cast<uint8_t>(colours[i]);
                px[j + 3] = 255;
            }
            http->setBody(std::string(kEmblems) + ids[i], test::encodePng({16, 16, px, false}));
        }
        settle();
    }
    void send(const std::string& message) {
        tcp->last()->pushData(message + "@#@");
        settle();
    }
    // The season goes first, since the table and own row are only asked for once it is known. The
    // own row names GLOBAL, the table shown on opening, and its position 6 and 12.0 points match
    // Wren's line in kRows.
    std::shared_ptr<RankingPopUp> open(const char* name) {
        auto r = app->transitionTo<RankingPopUp>(std::nullopt, name);
        send("rc,top.rgetcurrentseason,0,0,\"rc=true&season=7&\"");
        send(table(std::string(r->twin().valuesRule)));
        send("rc," + std::string(r->twin().ownRule) +
             ",0,0,\"rc=true&top_code=GLOBAL&cnt=11&pos=6&points=12.0&\"");
        return r;
    }
};

struct Pixel {
    int r, g, b;
};
// Fractions are cut off before indexing four bytes a pixel: x 10.7, y 2.5 at width 1024 gives (2 *
// 1024 + 10) * 4 = 8232. The point must lie inside the picture, as nothing is clamped.
Pixel at(const std::vector<uint8_t>& rgba, int w, float x, float y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// Each twin's page with its emblems, and the season's prizes over the
// dimmed player ranking, at a phone's and a desktop's size in both
// languages, saved to be looked at.
TEST(RankingsPicture, BothTwinsAndThePrizesOverTheRanking) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        RankingsClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        const float ratio = c.app->rescaleRatio;

        auto kingdoms = c.open("VHTopsKingdom");
        ASSERT_TRUE(kingdoms);
        test::expectTextsFit(*kingdoms, ratio);
        c.draw("ranking_kingdoms" + suffix);
        kingdoms->btnCancelClicked();

        auto players = c.open("VHTops");
        ASSERT_TRUE(players);
        test::expectTextsFit(*players, ratio);
        EXPECT_TRUE(players->childByName("clanlogo.Aldric"));
        const auto page = c.draw("ranking_players" + suffix);

        players->btnPrizesClicked();
        // Three card codes here, hence the three cards expected below.
        c.send(
            "rc,top.rgetseasonprizes,0,0,\"rc=true&goldprizes=1000,600,300,50&cardprizes="
            "POW-SPARKBOLT,CRE-EMBERDRAKE,OBJ-FROSTLANTERN&\"");
        c.send("rc,top.rseasondays,0,0,\"rc=true&days=12&\"");
        c.settle();
        auto prizes =
            std::dynamic_pointer_cast<VHPrizesEx>(c.app->getPreviousVHScreenEx("VHPrizesEx"));
        ASSERT_TRUE(prizes);
        ASSERT_EQ(prizes->cards.size(), 3u);
        const auto shot = c.draw("prizes_over_ranking" + suffix);
        // The ranking's awards button, beside the prizes' frame, shows
        // through the dimmer, darker.
        const float tx = players->x() + c.app->scaleVNumber(26) + c.app->displacementW;
        const float ty = players->y() - c.app->scaleVNumber(8);
        const Pixel before = at(page, c.w, tx, ty);
        const Pixel dimmed = at(shot, c.w, tx, ty);
        // The margin of 60 is over the three channels together: a sum of 300 before must fall
        // below 240.
        EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, before.r + before.g + before.b - 60);
        // The first card is drawn where it lies, not the frame under it.
        const auto& card = *prizes->cards.front();
        const Rect r = card.bounds();
        const float cx = r.x + r.width / 2 + c.app->displacementW;
        const Pixel face = at(shot, c.w, cx, r.y + r.height * 0.3f);
        // Sampled at the same height as the card's face, 8 pixels inside the prizes' left edge.
        // Absolute differences let the card be lighter or darker: (200,120,40) against
        // (180,110,50) gives 40 and passes.
        const Pixel frame =
            at(shot, c.w, prizes->x() + 8 + c.app->displacementW, r.y + r.height * 0.3f);
        EXPECT_GT(
            std::abs(face.r - frame.r) + std::abs(face.g - frame.g) + std::abs(face.b - frame.b),
            30);
        prizes->btnExitClicked();
        EXPECT_TRUE(c.app->visible());
    });
}

}  // namespace
}  // namespace vh
