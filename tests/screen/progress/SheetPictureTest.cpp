/*
 * Draws the character sheet with awkward data and saves the pictures, checking on the way that the
 * texts fit. For each size and language a new client opens the sheet over the hub, and canned
 * replies fill it in the order the sheet asks for them. The own sheet goes through profile,
 * rankings and missions; a stranger's sheet shows only the first two. Replies have to be sent
 * before the fit check and the drawing, or the view would still lack its content.
 */
#include <gtest/gtest.h>

#include "../hub/HubGlRig.h"
#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "screens/progress/VHPJView.h"
#include "support/DeviceSizes.h"
#include "support/TextsFit.h"

namespace vh {
namespace {

using Device = test::PictureDevice;

// The client with Wren, a noble of Oakhold, over an empty classic layer.
struct SheetClient : test::HubGlRig {
    // The kingdom set here matches the one in Wren's profile below and differs from the
    // stranger's, so the stranger's sheet can offer an invitation.
    SheetClient(const Device& d, const char* language)
        : HubGlRig(d.w, d.h, d.phone, language, "sheetpicture") {
        app->globalPlayer = "Wren";
        app->player().apply([](PlayerRecord& r) {
            r.globalPlayerLevel = 4;
            r.globalKingdomId = "K7";
        });
        settle();
    }
    void answer(const std::string& rule, const std::string& params) {
        send("rc," + rule + ",0,0,\"" + params + "\"");
    }
    // Opens the sheet over a new hub and answers its first requests. The profile goes first
    // because its reply makes the sheet ask for the friendship and the statistics.
    std::shared_ptr<VHPJView> open(const std::string& nick, const std::string& profile,
                                   const std::string& stats) {
        auto under = app->transitionTo(std::nullopt, "VHRooms");
        settle();
        // The hub's own asks are answered first, as the server answers in
        // order.
        for (const char* rule : {"player.getplayerinfo", "top.rgetmypos"}) {
            // The count is read once, before the first answer, and one reply is sent for each open
            // request. A request left open here would take the sheet's own profile reply as its
            // answer.
            for (size_t n = app->answers().outstanding(rule); n > 0; --n) {
                answer(rule, "rc=true&nick=Wren&player=Wren&level=4&");
            }
        }
        auto sheet = std::dynamic_pointer_cast<VHPJView>(openCharacterSheet(*app, *under, nick));
        answer("player.getplayerinfo", profile);
        // The own sheet sends no friendship request. For a stranger the reply has no "exists",
        // which means not yet a friend, so the add button is drawn too.
        if (nick != "Wren") answer("player.isfriend", "rc=true&");
        answer("player.getplayerstats", stats);
        return sheet;
    }
    void ranks(const std::string& nick) {
        // One value per code in the list below, matched by position, so the two lists must keep
        // the same length and order. They mix first, middle and last places, zero points, a total
        // of zero and five-digit numbers. For example place 10 of 40 fills 75 percent of its bar,
        // while place 40 of 40 leaves it empty.
        const char* values[] = {"pos=1&cnt=1&points=9&",
                                "pos=10&cnt=40&points=5&",
                                "points=0&",
                                "pos=40&cnt=40&points=2&",
                                "pos=2&cnt=0&points=3&",
                                "pos=7&cnt=12000&points=1&",
                                "pos=1&cnt=20000&points=900&",
                                "pos=120&cnt=20000&points=80&",
                                "points=0&",
                                "pos=19999&cnt=20000&points=1&",
                                "pos=3000&cnt=20000&points=4&",
                                "pos=50&cnt=20000&points=30&"};
        size_t i = 0;
        for (const char* code :
             {"GLOBAL", "XP", "CONTROL_POINTS", "MATCH", "GOLD", "SP_DIVERSITY", "GLOBAL_T", "XP_T",
              "CONTROL_POINTS_T", "MATCH_T", "GOLD_T", "SP_DIVERSITY_T"}) {
            answer("top.rgetmypos",
                   "rc=true&player=" + nick + "&top_code=" + code + "&" + values[i++]);
        }
    }
};

std::string missions() {
    // Columns are code, done, count, target, gold, experience and card. The rows cover a finished
    // mission, counts of -1 that show no counter, a long one at 734 of 1000, and one paid with a
    // card instead of coins.
    const char* rows[] = {
        R"("QUEST-VH-MAIN","1","1","1","100","0","")",
        R"("QUEST-VH-FB-LIKE","0","-1","1","50","0","")",
        R"("QUEST-VH-KILL-TRAINER10","0","-1","10","0","40","")",
        R"("QUEST-VH-DUELSTOTALCOUNT-1000-HUMANS-WIN","0","734","1000","5000","0","")",
        R"("QUEST-VH-MATCH-WIN-POS1-100","0","12","100","0","0","C1")",
    };
    // The 5 in the header is the number of rows and has to change with the list above. Six leading
    // columns come before the mission's own ones in each row.
    std::string text = "col,player.getplayerquests,a,b,c,0,5@@@";
    for (const char* r : rows) text += std::string("1,2,3,4,5,6,") + r + "@@@";
    return text;
}

// Wren's own sheet in its three views and a stranger's profile and
// rankings, at a phone's and a desktop's size in both languages, saved to
// be looked at.
TEST(SheetPicture, TheOwnSheetAndAStrangersInEachView) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        SheetClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        const float ratio = c.app->rescaleRatio;
        auto own = c.open("Wren",
                          "rc=true&nick=Wren&level=4&rprofession=PRF-WIZARD&age=45&clan_id=K7&"
                          "clan=Oakhold&clan_role=8&",
                          "rc=true&nick=Wren&wins=312&losses=140&surrenders=9&xp=150&"
                          "xp_beginlevel=100&xp_finallevel=200&xp_next4level=50&");
        ASSERT_TRUE(own);
        test::expectTextsFit(*own, ratio);
        c.draw("character_sheet_own_profile" + suffix);
        // The twelve places are asked for by this click, so their replies can only follow it.
        own->btnTopsClicked();
        c.ranks("Wren");
        test::expectTextsFit(*own, ratio);
        c.draw("character_sheet_own_rankings" + suffix);
        // The missions are opened from the profile view, so the rankings are left first.
        own->btnBackClicked();
        own->btnMissionsClicked();
        c.send(missions());
        test::expectTextsFit(*own, ratio);
        c.draw("character_sheet_own_missions" + suffix);
        own->btnCloseClicked();

        // The longest texts and numbers: a long nick and kingdom name, a three-digit level and
        // five-digit wins. The losses are left out and count as zero, and the level begins and
        // ends at the same experience, which draws a full bar.
        auto other = c.open("AVeryLongNickOf",
                            "rc=true&nick=AVeryLongNickOf&level=120&rprofession=PRF-RUNEMASTER&"
                            "age=2400&clan_id=K9&clan=The Kingdom Of The Far Northern Hills&"
                            "clan_role=32&",
                            "rc=true&nick=AVeryLongNickOf&wins=12345&xp=9000&xp_beginlevel=9000&"
                            "xp_finallevel=9000&xp_next4level=0&");
        ASSERT_TRUE(other);
        test::expectTextsFit(*other, ratio);
        c.draw("character_sheet_stranger_profile" + suffix);
        other->btnTopsClicked();
        c.ranks("AVeryLongNickOf");
        test::expectTextsFit(*other, ratio);
        c.draw("character_sheet_stranger_rankings" + suffix);
        other->btnCloseClicked();
    });
}

}  // namespace
}  // namespace vh
