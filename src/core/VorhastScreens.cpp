// The screen switcher of the application object.
#include <array>

#include "core/VHScreen.h"
#include "core/VHScreenEx.h"
#include "core/Vorhast.h"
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

template <class T>
std::shared_ptr<T> screenByName(const Container* layer, std::string_view name) {
    if (!layer) return nullptr;
    return std::dynamic_pointer_cast<T>(layer->childByName(name));
}

// Runs a screen's unLoad. One that fails before its base ran still ends:
// the base's part runs then, so no screen out of its layer stays listener
// or keeps the application.
template <class S>
void endScreen(S& s) {
    runGuarded([&] { s.unLoad(); });
    if (!s.isUnloaded) runGuarded([&] { s.S::unLoad(); });
}

}  // namespace

bool Vorhast::leaveScreen(std::string_view from, bool flush, bool rebuildsGpu) {
    // The overlays' owners and the screens being left are called out to
    // here, and any of them may switch screens itself. That newer switch
    // has already left and opened what it wanted, so it has the last word:
    // this one stops at the first step after it learns of it.
    const uint64_t mine = ++switchSerial_;
    const StillWanted ours = [this, mine] { return switchSerial_ == mine; };
    for (auto name : kClosedBySwitch) {
        unloadClassic(name, ours);
        if (!ours()) return false;
    }
    unloadGpu(from, ours);
    if (!ours()) return false;
    unloadClassic(from, ours);
    if (!ours()) return false;
    if (rebuildsGpu && _gpuRoot) {
        // The GPU layer is about to be disposed with everything under it.
        // The screens still there end as every screen ends, before the
        // caches are emptied, so none stays reply listener or keeps its
        // timers once it is no longer shown.
        for (const auto& c : std::vector(_gpuRoot->children())) {
            if (!ours()) return false;
            auto s = std::dynamic_pointer_cast<VHScreenEx>(c);
            // One that an earlier unLoad took away has been dealt with.
            if (!s || !_gpuRoot || _gpuRoot->childIndex(s.get()) < 0) continue;
            if (!s->isUnloaded) endScreen<VHScreenEx>(*s);
            if (_gpuRoot) _gpuRoot->removeChild(s, true);
        }
        if (!ours()) return false;
    }
    call(platform_.seams.stopGpuAnimations);
    if (flush) {
        call(platform_.seams.flushTextures);
        call(platform_.seams.flushImages);
        call(platform_.seams.flushPackedTextures);
    }
    return true;
}

std::shared_ptr<VHScreen> Vorhast::transitionTo(std::optional<std::string_view> from,
                                                std::string_view to, bool flush) {
    loadingBeforeOpening(to, true);
    // A switch that a newer one overtook while it left opens nothing.
    if (from && !leaveScreen(*from, flush, false)) return nullptr;
    call(platform_.seams.reclaimMemory);
    auto s = platform_.screens.buildClassic(to, *this);
    if (!s) return nullptr;
    classicScreens_->addChild(s);
    bringUpBlackBanners();
    runGuarded([&] { s->startLoad(); });
    // A screen that closed itself (or was switched away) while it built
    // itself has let go of the application: it is not built further.
    if (!s->isUnloaded) runGuarded([&] { s->startAnim(); });
    if (from && displacementW > 0 && !s->isUnloaded) addSideBars(*s);
    call(platform_.seams.bringUpSimpleChat);
    bringUpBlackBanners();
    loadingAfterOpening(to, true);
    return s;
}

void Vorhast::addSideBars(VHScreen& s) {
    auto bar = [&](const char* name, double x) {
        auto b = kit().picture("backOpaque");
        b->setName(name);
        b->setWidth(static_cast<float>(displacementW));
        b->setHeight(static_cast<float>(stageH));
        b->setPosition(static_cast<float>(x), 0);
        s.addChild(b);
    };
    bar("rBlack", stageW);
    bar("lBlack", -displacementW);
}

