#include "core/ScreenSwitcher.h"

#include <array>
#include <utility>

#include "core/GpuStarter.h"
#include "core/MediaCaches.h"
#include "core/OwnerCallback.h"
#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/runtime/Guarded.h"

namespace vh {

namespace {

// The three overlays a switch with a screen being left closes first.
constexpr std::array<std::string_view, 3> kClosedBySwitch = {"VHTutorialMsg", "VHDialogMessage",
                                                             "VHDialogInfo"};
// Panels that survive the unloading of every screen.
constexpr std::array<std::string_view, 3> kChatPanels = {"VHSimpleChat", "VHChat", "VHChatBallon"};
// How many screens of one name an unload takes at most, and how often
// unloadScreen looks.
constexpr int kMaxUnloads = 10;
constexpr int kMaxTakeOuts = 3;
constexpr int kUnloadAllPasses = 4;

bool startsWithVH(const std::string& name) {
    return name.size() >= 2 && name[0] == 'V' && name[1] == 'H';
}

std::shared_ptr<ScreenBase> screenByName(const Container* layer, std::string_view name) {
    if (!layer) return nullptr;
    return std::dynamic_pointer_cast<ScreenBase>(layer->childByName(name));
}

}  // namespace

ScreenSwitcher::ScreenSwitcher(Vorhast& app, ScreenFactory factory,
                               std::shared_ptr<MediaCaches> caches,
                               std::shared_ptr<AnimClock> gpuClock)
    : app_(app),
      factory_(std::move(factory)),
      caches_(caches ? std::move(caches) : std::make_shared<MediaCaches>()),
      gpuClock_(std::move(gpuClock)),
      classicScreens_(std::make_shared<Container>()),
      chat_(app),
      globalReplies_(app) {
    factory_.addCoreScreens();
}

ScreenSwitcher::~ScreenSwitcher() = default;

bool ScreenSwitcher::leaveScreen(std::string_view from, bool flush, bool rebuildsGpu) {
    // The overlays' owners and the screens being left are called out to
    // here, and any of them may switch screens itself. That newer switch
    // has already left and opened what it wanted, so it has the last word:
    // this one stops at the first step after it learns of it.
    const uint64_t mine = ++switchSerial_;
    const StillWanted ours = [this, mine] { return switchSerial_ == mine; };
    for (auto name : kClosedBySwitch) {
        unloadIn(false, name, ours);
        if (!ours()) return false;
    }
    unloadGpu(from, ours);
    if (!ours()) return false;
    unloadIn(false, from, ours);
    if (!ours()) return false;
    if (rebuildsGpu && gpuRoot()) {
        // The GPU layer is about to be disposed with everything under it.
        // The screens still there end as every screen ends, before the
        // caches are emptied, so none stays reply listener or keeps its
        // timers once it is no longer shown.
        for (const auto& c : std::vector(gpuRoot()->children())) {
            if (!ours()) return false;
            auto s = std::dynamic_pointer_cast<ScreenBase>(c);
            // One that an earlier unLoad took away has been dealt with.
            if (!s || !gpuRoot() || gpuRoot()->childIndex(s.get()) < 0) continue;
            if (!s->isUnloaded) endScreen(*s);
            if (gpuRoot()) gpuRoot()->removeChild(s, true);
        }
        if (!ours()) return false;
    }
    if (rebuildsGpu) {
        // Screens laid over while the last context was being made would have
        // been on that layer: they go with it, as they would have once
        // placed. They never started, so there is nothing to unload.
        qeuedLaidOver_.clear();
    }
    if (gpuClock_) gpuClock_->purge();
    if (flush) {
        caches_->flushTextures();
        caches_->flushImages();
        caches_->flushPackedTextures();
    }
    return true;
}

std::shared_ptr<ScreenBase> ScreenSwitcher::transitionTo(std::optional<std::string_view> from,
                                                         std::string_view to, bool flush) {
    loadingBeforeOpening(to, true);
    // A switch that a newer one overtook while it left opens nothing.
    if (from && !leaveScreen(*from, flush, false)) return nullptr;
    caches_->reclaimMemory();
    auto s = factory_.buildClassic(to, app_);
    if (!s) return nullptr;
    classicScreens_->addChild(s);
    listenIfItHears(s);
    runGuarded([&] { s->startLoad(); });
    // A screen that closed itself (or was switched away) while it built
    // itself has let go of the application: it is not built further.
    if (!s->isUnloaded) runGuarded([&] { s->startAnim(); });
    if (from && app_.displacementW > 0 && !s->isUnloaded) addSideBars(*s);
    if (from) raiseStayingWindows(*s);
    chat_.bringUpSimpleChat();
    loadingAfterOpening(to, true);
    return s;
}

void ScreenSwitcher::raiseStayingWindows(const ScreenBase& s) {
    // The windows a switch leaves open belong to screens that outlived it
    // (the chat panel, a GPU screen it did not name); the new full screen
    // goes under them. Taken from the top down, each lands right above the
    // screen, so they keep their order.
    Container& layer = *classicScreens_;
    std::vector<std::shared_ptr<DisplayObject>> below;
    for (int i = 0; i < layer.childIndex(&s); ++i) {
        if (dynamic_cast<OwnedWindow*>(layer.childAt(i).get())) below.push_back(layer.childAt(i));
    }
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        layer.setChildIndex(it->get(), layer.childIndex(&s));
    }
}

