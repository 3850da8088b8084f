#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/PointerRouter.h"
#include "unit/platform/display/TestShapes.h"

namespace vh {
namespace {

using Kind = PointerInput::Kind;
using Log = std::vector<std::string>;

// A classic stage with a dialog at (0,0)-(50,50) and a GPU stage whose
// viewport starts at x 100 with a card at GPU (10,10)-(40,40).
struct Layers {
    std::shared_ptr<Stage> classic = std::make_shared<Stage>(400, 200);
    std::shared_ptr<Stage> gpu = std::make_shared<Stage>(200, 200);
    std::shared_ptr<test::Box> dialog = test::box(50, 50, "dialog");
    std::shared_ptr<test::Box> card = test::box(30, 30, "card");
    PointerRouter router;
    Log log;

    Layers() {
        classic->setName("classic");
        gpu->setName("gpu");
        classic->addChild(dialog);
        card->setPosition(10, 10);
        gpu->addChild(card);
        router.setClassicStage(classic);
        router.setGpuStage(gpu, {100, 0});
        const std::pair<EventType, const char*> classicTypes[] = {
            {EventType::PointerPress, "press"},
            {EventType::PointerMove, "move"},
            {EventType::PointerRelease, "release"},
            {EventType::Click, "click"}};
        for (auto [type, word] : classicTypes) {
            classic->addListener(type, [this, w = std::string(word)](Event& e) {
                log.push_back(w + ":" + e.target->name());
            });
        }
        gpu->addListener(EventType::Touch, [this](Event& e) {
            const char* phase[] = {"began", "moved", "ended"};
            log.push_back(std::string(phase[static_cast<int>(e.phase)]) + ":" + e.target->name() +
                          "@" + std::to_string(static_cast<int>(e.stagePoint.x)));
        });
    }
    void step(Kind k, float x, float y, int64_t id = 0) { router.handle({k, id, {x, y}}); }
};

TEST(PointerRouter, ClassicEventsTravelToTheStageAndClickNeedsTheSameObject) {
    Layers l;
    l.step(Kind::Down, 10, 10);
    l.step(Kind::Move, 20, 20);
    l.step(Kind::Up, 20, 20);
    EXPECT_EQ(l.log, (Log{"press:dialog", "move:dialog", "release:dialog", "click:dialog"}));

    l.log.clear();
    l.step(Kind::Down, 10, 10);
    l.step(Kind::Up, 60, 10);    // released off the dialog: no click
    l.step(Kind::Move, 60, 10);  // hovering with no button held still moves
    EXPECT_EQ(l.log, (Log{"press:dialog", "release:classic", "move:classic"}));
}

TEST(PointerRouter, ClickIsSkippedWhenTheReleaseHandlerRemovedTheTarget) {
    Layers l;
    l.dialog->addListener(EventType::PointerRelease, [&](Event&) { l.dialog->removeFromParent(); });
    l.step(Kind::Down, 10, 10);
    l.step(Kind::Up, 10, 10);
    EXPECT_EQ(l.log, (Log{"press:dialog", "release:dialog"}));
}

TEST(PointerRouter, GpuTouchesKeepTheirTargetInGpuCoordinates) {
    Layers l;
    l.step(Kind::Down, 120, 20);
    l.step(Kind::Move, 190, 20);  // far off the card: still the card's touch
    l.step(Kind::Up, 190, 20);
    // The classic stage heard the pointer too, as nothing classic was under it.
    EXPECT_EQ(l.log, (Log{"press:classic", "began:card@20", "move:classic", "moved:card@90",
                          "release:classic", "click:classic", "ended:card@90"}));
}

TEST(PointerRouter, ClassicObjectsOnTopShieldTheGpuLayer) {
    Layers l;
    l.dialog->setPosition(100, 0);  // over the card
    l.step(Kind::Down, 120, 20);
    l.step(Kind::Up, 120, 20);
    EXPECT_EQ(l.log, (Log{"press:dialog", "release:dialog", "click:dialog"}));

    // An untouchable classic object lets the touch through; a transparent GPU card still catches.
    l.log.clear();
    l.dialog->setTouchable(false);
    l.card->setAlpha(0);
    l.step(Kind::Down, 120, 20);
    EXPECT_EQ(l.log, (Log{"press:classic", "began:card@20"}));
}

TEST(PointerRouter, OnePointerAtATime) {
    Layers l;
    l.step(Kind::Down, 120, 20, 1);
    l.step(Kind::Down, 10, 10, 2);  // a second finger is ignored, and so are its steps
    l.step(Kind::Move, 15, 15, 2);
    l.step(Kind::Up, 15, 15, 2);
    l.step(Kind::Up, 130, 20, 1);
    l.step(Kind::Up, 130, 20, 1);  // a release without a press is ignored
    EXPECT_EQ(l.log, (Log{"press:classic", "began:card@20", "release:classic", "click:classic",
                          "ended:card@30"}));
}

TEST(PointerRouter, ALostReleaseNeverLocksThePointer) {
    Layers l;
    // The application leaves the front with a finger down: a cancel ends it.
    l.step(Kind::Down, 120, 20, 5);
    l.router.cancel();
    l.step(Kind::Down, 10, 10, 6);
    EXPECT_EQ(l.log, (Log{"press:classic", "began:card@20", "release:classic", "ended:card@20",
                          "press:dialog"}));
    l.step(Kind::Up, 10, 10, 6);

    // The same pointer down twice: the first press ends without a click.
    l.log.clear();
    l.step(Kind::Down, 10, 10);
    l.step(Kind::Down, 10, 10);
    l.step(Kind::Up, 10, 10);
    EXPECT_EQ(l.log, (Log{"press:dialog", "release:dialog", "press:dialog", "release:dialog",
                          "click:dialog"}));
    l.router.cancel();  // nothing held: nothing happens
    EXPECT_EQ(l.log.size(), 5u);
}

TEST(PointerRouter, ADroppedGpuLayerIsNotReached) {
    Layers l;
    l.step(Kind::Down, 120, 20);
    l.gpu.reset();
    l.card.reset();
    l.step(Kind::Up, 120, 20);
    EXPECT_EQ(l.log, (Log{"press:classic", "began:card@20", "release:classic", "click:classic"}));
}

TEST(PointerRouter, KeysReachBothStages) {
    Layers l;
    std::vector<int32_t> keys;
    for (auto& s : {l.classic, l.gpu}) {
        s->addListener(EventType::KeyDown, [&](Event& e) { keys.push_back(e.keyCode); });
    }
    l.router.handleKey({27, 0});
    EXPECT_EQ(keys, (std::vector<int32_t>{27, 27}));
}

}  // namespace
}  // namespace vh