std::shared_ptr<VHScreenEx> Vorhast::transitionToEx(std::optional<std::string_view> from,
                                                    std::string_view to, bool flush,
                                                    const SetupEx& setup) {
    loadingBeforeOpening(to, false);
    if (from && !leaveScreen(*from, flush, true)) return nullptr;
    call(platform_.seams.reclaimMemory);
    auto s = platform_.screens.buildGpu(to, *this);
    // An opener that cannot set the screen up gets none.
    if (s && setup && !runGuarded([&] { setup(*s); })) s.reset();
    if (from) {
        // The switched-to screen waits for the new context; a second switch
        // before it comes replaces it, and an unknown name empties the slot.
        qeuedScreen = s;
        initializeNewGpuContext();
        return s;
    }
    if (!s) return nullptr;
    if (isGpuContextLoading || !_gpuRoot) {
        // The current root is gone or about to be: the screen joins the new
        // layer above the waiting one instead of being lost with the old.
        qeuedLaidOver.push_back(s);
        return s;
    }
    qeuedScreen = s;
    embedPendingScreen();
    loadingAfterOpening(to, false);
    return s;
}

void Vorhast::startGpuScreen(const std::shared_ptr<VHScreenEx>& s) {
    _gpuRoot->addChild(s);
    runGuarded([&] { s->startLoad(); });
    if (!s->isUnloaded) runGuarded([&] { s->startAnim(); });
    if (!s->isUnloaded) runGuarded([&] { s->afterStart(); });
}

void Vorhast::embedPendingScreen() {
    if (!_gpuRoot) return;
    auto waiting = std::move(qeuedScreen);
    qeuedScreen.reset();
    if (!waiting && qeuedLaidOver.empty()) return;
    if (waiting) startGpuScreen(waiting);
    // The laid-over screens stay queued until each starts: a start that
    // clears every screen drops them, and one that rebuilds the GPU layer
    // leaves them for the next context instead of a root that is gone.
    while (!qeuedLaidOver.empty() && _gpuRoot && !isGpuContextLoading) {
        auto s = qeuedLaidOver.front();
        qeuedLaidOver.erase(qeuedLaidOver.begin());
        if (!s->isUnloaded) startGpuScreen(s);
    }
    call(platform_.seams.bringUpSimpleChat);
    bringUpBlackBanners();
}

void Vorhast::unloadScreen(std::string_view name) {
    for (int i = 0; i < kMaxTakeOuts; ++i) {
        auto child = classicScreens_->childByName(name);
        if (!child) return;
        classicScreens_->removeChild(child);
    }
}

void Vorhast::unloadPreviousVHScreen(std::string_view name) {
    unloadClassic(name, {});
}

void Vorhast::unloadPreviousVHScreenEx(std::string_view name) {
    unloadGpu(name, {});
}

void Vorhast::unloadClassic(std::string_view name, const StillWanted& goOn) {
    for (int i = 0; i < kMaxUnloads && (!goOn || goOn()); ++i) {
        auto child = classicScreens_->childByName(name);
        auto s = std::dynamic_pointer_cast<VHScreen>(child);
        if (!s) return;
        endScreen<VHScreen>(*s);
        classicScreens_->removeChild(s);
    }
}

void Vorhast::unloadGpu(std::string_view name, const StillWanted& goOn) {
    // A screen of that name still waiting for the new context goes with it:
    // it was never started, so there is nothing to unload.
    if (qeuedScreen && qeuedScreen->name() == name) qeuedScreen.reset();
    std::erase_if(qeuedLaidOver, [&](const auto& s) { return s->name() == name; });
    for (int i = 0; i < kMaxUnloads && _gpuRoot && (!goOn || goOn()); ++i) {
        auto s = screenByName<VHScreenEx>(_gpuRoot.get(), name);
        if (!s) return;
        endScreen<VHScreenEx>(*s);
        if (_gpuRoot) _gpuRoot->removeChild(s, true);
    }
}

std::shared_ptr<VHScreen> Vorhast::getPreviousVHScreen(std::string_view name) const {
    return screenByName<VHScreen>(classicScreens_.get(), name);
}

std::shared_ptr<VHScreenEx> Vorhast::getPreviousVHScreenEx(std::string_view name) const {
    return screenByName<VHScreenEx>(_gpuRoot.get(), name);
}

