/*
 * Drives the client through the tournament screens and saves a picture of each. A fresh
 * MatchesClient is built for each size and language, and the server's side is played by pushing
 * replies into its connection: written out by hand through send, or looked up by serve in a
 * generated scenario to match what the client wrote. Frames must run after a push before the
 * screen can show it, which send and serve both see to. The first test walks one client from the
 * hub to the list, the brackets and the siege, so the order of its steps matters; the second also
 * measures the nicks against their boxes.
 */
#include <gtest/gtest.h>

#include "HubGlRig.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "platform/gpu/GpuImage.h"
#include "screens/hub/VHMachViewEx.h"
#include "screens/hub/VHMatchPop.h"
#include "screens/hub/VHMatches.h"
#include "screens/hub/VHRooms.h"
#include "standin/Brackets.h"
#include "standin/Scenario.h"
#include "support/DeviceSizes.h"

namespace vh {
namespace {

using Device = test::PictureDevice;

// One page of every row kind: open in and out of the player's levels, the
// player's own, started, finished and cancelled.
const char* const kRows[] = {
    R"("M1","","12","","1","20","","25","","0","","CRM-ZVK-VH-MAIN")",
    R"("M2","","4","","30","60","","0","","0","","CRM-ZVK-VH-MAIN-2")",
    R"("M3","","8","","1","20","","3","","0","","CRM-ZVK-VH-MAIN")",
    R"("M4","","64","","1","99","","","","5","","CRM-ZVK-VH-MAIN")",
    R"("M5","","33","","1","99","","","","2","","CRM-ZVK-VH-MAIN")",
    R"("M6","","16","","1","99","","","","3","","CRM-ZVK-VH-MAIN")",
};

// The whole client on the build's files with the hub open at level 6, a
// world connection whose session has come and a tournament of the player's.
struct MatchesClient : test::HubGlRig {
    MatchesClient(const Device& d, const char* language)
        : HubGlRig(d.w, d.h, d.phone, language, "matchespicture") {
        app->globalPlayer = "Mirabel";
        // Record and tournament are set before the transition, so the hub opens on them. Level 6
        // lies within the 1 to 20 of rows M1 and M3 but outside the 30 to 60 of M2.
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerProfession = "PRF-WIZARD";
            r.globalPlayerLevel = 6;
            r.globalLastRoom = "CRM-ZVK-VH-MAIN";
            r.globalForbidenSkills.emplace();
        });
        app->friends().replace({});
        // The same id as the third row of kRows, so the page sent later holds this tournament too.
        app->setTournamentId("M3", false, 3, std::nullopt, false);
        hub = std::dynamic_pointer_cast<VHRooms>(app->transitionTo(std::nullopt, "VHRooms"));
        settle();
    }
    ~MatchesClient() { hub.reset(); }
    // Answers what the client wrote from a generated tournament's scenario.
    void serve(const standin::Scenario& scenario) {
        // Kept outside the loop, so what ruleFor stores here lasts from one round to the next.
        std::vector<int> uses;
        // An answer can make the client write again, so its output is read four times with 20
        // frames after each; what it writes after the last round stays unanswered.
        for (int round = 0; round < 4; ++round) {
            const std::string sent = tcp->last()->takeSent();
            std::vector<std::string> lines;
            // Only lines closed by a newline count; a tail without one is left out.
            for (size_t at = 0, end; (end = sent.find('\n', at)) != std::string::npos; at = end + 1)
                lines.push_back(sent.substr(at, end - at));
            for (const auto& line : lines) {
                // The rule starts after a five character prefix such as "exec," and ends at the
                // next comma. The parameters lie between the first quote and the line's last
                // character: in exec,r,0,0,"a=1" the quote is at 11 and the size 16, so 16 - 11 -
                // 2 = 3 characters are taken.
                const auto head = line.find(',', 5);
                const auto rule = line.substr(5, head - 5);
                const auto quote = line.find('"');
                const auto params = quote == std::string::npos
                                        ? ""
                                        : line.substr(quote + 1, line.size() - quote - 2);
                // A request the scenario has no block for is passed over, which also covers what
                // the earlier screens wrote.
                if (const auto* block = scenario.ruleFor(rule, params, uses)) {
                    for (const auto& a : block->actions) {
                        // Only sends are carried out; any other kind of action is skipped, so no
                        // delay is waited for.
                        if (a.kind == standin::Action::Kind::Send) tcp->last()->pushData(a.bytes);
                    }
                }
            }
            settle();
        }
    }

    // The bracket of a siege in its second round, the rounds given.
    std::shared_ptr<VHMachViewEx> openSiege(const std::string& rounds) {
        app->unloadAllScreens();
        auto bracket = std::dynamic_pointer_cast<VHMachViewEx>(app->transitionToEx(
            std::nullopt, "VHMachViewEx", true,
            [](ScreenBase& b) { dynamic_cast<VHMachViewEx&>(b).matchId = "S1"; }));
        // The bracket's own requests are dropped, as the three replies below are pushed without
        // looking at them.
        tcp->last()->takeSent();
        // The match is marked as a siege before the siege's scores and rounds arrive. Its round=2
        // agrees with the "2" after each row's id in the texts the callers pass.
        send(
            "rc,match.getmatchinfo,0,0,\"rc=true&issiegematch=1&state=5&players=12&"
            "ac_players=9&round=2&\"");
        send(
            "rc,match.getsiegeinfo,0,0,\"rc=true&clanid1=K1&clanid2=K2&clanplayers1=7&"
            "clanscore1=120&clanplayers2=5&clanscore2=80&\"");
        send(rounds);
        return bracket;
    }

