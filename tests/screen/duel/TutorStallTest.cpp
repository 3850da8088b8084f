/*
 * Runs a guided duel for 9000 frames under a seeded random mix of packets and player actions. A
 * frame may queue a packet, takes at most one action picked by a percent roll, and then lets the
 * duel run. After that it checks that a combat the tutorial stopped still has one of its boxes
 * open and that the stall watch stays under 5000 ms. The final counts keep a run from passing when
 * no combat was ever paused.
 */
#include <cstdlib>

#include "screen/duel/TutorFixture.h"
#include "support/DuelReplay.h"
#include "support/DuelStream.h"

namespace vh::test {
namespace {

// The guided duel's packets, bent, while a player taps Continue, Skip,
// cards and the magnifier at random and the handlers call the tutorial
// where they will: the pump never waits with nothing to resume it, and a
// combat the tutorial stopped always has its box on screen.
class TutorStall : public TutorScreens {
  protected:
    std::vector<std::string> messages() {
        auto scenario = standin::Scenario::load(VH_SCENARIO_DIR "/duel-tutor.txt");
        EXPECT_TRUE(scenario);
        std::vector<std::string> out;
        if (!scenario) return out;
        // Both ids take ten characters, so the replacement moves nothing else. The search resumes
        // at the same place, which now reads D1, and so cannot find it again.
        for (auto m : scenarioMessages(*scenario)) {
            // The screen keeps only its own duel's packets.
            for (auto at = m.find("duelid=T1&"); at != std::string::npos;
                 at = m.find("duelid=T1&", at))
                m.replace(at, 10, "duelid=D1&");
            out.push_back(std::move(m));
        }
        return out;
    }
    // The box a finger reaches: the last one opened.
    std::shared_ptr<VHTutorialMsg> topBox() const {
        // Later children overwrite earlier ones, and with no box the result is null, so callers
        // must know that a box is open.
        std::shared_ptr<VHTutorialMsg> top;
        for (const auto& child : app->classicScreens().children()) {
            if (auto b = std::dynamic_pointer_cast<VHTutorialMsg>(child)) top = b;
        }
        return top;
    }
    // The target is set by hand and the event goes straight to the duel, so a card gets its tap
    // even with a box open over it.
    void touchCard(const VHDuelEx::CardView& target, TouchPhase phase) {
        Event e(EventType::Touch, true);
        e.phase = phase;
        e.target = target;
        e.stagePoint = {target->x() + target->width() / 2, target->y() + target->height() / 2};
        duel->onTouch(e);
    }
    // Looks through the whole list, not just its last entry, because an information box may lie
    // over the combat's own.
    bool combatBoxShown() const {
        for (const auto& code : boxes()) {
            if (code == "EXPLAIN_ATTACK_MECH" || code == "ATTACKING_DEFENDER" ||
                code == "ATTACKRANGECREATURE" || code == "ATTACKING_NODEFENDER")
                return true;
        }
        return false;
    }
};

TEST_F(TutorStall, TapsAndLaunchesAmongRandomPacketsNeverLeaveThePumpOrACombatWaiting) {
    DuelStream stream(messages());
    const char* seedText = std::getenv("VH_STALL_SEED");
    // Without the variable the draws are the same in each run, so a failure repeats; a decimal
    // number in it gives another sequence.
    SeededRandom draws(seedText ? std::strtoull(seedText, nullptr, 10) : 20261228);
    // Gives 0 to n - 1: a draw of 0.5 with n = 100 gives 50. n must not be zero because of the
    // modulo, hence the test for an empty card list further down.
    const auto below = [&draws](size_t n) { return static_cast<size_t>(draws.next() * n) % n; };
    // The power must stay first: attackers are drawn from index 1 on, so that a power never
    // attacks.
    const std::vector<std::string> codes = {"POW-FIRE", "CRE-WOLF", "CRE-WOLF2", "CRE-WOLFSHEPHERD",
                                            "CRE-ARCHER"};
    StallWatch watch;
    bool combatPaused = false;
    int delayedDuringPause = 0;
    int pauses = 0;
    int n = 0;
    for (int frame = 0; frame < 30 * 300; ++frame) {
        if (frame % 3 == 0) duel->pendingRules.emplace_back(stream.next(draws));
        // A branch whose extra condition fails passes its roll on: a 3 with no box open becomes an
        // invocation, and an 11 during a pause becomes a combat end.
        const auto roll = below(100);
        if (roll < 6 && !boxes().empty()) {
            if (auto ok = topBox()->childByName("btnAddNew"); ok && ok->visible()) press(ok);
        } else if (roll == 6 && below(20) == 0 && !boxes().empty()) {
            duel->tutorialSkipped();
        } else if (roll < 10) {
            duel->myCurrentTurn = static_cast<int>(below(4));
            auto c = card("C" + std::to_string(++n), codes[below(codes.size())], below(2) == 0);
            duel->tutorialOnOwnInvocation(c);
        } else if (roll < 13 && !combatPaused) {
            duel->lastCardAttaking =
                card("A" + std::to_string(++n), codes[1 + below(codes.size() - 1)], false);
            duel->lastCardDefending =
                below(2) ? card("D" + std::to_string(n), "CRE-WOLF", false, 1) : nullptr;
            // The resume is found by counting this list after the frame, so an entry from an
            // earlier combat would end the new pause at once.
            duel->calls.clear();
            if (duel->tutorialPausesCombat()) {
                combatPaused = true;
                ++pauses;
            }
        } else if (roll < 15) {
            duel->activePlayer = below(2) ? "Hero" : "Rival";
            duel->atttacksDone = static_cast<int>(below(3));
            duel->tutorialOnCombatEnd();
        } else if (roll == 15) {
            if (!VHTutorialMsg::isStepDone("DEATHMODE")) duel->launchTutorialStep("DEATHMODE");
        } else if (roll == 16) {
            duel->launchTutorialStep(below(2) ? "HAND_FULL" : "YELLOW_CARD");
        } else if (roll < 22) {
            // A finger on a card of the own hand or board, once or twice;
            // the zoomed card when one is open, as that is how it closes.
            std::vector<VHDuelEx::CardView> cards = duel->playerHandCards[0];
            cards.insert(cards.end(), duel->playerCards[0].begin(), duel->playerCards[0].end());
            VHDuelEx::CardView target =
                duel->isZoomActive ? duel->lastZoomedCard
                                   : (cards.empty() ? nullptr : cards[below(cards.size())]);
            if (target) {
                const int taps = below(2) ? 2 : 1;
                for (int t = 0; t < taps; ++t) {
                    touchCard(target, TouchPhase::Began);
                    touchCard(target, TouchPhase::Ended);
                }
            }
        } else if (roll == 22 && duel->btnLupa && duel->btnLupa->visible()) {
            duel->btnZoomClicked();
        } else if (roll == 17) {
            // A new character: the counters and the skip go.
            VHTutorialMsg::forgetStepsShown();
            app->player().apply([&](PlayerRecord& r) { r.duelTutorialSkipped = false; });
        }
        // Read before the frame, since the delayed launch may happen inside it.
        const bool armed = !duel->launchTutorialStepDelayedExec.empty();
        runFrames(1);
        // Must come before the box check: a combat that resumed in this frame has rightly lost its
        // box.
        if (combatPaused && duel->count("completeDefenseMove2 again") > 0) combatPaused = false;
        if (combatPaused && armed && duel->hasRunningTween()) ++delayedDuringPause;
        if (combatPaused) {
            ASSERT_TRUE(combatBoxShown()) << "a stopped combat without its box, frame " << frame;
        }
        watch.look(*duel, clock.nowMs());
        ASSERT_LT(watch.longestMs, 5000) << "frame " << frame;
    }
    EXPECT_GT(pauses, 0);
    EXPECT_GT(delayedDuringPause, 0) << "a delayed launch ran during a combat pause";
}

}  // namespace
}  // namespace vh::test
