/*
 * Follows what moves on the conquest map: the spark emitters between connected constructions, and
 * the balls and bursts of a hit. The path tests answer with every construction of a map, because a
 * connection is drawn only when both its ends are there. Emitters run in legs from one end to the
 * other, so after hiding them a test steps some frames until the last leg is over before it
 * expects zero. Frames are stepped explicitly, which keeps positions and counts repeatable.
 */
#include <algorithm>
#include <cmath>

#include "ConquestFixture.h"
#include "platform/particles/ParticleSystem.h"

namespace vh::test {
namespace {

// The entries carry a code and nothing else, so the constructions have neither owner nor siege;
// the entries' labels therefore read Unprotected.
std::vector<Entry> everyConstructionOf(const std::string& mapCode) {
    std::vector<Entry> out;
    for (const auto& code : conquest::constructionsOfMap(mapCode)) out.push_back({{"code", code}});
    return out;
}

// Looks at direct children only and counts repeated names, which childByName cannot tell apart.
int count(const Container& c, const std::string& name) {
    int n = 0;
    for (int i = 0; i < c.numChildren(); ++i) n += c.childAt(i)->name() == name;
    return n;
}

TEST_F(Conquest, TheFirstReplyShowsTheEntriesAndOneEmitterPerConnection) {
    open();
    answerStatus(everyConstructionOf("MAPCODE1"));
    ASSERT_TRUE(map->showingConns);
    for (const char* entry : {"CON-VH-1-ENTRY1", "CON-VH-1-ENTRY2", "CON-VH-1-ENTRY3"}) {
        EXPECT_TRUE(map->childByName(std::string(entry) + ".entry")) << entry;
        EXPECT_EQ(label(std::string(entry) + ".entrylabel"), "Unprotected");
    }
    EXPECT_FALSE(map->childByName("CON-VH-1-V1.entry"));
    // ENTRY1 and V1 list each other: two emitters on that path.
    EXPECT_EQ(count(*map, "CON-VH-1-ENTRY1.path"), 1);
    EXPECT_EQ(count(*map, "CON-VH-1-V1.path"), 1);
    EXPECT_EQ(map->pathEmitters(), 9u);
    runFrames(100);
    EXPECT_EQ(map->pathEmitters(), 9u) << "legs go on";
    // Hidden, each emitter ends with its leg.
    map->btnConnectionsClicked();
    EXPECT_FALSE(VHConquestMapEx::showConnsGobal);
    EXPECT_FALSE(map->childByName("CON-VH-1-ENTRY1.entry"));
    // Hiding starts no new legs but lets the running ones finish; forty frames are enough for
    // that.
    runFrames(40);
    EXPECT_EQ(map->pathEmitters(), 0u);
    EXPECT_FALSE(map->childByName("CON-VH-1-V1.path"));
}

// A path's sparks go back and forth between the centres of its two
// constructions, where the map shows them: the emitter moves in the
// system's scaled space and the system stays put.
TEST_F(Conquest, APathsSparksTravelBetweenItsConstructions) {
    open();
    answerStatus(everyConstructionOf("MAPCODE1"));
    auto path = std::dynamic_pointer_cast<ParticleSystem>(map->childByName("CON-VH-1-V4.path"));
    ASSERT_TRUE(path);
    const auto centre = [&](const char* code) {
        const auto& b = *map->drawnOf(code)->button;
        return Point{b.x() + b.width() / 2, b.y() + b.height() / 2};
    };
    const Point from = centre("CON-VH-1-V4"), to = centre("CON-VH-1-V2");
    // Starts above any distance on the map, so the first frame replaces it.
    float nearestTo = 1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        runFrames(1);
        // Where the map shows the emitter; a pixel of slack for the
        // truncation to the system's space.
        const Point at{path->x() + path->emitterX() * path->scaleX(),
                       path->y() + path->emitterY() * path->scaleY()};
        // Staying inside the box around both centres shows that the emitter does not overshoot. It
        // would also hold for one that stood still, so the nearest distance to the far end is
        // checked after the loop.
        ASSERT_GE(at.x, std::min(from.x, to.x) - 2) << frame;
        ASSERT_LE(at.x, std::max(from.x, to.x) + 2) << frame;
        ASSERT_GE(at.y, std::min(from.y, to.y) - 2) << frame;
        ASSERT_LE(at.y, std::max(from.y, to.y) + 2) << frame;
        nearestTo = std::min(nearestTo, std::hypot(at.x - to.x, at.y - to.y));
    }
    EXPECT_LT(nearestTo, 3) << "the sparks reach the other construction";
    EXPECT_EQ(path->x(), 0);
    EXPECT_EQ(path->y(), 0);
}

TEST_F(Conquest, ConnectionsToAnotherMapDrawNothingAndOneToItselfStaysInPlace) {
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 25; });
    open();
    answerStatus(everyConstructionOf("MAPCODE2"));
    // Nine connections, two of them to the first map.
    EXPECT_EQ(map->pathEmitters(), 7u);
    app->unloadPreviousVHScreenEx(VHConquestMapEx::kName);
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 35; });
    // The map of the last visit goes before the level, so without this reset level 35 would open
    // the second map again.
    VHConquestMapEx::currentMap = std::nullopt;
    open();
    answerStatus(everyConstructionOf("MAPCODE3"));
    ASSERT_EQ(map->pathEmitters(), 8u);
    auto self = map->childByName("CON-VH-3-F1.path");
    ASSERT_TRUE(self);
    // F1's own connection has a leg of no length. It must neither finish early nor keep its
    // emitter alive once the paths are hidden.
    runFrames(45);
    EXPECT_EQ(map->pathEmitters(), 8u);
    map->hideConnections();
    runFrames(40);
    EXPECT_EQ(map->pathEmitters(), 0u);
}