    std::shared_ptr<VHRooms> hub;
};

// The list with a page of every row kind, the banner over the hub, and
// brackets: 4 players mid-semifinal, 64 in the final, ended, and a siege;
// at a phone's and a desktop's size in both languages, saved to be looked at.
TEST(MatchesPicture, TheListTheBannerAndTheBrackets) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        // A failed ASSERT returns from this lambda only, not from the whole test.
        MatchesClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        // Opening the hub with a tournament set must have brought up the banner, or the picture
        // would lack it.
        ASSERT_TRUE(c.app->getPreviousVHScreen("VHMatchPop"));
        c.draw("matches_banner" + suffix);

        c.hub->matchesClicked();
        auto list = std::dynamic_pointer_cast<VHMatches>(c.app->getPreviousVHScreen("VHMatches"));
        ASSERT_TRUE(list);
        // The last number of the header is the count of rows and must follow the size of kRows.
        // The six numbers put before each row fill the columns ahead of its id.
        std::string page = "col,match.getmatches,a,b,c,0,6@@@";
        for (const char* row : kRows) page += std::string("1,2,3,4,5,6,") + row + "@@@";
        c.send(page);
        c.send("col,match.getmatches,a,b,c,0,0@@@");
        c.draw("matches_list" + suffix);
        list->btnCloseClicked();
        c.settle();

        struct Scene {
            const char* name;
            int players;
            standin::BracketStage stage;
            bool live;
        };
        const Scene scenes[] = {
            {"bracket4_semifinal", 4, standin::BracketStage::FirstRound, true},
            {"bracket64_final", 64, standin::BracketStage::Final, false},
            {"bracket64_ended", 64, standin::BracketStage::Ended, false},
        };
        for (const auto& s : scenes) {
            const auto scenario =
                standin::Scenario::parse(standin::bracketScenario(s.players, s.stage));
            ASSERT_TRUE(scenario);
            // The written requests are not dropped here, unlike in openSiege, because serve needs
            // them to choose its answers.
            c.app->unloadAllScreens();
            c.app->transitionToEx(std::nullopt, "VHMachViewEx", true, [&](ScreenBase& b) {
                dynamic_cast<VHMachViewEx&>(b).matchId = "M-" + std::to_string(s.players);
            });
            c.serve(*scenario);
            // Only the semifinal gets live messages. With the 20 frames inside send, the 12 more
            // make 32 frames, about a second, after the last one.
            if (s.live) {
                c.send(
                    "exec,match.evt.refreshplayerslife,0,0,\"id=R1-1&player1=P1&"
                    "player1percent=80&player2percent=35&\"");
                c.send("exec,match.evt.calculatinground,0,0,\"round=2&\"");
                c.settle(12);
            }
            c.draw("matches_" + std::string(s.name) + suffix);
        }

        c.openSiege(
            "col,match.getmatchduelrounds,0,0,0,0,2@@@0,0,0,0,0,0,\"S-1\",\"2\","
            "\"Tordek\",\"Osric\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"PRF-WARLORD\","
            "\"PRF-ALCHEMIST\"@@@0,0,0,0,0,0,\"S-2\",\"2\",\"Ysolde\",\"Garm\",\"1\","
            "\"Garm\",\"\",\"\",\"\",\"\",\"\",\"\",\"PRF-RUNEMASTER\",\"PRF-WIZARD\"@@@");
        c.draw("matches_siege" + suffix);
    });
}

// A round of players with long nicks: each nick stays in its box, set
// smaller or cut; saved to be looked at.
TEST(MatchesPicture, LongNicksStayInTheirBracketBoxes) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        MatchesClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        auto bracket = c.openSiege(
            "col,match.getmatchduelrounds,0,0,0,0,2@@@0,0,0,0,0,0,\"S-1\",\"2\","
            "\"Bartholomew_the_Unyielding\",\"Guillermina Fernández\",\"0\",\"\",\"\",\"\","
            "\"\",\"\",\"\",\"\",\"PRF-WARLORD\",\"PRF-ALCHEMIST\"@@@0,0,0,0,0,0,\"S-2\","
            "\"2\",\"Ysolde\",\"Maximiliano_Castellanos\",\"1\",\"Ysolde\",\"\",\"\",\"\","
            "\"\",\"\",\"\",\"PRF-RUNEMASTER\",\"PRF-WIZARD\"@@@");
        ASSERT_TRUE(bracket);
        c.draw("matches_bracket_long_nicks" + suffix);
        int named = 0;
        // Numbers without a box, and boxes hidden or without a nick, are skipped, so the loop may
        // run past the boxes this bracket has.
        for (int n = 1; n <= 64; ++n) {
            const VHMachViewEx::Box* box = bracket->box(n);
            if (!box || !box->name || !box->name->visible() || box->nick.empty()) continue;
            ++named;
            // The drawn text is measured rather than the label, and only its left and right edges
            // are held to the box.
            const Rect drawn = test::drawnText(*box->name);
            EXPECT_GE(drawn.x, box->back->x()) << box->nick;
            EXPECT_LE(drawn.x + drawn.width, box->back->x() + box->back->width()) << box->nick;
        }
        // Two rows of two nicks give 4; without this count the loop would pass even if no nick
        // were shown.
        EXPECT_EQ(named, 4);
    });
}

}  // namespace
}  // namespace vh
