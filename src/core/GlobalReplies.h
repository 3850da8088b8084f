#pragma once

#include <string>

#include "api/APIPackage.h"

namespace vh {

class Vorhast;

// What the client does with a server message before any screen sees it: a
// ban in force resets the client; the player's own information, ranking
// positions, tournament events and the move into a tournament duel,
// forbidden skills, friends, live siege events, operator broadcasts and
// finished quests change the global state; chat traffic goes to the two
// chat panels. Rules it does not know pass unchanged.
class GlobalReplies {
  public:
    explicit GlobalReplies(Vorhast& app);

    // Applies the package's global effects; true when it goes on to the
    // active listener as well.
    bool handle(const APIPackage& package);

    // The answers a screen asked for that change the player's state: the
    // world login it accepted (the profession, the room, the reset notice
    // and the tournament the player is in), a tournament it joined (the
    // minutes before its start), its own tournament duel lost or cancelled,
    // the learn points a granted learn or promotion cost and those a
    // reallocation left.
    void worldLoginAccepted(const APIPackage& p);
    void tournamentJoined(std::string matchId, int minutesToStart, bool isSiege = false);
    void ownTournamentDuelEnded();
    void learnPointsSpent(int cost);
    void learnPointsAre(int points);
    // A kingdom the player founded: he is its emperor until his record comes
    // anew; an id that is not a plain token is not kept.
    void kingdomFounded(const std::string& kingdomId);

  private:
    void refreshOwnPlayer(const APIPackage& p);
    void rankingPosition(const APIPackage& p);
    void forbiddenSkills(const APIPackage& p);
    void friends(const APIPackage& p);
    void moveIntoTournamentDuel(const APIPackage& p);
    // The tournament events; each acts only on the player's own match.
    bool isOwnTournament(const APIPackage& p) const;
    void endOwnTournament();
    void operatorBroadcast(const APIPackage& p);
    bool broadcastIsForThisPlayer(const APIPackage& p) const;
    void liveEvents(const APIPackage& p);
    void chatHandOver(const APIPackage& p, const std::string& rule);

    Vorhast& app_;
};

}  // namespace vh