void ScreenSwitcher::addSideBars(ScreenBase& s) {
    // The margins are fixed on the stage, wherever the screen stands (a
    // centred pop-up that replaced another is off the origin): each bar
    // covers one margin in the classic screens' space, placed in the
    // screen's own.
    const Container& space = *classicScreens_;
    auto bar = [&](const char* name, float x) {
        auto b = app_.kit().picture("backOpaque");
        b->setName(name);
        Point from = s.globalToLocal(space.localToGlobal({x, 0}));
        Point to = s.globalToLocal(space.localToGlobal({x + app_.displacementW, app_.stageH}));
        b->setWidth(to.x - from.x);
        b->setHeight(to.y - from.y);
        b->setPosition(from.x, from.y);
        s.addChild(b);
    };
    bar("rBlack", app_.stageW);
    bar("lBlack", -app_.displacementW);
}

std::shared_ptr<ScreenBase> ScreenSwitcher::transitionToEx(std::optional<std::string_view> from,
                                                           std::string_view to, bool flush,
                                                           const SetupEx& setup) {
    loadingBeforeOpening(to, false);
    if (from && !leaveScreen(*from, flush, true)) return nullptr;
    caches_->reclaimMemory();
    auto s = factory_.buildGpu(to, app_);
    // An opener that cannot set the screen up gets none.
    if (s && setup && !runGuarded([&] { setup(*s); })) s.reset();
    if (from) {
        // The switched-to screen waits for the new context; a second switch
        // before it comes replaces it, and an unknown name empties the slot.
        qeuedScreen_ = s;
        app_.initializeNewGpuContext();
        return s;
    }
    if (!s) return nullptr;
    if (app_.isGpuContextLoading || !gpuRoot()) {
        // The current root is gone or about to be: the screen joins the new
        // layer above the waiting one instead of being lost with the old.
        qeuedLaidOver_.push_back(s);
        return s;
    }
    qeuedScreen_ = s;
    embedPendingScreen();
    loadingAfterOpening(to, false);
    return s;
}

void ScreenSwitcher::startGpuScreen(const std::shared_ptr<ScreenBase>& s) {
    gpuRoot()->addChild(s);
    listenIfItHears(s);
    runGuarded([&] { s->startLoad(); });
    if (!s->isUnloaded) runGuarded([&] { s->startAnim(); });
    if (!s->isUnloaded) runGuarded([&] { s->afterStart(); });
}

void ScreenSwitcher::embedPendingScreen() {
    if (!gpuRoot()) return;
    auto waiting = std::move(qeuedScreen_);
    qeuedScreen_.reset();
    if (!waiting && qeuedLaidOver_.empty()) return;
    if (waiting) startGpuScreen(waiting);
    // The laid-over screens stay queued until each starts: a start that
    // clears every screen drops them, and one that rebuilds the GPU layer
    // leaves them for the next context instead of a root that is gone.
    while (!qeuedLaidOver_.empty() && gpuRoot() && !app_.isGpuContextLoading) {
        auto s = qeuedLaidOver_.front();
        qeuedLaidOver_.erase(qeuedLaidOver_.begin());
        if (!s->isUnloaded) startGpuScreen(s);
    }
    chat_.bringUpSimpleChat();
}

void ScreenSwitcher::unloadScreen(std::string_view name) {
    for (int i = 0; i < kMaxTakeOuts; ++i) {
        auto child = classicScreens_->childByName(name);
        if (!child) return;
        classicScreens_->removeChild(child);
    }
}

void ScreenSwitcher::unloadPreviousVHScreen(std::string_view name) {
    unloadIn(false, name, {});
}

