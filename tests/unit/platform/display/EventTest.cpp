#include <gtest/gtest.h>

#include "TestShapes.h"

namespace vh {
namespace {

using test::box;

// stage > screen > panel > button, each recording the events it hears.
struct Chain {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(100, 100);
    std::shared_ptr<Container> screen = std::make_shared<Container>();
    std::shared_ptr<Container> panel = std::make_shared<Container>();
    std::shared_ptr<test::Box> button = box(10, 10, "button");
    std::vector<std::string> heard;

    Chain() {
        screen->setName("screen");
        panel->setName("panel");
        stage->setName("stage");
        stage->addChild(screen);
        screen->addChild(panel);
        panel->addChild(button);
        for (DisplayObject* o : std::initializer_list<DisplayObject*>{stage.get(), screen.get(),
                                                                      panel.get(), button.get()}) {
            o->addListener(EventType::PointerPress, [this, o](Event& e) {
                heard.push_back(o->name() + "<" + e.target->name());
                EXPECT_EQ(e.currentTarget, o);
            });
        }
    }
};

TEST(DisplayEvents, BubbleFromTargetUpToTheStage) {
    Chain c;
    c.button->dispatchEvent(Event(EventType::PointerPress, true));
    EXPECT_EQ(c.heard, (std::vector<std::string>{"button<button", "panel<button", "screen<button",
                                                 "stage<button"}));
    c.heard.clear();
    c.button->dispatchEvent(Event(EventType::PointerPress, false));
    EXPECT_EQ(c.heard, (std::vector<std::string>{"button<button"}));
}

TEST(DisplayEvents, StoppingEndsTheTravel) {
    Chain c;
    // Stopped in the panel: the panel's other listeners still run, nothing above.
    c.panel->addListener(EventType::PointerPress, [](Event& e) { e.stopPropagation(); });
    int laterOnPanel = 0;
    c.panel->addListener(EventType::PointerPress, [&](Event&) { ++laterOnPanel; });
    c.button->dispatchEvent(Event(EventType::PointerPress, true));
    EXPECT_EQ(c.heard, (std::vector<std::string>{"button<button", "panel<button"}));
    EXPECT_EQ(laterOnPanel, 1);

    // Stopped at once on the button: neither its later listeners nor any parent.
    Chain d;
    int laterOnButton = 0;
    d.button->addListener(EventType::PointerPress, [](Event& e) { e.stopImmediatePropagation(); });
    d.button->addListener(EventType::PointerPress, [&](Event&) { ++laterOnButton; });
    d.button->dispatchEvent(Event(EventType::PointerPress, true));
    EXPECT_EQ(d.heard, (std::vector<std::string>{"button<button"}));
    EXPECT_EQ(laterOnButton, 0);
}

TEST(DisplayEvents, RemovingAndDroppingObjectsInsideAHandlerIsSafe) {
    Chain c;
    std::weak_ptr<DisplayObject> weakPanel = c.panel;
    // The button's handler tears the panel out of the tree and drops every
    // owner of it; the travel goes on along the path it started with.
    c.button->addListener(EventType::PointerPress, [&](Event&) {
        c.screen->removeChild(c.panel);
        c.panel.reset();
        c.button.reset();
    });
    c.stage->childAt(0)->dispatchEvent(Event(EventType::Click));  // unrelated type: nothing
    auto target = std::static_pointer_cast<Container>(c.stage->childAt(0))->childAt(0);
    std::static_pointer_cast<Container>(target)->childAt(0)->dispatchEvent(
        Event(EventType::PointerPress, true));
    EXPECT_EQ(c.heard, (std::vector<std::string>{"button<button", "panel<button", "screen<button",
                                                 "stage<button"}));
    target.reset();
    EXPECT_TRUE(weakPanel.expired());
    EXPECT_EQ(c.screen->numChildren(), 0);
}

TEST(DisplayEvents, ListenersRemovedDuringADispatchAreNotCalled) {
    auto b = box(1, 1);
    int second = 0, added = 0;
    ListenerId secondId = 0;
    b->addListener(EventType::Touch, [&](Event&) {
        b->removeListener(secondId);
        b->addListener(EventType::Touch, [&](Event&) { ++added; });
    });
    secondId = b->addListener(EventType::Touch, [&](Event&) { ++second; });
    b->dispatchEvent(Event(EventType::Touch));
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);  // a listener added during a dispatch waits for the next
    b->dispatchEvent(Event(EventType::Touch));
    EXPECT_EQ(added, 1);
}

TEST(DisplayEvents, AThrowingListenerDoesNotStopTheOthers) {
    auto b = box(1, 1);
    int after = 0;
    b->addListener(EventType::Touch, [](Event&) { throw std::runtime_error("bad"); });
    b->addListener(EventType::Touch, [&](Event&) { ++after; });
    EXPECT_NO_THROW(b->dispatchEvent(Event(EventType::Touch)));
    EXPECT_EQ(after, 1);
}

TEST(DisplayEvents, ListenersCannotReachAGoneOwner) {
    auto b = box(1, 1);
    struct Owner {
        int calls = 0;
    };
    auto owner = std::make_shared<Owner>();
    b->addListener(EventType::Touch, owner, [](Owner& o, Event&) { ++o.calls; });
    b->dispatchEvent(Event(EventType::Touch));
    EXPECT_EQ(owner->calls, 1);
    owner.reset();
    b->dispatchEvent(Event(EventType::Touch));
    EXPECT_FALSE(b->hasListener(EventType::Touch));  // cleaned up on the way

    // A subscription removes its listener when it dies, and may outlive its source.
    int heard = 0;
    {
        Subscription s = b->subscribe(EventType::Touch, [&](Event&) { ++heard; });
        b->dispatchEvent(Event(EventType::Touch));
    }
    b->dispatchEvent(Event(EventType::Touch));
    EXPECT_EQ(heard, 1);
    Subscription outlives = b->subscribe(EventType::Touch, [&](Event&) { ++heard; });
    b.reset();
    EXPECT_FALSE(outlives.active());
}

TEST(DisplayEvents, StageEventsReachEveryObjectOfAJoiningOrLeavingSubtree) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto group = std::make_shared<Container>();
    auto leaf = box(1, 1);
    group->addChild(leaf);
    std::vector<std::string> log;
    for (auto [obj, n] :
         {std::pair<DisplayObject*, const char*>{group.get(), "group"}, {leaf.get(), "leaf"}}) {
        obj->addListener(EventType::AddedToStage, [&log, obj, n = std::string(n)](Event&) {
            log.push_back("+" + n + (obj->stage() ? "" : "!"));
        });
        obj->addListener(EventType::RemovedFromStage, [&log, obj, n = std::string(n)](Event&) {
            log.push_back("-" + n + (obj->stage() ? "" : "!"));
        });
    }
    auto offStage = std::make_shared<Container>();
    offStage->addChild(group);  // not on a stage: nothing
    EXPECT_TRUE(log.empty());
    stage->addChild(offStage);
    EXPECT_EQ(log, (std::vector<std::string>{"+group", "+leaf"}));
    log.clear();
    // Moving within the stage: removed (still on the stage as it is heard), then added.
    stage->addChild(group);
    EXPECT_EQ(log, (std::vector<std::string>{"-group", "-leaf", "+group", "+leaf"}));
    log.clear();
    group->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"-group", "-leaf"}));
    EXPECT_EQ(group->stage(), nullptr);
}

