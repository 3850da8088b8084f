#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/player/ChangeSignal.h"

namespace vh {

// The one tournament or siege the player is subscribed to. The client's
// global replies alone keep it current: a round begins, a round is reached,
// the tournament ends, and the answers screens asked for and hand on (the
// world login, a join, an own tournament duel lost). The banner and the
// lists read it, and hear every change through onChange.
class TournamentState {
  public:
    struct Fields {
        std::optional<std::string> id;
        bool started = false;
        bool isSiege = false;
        // Minutes before the start, as counted at timeStamp (the clock's ms).
        int timeToStart = 0;
        std::optional<int64_t> timeStamp;
        std::optional<std::string> currentRound;
    };

    const Fields& get() const { return fields_; }
    const Fields* operator->() const { return &fields_; }
    bool has() const { return fields_.id.has_value(); }

    void enter(std::string id, bool started, int timeToStart,
               std::optional<std::string> currentRound, bool isSiege, int64_t nowMs) {
        fields_ =
            Fields{std::move(id), started, isSiege, timeToStart, nowMs, std::move(currentRound)};
        changed_.notify();
    }
    // Keeps the time, round and siege fields as they were.
    void leave() {
        fields_.id.reset();
        fields_.started = false;
        changed_.notify();
    }
    // The first round began.
    void begin() {
        fields_.started = true;
        fields_.currentRound.emplace("1");
        changed_.notify();
    }
    void reachRound(std::optional<std::string> round) {
        fields_.currentRound = std::move(round);
        changed_.notify();
    }
    // Nothing known, as a client starts.
    void clear() {
        fields_ = Fields{};
        changed_.notify();
    }

    Subscription onChange(std::function<void()> listener) {
        return changed_.subscribe(std::move(listener));
    }

  private:
    Fields fields_;
    ChangeSignal changed_;
};

}  // namespace vh