void ScreenSwitcher::unloadPreviousVHScreenEx(std::string_view name) {
    unloadGpu(name, {});
}

void ScreenSwitcher::unloadIn(bool gpu, std::string_view name, const StillWanted& goOn) {
    // The GPU root may go while a screen unloads (a switch from inside it),
    // so the layer is asked for again before each screen.
    auto current = [&]() -> Container* { return gpu ? gpuRoot() : classicScreens_.get(); };
    for (int i = 0; i < kMaxUnloads && current() && (!goOn || goOn()); ++i) {
        auto s = screenByName(current(), name);
        if (!s) return;
        endScreen(*s);
        if (auto* l = current()) l->removeChild(s, gpu);
    }
}

void ScreenSwitcher::unloadGpu(std::string_view name, const StillWanted& goOn) {
    // A screen of that name still waiting for the new context goes with it:
    // it was never started, so there is nothing to unload.
    if (qeuedScreen_ && qeuedScreen_->name() == name) qeuedScreen_.reset();
    std::erase_if(qeuedLaidOver_, [&](const auto& s) { return s->name() == name; });
    unloadIn(true, name, goOn);
}

std::shared_ptr<ScreenBase> ScreenSwitcher::getPreviousVHScreen(std::string_view name) const {
    return screenByName(classicScreens_.get(), name);
}

std::shared_ptr<ScreenBase> ScreenSwitcher::getPreviousVHScreenEx(std::string_view name) const {
    return screenByName(gpuRoot(), name);
}

void ScreenSwitcher::unloadAllScreens() {
    // Its caller opens the next screen itself: a switch still leaving
    // (whose screens' callbacks led here) must not open its own as well.
    ++switchSerial_;
    // Screens still waiting for a new context were never started; they go
    // too, or they would appear under whatever opens next.
    qeuedScreen_.reset();
    qeuedLaidOver_.clear();
    for (int pass = 0; pass < kUnloadAllPasses; ++pass) {
        std::vector<std::string> gpuNames;
        if (gpuRoot()) {
            for (const auto& c : gpuRoot()->children()) {
                if (startsWithVH(c->name())) gpuNames.push_back(c->name());
            }
        }
        std::vector<std::string> classicNames;
        for (const auto& c : classicScreens_->children()) {
            const auto& n = c->name();
            if (!startsWithVH(n)) continue;
            if (std::find(kChatPanels.begin(), kChatPanels.end(), n) != kChatPanels.end()) continue;
            classicNames.push_back(n);
        }
        for (const auto& n : classicNames) unloadPreviousVHScreen(n);
        for (const auto& n : gpuNames) unloadPreviousVHScreenEx(n);
    }
    // A callback of a screen being unloaded may have switched to a GPU
    // screen that now waits for its context; it would appear beside the
    // screen the caller opens next.
    qeuedScreen_.reset();
    qeuedLaidOver_.clear();
}

void ScreenSwitcher::setActualListener(const std::shared_ptr<ScreenBase>& listener) {
    listen(listener, ScreenLayer::Classic, true);
}

void ScreenSwitcher::setActualListenerEx(const std::shared_ptr<ScreenBase>& listener) {
    listen(listener, ScreenLayer::Gpu, true);
}

void ScreenSwitcher::listenIfItHears(const std::shared_ptr<ScreenBase>& s) {
    if (s->replies.listens()) listen(s, s->layer(), true);
}

// A listener let go of may end here, and its end may ask who listens (its
// pictures report that they stop loading): both fields hold their new
// values before the old ones are released.
void ScreenSwitcher::listen(const std::shared_ptr<ScreenBase>& s, ScreenLayer layer,
                            bool remember) {
    const auto& current = screen_ ? screen_ : screenEx_;
    // Nobody listening: there is no way back either.
    if (!s) earlierListeners_.clear();
    if (remember && s && current && current != s) {
        // Screens that ended are no way back: they go as the trail grows.
        std::erase_if(earlierListeners_, [](const std::weak_ptr<ScreenBase>& w) {
            auto e = w.lock();
            return !e || e->isUnloaded;
        });
        earlierListeners_.push_back(current);
    }
    const bool gpu = layer == ScreenLayer::Gpu;
    auto old = std::exchange(screen_, gpu ? nullptr : s);
    auto oldEx = std::exchange(screenEx_, gpu ? s : nullptr);
}

