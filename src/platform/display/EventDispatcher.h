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
    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addListener(EventType type, EventListener fn);
    // A listener bound to an owner held weakly: it does nothing, and is
    // removed, once the owner is gone, so it can never reach a destroyed object.
    template <class T, class F>
    ListenerId addListener(EventType type, const std::shared_ptr<T>& owner, F fn) {
        // One allocation holds the registration and its callable: a screen
        // binds hundreds of these as it is built.
        State& s = ensureState();
        const ListenerId id = s.nextId++;
        s.entries.push_back(
            std::make_shared<OwnedEntry<T, F>>(id, type, std::weak_ptr<T>(owner), std::move(fn)));
        return id;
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
    struct State;
    struct Entry {
        Entry(ListenerId i, EventType t) : id(i), type(t) {}
        virtual ~Entry() = default;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        // Runs the listener; `s` is the registry it is in.
        virtual void call(Event& e, State& s) = 0;
        ListenerId id;
        EventType type;
        bool removed = false;
    };
    struct FunctionEntry final : Entry {
        FunctionEntry(ListenerId i, EventType t, EventListener f) : Entry(i, t), fn(std::move(f)) {}
        void call(Event& e, State&) override { fn(e); }
        EventListener fn;
    };
    template <class T, class F>
    struct OwnedEntry final : Entry {
        OwnedEntry(ListenerId i, EventType t, std::weak_ptr<T> o, F f)
            : Entry(i, t), owner(std::move(o)), fn(std::move(f)) {}
        void call(Event& e, State& s) override {
            if (auto o = owner.lock()) {
                fn(*o, e);
            } else {
                removeFrom(s, id);
            }
        }
        std::weak_ptr<T> owner;
        F fn;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        ListenerId nextId = 1;
    };
    static void removeFrom(State& s, ListenerId id);
    State& ensureState();
    // Made with the first listener: most display objects never get one, and
    // a screen makes hundreds of them.
    std::shared_ptr<State> state_;
};

}  // namespace vh
