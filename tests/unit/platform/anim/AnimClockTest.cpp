/*
 * Drives the animation clock by hand with fixed steps in seconds, so results never depend on real
 * time. Tweens write into a small map-backed sprite, while completions append names to a log, and
 * the tests compare both after chosen steps. Together they pin when a start value is read, the
 * order in which completions run, and what a callback may do to the clock while it is being
 * stepped. They also cover targets and attached objects that are destroyed while the clock still
 * knows of them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimClock.h"

namespace vh {
namespace {

// A display object stand-in: stores whatever a tween sets.
struct Sprite : Tweenable {
    // A property nobody has set reads as 0, which is why most moves here start from 0 without any
    // preparation.
    float tweenGet(TweenProp prop) const override {
        auto it = values.find(prop);
        return it == values.end() ? 0.0f : it->second;
    }
    void tweenSet(TweenProp prop, float value) override { values[prop] = value; }
    float x() const { return tweenGet(TweenProp::X); }
    std::map<TweenProp, float> values;
};

// Steps of a clock are given in seconds; a small fixture keeps the clock and
// the log of completions together.
class AnimClockTest : public ::testing::Test {
  protected:
    // The text is copied into the callback, but the log is reached through the fixture pointer, so
    // the callback must not run after the fixture is gone.
    std::function<void()> note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    AnimClock clock;
    std::vector<std::string> log;
};

struct FamilyCase {
    const char* easing;
    float middle;  // x at half time for a move from 0 to 100
};

TEST_F(AnimClockTest, TweenValuesAtStartMiddleAndEndForEachFamily) {
    // These are the curve's value at 0.5 times 100: easeIn gives 0.5 cubed, so 12.5. The back and
    // elastic curves leave the range on purpose, below 0 and above 100.
    const FamilyCase cases[] = {
        {"linear", 50.0f},
        {"easeIn", 12.5f},
        {"easeOut", 87.5f},
        {"easeInOut", 50.0f},
        {"easeOutIn", 50.0f},
        {"easeInBack", -8.76975f},
        {"easeOutElastic", 101.5625f},
        {"easeOutBounce", 76.5625f},
        {"easeInQuad", 25.0f},
        {"easeOutSine", 70.710678f},
        {"easeOutExpo", 96.875f},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.easing);
        auto sprite = std::make_shared<Sprite>();
        sprite->values[TweenProp::Y] = 40.0f;
        // A clock per case lets the final empty() check speak for this case alone.
        AnimClock local;
        local.tween(sprite, 2.0, c.easing)
            ->animate(TweenProp::X, 100.0f)
            .animate(TweenProp::Y, 0.0f);
        // A step of zero must not move anything. The next step of 1.0 is then exactly half of the
        // 2.0 seconds.
        local.advanceTime(0.0);
        EXPECT_FLOAT_EQ(sprite->x(), 0.0f);
        local.advanceTime(1.0);
        EXPECT_NEAR(sprite->x(), c.middle, 1e-3);
        local.advanceTime(1.0);
        EXPECT_FLOAT_EQ(sprite->x(), 100.0f);
        EXPECT_FLOAT_EQ(sprite->tweenGet(TweenProp::Y), 0.0f);
        EXPECT_TRUE(local.empty());
    }
}

TEST_F(AnimClockTest, DelayedTweenStartsFromTheValueAtTheEndOfItsDelay) {
    auto sprite = std::make_shared<Sprite>();
    clock.tween(sprite, 1.0)->animate(TweenProp::Alpha, 1.0f).setDelay(0.5);
    clock.advanceTime(0.4);
    EXPECT_FLOAT_EQ(sprite->tweenGet(TweenProp::Alpha), 0.0f);
    // Set during the delay, this becomes the start of the move: halfway from 0.5 to 1.0 is 0.75.
    // Had the start been read at creation, the result would be 0.5.
    sprite->values[TweenProp::Alpha] = 0.5f;  // moved by someone else meanwhile
    clock.advanceTime(0.1);
    clock.advanceTime(0.5);
    EXPECT_FLOAT_EQ(sprite->tweenGet(TweenProp::Alpha), 0.75f);
}

TEST_F(AnimClockTest, CompletionsFireOnceInCreationOrderWithinOneStep) {
    auto sprite = std::make_shared<Sprite>();
    // Created in this order with different lengths that all end in one step.
    clock.tween(sprite, 0.3)->animate(TweenProp::X, 1.0f).onComplete(note("first"));
    clock.wait(0.1, note("second"));
    clock.delayCall(note("third"), 0.2);
    clock.tween(sprite, 0.25)->animate(TweenProp::Y, 1.0f).onComplete(note("fourth"));
    // By end time the order would be second, third, fourth, first, so the expected log shows that
    // creation order decides. The further step proves that nothing fires twice.
    clock.advanceTime(0.5);
    clock.advanceTime(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third", "fourth"}));
    EXPECT_TRUE(clock.empty());
}

TEST_F(AnimClockTest, CompletionThatPurgesTheClockStopsEverythingElse) {
    auto sprite = std::make_shared<Sprite>();
    clock.wait(0.1, [&] {
        log.push_back("purge");
        clock.purge();
    });
    clock.tween(sprite, 0.1)->animate(TweenProp::X, 100.0f).onComplete(note("later"));
    clock.delayCall(note("delayed"), 0.5);
    // The tween's 0.1 seconds also pass within this step, but the wait was created earlier and
    // purges first, so x stays at 0 and "later" is not logged.
    clock.advanceTime(0.2);
    clock.advanceTime(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"purge"}));
    EXPECT_TRUE(clock.empty());
    EXPECT_FLOAT_EQ(sprite->x(), 0.0f);
}

TEST_F(AnimClockTest, CompletionThatAddsTweensStartsThemOnTheNextStep) {
    auto sprite = std::make_shared<Sprite>();
    clock.tween(sprite, 1.0)->animate(TweenProp::X, 100.0f).onComplete([&] {
        log.push_back("arrived");
        clock.tween(sprite, 1.0)->animate(TweenProp::X, 0.0f).onComplete(note("back"));
        // Even a purge and a re-add from the same completion is safe.
        clock.purge();
        // Only this tween survives the purge, hence a single "back" in the log. It also takes no
        // share of the running step: x is still 100 right after it and 50 half a second later.
        clock.tween(sprite, 1.0)->animate(TweenProp::X, 0.0f).onComplete(note("back"));
    });
    clock.advanceTime(1.0);
    EXPECT_FLOAT_EQ(sprite->x(), 100.0f);
    clock.advanceTime(0.5);
    EXPECT_FLOAT_EQ(sprite->x(), 50.0f);
    clock.advanceTime(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"arrived", "back"}));
}

TEST_F(AnimClockTest, RemoveTweensOfOneTargetLeavesTheOthers) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    clock.tween(a, 1.0)->animate(TweenProp::X, 100.0f).onComplete(note("a1"));
    clock.tween(b, 1.0)->animate(TweenProp::X, 100.0f).onComplete(note("b"));
    clock.tween(a, 1.0)->animate(TweenProp::Y, 100.0f).onComplete(note("a2"));
    clock.delayCall(note("call"), 1.0);
    clock.advanceTime(0.5);
    clock.removeTweens(a.get());
    clock.advanceTime(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "call"}));
    // Removal leaves the target where it stood, halfway, and neither rewinds it nor jumps to the
    // end. The delayed call has no target and runs as usual.
    EXPECT_FLOAT_EQ(a->x(), 50.0f);
    EXPECT_FLOAT_EQ(b->x(), 100.0f);
}

TEST_F(AnimClockTest, RemoveTweensOfListedTargetsLeavesTheOthersAndTheWaits) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    auto c = std::make_shared<Sprite>();
    auto gone = std::make_shared<Sprite>();
    clock.tween(a, 1.0)->animate(TweenProp::X, 100.0f).onComplete(note("a"));
    clock.tween(b, 1.0)->animate(TweenProp::X, 100.0f).onComplete(note("b"));
    clock.tween(c, 1.0)->animate(TweenProp::X, 100.0f).onComplete(note("c"));
    clock.tween(gone, 1.0)->animate(TweenProp::X, 100.0f).onComplete(note("gone"));
    clock.wait(1.0, note("wait"));
    clock.advanceTime(0.5);
    // Kept only as an address to compare with. Once the sprite is destroyed, reading through this
    // pointer would be undefined behaviour.
    const Tweenable* gonePlace = gone.get();
    gone.reset();
    // Listed twice, with null and with a target destroyed since, in any order.
    const Tweenable* listed[] = {c.get(), nullptr, gonePlace, a.get(), c.get()};
    clock.removeTweens(listed);
    clock.advanceTime(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "wait"}));
    EXPECT_FLOAT_EQ(a->x(), 50.0f);
    EXPECT_FLOAT_EQ(c->x(), 50.0f);
    EXPECT_TRUE(clock.empty());
}

TEST_F(AnimClockTest, TargetDestroyedMidTweenIsSkippedWithoutItsCompletion) {
    auto gone = std::make_shared<Sprite>();
    auto kept = std::make_shared<Sprite>();
    clock.tween(gone, 1.0)->animate(TweenProp::X, 100.0f).onComplete(note("gone"));
    clock.tween(kept, 1.0)->animate(TweenProp::X, 100.0f).onComplete(note("kept"));
    clock.advanceTime(0.5);
    // This frees the sprite, so the clock must not own its targets; if it did, the tween would
    // finish and log "gone".
    gone.reset();
    clock.advanceTime(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(clock.empty());
}

TEST_F(AnimClockTest, RepeatWithReverseGoesThereAndBackThenCompletesOnce) {
    auto sprite = std::make_shared<Sprite>();
    clock.tween(sprite, 1.0)
        ->animate(TweenProp::ScaleX, 2.0f)
        .setRepeatCount(2)
        .setReverse(true)
        .onComplete(note("done"));
    // Set after the tween was created but before its first step, and the way back ends at 1, so
    // the start value is read on the first step, not at creation.
    sprite->values[TweenProp::ScaleX] = 1.0f;
    clock.advanceTime(1.0);
    EXPECT_FLOAT_EQ(sprite->tweenGet(TweenProp::ScaleX), 2.0f);
    // Two repeats with reverse make one trip there and one back, so the end of the first pass must
    // not count as completion.
    EXPECT_TRUE(log.empty());
    clock.advanceTime(0.5);
    EXPECT_FLOAT_EQ(sprite->tweenGet(TweenProp::ScaleX), 1.5f);
    clock.advanceTime(0.5);
    EXPECT_FLOAT_EQ(sprite->tweenGet(TweenProp::ScaleX), 1.0f);
    clock.advanceTime(5.0);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

// A particle system stand-in, owned by its screen.
struct Emitter : Animatable {
    void advanceTime(double seconds) override { age += seconds; }
    double age = 0.0;
};

TEST_F(AnimClockTest, AttachedEmitterAdvancesUntilItsOwnerDestroysIt) {
    auto emitter = std::make_shared<Emitter>();
    clock.attach(emitter);
    clock.attach(emitter);  // attaching twice advances it once per step
    clock.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(emitter->age, 0.25);
    clock.remove(emitter.get());
    clock.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(emitter->age, 0.25);
    clock.attach(emitter);
    // The clock is not told. It has to notice on its next step that the emitter is gone and drop
    // it.
    emitter.reset();
    clock.advanceTime(0.25);
    EXPECT_TRUE(clock.empty());
}

TEST_F(AnimClockTest, ThrowingCompletionDoesNotStopTheStep) {
    clock.wait(0.1, [] { throw std::runtime_error("completion failed"); });
    clock.wait(0.1, note("next"));
    // The exception must stay inside this call: if it escaped, the test would fail before the log
    // is checked.
    clock.advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"next"}));
}

TEST_F(AnimClockTest, RepeatingDelayedCallCountsItsCalls) {
    int calls = 0;
    // The count is the total number of calls, not extra ones after the first: of the ten steps
    // below, only the first three call.
    clock.delayCall([&] { ++calls; }, 0.5)->setRepeatCount(3);
    for (int i = 0; i < 10; ++i) {
        clock.advanceTime(0.5);
    }
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(clock.empty());
}

}  // namespace
}  // namespace vh