TEST_F(Conquest, TheViewWaitsForTheConstructionsAndForNoPopUp) {
    map = app->transitionToEx<VHConquestMapEx>(std::nullopt, VHConquestMapEx::kName);
    // The picture has not come and nothing is drawn, so there are no ends to join.
    map->showConnections();
    EXPECT_EQ(map->pathEmitters(), 0u);
    map->hideConnections();
    settle();
    // Blocked clicks are how the map knows that a pop-up lies over it. The first reply then shows
    // no paths, but the player's wish in showConnsGlobal stays true.
    map->allowClicks = false;
    answerStatus(everyConstructionOf("MAPCODE1"));
    EXPECT_FALSE(map->showingConns);
    EXPECT_TRUE(VHConquestMapEx::showConnsGobal);
    // Gives the clicks back, after which the button shows the paths, since they are wanted but not
    // on view.
    map->subWindowClosed();
    map->btnConnectionsClicked();
    EXPECT_TRUE(map->showingConns);
}

TEST_F(Conquest, ABallWhoseTargetWentLeavesNothingAndNothingMovesAfterTheMapCloses) {
    open();
    answerStatus({fighting("CON-VH-1-V1", 8, 10)});
    // The defender's bar goes from 80 to 60 percent, which sends one ball.
    answerStatus({fighting("CON-VH-1-V1", 6, 10)});
    ASSERT_EQ(balls(), 1);
    // The siege ends before the ball reaches the construction... the banner.
    answerStatus({fighting("CON-VH-1-V1", 6, 7), peace("CON-VH-1-V2")});
    answerStatus({peace("CON-VH-1-V1")});
    runFrames(60);
    EXPECT_EQ(balls(), 0);
    EXPECT_EQ(count(*map, "effectBurst"), 1) << "the burst on the construction, not the banner";
    runFrames(60);
    EXPECT_EQ(count(*map, "effectBurst"), 0);
    // The siege is drawn afresh here and plays nothing; the next reply, 60 to 40, puts a ball in
    // the air just before the exit. The closed map has to drop it with all its other children.
    answerStatus({fighting("CON-VH-1-V1", 6, 10)});
    answerStatus({fighting("CON-VH-1-V1", 4, 10)});
    map->btnExitClicked();
    runFrames(120);
    EXPECT_TRUE(map->isUnloaded);
    EXPECT_EQ(map->numChildren(), 0);
}

}  // namespace
}  // namespace vh::test
