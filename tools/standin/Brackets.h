#pragma once

#include <string>
#include <vector>

namespace vh::standin {

// How far a generated tournament has got when the client looks at it.
enum class BracketStage {
    Open,        // players subscribed, no round played
    FirstRound,  // the first round's duels running
    Final,       // every round but the final over, the final running
    Ended,       // the final won
    Cancelled,   // called off during its first round
};

// A single-elimination tournament of `players` players P1, P2... paired in
// order each round; an odd count gives the last player of the round a bye
// (a pairing without a second player, won at once). The first player of a
// pairing wins it.
struct Bracket {
    struct Duel {
        std::string id;
        int round = 0;
        std::string nick1;
        std::string nick2;
        std::string winner;
    };
    // The rounds from the first to the final.
    std::vector<std::vector<Duel>> rounds;

    static Bracket of(int players);
};

// A stand-in scenario of the tournament "M-<players>" at that stage: the
// match information, every round's rows (a round still to come listed
// empty), each duel's result, the observer's subscription, and with `live`
// the pushes that follow the entry over time: life of the running duels,
// their results, the next round, and the end (or the cancel); a
// participant (`participant`) is moved into a duel of the next round by
// "match.evt.gotoduel".
std::string bracketScenario(int players, BracketStage stage, bool live = false,
                            bool participant = false);

}  // namespace vh::standin
