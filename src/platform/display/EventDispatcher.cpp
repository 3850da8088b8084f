#include "platform/display/EventDispatcher.h"

#include <algorithm>

#include "platform/runtime/Guarded.h"

namespace vh {

EventDispatcher::State& EventDispatcher::ensureState() {
    if (!state_) state_ = std::make_shared<State>();
    return *state_;
}

ListenerId EventDispatcher::addListener(EventType type, EventListener fn) {
    if (!fn) return 0;
    State& s = ensureState();
    ListenerId id = s.nextId++;
    s.entries.push_back(std::make_shared<FunctionEntry>(id, type, std::move(fn)));
    return id;
}

Subscription EventDispatcher::subscribe(EventType type, EventListener fn) {
    ListenerId id = addListener(type, std::move(fn));
    // A refused (empty) listener's subscription still refers to the registry.
    ensureState();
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
    if (state_) removeFrom(*state_, id);
}

void EventDispatcher::removeListeners(EventType type) {
    if (!state_) return;
    auto& v = state_->entries;
    for (auto& e : v) {
        if (e->type == type) e->removed = true;
    }
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e->removed; }), v.end());
}

void EventDispatcher::removeAllListeners() {
    if (!state_) return;
    for (auto& e : state_->entries) e->removed = true;
    state_->entries.clear();
}

bool EventDispatcher::hasListener(EventType type) const {
    return state_ && std::any_of(state_->entries.begin(), state_->entries.end(),
                                 [type](const auto& e) { return e->type == type; });
}

void EventDispatcher::invokeListeners(Event& e) {
    // Snapshot first: listeners may add or remove listeners, or destroy the
    // object that owns this registry; the state is kept alive for the loop.
    if (!state_) return;
    std::shared_ptr<State> keep = state_;
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& entry : keep->entries) {
        if (entry->type == e.type) snapshot.push_back(entry);
    }
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        // A failing listener drops what it was doing; the others still run.
        runGuarded([&] { entry->call(e, *keep); });
        if (e.immediateStopped()) break;
    }
}

}  // namespace vh