TEST(DisplayEvents, AStageEventReachesAListenerAddedOnItsWay) {
    // Objects without a listener are passed over; one that gets a listener
    // from an earlier object's listener of the same event still hears it.
    auto stage = std::make_shared<Stage>(100, 100);
    auto group = std::make_shared<Container>();
    auto quiet = box(1, 1);
    group->addChild(quiet);
    int heard = 0;
    group->addListener(EventType::AddedToStage, [&heard, q = quiet.get()](Event&) {
        q->addListener(EventType::AddedToStage, [&heard](Event&) { ++heard; });
    });
    stage->addChild(group);
    EXPECT_EQ(heard, 1);
}

TEST(DisplayEvents, AMovedChildHearsArrivalWhereTheNewParentIsOnceItsRemovalIsHeard) {
    // The child leaves a parent on the stage, and its removal's listener
    // moves the new parent onto or off the stage: the arrival is heard
    // exactly when the new parent is on the stage after that.
    for (const bool parentEndsOnStage : {true, false}) {
        SCOPED_TRACE(parentEndsOnStage);
        auto stage = std::make_shared<Stage>(100, 100);
        auto from = std::make_shared<Container>();
        auto to = std::make_shared<Container>();
        auto aside = std::make_shared<Container>();
        stage->addChild(from);
        (parentEndsOnStage ? aside : stage)->addChild(to);
        auto child = box(1, 1);
        from->addChild(child);
        child->addListener(EventType::RemovedFromStage, [&, parentEndsOnStage](Event&) {
            (parentEndsOnStage ? stage : aside)->addChild(to);
        });
        int arrivals = 0;
        child->addListener(EventType::AddedToStage, [&arrivals](Event&) { ++arrivals; });
        EXPECT_TRUE(to->addChild(child));
        EXPECT_EQ(arrivals, parentEndsOnStage ? 1 : 0);
        EXPECT_EQ(child->stage() != nullptr, parentEndsOnStage);
    }
}

TEST(DisplayEvents, KeyDownIsHeardAtTheStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    int32_t code = 0;
    stage->addListener(EventType::KeyDown, [&](Event& e) { code = e.keyCode; });
    stage->dispatchKeyDown(13, 0);
    EXPECT_EQ(code, 13);
}

}  // namespace
}  // namespace vh
