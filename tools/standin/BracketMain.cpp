// Prints the stand-in scenario of a generated tournament, for local runs:
//   vh_standin_bracket PLAYERS [open|first|final|ended|cancelled] [live] [participant]
#include <charconv>
#include <cstdio>
#include <string_view>

#include "standin/Brackets.h"

// Everything is checked before the scenario is built, so standard output carries either a scenario
// or nothing; complaints go to standard error with exit code 2.
int main(int argc, char** argv) {
    using vh::standin::BracketStage;
    int players = 0;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PLAYERS [stage] [live] [participant]\n", argv[0]);
        return 2;
    }
    const std::string_view count = argv[1];
    // Text that starts with no number, or with one too large for an int, leaves players at 0 and
    // fails the range check below; "16x" reads as 16.
    std::from_chars(count.data(), count.data() + count.size(), players);
    if (players < 2 || players > 1024) {
        std::fprintf(stderr, "PLAYERS: 2 to 1024\n");
        return 2;
    }
    BracketStage stage = BracketStage::Final;
    bool live = false;
    bool participant = false;
    // The words may come in any order. Of several stages the last one counts, and without one the
    // stage stays Final.
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "open")
            stage = BracketStage::Open;
        else if (a == "first")
            stage = BracketStage::FirstRound;
        else if (a == "final")
            stage = BracketStage::Final;
        else if (a == "ended")
            stage = BracketStage::Ended;
        else if (a == "cancelled")
            stage = BracketStage::Cancelled;
        else if (a == "live")
            live = true;
        else if (a == "participant")
            participant = true;
        else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    std::fputs(vh::standin::bracketScenario(players, stage, live, participant).c_str(), stdout);
    return 0;
}