void Vorhast::unloadAllScreens() {
    // Its caller opens the next screen itself: a switch still leaving
    // (whose screens' callbacks led here) must not open its own as well.
    ++switchSerial_;
    // Screens still waiting for a new context were never started; they go
    // too, or they would appear under whatever opens next.
    qeuedScreen.reset();
    qeuedLaidOver.clear();
    for (int pass = 0; pass < kUnloadAllPasses; ++pass) {
        std::vector<std::string> gpuNames;
        if (_gpuRoot) {
            for (const auto& c : _gpuRoot->children()) {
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
    qeuedScreen.reset();
    qeuedLaidOver.clear();
}

void Vorhast::setActualListener(const std::shared_ptr<VHScreen>& listener) {
    screen = listener;
    screenEx.reset();
}

void Vorhast::setActualListenerEx(const std::shared_ptr<VHScreenEx>& listener) {
    screenEx = listener;
    screen.reset();
}

void Vorhast::connectScreenHooks() {
    connectionHooks.hasListener = [this] { return screen != nullptr || screenEx != nullptr; };
    connectionHooks.handlePackage = [this](const APIPackage& p) {
        // Only one of the pair is set; an unloaded listener hears nothing.
        // The receiver is chosen before delivery: a screen that a classic
        // listener opens while it handles the package, and that registers
        // itself, does not get the same package too.
        auto s = screen;
        auto x = s ? nullptr : screenEx;
        if (s && !s->isUnloaded) runGuarded([&] { s->dataReceived(p); });
        if (x && !x->isUnloaded) runGuarded([&] { x->dataReceived(p); });
    };
    connectionHooks.notifyConnectionError = [this] {
        if (auto s = screen; s && !s->isUnloaded) runGuarded([&] { s->notifyConnectionError(); });
    };
    connectionHooks.showLoginAfterReset = [this](const std::string& key) {
        unloadAllScreens();
        // Nothing of the lost session stays, the chat panels included.
        for (auto& c : std::vector(classicScreens_->children())) {
            if (auto s = std::dynamic_pointer_cast<VHScreen>(c)) endScreen<VHScreen>(*s);
            classicScreens_->removeChild(c);
        }
        if (_gpuRoot) _gpuRoot->removeChildren(true);
        if (auto login = transitionTo(std::nullopt, "VHLogin"))
            login->showDialogInfo(getNlsString(key));
    };
    connectionHooks.screensKnowApplication = [this] {
        // A listener answers for itself, even once it has let go of the
        // application; without one, the hub or the chat panel may still hold it.
        if (screenEx) return screenEx->parentVorhast != nullptr;
        if (screen) return screen->parentVorhast != nullptr;
        for (std::string_view name : {"VHRooms", "VHChat"}) {
            if (auto s = std::dynamic_pointer_cast<VHScreen>(classicScreens_->childByName(name))) {
                return s->parentVorhast != nullptr;
            }
        }
        return false;
    };
}

void Vorhast::loadingBeforeOpening(std::string_view to, bool classic) {
    if (!flags().showLoadingScreen) return;
    // Panels that come and go over everything leave the indicator alone.
    for (std::string_view keep : {"VHLoading", "VHChat", "VHSimpleChat", "VHChatBallon"}) {
        if (to == keep) return;
    }
    if (classic && to == "VHNews") return;
    unloadPreviousVHScreen("VHLoading");
}

void Vorhast::loadingAfterOpening(std::string_view to, bool classic) {
    if (!flags().showLoadingScreen || to == "VHLoading") return;
    const auto& pending = classic ? platform_.seams.pendingImages : platform_.seams.pendingImagesEx;
    if (pending) showLoadingFor(pending());
}

void Vorhast::showLoadingFor(int pending) {
    if (pending > 0) {
        if (!getPreviousVHScreen("VHLoading")) transitionTo(std::nullopt, "VHLoading");
    } else {
        unloadPreviousVHScreen("VHLoading");
    }
}

void Vorhast::reportImagesPending(int count) {
    if (auto* v = fetchParentVorhastFromCR(); v && v->flags().showLoadingScreen) {
        v->showLoadingFor(count);
    }
}

void Vorhast::reportImagesPendingEx(int count) {
    reportImagesPending(count);
}

}  // namespace vh
