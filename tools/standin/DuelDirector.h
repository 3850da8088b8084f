#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/Scenario.h"

namespace vh::standin {

// What the director needs to know of a card to play it.
struct CardStats {
    enum class Kind { Other, Power, Creature, Object };
    Kind kind = Kind::Other;
    int attack = 0;
    int defense = 0;
    int life = 0;
    int cost = 0;    // the power a creature or object takes to come out
    int energy = 1;  // what one use of a power pays
    bool ranged = false;
};
using CardBook = std::map<std::string, CardStats, std::less<>>;

// The cards of a card source text (assets/cards/cards.txt): "[CODE]" blocks
// with "TYPE: n" and "SKILL: NAME VALUE" lines. Anything else is passed over.
CardBook readCardBook(std::string_view source);

// Plays the duels of a scenario's `duel` scripts against the one player of
// the stand-in, as a world server would: it seats the player against the
// scripted opponent when they create, join or are sent to a duel, keeps
// each seat's deck, hand, board and life, answers the player's moves with
// the events that follow them, refuses a move the table could not make, and
// plays the opponent's turns by a simple policy. The fight rule is one: each
// creature takes the other's attack less its own defence; an attack nobody
// defends goes whole to the defending player's life.
class DuelDirector {
  public:
    DuelDirector(std::vector<DuelScript> scripts, CardBook cards);
    ~DuelDirector();
    DuelDirector(const DuelDirector&) = delete;
    DuelDirector& operator=(const DuelDirector&) = delete;

    // The answer and pushed events for a request of `character` (the nick
    // of the world login), or none when the request is not the director's.
    std::optional<std::vector<Action>> answer(std::string_view rule, std::string_view params,
                                              std::string_view character);

    // Per-seat state, for tests: the cards in hand and on the board by id,
    // and the life; none for a duel the director does not hold.
    struct SeatView {
        std::vector<std::string> hand;
        std::vector<std::string> board;
        int life = 0;
        size_t deck = 0;
    };
    std::optional<SeatView> seat(std::string_view duelId, bool opponent) const;

  private:
    struct Duel;
    struct Seat;
    struct Card;
    using Reply = std::vector<Action>;

    const DuelScript* scriptFor(const std::map<std::string, std::string, std::less<>>& params,
                                std::string_view character) const;
    Duel& open(const std::string& id, const DuelScript& script, std::string_view player,
               bool playerCreates);
    Duel* find(const std::map<std::string, std::string, std::less<>>& params);

    void start(Duel& d, Reply& out);
    void opening(Duel& d, Reply& out);
    void beginTurn(Duel& d, int seat, Reply& out);
    void draw(Duel& d, int seat, Reply& out);
    void opponentTurn(Duel& d, Reply& out);
    void nextOpponentAttack(Duel& d, Reply& out);
    void fight(Duel& d, int attackerSeat, const std::string& attackerId,
               const std::optional<std::string>& defenderId, Reply& out);
    void bringOut(Duel& d, int seat, size_t handIndex, Reply& out);
    void finish(Duel& d, int loser, bool surrendered, Reply& out);

    void send(Reply& out, std::string bytes) const;
    void event(Duel& d, Reply& out, std::string_view rule, const std::string& params) const;
    void pause(const Duel& d, Reply& out) const;

    std::vector<DuelScript> scripts_;
    CardBook cards_;
    std::map<std::string, std::unique_ptr<Duel>, std::less<>> duels_;
    int created_ = 0;
};

}  // namespace vh::standin
