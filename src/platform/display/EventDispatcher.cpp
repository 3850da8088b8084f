#include "platform/display/EventDispatcher.h"

#include <algorithm>

#include "platform/runtime/Guarded.h"

namespace vh {

EventDispatcher::EventDispatcher() : state_(std::make_shared<State>()) {}

ListenerId EventDispatcher::addListener(EventType type, EventListener fn) {
    if (!fn) return 0;
    ListenerId id = state_->nextId++;
    state_->entries.push_back(std::make_shared<Entry>(Entry{id, type, std::move(fn)}));
    return id;
}

Subscription EventDispatcher::subscribe(EventType type, EventListener fn) {
    ListenerId id = addListener(type, std::move(fn));
    std::weak_ptr<State> weak = state_;
    return Subscription(weak, [weak, id] {
        if (auto s = weak.lock()) removeFrom(*s, id);
    });
}

void EventDispatcher::removeFrom(State& s, ListenerId id) {
    auto it = std::find_if(s.entries.begin(), s.entries.end(),
                           [id](const auto& e) { return e->id == id; });
    if (it == s.entries.end()) return;
    (*it)->removed = true;
    s.entries.erase(it);
}

void EventDispatcher::removeListener(ListenerId id) {
    removeFrom(*state_, id);
}

void EventDispatcher::removeListeners(EventType type) {
    auto& v = state_->entries;
    for (auto& e : v) {
        if (e->type == type) e->removed = true;
    }
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e->removed; }), v.end());
}

void EventDispatcher::removeAllListeners() {
    for (auto& e : state_->entries) e->removed = true;
    state_->entries.clear();
}

bool EventDispatcher::hasListener(EventType type) const {
    return std::any_of(state_->entries.begin(), state_->entries.end(),
                       [type](const auto& e) { return e->type == type; });
}

void EventDispatcher::invokeListeners(Event& e) {
    // Snapshot first: listeners may add or remove listeners, or destroy the
    // object that owns this registry; the state is kept alive for the loop.
    std::shared_ptr<State> keep = state_;
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& entry : keep->entries) {
        if (entry->type == e.type) snapshot.push_back(entry);
    }
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        // A failing listener drops what it was doing; the others still run.
        runGuarded([&] { entry->fn(e); });
        if (e.immediateStopped()) break;
    }
}

}  // namespace vh
