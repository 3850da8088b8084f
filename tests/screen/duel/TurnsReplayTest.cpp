#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/gputext/BitmapTextField.h"
#include "support/DuelReplay.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {

using ::testing::ElementsAre;

// The recorded duel's later turns, watched frame by frame: whose turn it
// is, the clock's colour against its seconds, the warnings of each turn,
// both seats' life and what the screen called out.
class TurnsReplay : public DuelReplayRig {
  protected:
    void SetUp() override {
        // The recorded duel's cards, with the values its refreshes move.
        auto services = std::make_shared<FakeCardServices>();
        services->player = "Hero";
        services->add("POW-EMBER",
                      {{"TYPE", "2"}, {"SKILLCODE[0]", "SKILL-P-POWER"}, {"SKILLVALUE[0]", "1"}});
        services->add("CRE-WOLFSHEPHERD", {{"TYPE", "3"},
                                           {"SKILLCODE[0]", "SKILL-C-ATTACK"},
                                           {"SKILLVALUE[0]", "3"},
                                           {"SKILLCODE[1]", "SKILL-C-DEFENSE"},
                                           {"SKILLVALUE[1]", "1"}});
        cardViews = services;
        std::string error;
        ASSERT_TRUE(startRecordedDuel(&error)) << error;
        duel = openDuel();
        ASSERT_TRUE(duel);
        playToTheEnd(*duel, 5000, [this] { look(); });
    }
    void look() {
        const auto& d = *duel;
        if (!d.activePlayer.empty() && (turns.empty() || turns.back() != d.activePlayer)) {
            turns.push_back(d.activePlayer);
        }
        const auto& effects = audio->effects();
        for (; heard < effects.size(); ++heard) {
            if (effects[heard].ends_with("clock1")) ++warnings[turns.size()];
        }
        auto clockText = std::dynamic_pointer_cast<BitmapTextField>(d.turnTimeIconLabel);
        // Between a new turn and the clock's next tick the label still shows
        // the last turn's seconds.
        if (clockText && d.currentTurnTime >= 0 &&
            clockText->text() == std::to_string(d.currentTurnTime)) {
            const bool red = clockText->color() == 0xFF1B1Bu;
            EXPECT_EQ(red, d.currentTurnTime < 16) << d.activePlayer << " " << d.currentTurnTime;
            (red ? redIn : whiteIn).insert(turns.size());
        }
        for (size_t seat = 0; seat < 2 && seat < d.playerLife.size(); ++seat) {
            // A seat's entry exists from the first bar on, its own from its maximum.
            if (!(d.playerMaxLife[seat] > 0)) continue;
            auto& seen = life[seat];
            if (seen.empty() || seen.back() != d.playerLife[seat])
                seen.push_back(d.playerLife[seat]);
        }
        for (const auto& c : d.children()) {
            if (!c) continue;
            if (c->name() == "hitCallout") calloutSeen = true;
            if (c->name() == "valueFloater") {
                if (auto f = std::dynamic_pointer_cast<BitmapTextField>(c))
                    floaters.insert(f->text());
            }
        }
    }
    size_t sounds(const std::string& name) const {
        const auto& e = audio->effects();
        return static_cast<size_t>(std::count_if(e.begin(), e.end(), [&](const std::string& s) {
            return s == name || s == "?" + name;
        }));
    }
    static std::string textOf(const std::shared_ptr<DisplayObject>& c) {
        auto f = std::dynamic_pointer_cast<BitmapTextField>(c);
        return f ? f->text() : "";
    }
    static bool shown(const std::shared_ptr<DisplayObject>& c) { return c && c->visible(); }

    std::shared_ptr<SeatedDuel> duel;
    std::vector<std::string> turns;
    // By turn (1 = the first), the clock's warnings and the colours it showed.
    std::map<size_t, int> warnings;
    std::set<size_t> redIn, whiteIn;
    std::vector<double> life[2];
    std::set<std::string> floaters;
    bool calloutSeen = false;
    size_t heard = 0;
};

TEST_F(TurnsReplay, BothSeatsPlayTheirTurnsOnClocksThatTurnRedAndWarn) {
    EXPECT_THAT(turns, ElementsAre("Hero", "Rival", "Hero", "Rival"));
    // Hero's 30 seconds and Rival's 24 run down: the half-time warning and
    // five in red each, white before the red.
    EXPECT_EQ(warnings[3], 6);
    EXPECT_EQ(warnings[4], 6);
    EXPECT_TRUE(whiteIn.contains(3) && redIn.contains(3));
    EXPECT_TRUE(whiteIn.contains(4) && redIn.contains(4));
    // Rival's clock ran out before the duel ended and stays red.
    EXPECT_EQ(duel->activePlayer, "Rival");
    EXPECT_EQ(duel->currentTurnTime, 0);
    EXPECT_TRUE(duel->childByName("clockParticle"));
    EXPECT_FALSE(shown(duel->btnEndTurn));
}

TEST_F(TurnsReplay, YellowCardsDeckCountersAndLifeAreLeftAsTheServerSaid) {
    EXPECT_EQ(textOf(duel->yellowCardsText[0]), "1");
    EXPECT_EQ(textOf(duel->yellowCardsText[1]), "2");
    EXPECT_TRUE(shown(duel->yellowCardsImg[0]) && shown(duel->yellowCardsImg[1]));
    // Rival's count of 0 shows, and starts nothing.
    EXPECT_EQ(textOf(duel->playerCardsLeftCnt[1]), "(0)");
    EXPECT_TRUE(shown(duel->playerCardsLeftCnt[1]));
    EXPECT_FALSE(duel->childByName("deathIns.1"));
    // Hero drew the deck's last card: death mode.
    ASSERT_TRUE(duel->getCardById("R4"));
    EXPECT_EQ(duel->playerCardsLeftCntNumber[0], 0);
    EXPECT_FALSE(shown(duel->playerCardsLeftCnt[0]));
    EXPECT_TRUE(duel->childByName("deathIns.0"));
    EXPECT_EQ(duel->deck[0]->alpha(), 0);
    // Hero's life fell once (late, as the server asked); Rival's, set by
    // the replay in the frame its bar was built, fell, rose and fell to
    // nothing.
    EXPECT_THAT(life[0], ElementsAre(20, 14));
    EXPECT_THAT(life[1], ElementsAre(18, 13, 16, 0));
    EXPECT_EQ(textOf(duel->playerLifeText[1]), "0/20");
    EXPECT_EQ(textOf(duel->playerLifeText[0]), "14/20");
    EXPECT_TRUE(calloutSeen);
    EXPECT_EQ(sounds("skillUp"), 1u);
    EXPECT_EQ(sounds("damage1") + sounds("damage2") + sounds("damage3"), 3u);
}

TEST_F(TurnsReplay, TheRefreshesOfACreatureOnTheBoardFloatItsChanges) {
    ASSERT_TRUE(duel->getCardById("R5"));
    // Attack 3 to 5; the defence falling from 1 to 0 floats its -1.
    EXPECT_TRUE(floaters.contains("+2"));
    EXPECT_TRUE(floaters.contains("-1"));
    EXPECT_GE(sounds("wooshDefend"), 1u);
}

}  // namespace vh::test
