/*
 * Plays both sides of a scripted card duel: it keeps the table's state and answers each request
 * with an ordered list of messages and delays. The answer method finds or opens the duel, checks
 * that the request fits the moment, sends the reply and then appends the events that follow from
 * it. Ending the player's turn runs the opponent's turn up to its first attack; the defence
 * request settles that fight and resumes the remaining attacks, until the turn returns to the
 * player. No lock is taken here, so calls must not overlap.
 */
#include "standin/DuelDirector.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <deque>
#include <sstream>

#include "standin/Accounts.h"

namespace vh::standin {

namespace {

using Params = std::map<std::string, std::string, std::less<>>;

// These index Duel::seats, and 1 - seat gives the other side; fight and finish depend on the
// values being 0 and 1.
constexpr int kPlayer = 0;
constexpr int kOpponent = 1;
// The table's room for each kind of card on a seat's board.
constexpr int kMaxCreatures = 3;
constexpr int kMaxPowers = 5;
// What the player's own seat shows in the waiting room: the director knows
// the character by its nick only.
constexpr std::string_view kPlayerProfession = "PRF-WIZARD";

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Reads the leading digits and ignores what follows, so "12 x" gives 12; text that starts with no
// number, or with one beyond int, gives 0.
int numberOf(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string param(const Params& params, std::string_view key) {
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

}  // namespace

// Reads sections of the form "[CODE]" followed by TYPE: and SKILL: lines. Lines before the first
// section are skipped, and a code that appears again continues its earlier entry. "SKILL:
// SKILL-C-ATTACK 3" sets attack to 3; a skill without a number counts as 0, and unknown names are
// passed over.
CardBook readCardBook(std::string_view source) {
    CardBook book;
    CardStats* card = nullptr;
    std::istringstream in{std::string(source)};
    for (std::string raw; std::getline(in, raw);) {
        std::string_view line = trimmed(raw);
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            card = &book[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        if (!card) continue;
        if (line.starts_with("TYPE:")) {
            switch (numberOf(trimmed(line.substr(5)))) {
                case 2:
                    card->kind = CardStats::Kind::Power;
                    break;
                case 3:
                    card->kind = CardStats::Kind::Creature;
                    break;
                case 4:
                    card->kind = CardStats::Kind::Object;
                    break;
                default:
                    card->kind = CardStats::Kind::Other;
            }
        } else if (line.starts_with("SKILL:")) {
            std::string_view rest = trimmed(line.substr(6));
            const size_t space = rest.find(' ');
            const std::string_view name = rest.substr(0, space);
            const int value =
                space == std::string_view::npos ? 0 : numberOf(trimmed(rest.substr(space)));
            if (name == "SKILL-C-ATTACK") card->attack = value;
            if (name == "SKILL-C-DEFENSE") card->defense = value;
            if (name == "SKILL-C-PV") card->life = value;
            if (name == "SKILL-C-INVPOWER" || name == "SKILL-O-INVPOWER") card->cost = value;
            if (name == "SKILL-P-POWER") card->energy = value;
            if (name == "SKILL-C-RANGE") card->ranged = true;
        }
    }
    return book;
}

// One dealt copy of a card. The id names this copy in the messages, while the code, which copies
// share, names its definition; life is what the fights have left of stats.life.
struct DuelDirector::Card {
    std::string id;
    std::string code;
    CardStats stats;
    int life = 0;
    // Spent for this turn: a power that gave its energy or a creature that attacked. beginTurn
    // clears it for the seat whose turn starts.
    bool used = false;

    bool is(CardStats::Kind kind) const { return stats.kind == kind; }
};

// A card lies in one of deck, hand and board at a time and moves only forward through them; a
// fallen creature leaves the board for good. The front of the deck is its top.
struct DuelDirector::Seat {
    std::string nick;
    int level = 1;
    std::string profession;
    std::deque<Card> deck;
    std::vector<Card> hand;
    std::vector<Card> board;
    int life = 20;
    bool ready = false;

    Card* onBoard(std::string_view id) {
        auto it =
            std::find_if(board.begin(), board.end(), [&](const Card& c) { return c.id == id; });
        return it == board.end() ? nullptr : &*it;
    }
    std::optional<size_t> inHand(std::string_view id) const {
        for (size_t i = 0; i < hand.size(); ++i) {
            if (hand[i].id == id) return i;
        }
        return std::nullopt;
    }
    int count(CardStats::Kind kind) const {
        return static_cast<int>(
            std::count_if(board.begin(), board.end(), [&](const Card& c) { return c.is(kind); }));
    }
    bool hasCreatures() const {
        const auto creature = [](const Card& c) { return c.is(CardStats::Kind::Creature); };
        return std::any_of(deck.begin(), deck.end(), creature) ||
               std::any_of(hand.begin(), hand.end(), creature) ||
               std::any_of(board.begin(), board.end(), creature);
    }
};

// Waiting becomes Running through start, and Running becomes Over through finish. A finished duel
// stays in duels_ so that its result can be asked for, until the player leaves it.
struct DuelDirector::Duel {
    enum class Stage { Waiting, Running, Over };
    std::string id;
    DuelScript script;
    std::array<Seat, 2> seats;
    bool playerCreates = false;
    bool opponentSeated = false;
    Stage stage = Stage::Waiting;
    // Guards the opening hands, which the first request for the table's cards sets off, against
    // being dealt again on a later one.
    bool openingSent = false;
    int active = kPlayer;
    int turns = 0;
    // The creature or object of the player's hand being paid for.
    std::optional<std::string> selected;
    // Energy given so far towards selected; it returns to 0 with every new selection, finished
    // payment and change of turn.
    int paid = 0;
    // The opponent's attacker waiting for the player's defence, and the
    // creatures still to attack this turn.
    std::optional<std::string> pendingAttacker;
    std::deque<std::string> attackers;
    int winner = -1;
};

DuelDirector::DuelDirector(std::vector<DuelScript> scripts, CardBook cards)
    : scripts_(std::move(scripts)), cards_(std::move(cards)) {}

// Defined here because Duel is a complete type only from this point on, and destroying the owned
// duels needs that.
DuelDirector::~DuelDirector() = default;

// The first script that fits wins, so a general one placed early hides the specific ones after it:
// an empty character fits anyone, and a script without conditions fits any request.
const DuelScript* DuelDirector::scriptFor(const Params& params, std::string_view character) const {
    for (const auto& script : scripts_) {
        if (!script.character.empty() && script.character != character) continue;
        const bool matches =
            std::all_of(script.conditions.begin(), script.conditions.end(), [&](const auto& want) {
                auto it = params.find(want.first);
                return it != params.end() && it->second == want.second;
            });
        if (matches) return &script;
    }
    return nullptr;
}

// Sets up both seats with full decks and empty hands and stores the duel, replacing one already
// held under the id. The script is copied in, and the opponent is ready from the start. Cards are
// dealt in script order with ids H1, H2... for the player and O1, O2... for the opponent, so an id
// tells its owner and two copies of a card stay distinct.
DuelDirector::Duel& DuelDirector::open(const std::string& id, const DuelScript& script,
                                       std::string_view player, bool playerCreates) {
    auto duel = std::make_unique<Duel>();
    duel->id = id;
    duel->script = script;
    duel->playerCreates = playerCreates;
    duel->opponentSeated = !playerCreates;
    const auto deal = [&](Seat& seat, const std::vector<std::string>& codes, char prefix) {
        int n = 0;
        for (const auto& code : codes) {
            Card card;
            card.id = prefix + std::to_string(++n);
            card.code = code;
            if (auto it = cards_.find(code); it != cards_.end()) card.stats = it->second;
            card.life = card.stats.life;
            seat.deck.push_back(std::move(card));
        }
        seat.life = script.life;
    };
    Seat& own = duel->seats[kPlayer];
    own.nick = std::string(player);
    own.level = script.level;
    own.profession = std::string(kPlayerProfession);
    deal(own, script.playerDeck, 'H');
    Seat& other = duel->seats[kOpponent];
    other.nick = script.opponent;
    other.level = script.level;
    other.profession = script.profession;
    other.ready = true;
    deal(other, script.opponentDeck, 'O');
    Duel& d = *duel;
    duels_[id] = std::move(duel);
    return d;
}

DuelDirector::Duel* DuelDirector::find(const Params& params) {
    auto it = duels_.find(param(params, "id"));
    return it == duels_.end() ? nullptr : it->second.get();
}

std::optional<DuelDirector::SeatView> DuelDirector::seat(std::string_view duelId,
                                                         bool opponent) const {
    auto it = duels_.find(duelId);
    if (it == duels_.end()) return std::nullopt;
    const Seat& s = it->second->seats[opponent ? kOpponent : kPlayer];
    SeatView view;
    for (const auto& c : s.hand) view.hand.push_back(c.id);
    for (const auto& c : s.board) view.board.push_back(c.id);
    view.life = s.life;
    view.deck = s.deck.size();
    return view;
}

void DuelDirector::send(Reply& out, std::string bytes) const {
    Action action;
    action.bytes = std::move(bytes);
    out.push_back(std::move(action));
}

// params must be empty or end with "&", as the callers here write it; the duel's id goes in front.
void DuelDirector::event(Duel& d, Reply& out, std::string_view rule,
                         const std::string& params) const {
    send(out, eventMessage(rule, "duelid=" + d.id + "&" + params));
}

// Appends a delay to the list instead of waiting, so the duel's state is already at the end of the
// list when answer returns.
void DuelDirector::pause(const Duel& d, Reply& out) const {
    Action wait;
    wait.kind = Action::Kind::Delay;
    wait.amount = d.script.paceMs;
    out.push_back(wait);
}

void DuelDirector::start(Duel& d, Reply& out) {
    d.stage = Duel::Stage::Running;
    event(d, out, "duel.evt.duelrunning", "");
}

// The counts and lives first, then the player's turn and both hands, the
// player's face up and the opponent's face down.
void DuelDirector::opening(Duel& d, Reply& out) {
    d.openingSent = true;
    for (const Seat& s : d.seats) {
        event(d, out, "duel.evt.totalrunes",
              "nick=" + s.nick + "&count=" + std::to_string(s.deck.size()) + "&");
    }
    for (const Seat& s : d.seats) {
        event(d, out, "duel.evt.maxpv",
              "nick=" + s.nick + "&pv=" + std::to_string(d.script.life) + "&");
    }
    // Set directly rather than through beginTurn, which would draw an extra card. Turn 1 is also
    // what the attack request checks to refuse an attack in the opening turn.
    d.active = kPlayer;
    d.turns = 1;
    event(d, out, "duel.evt.beginplayerturn",
          "nick=" + d.seats[kPlayer].nick +
              "&turn_max_time=" + std::to_string(d.script.turnSeconds) + "&total_duel_time=0&");
    for (int seat : {kPlayer, kOpponent}) {
        Seat& s = d.seats[static_cast<size_t>(seat)];
        const int cards = seat == kPlayer ? d.script.hand : d.script.opponentHand;
        for (int i = 0; i < cards && !s.deck.empty(); ++i) draw(d, seat, out);
    }
}

// A turn refreshes the seat's cards and draws one.
void DuelDirector::beginTurn(Duel& d, int seat, Reply& out) {
    Seat& s = d.seats[static_cast<size_t>(seat)];
    d.active = seat;
    ++d.turns;
    // A half-paid card is forgotten at the change of turn, and the energy given to it does not
    // carry over.
    d.selected.reset();
    d.paid = 0;
    // Time is counted as 30 seconds for each earlier turn: turn 3 reports 60.
    event(d, out, "duel.evt.beginplayerturn",
          "nick=" + s.nick + "&turn_max_time=" + std::to_string(d.script.turnSeconds) +
              "&total_duel_time=" + std::to_string((d.turns - 1) * 30) + "&");
    for (auto& c : s.board) c.used = false;
    event(d, out, "duel.evt.activaterunes", "nick=" + s.nick + "&");
    if (!s.deck.empty()) draw(d, seat, out);
}

// The top card of the deck into the hand, face down for the opponent.
void DuelDirector::draw(Duel& d, int seat, Reply& out) {
    // The deck must not be empty; both callers check it first.
    Seat& s = d.seats[static_cast<size_t>(seat)];
    Card card = std::move(s.deck.front());
    s.deck.pop_front();
    std::string shown = "nick=" + s.nick + "&";
    if (seat == kPlayer) shown += "definition_code=" + card.code + "&";
    event(d, out, "duel.evt.shownewrune", shown + "id=" + card.id + "&");
    s.hand.push_back(std::move(card));
}

// Moves a hand card onto the board with full life and unused, so a creature may attack in the turn
// it arrives. It checks neither room nor payment, which are the callers' part. Erasing shifts the
// later hand cards down by one, and adding to the board may move its cards, so earlier indices and
// pointers are stale afterwards.
void DuelDirector::bringOut(Duel& d, int seat, size_t handIndex, Reply& out) {
    Seat& s = d.seats[static_cast<size_t>(seat)];
    Card card = std::move(s.hand[handIndex]);
    s.hand.erase(s.hand.begin() + static_cast<std::ptrdiff_t>(handIndex));
    card.life = card.stats.life;
    card.used = false;
    event(d, out, "duel.evt.invokerune",
          "nick=" + s.nick + "&definition_code=" + card.code + "&id=" + card.id + "&");
    s.board.push_back(std::move(card));
    if (seat == kPlayer) {
        d.selected.reset();
        d.paid = 0;
    }
}

// The opponent's turn: its powers out, then every creature it can pay for
// (a trainer's for nothing), then each fresh creature attacks in turn, the
// next once the player has answered the one before.
void DuelDirector::opponentTurn(Duel& d, Reply& out) {
    Seat& s = d.seats[kOpponent];
    // Checked before the turn begins, so a trainer that has run out of creatures gives up without
    // drawing.
    if (d.script.trainer && !s.hasCreatures()) {
        finish(d, kOpponent, true, out);
        return;
    }
    beginTurn(d, kOpponent, out);
    // The index stands still after a card leaves, because the next one has slid into its place.
    for (size_t i = 0; i < s.hand.size();) {
        if (s.hand[i].is(CardStats::Kind::Power) && s.count(CardStats::Kind::Power) < kMaxPowers) {
            pause(d, out);
            bringOut(d, kOpponent, i, out);
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < s.hand.size();) {
        const Card& card = s.hand[i];
        if (!card.is(CardStats::Kind::Creature) ||
            s.count(CardStats::Kind::Creature) >= kMaxCreatures) {
            ++i;
            continue;
        }
        // Powers are taken in board order until the cost is met, and what they give beyond it is
        // lost: a cost of 3 from two powers of 2 uses both. A card that cannot be paid for is
        // passed over, and a cheaper one further on may still come out. The pointers lead into the
        // board, so the payment has to be finished before bringOut adds to it.
        std::vector<Card*> payment;
        int energy = 0;
        if (!d.script.trainer) {
            for (auto& p : s.board) {
                if (energy >= card.stats.cost) break;
                if (!p.is(CardStats::Kind::Power) || p.used) continue;
                payment.push_back(&p);
                energy += p.stats.energy;
            }
            if (energy < card.stats.cost) {
                ++i;
                continue;
            }
        }
        pause(d, out);
        for (Card* p : payment) {
            p->used = true;
            event(d, out, "duel.evt.activaterune", "nick=" + s.nick + "&id=" + p->id + "&");
        }
        bringOut(d, kOpponent, i, out);
    }
    // Ids rather than pointers are queued, since the queue outlives this call and the fights in
    // between remove cards from the board.
    d.attackers.clear();
    for (const auto& c : s.board) {
        if (c.is(CardStats::Kind::Creature) && !c.used) d.attackers.push_back(c.id);
    }
    nextOpponentAttack(d, out);
}

// Announces one attack and returns, leaving the fight open until the defence request settles it.
// With no attacker left it hands the turn to the player, so an opponent's turn that does not end
// the duel comes back to the player here.
void DuelDirector::nextOpponentAttack(Duel& d, Reply& out) {
    Seat& s = d.seats[kOpponent];
    while (!d.attackers.empty()) {
        const std::string id = d.attackers.front();
        d.attackers.pop_front();
        Card* attacker = s.onBoard(id);
        if (!attacker || attacker->used) continue;
        attacker->used = true;
        d.pendingAttacker = id;
        pause(d, out);
        event(d, out, "duel.evt.vorhast.attack", "nick=" + s.nick + "&id=" + id + "&");
        return;
    }
    d.pendingAttacker.reset();
    pause(d, out);
    beginTurn(d, kPlayer, out);
}

// Settles one attack and reports it. Both blows are worked out from the cards' stats before either
// life changes, so they land together: attack 5 against defence 2 does 3 damage, and a creature
// with life 4 stays at 1, while its own attack hits back in the same way. A defence above the
// attack gives 0, not healing. An undefended attack takes its full value from the seat's life.
void DuelDirector::fight(Duel& d, int attackerSeat, const std::string& attackerId,
                         const std::optional<std::string>& defenderId, Reply& out) {
    Seat& attacking = d.seats[static_cast<size_t>(attackerSeat)];
    Seat& defending = d.seats[static_cast<size_t>(1 - attackerSeat)];
    Card* attacker = attacking.onBoard(attackerId);
    if (!attacker) return;
    Card* defender = defenderId ? defending.onBoard(*defenderId) : nullptr;
    if (!defender) {
        const int damage = std::max(0, attacker->stats.attack);
        // Life stops at 0, while the message names the full blow: 5 against a life of 3 reports 5
        // damage and leaves 0.
        defending.life = std::max(0, defending.life - damage);
        event(d, out, "duel.evt.vorhast.combatresult",
              "nick=" + attacking.nick + "&defender=avatar&damagedone.0=" + std::to_string(damage) +
                  "&damagedoneplayer.0=" + defending.nick + "&");
        event(d, out, "duel.evt.setpv",
              "nick=" + defending.nick + "&pv=" + std::to_string(defending.life) + "&");
        if (defending.life == 0) finish(d, 1 - attackerSeat, false, out);
        return;
    }
    const int toDefender = std::max(0, attacker->stats.attack - defender->stats.defense);
    const int toAttacker = std::max(0, defender->stats.attack - attacker->stats.defense);
    defender->life = std::max(0, defender->life - toDefender);
    attacker->life = std::max(0, attacker->life - toAttacker);
    // Built before the fallen are removed, since both pointers go stale then. If both fall, the
    // defender is runedestroy.0 and the attacker runedestroy.1.
    std::string result = "nick=" + attacking.nick + "&defender=" + defender->id +
                         "&damagedone2defender=" + std::to_string(toDefender) +
                         "&defendercurrentlife=" + std::to_string(defender->life) +
                         "&damagedone2attacker=" + std::to_string(toAttacker) +
                         "&attackercurrentlife=" + std::to_string(attacker->life) + "&";
    int destroyed = 0;
    for (Card* fallen : {defender, attacker}) {
        if (fallen->life > 0) continue;
        result += "runedestroy." + std::to_string(destroyed++) + "=" + fallen->id + "&";
    }
    event(d, out, "duel.evt.vorhast.combatresult", result);
    for (Seat* seat : {&attacking, &defending}) {
        // Powers and objects may have a life of 0 without having fallen, so only creatures are
        // removed.
        std::erase_if(seat->board,
                      [](const Card& c) { return c.is(CardStats::Kind::Creature) && c.life <= 0; });
    }
}

// Takes the loser, and the other seat wins: 1 - loser turns 0 into 1 and 1 into 0. From here on
// the player's moves are refused, because they need the stage Running.
void DuelDirector::finish(Duel& d, int loser, bool surrendered, Reply& out) {
    d.stage = Duel::Stage::Over;
    d.winner = 1 - loser;
    d.pendingAttacker.reset();
    d.attackers.clear();
    const std::string& nick = d.seats[static_cast<size_t>(loser)].nick;
    if (surrendered) {
        event(d, out, "duel.evt.end.surrender", "nick=" + nick + "&");
    } else {
        event(d, out, "duel.evt.playerisdeath", "nick=" + nick + "&");
        event(d, out, "duel.evt.end.dead", "");
    }
}

// Nothing is returned when the director does not take the request: no scripts, no fitting script
// or duel, or a foreign rule. A request of its own that comes at the wrong moment gets a reply
// with rc=false. Within a branch the reply is sent first and the events after it, and the checks
// come before any change, so a refusal leaves the duel as it was.
std::optional<std::vector<Action>> DuelDirector::answer(std::string_view rule,
                                                        std::string_view paramText,
                                                        std::string_view character) {
    if (scripts_.empty()) return std::nullopt;
    const Params params = paramsOf(paramText);
    Reply out;
    const auto reply = [&](const std::string& text) { send(out, answerMessage(rule, text)); };
    const auto refuse = [&](std::string_view error) {
        reply("rc=false&error=" + std::string(error) + "&");
        return out;
    };

    if (rule == "duel.createduel" || rule == "duel.join") {
        const DuelScript* script = scriptFor(params, character);
        if (!script) return std::nullopt;
        std::string id = param(params, "id");
        if (rule == "duel.createduel") {
            // The number is raised before use, so a counter at 4 gives D105; an id in the request
            // is ignored.
            id = "D" + std::to_string(100 + ++created_);
        } else if (id.empty()) {
            return std::nullopt;
        }
        open(id, *script, character, rule == "duel.createduel");
        reply("rc=true&duelid=" + id + "&");
        return out;
    }
    if (rule == "rune.getdeckconfigs") {
        send(out, collectionMessage(rule, 1, {{"1", "Deck"}}));
        return out;
    }
    if (rule == "duel.ping") {
        reply("rc=true&");
        return out;
    }

    Duel* d = find(params);
    if (!d && rule == "duel.getduelinfo") {
        // Sent to a duel by the server (a tournament's next round): the
        // opponent is already seated and the duel starts once the player is.
        const std::string id = param(params, "id");
        const DuelScript* script = scriptFor(params, character);
        if (id.empty() || !script) return std::nullopt;
        d = &open(id, *script, character, false);
    }
    if (!d) return std::nullopt;
    Seat& own = d->seats[kPlayer];
    Seat& other = d->seats[kOpponent];
    const bool running = d->stage == Duel::Stage::Running;
    const bool myTurn = running && d->active == kPlayer && !d->pendingAttacker;
    const std::string runeId = param(params, "runeid");

    if (rule == "duel.getduelinfo") {
        reply("rc=true&duelid=" + d->id +
              "&player_creator=" + (d->playerCreates ? own.nick : other.nick) +
              "&turn_time=" + std::to_string(d->script.turnSeconds) + "&");
    } else if (rule == "duel.getduelplayers") {
        const auto row = [](const Seat& s, const char* team) {
            return std::vector<std::string>{
                "0",      s.nick, s.ready ? "1" : "0",     team,         "0",
                "0",      "0",    std::to_string(s.level), s.profession, "DEFAULT",
                "DEFAULT"};
        };
        std::vector<std::vector<std::string>> rows{row(own, "T1")};
        if (d->opponentSeated) rows.push_back(row(other, "T2"));
        send(out, collectionMessage(rule, static_cast<int>(rows.size()), rows));
        // In a duel the player created, the first listing shows the player alone and then lets the
        // opponent arrive, so the next one has both; a start before any listing is refused for
        // want of an opponent.
        if (!d->opponentSeated) {
            d->opponentSeated = true;
            pause(*d, out);
            event(*d, out, "duel.evt.playerjoined", "nick=" + other.nick + "&");
        }
    } else if (rule == "duel.isranked") {
        reply("rc=true&isranked=0&");
    } else if (rule == "duel.setplayerready") {
        own.ready = true;
        reply("rc=true&");
        if (!d->playerCreates && d->stage == Duel::Stage::Waiting) {
            pause(*d, out);
            start(*d, out);
        }
    } else if (rule == "duel.advduel.start") {
        if (!d->playerCreates) return refuse("ERROR_NOT_OWNER");
        if (d->stage != Duel::Stage::Waiting) return refuse("DUEL_ALREADY_STARTED");
        if (!d->opponentSeated) return refuse("ADV_DUEL_ERROR_NOT_ENOUGHT_TEAMS");
        reply("rc=true&");
        start(*d, out);
    } else if (rule == "duel.advduel.getplayerskillsvalues") {
        send(out,
             collectionMessage(rule, 2,
                               {{"0", "SKILL-A-MAXCRIATURESPAWN", std::to_string(kMaxCreatures)},
                                {"0", "SKILL-A-MAXPOWERSPAWN", std::to_string(kMaxPowers)}}));
    } else if (rule == "duel.advduel.getplayingavatars") {
        std::vector<std::vector<std::string>> rows;
        for (const Seat& s : d->seats) {
            rows.push_back({s.nick, "0", "0", "0", "0", "0", "0", "0",
                            std::to_string(s.hand.size()), std::to_string(d->script.life),
                            std::to_string(s.life)});
        }
        send(out, collectionMessage(rule, 2, rows));
    } else if (rule == "duel.advduel.getplayingrunes") {
        std::vector<std::vector<std::string>> rows;
        for (const Seat& s : d->seats) {
            for (const Card& c : s.board) {
                std::vector<std::string> r{s.nick, c.id, c.code};
                r.resize(13, "0");
                rows.push_back(std::move(r));
            }
        }
        send(out, collectionMessage(rule, static_cast<int>(rows.size()), rows));
        // The reply goes out before the opening events, and later requests get the reply alone.
        if (running && !d->openingSent) opening(*d, out);
    } else if (rule == "duel.advduel.getruneinfo") {
        reply("rc=true&runeid=" + runeId + "&");
    } else if (rule == "duel.advduel.invokerune") {
        if (!myTurn) return refuse("ERROR_WRONG_STATE");
        auto at = own.inHand(runeId);
        if (!at) return refuse("ERROR_OBJECT_NOT_EXISTS");
        // A creature or an object comes out when its payment is complete.
        if (!own.hand[*at].is(CardStats::Kind::Power)) return refuse("ERROR_WRONG_STATE");
        if (own.count(CardStats::Kind::Power) >= kMaxPowers)
            return refuse("ADV_DUEL_CANNOT_SPAWN_MORE_UNITS_OFTHIS_TYPE");
        reply("rc=true&");
        bringOut(*d, kPlayer, *at, out);
    } else if (rule == "duel.advduel.setselectedrune") {
        if (!myTurn) return refuse("ERROR_WRONG_STATE");
        auto at = own.inHand(runeId);
        if (!at || own.hand[*at].is(CardStats::Kind::Power)) {
            return refuse("ERROR_OBJECT_NOT_EXISTS");
        }
        const Card& card = own.hand[*at];
        // A free creature would come out at once, so the room is checked now; one with a cost is
        // checked when a power is activated for it.
        if (card.stats.cost <= 0 && card.is(CardStats::Kind::Creature) &&
            own.count(CardStats::Kind::Creature) >= kMaxCreatures)
            return refuse("ADV_DUEL_CANNOT_SPAWN_MORE_UNITS_OFTHIS_TYPE");
        d->selected = runeId;
        d->paid = 0;
        reply("rc=true&");
        if (card.stats.cost <= 0) bringOut(*d, kPlayer, *at, out);
    } else if (rule == "duel.advduel.activatepower") {
        if (!myTurn) return refuse("ERROR_WRONG_STATE");
        Card* power = own.onBoard(runeId);
        if (!power || !power->is(CardStats::Kind::Power)) return refuse("ERROR_OBJECT_NOT_EXISTS");
        if (power->used) return refuse("ERROR_OBJECT_ALREADY_USED");
        // The card being paid for, if one is selected and still in hand.
        const size_t paying =
            d->selected ? own.inHand(*d->selected).value_or(own.hand.size()) : own.hand.size();
        const bool pays = paying < own.hand.size();
        if (pays && own.hand[paying].is(CardStats::Kind::Creature) &&
            own.count(CardStats::Kind::Creature) >= kMaxCreatures)
            return refuse("ADV_DUEL_CANNOT_SPAWN_MORE_UNITS_OFTHIS_TYPE");
        // The power is spent even when no card is selected, and its energy then goes nowhere.
        power->used = true;
        reply("rc=true&id=" + power->id + "&");
        event(*d, out, "duel.evt.activaterune", "nick=" + own.nick + "&id=" + power->id + "&");
        if (pays) {
            // Payments add up over several requests: a cost of 3 with powers of 2 and 2 stands at
            // 2, then at 4, and the card comes out with the extra 1 dropped.
            d->paid += power->stats.energy;
            if (d->paid >= own.hand[paying].stats.cost) bringOut(*d, kPlayer, paying, out);
        }
    } else if (rule == "duel.advduel.vorhast.attack") {
        if (!myTurn) return refuse("ERROR_WRONG_STATE");
        // Turn 1 is the player's opening turn; the opponent's is 2, and the player may attack from
        // 3 on.
        if (d->turns <= 1) return refuse("MSG_ADVDUEL_VH_CANNOTATTACKFIRSTTURN");
        Card* attacker = own.onBoard(runeId);
        if (!attacker || !attacker->is(CardStats::Kind::Creature))
            return refuse("ERROR_OBJECT_NOT_EXISTS");
        if (attacker->used) return refuse("ERROR_OBJECT_ALREADY_USED");
        attacker->used = true;
        reply("rc=true&");
        event(*d, out, "duel.evt.vorhast.attack", "nick=" + own.nick + "&id=" + runeId + "&");
        // The opponent defends with a free creature that outlives the blow,
        // or with any free one when the blow would end it; a trainer always
        // defends, even with a creature that attacked, so that each lesson's
        // fight is shown.
        const Card* chosen = nullptr;
        // A blow of attack 4 against defence 1 is 3: a creature with life 4 outlives it and is
        // chosen at once, one with life 3 is only kept in reserve when 4 would also end the
        // opponent's life, and a later survivor still replaces it. A ranged attacker can be
        // stopped only by a ranged creature, for a trainer too.
        for (const Card& c : other.board) {
            if (!c.is(CardStats::Kind::Creature)) continue;
            if (attacker->stats.ranged && !c.stats.ranged) continue;
            if (c.used && !d->script.trainer) continue;
            const int blow = std::max(0, attacker->stats.attack - c.stats.defense);
            if (d->script.trainer || c.life > blow) {
                chosen = &c;
                break;
            }
            if (!chosen && attacker->stats.attack >= other.life) chosen = &c;
        }
        std::optional<std::string> defender;
        if (chosen) {
            defender = chosen->id;
            event(*d, out, "duel.evt.vorhast.defense",
                  "nick=" + other.nick + "&runeid=" + *defender + "&");
        }
        fight(*d, kPlayer, runeId, defender, out);
    } else if (rule == "duel.advduel.vorhast.defense") {
        if (!running || !d->pendingAttacker) return refuse("ERROR_WRONG_STATE");
        const Card* attacker = other.onBoard(*d->pendingAttacker);
        std::optional<std::string> defender;
        if (!runeId.empty()) {
            const Card* card = own.onBoard(runeId);
            if (!card || !card->is(CardStats::Kind::Creature))
                return refuse("ERROR_OBJECT_NOT_EXISTS");
            // A creature that attacked this round has no fight left in it.
            if (card->used) return refuse("ERROR_OBJECT_ALREADY_USED");
            if (attacker && attacker->stats.ranged && !card->stats.ranged)
                return refuse("MSG_ATTACKER_IS_RANGED");
            defender = runeId;
        }
        reply("rc=true&");
        if (defender) {
            event(*d, out, "duel.evt.vorhast.defense",
                  "nick=" + own.nick + "&runeid=" + *defender + "&");
        }
        // Copied before the reset, which would empty what fight reads. The reset comes first
        // because nextOpponentAttack may set the next attacker.
        const std::string attackerId = *d->pendingAttacker;
        d->pendingAttacker.reset();
        fight(*d, kOpponent, attackerId, defender, out);
        // The fight may have ended the player's life; going on would open a new turn in a finished
        // duel.
        if (d->stage == Duel::Stage::Running) nextOpponentAttack(*d, out);
    } else if (rule == "duel.advduel.endturn") {
        if (!myTurn) return refuse("ERROR_WRONG_STATE");
        reply("rc=true&");
        pause(*d, out);
        opponentTurn(*d, out);
    } else if (rule == "duel.advduel.discardcards") {
        // The director deals no second hand.
        return refuse("ERROR_WRONG_STATE");
    } else if (rule == "duel.surrender") {
        if (!running) return refuse("ERROR_WRONG_STATE");
        reply("rc=true&");
        finish(*d, kPlayer, true, out);
    } else if (rule == "duel.getduelresultsext") {
        const bool won = d->winner == kPlayer;
        reply(std::string("rc=true&won_xp=") + (won ? "120" : "20") + "&won_gold=" +
              (won ? "35" : "5") + "&final_state=" + (d->stage == Duel::Stage::Over ? "2" : "0") +
              "&iswinner=" + (won ? "1" : "0") + "&xptolevelup=180&");
    } else if (rule == "duel.unjoin" || rule == "duel.cancelduel" || rule == "duel.leave") {
        reply("rc=true&");
        // A copy, because d->id is destroyed along with the duel that the erase removes.
        const std::string gone = d->id;
        duels_.erase(gone);
    } else if (rule.starts_with("duel.")) {
        // The table's other requests (selectors, a conceded first turn)
        // have nothing to change here.
        reply("rc=true&");
    } else {
        return std::nullopt;
    }
    return out;
}

}  // namespace vh::standin
