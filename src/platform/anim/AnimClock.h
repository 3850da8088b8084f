#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/anim/DelayedCall.h"
#include "platform/anim/Easing.h"
#include "platform/anim/Tween.h"

namespace vh {

// An animation clock: advances its tweens, delayed calls and attached
// particle systems by the frame time, in the order they were added, so
// completions that fall in the same step fire in that order. Anything may be
// added, removed or purged from inside a completion: objects added during a
// step start moving on the next step, objects removed during a step are not
// advanced again.
class AnimClock final : public Animatable {
  public:
    AnimClock() = default;
    AnimClock(const AnimClock&) = delete;
    AnimClock& operator=(const AnimClock&) = delete;

    // A new tween of the target, already on this clock; configure it through
    // the returned pointer.
    std::shared_ptr<Tween> tween(std::weak_ptr<Tweenable> target, double durationSeconds,
                                 Easing easing = easing::linear);
    std::shared_ptr<Tween> tween(std::weak_ptr<Tweenable> target, double durationSeconds,
                                 std::string_view easingName);
    // An empty tween: calls then after the given seconds.
    std::shared_ptr<Tween> wait(double seconds, std::function<void()> then);
    // Calls call after the delay (see DelayedCall for repeats).
    std::shared_ptr<DelayedCall> delayCall(std::function<void()> call, double delaySeconds);

    // Adds an object the clock keeps alive until it finishes or is removed.
    void add(std::shared_ptr<Animatable> object);
    // Adds an object owned elsewhere (a particle system): the clock drops it
    // once its owner destroys it.
    void attach(std::weak_ptr<Animatable> object);
    void remove(const Animatable* object);
    // Removes every tween that moves this target; delayed calls stay.
    void removeTweens(const Tweenable* target);
    // As removeTweens of each listed target, in one pass over the clock: a
    // list that moves each of its rows removed each row's in a pass of its own.
    void removeTweens(std::span<const Tweenable* const> targets);
    // Empties the clock at once.
    void purge();

    bool contains(const Animatable* object) const;
    bool empty() const;

    void advanceTime(double seconds) override;

  private:
    struct Entry {
        std::shared_ptr<Animatable> owned;
        std::weak_ptr<Animatable> attached;
        const Animatable* raw = nullptr;

        std::shared_ptr<Animatable> lock() const { return owned ? owned : attached.lock(); }
        void clear() { *this = Entry{}; }
    };

    void insert(Entry entry);
    void compact();
    // Clears every tween whose living target `listed` names, then compacts.
    template <typename Listed>
    void removeTweensOf(const Listed& listed);

    std::vector<Entry> entries_;
    int advancing_ = 0;
};

}  // namespace vh
