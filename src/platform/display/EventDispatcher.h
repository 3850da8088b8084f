#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Event.h"
#include "platform/display/Subscription.h"

namespace vh {

using ListenerId = uint64_t;
using EventListener = std::function<void(Event&)>;

// The listener registry of one object. Adding or removing listeners from
// inside a listener is safe: a listener removed during a dispatch is not
// called afterwards, one added during a dispatch runs from the next one.
// A listener that throws is dropped from that dispatch; nothing escapes.
class EventDispatcher {
  public:
    EventDispatcher();
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addListener(EventType type, EventListener fn);
    // A listener bound to an owner held weakly: it does nothing, and is
    // removed, once the owner is gone, so it can never reach a destroyed object.
    template <class T, class F>
    ListenerId addListener(EventType type, const std::shared_ptr<T>& owner, F fn) {
        std::weak_ptr<T> weak = owner;
        std::weak_ptr<State> state = state_;
        auto id = std::make_shared<ListenerId>(0);
        *id = addListener(type, [weak, state, id, fn = std::move(fn)](Event& e) {
            if (auto o = weak.lock()) {
                fn(*o, e);
            } else if (auto s = state.lock()) {
                removeFrom(*s, *id);
            }
        });
        return *id;
    }
    // The same registration, removed when the returned subscription dies.
    Subscription subscribe(EventType type, EventListener fn);

    void removeListener(ListenerId id);
    void removeListeners(EventType type);
    void removeAllListeners();
    bool hasListener(EventType type) const;

    // Runs this object's listeners for the event (no travel through the tree).
    void invokeListeners(Event& e);

  private:
    struct Entry {
        ListenerId id;
        EventType type;
        EventListener fn;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        ListenerId nextId = 1;
    };
    static void removeFrom(State& s, ListenerId id);
    std::shared_ptr<State> state_;
};

}  // namespace vh
