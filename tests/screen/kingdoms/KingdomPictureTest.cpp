/*
 * Draws the kingdom screens from written replies and saves a picture of each one for every device
 * and language that forEachPicture hands in. A picture starts with a fresh KingdomClient; the test
 * then sets the player's kingdom and role, opens a screen, sends its replies, lets it settle,
 * checks that the texts fit and draws. Player record, KingdomSeam::updateId and lastPrice are read
 * by the screens as they open, so they are set before. Each screen is closed before the next one
 * is opened, apart from the donation, which lies over its kingdom.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "../hub/HubGlRig.h"
#include "core/Vorhast.h"
#include "platform/classic/BitmapData.h"
#include "screens/kingdoms/KingdomInfo.h"
#include "screens/kingdoms/VHKingdom.h"
#include "screens/kingdoms/VHKingdomDonate.h"
#include "screens/kingdoms/VHKingdoms.h"
#include "screens/kingdoms/VHNewEditKingdom.h"
#include "support/DeviceSizes.h"
#include "support/TestPng.h"
#include "support/TextsFit.h"

namespace vh {
namespace {

using Device = test::PictureDevice;
using test::expectTextsFit;

// The rows hold only the columns after the six fillers that collection puts in front. One nick is
// far too long and the last numbers run from 0 to 3000, so the fit check meets both narrow and
// wide texts.
const char* const kMembers[] = {
    R"("Hild","32","18","x","x","PRF-WARLORD","x","30")",
    R"("Runa","16","11","x","x","PRF-HEALER","x","0")",
    R"("AVeryLongNickIndeedOfAPlayer","16","31","x","x","PRF-WIZARD","x","300")",
    R"("Wren","8","4","x","x","PRF-WIZARD","x","45")",
    R"("Tordek","8","7","x","x","PRF-WARLORD","x","3000")",
    R"("Mira","8","2","x","x","PRF-HEALER","x","5")",
};

// Seven rows are one more than a page holds, so the picture shows the way to the next page. Among
// them are an overlong name, names with markup that must appear as written, and a kingdom without
// an emperor.
const char* const kKingdoms[] = {
    R"("K7","Oakhold","11","x","Hild")",
    R"("K8","Elmgard","6","x","Aldric")",
    R"("K9","Emptyhall","2","x","NOOWNER")",
    R"("K10","A kingdom with a name far too long for its column","40","x","AVeryLongNickIndeedOfAPlayer")",
    R"("K11","<b>Marked</b>","9","x","<i>Lady</i>")",
    R"("K12","Stonewatch","64","x","Rex")",
    R"("K13","Next page","1","x","Bob")",
};

// Builds a list reply: a head with the rule and the row count, then the rows, each part ended by
// @@@. For the rule r and two rows the head is "col,r,a,b,c,0,2@@@", and each row follows as
// "1,2,3,4,5,6," and its own columns. The array must hold at least n rows.
std::string collection(const std::string& rule, const char* const* rows, size_t n) {
    std::string text = "col," + rule + ",a,b,c,0," + std::to_string(n) + "@@@";
    for (size_t i = 0; i < n; ++i) {
        text += "1,2,3,4,5,6,";
        text += rows[i];
        text += "@@@";
    }
    return text;
}

// The client over nothing, Wren the emperor of Oakhold or of no kingdom.
struct KingdomClient : test::HubGlRig {
    // Only the name and level are set here; kingdom and role are left to the tests, which change
    // them between screens.
    KingdomClient(const Device& d, const char* language)
        : HubGlRig(d.w, d.h, d.phone, language, "kingdompicture") {
        app->globalPlayer = "Wren";
        app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = 4; });
        settle();
    }
};

// The own kingdom as its emperor sees it with a member chosen, and the list
// of kingdoms with their emblems, at a phone's and a desktop's size in both
// languages, saved to be looked at.
TEST(KingdomPicture, TheOwnKingdomAndTheListWithEmblems) {
    // A failed ASSERT returns from this lambda and not from the test function, so it gives up the
    // rest of this picture only.
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        KingdomClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        const float ratio = c.app->rescaleRatio;
        c.app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomId = "K7"; });
        c.app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomRole = 32; });
        auto kingdom =
            std::dynamic_pointer_cast<VHKingdom>(c.app->transitionTo(std::nullopt, "VHKingdom"));
        ASSERT_TRUE(kingdom);
        c.send(
            "rc,clan.rgetclaninfo,0,0,\"rc=true&clan_name=Oakhold&gold=2400&owner=Hild&"
            "food=120&max_food=500&lumber=340&max_lumber=400&stone=75&max_stone=300&"
            "iron=12&max_iron=200&\"");
        c.send(collection("clan.rgetclanmembers", kMembers, std::size(kMembers)));
        // The emblem is handed straight to the screen with the id it belongs to, so this picture
        // depends on no download.
        kingdom->imageLoaded(std::make_shared<BitmapData>(40, 40, 0xFF2A6FB0u), "K7");
        // Runa can be chosen only now that the members' reply has made her row.
        kingdom->slotSelected("Runa");
        c.settle();
        expectTextsFit(*kingdom, ratio);
        c.draw("own_kingdom" + suffix);
        kingdom->btnCloseClicked();

        // The player leaves the kingdom before the list opens, because a member's list hides the
        // Enrol buttons that this picture should show.
        c.app->player().apply([](vh::PlayerRecord& r) { r.globalKingdomId.reset(); });
        c.app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomRole = 0; });
        auto list =
            std::dynamic_pointer_cast<VHKingdoms>(c.app->transitionTo(std::nullopt, "VHKingdoms"));
        ASSERT_TRUE(list);
        c.send(collection("clan.rsearchclan", kKingdoms, std::size(kKingdoms)));
        const uint32_t colours[] = {0xFFB0302Au, 0xFF2A6FB0u, 0xFF3C9A3Cu};
        // Colours repeat after three rows, so neighbouring emblems differ. Each image goes in
        // under its row's own id.
        for (size_t i = 0; i < list->duels.size(); ++i) {
            list->duels[i]->imageLoaded(std::make_shared<BitmapData>(20, 20, colours[i % 3]),
                                        list->duels[i]->duelId);
        }
        c.settle();
        expectTextsFit(*list, ratio);
        c.draw("kingdoms_list" + suffix);
        list->btnCloseClicked();
    });
}

// An emblem as the content host serves it: a shield of two colours.
std::string emblemPng() {
    PixelImage p;
    p.width = 32;
    p.height = 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The shield spans x 6 to 25 and starts at y 4. Its lower edge is a point: at x 16 the
            // limit is 22 + 16 / 2 = 30, so the last row is 29, while at x 6 it is 22 + 6 / 2 = 25
            // and the last row is 24.
            const bool inner = x > 5 && x < 26 && y > 3 && y < 22 + (16 - std::abs(x - 16)) / 2;
            const uint32_t c = inner ? (x < 16 ? 0xB0302Au : 0xE0B040u) : 0x2A6FB0u;
            // The colour is written as 0xRRGGBB, and the pixel takes its bytes as red, green, blue
            // and then a full alpha, row after row from the top.
            p.rgba.push_back(static_cast<uint8_t>(c >> 16));
            p.rgba.push_back(static_cast<uint8_t>(c >> 8));
            p.rgba.push_back(static_cast<uint8_t>(c));
            p.rgba.push_back(0xFF);
        }
    }
    return test::encodePng(p);
}

// The founding form as it opens, the edit form once its information and
// previewed emblem came, and the donation over the own kingdom, at a
// phone's and a desktop's size in both languages, saved to be looked at.
TEST(KingdomPicture, TheFormsAndTheDonation) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        KingdomClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        const float ratio = c.app->rescaleRatio;
        c.app->baseURLKingdomLogos = "http://content.test/clanlogos/";
        c.app->baseURLKingdomDefaultLogo = "http://web.test/clanlogos/default_vh.png";
        // Both emblems are in place before a form opens, as a form asks for its preview by itself.
        c.http->setBody("http://web.test/clanlogos/default_vh.png", emblemPng());
        c.http->setBody("http://content.test/clanlogos/K7", emblemPng());
        // No id makes the form a founding; K7 further down makes the same screen an edit of that
        // kingdom.
        KingdomSeam::updateId = std::nullopt;
        auto founding = std::dynamic_pointer_cast<VHNewEditKingdom>(
            c.app->transitionTo(std::nullopt, "VHNewEditKingdom"));
        ASSERT_TRUE(founding);
        founding->typeName("Newhold");
        c.settle();
        expectTextsFit(*founding, ratio);
        c.draw("kingdom_founding" + suffix);
        founding->unLoad();
        c.settle();

        c.app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomId = "K7"; });
        c.app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomRole = 32; });
        KingdomSeam::updateId = std::string("K7");
        auto editing = std::dynamic_pointer_cast<VHNewEditKingdom>(
            c.app->transitionTo(std::nullopt, "VHNewEditKingdom"));
        ASSERT_TRUE(editing);
        // Only an edit waits for this reply, which brings the name and the permissions that are
        // on; the others are simply left out.
        c.send(
            "rc,clan.rgetclaninfo,0,0,\"rc=true&clan_name=Oakhold&permitinvitations=1&"
            "permitsiege=1&permitinvitations_8=1&\"");
        c.settle();
        expectTextsFit(*editing, ratio);
        c.draw("kingdom_editing" + suffix);
        editing->unLoad();
        c.settle();

        c.app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomRole = 8; });
        auto kingdom =
            std::dynamic_pointer_cast<VHKingdom>(c.app->transitionTo(std::nullopt, "VHKingdom"));
        ASSERT_TRUE(kingdom);
        c.send(collection("clan.rgetclanmembers", kMembers, std::size(kMembers)));
        // The pop-up starts from the last price, so a four-digit amount is set before the button
        // opens it.
        VHKingdomDonate::lastPrice = std::string("1250");
        kingdom->btnDonateClicked();
        auto donate = std::dynamic_pointer_cast<VHKingdomDonate>(
            c.app->getPreviousVHScreen("VHKingdomDonate"));
        ASSERT_TRUE(donate);
        c.settle();
        expectTextsFit(*donate, ratio);
        c.draw("kingdom_donation" + suffix);
        donate->btnCancelClicked();
        kingdom->btnCloseClicked();
    });
}

}  // namespace
}  // namespace vh