void ScreenSwitcher::listenerEnded(const ScreenBase& s) {
    const auto& current = screen_ ? screen_ : screenEx_;
    if (current.get() != &s) return;
    // With nobody to go back to, the ended screen stays the listener and
    // hears nothing.
    while (!earlierListeners_.empty()) {
        auto back = earlierListeners_.back().lock();
        earlierListeners_.pop_back();
        if (!back || back->isUnloaded || back.get() == &s) continue;
        listen(back, back->layer(), false);
        return;
    }
}

void ScreenSwitcher::sessionLost(const std::string& key) {
    unloadAllScreens();
    chat_.unloadChat();
    chat_.unloadSimpleChat();
    // Nothing of the lost session stays: whatever is still shown (the chat
    // balloon) goes too.
    for (auto& c : std::vector(classicScreens_->children())) {
        if (auto s = std::dynamic_pointer_cast<ScreenBase>(c)) endScreen(*s);
        classicScreens_->removeChild(c);
    }
    if (gpuRoot()) gpuRoot()->removeChildren(true);
    if (auto login = transitionTo(std::nullopt, "VHLogin", true))
        login->showDialogInfo(VHLocale::getNlsString(key));
}

void ScreenSwitcher::loadingBeforeOpening(std::string_view to, bool classic) {
    if (!app_.flags().showLoadingScreen) return;
    // Panels that come and go over everything leave the indicator alone.
    for (std::string_view keep : {"VHLoading", "VHChat", "VHSimpleChat", "VHChatBallon"}) {
        if (to == keep) return;
    }
    if (classic && to == "VHNews") return;
    unloadPreviousVHScreen("VHLoading");
}

void ScreenSwitcher::loadingAfterOpening(std::string_view to, bool classic) {
    if (!app_.flags().showLoadingScreen || to == "VHLoading") return;
    showLoadingFor(classic ? caches_->pendingImages() : caches_->pendingImagesEx());
}

void ScreenSwitcher::showLoadingFor(int pending) {
    if (pending > 0) {
        if (!getPreviousVHScreen("VHLoading")) transitionTo(std::nullopt, "VHLoading", true);
    } else {
        unloadPreviousVHScreen("VHLoading");
    }
}

bool ScreenSwitcher::screensKnowApplication() const {
    // A listener answers for itself, even once it has let go of the
    // application; without one, the hub or the chat panel may still hold it.
    if (screenEx_) return screenEx_->parentVorhast != nullptr;
    if (screen_) return screen_->parentVorhast != nullptr;
    for (std::string_view name : {"VHRooms", "VHChat"}) {
        if (auto s = screenByName(classicScreens_.get(), name)) return s->parentVorhast != nullptr;
    }
    return false;
}

bool ScreenSwitcher::hasReplyListener() {
    return screen_ != nullptr || screenEx_ != nullptr;
}

void ScreenSwitcher::packageArrived(const APIPackage& p) {
    if (!globalReplies_.handle(p)) return;
    // An answer whose request named its handler is that handler's alone,
    // whoever listens now.
    if (const AnswerMatch* asked = app_.answers().delivering(); asked && asked->isAsked()) {
        runGuarded([&] { asked->answer(p); });
        return;
    }
    // Only one of the pair is set; an unloaded listener hears nothing. The
    // listener is read after the global step, so a move into a duel hands
    // the package to the new duel screen. The receiver is chosen before
    // delivery: a screen that a classic listener opens while it handles the
    // package, and that registers itself, does not get the same package too.
    auto s = screen_ ? screen_ : screenEx_;
    if (s && !s->isUnloaded) runGuarded([&] { s->dataReceived(p); });
}

void ScreenSwitcher::connectionFailed() {
    // A GPU listener is never told: recovering is the connection's work.
    if (auto s = screen_; s && !s->isUnloaded) runGuarded([&] { s->notifyConnectionError(); });
}

void ScreenSwitcher::detachScreens() {
    auto detach = [](ScreenBase& s) {
        s.parentVorhast = nullptr;
        s.isUnloaded = true;
    };
    for (Container* layer : {classicScreens_.get(), gpuRoot()}) {
        if (!layer) continue;
        for (const auto& c : layer->children()) {
            if (auto s = std::dynamic_pointer_cast<ScreenBase>(c)) detach(*s);
        }
    }
    for (auto& s : qeuedLaidOver_) detach(*s);
    if (qeuedScreen_) detach(*qeuedScreen_);
}

Container* ScreenSwitcher::gpuRoot() const {
    return app_.gpuRoot();
}

}  // namespace vh
