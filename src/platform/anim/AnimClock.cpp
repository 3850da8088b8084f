#include "platform/anim/AnimClock.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/Guarded.h"

namespace vh {

std::shared_ptr<Tween> AnimClock::tween(std::weak_ptr<Tweenable> target, double durationSeconds,
                                        Easing easing) {
    auto t = std::make_shared<Tween>(std::move(target), durationSeconds, easing);
    add(t);
    return t;
}

std::shared_ptr<Tween> AnimClock::tween(std::weak_ptr<Tweenable> target, double durationSeconds,
                                        std::string_view easingName) {
    return tween(std::move(target), durationSeconds, easingOrLinear(easingName));
}

std::shared_ptr<Tween> AnimClock::wait(double seconds, std::function<void()> then) {
    auto t = tween({}, seconds);
    t->onComplete(std::move(then));
    return t;
}

std::shared_ptr<DelayedCall> AnimClock::delayCall(std::function<void()> call, double delaySeconds) {
    auto d = std::make_shared<DelayedCall>(std::move(call), delaySeconds);
    add(d);
    return d;
}

void AnimClock::add(std::shared_ptr<Animatable> object) {
    Entry e;
    e.raw = object.get();
    e.owned = std::move(object);
    insert(std::move(e));
}

void AnimClock::attach(std::weak_ptr<Animatable> object) {
    Entry e;
    e.raw = object.lock().get();
    e.attached = std::move(object);
    insert(std::move(e));
}

void AnimClock::insert(Entry entry) {
    // Nothing twice, and never the clock itself: either would advance an
    // object more than once per step.
    if (entry.raw && entry.raw != this && !contains(entry.raw)) {
        entries_.push_back(std::move(entry));
    }
}

void AnimClock::remove(const Animatable* object) {
    for (Entry& e : entries_) {
        if (e.raw == object && object) {
            e.clear();
        }
    }
    compact();
}

template <typename Listed>
void AnimClock::removeTweensOf(const Listed& listed) {
    for (Entry& e : entries_) {
        auto* t = dynamic_cast<Tween*>(e.owned.get());
        if (!t) continue;
        // A gone target (or a wait's none) is never listed: null never matches.
        const auto moved = t->target();
        if (moved && listed(moved.get())) e.clear();
    }
    compact();
}

void AnimClock::removeTweens(const Tweenable* target) {
    if (!target) return;
    removeTweensOf([target](const Tweenable* moved) { return moved == target; });
}

void AnimClock::removeTweens(std::span<const Tweenable* const> targets) {
    std::vector<const Tweenable*> sorted(targets.begin(), targets.end());
    std::sort(sorted.begin(), sorted.end());
    removeTweensOf([&sorted](const Tweenable* moved) {
        return std::binary_search(sorted.begin(), sorted.end(), moved);
    });
}

void AnimClock::purge() {
    // Cleared entry by entry rather than by clear(): a step in progress walks
    // this vector by index.
    for (Entry& e : entries_) {
        e.clear();
    }
    compact();
}

bool AnimClock::contains(const Animatable* object) const {
    return object && std::any_of(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.raw == object && e.lock(); });
}

bool AnimClock::empty() const {
    return std::none_of(entries_.begin(), entries_.end(),
                        [](const Entry& e) { return e.lock() != nullptr; });
}

void AnimClock::advanceTime(double seconds) {
    ++advancing_;
    // Only what was here when the step began moves in it.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        // A local reference keeps the object alive through its own step even
        // when a completion purges the clock.
        std::shared_ptr<Animatable> object = entries_[i].lock();
        if (!object) {
            entries_[i].clear();
            continue;
        }
        runGuarded([&] { object->advanceTime(seconds); });
        if (object->finished() && i < entries_.size() && entries_[i].raw == object.get()) {
            entries_[i].clear();
        }
    }
    --advancing_;
    compact();
}

void AnimClock::compact() {
    if (advancing_ > 0) {
        return;
    }
    std::erase_if(entries_, [](const Entry& e) { return e.raw == nullptr; });
}

}  // namespace vh
