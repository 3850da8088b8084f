// The screen switcher of the application object.
#include <array>

#include "core/GpuStarter.h"
#include "core/Vorhast.h"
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

// Runs a screen's unLoad. One that fails before its base ran still ends:
// the base's part runs then, so no screen out of its layer stays listener
// or keeps the application.
void endScreen(ScreenBase& s) {
    runGuarded([&] { s.unLoad(); });
    if (!s.isUnloaded) runGuarded([&] { s.ScreenBase::unLoad(); });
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
        unloadIn(classicScreens_.get(), name, ours);
        if (!ours()) return false;
    }
    unloadGpu(from, ours);
    if (!ours()) return false;
    unloadIn(classicScreens_.get(), from, ours);
    if (!ours()) return false;
    if (rebuildsGpu && gpuRoot_) {
        // The GPU layer is about to be disposed with everything under it.
        // The screens still there end as every screen ends, before the
        // caches are emptied, so none stays reply listener or keeps its
        // timers once it is no longer shown.
        for (const auto& c : std::vector(gpuRoot_->children())) {
            if (!ours()) return false;
            auto s = std::dynamic_pointer_cast<ScreenBase>(c);
            // One that an earlier unLoad took away has been dealt with.
            if (!s || !gpuRoot_ || gpuRoot_->childIndex(s.get()) < 0) continue;
            if (!s->isUnloaded) endScreen(*s);
            if (gpuRoot_) gpuRoot_->removeChild(s, true);
        }
        if (!ours()) return false;
    }
    if (platform_.gpuClock) platform_.gpuClock->purge();
    if (flush) {
        caches().flushTextures();
        caches().flushImages();
        caches().flushPackedTextures();
    }
    return true;
}

std::shared_ptr<ScreenBase> Vorhast::transitionTo(std::optional<std::string_view> from,
                                                  std::string_view to, bool flush) {
    loadingBeforeOpening(to, true);
    // A switch that a newer one overtook while it left opens nothing.
    if (from && !leaveScreen(*from, flush, false)) return nullptr;
    caches().reclaimMemory();
    auto s = platform_.screens.buildClassic(to, *this);
    if (!s) return nullptr;
    classicScreens_->addChild(s);
    bringUpBlackBanners();
    runGuarded([&] { s->startLoad(); });
    // A screen that closed itself (or was switched away) while it built
    // itself has let go of the application: it is not built further.
    if (!s->isUnloaded) runGuarded([&] { s->startAnim(); });
    if (from && displacementW > 0 && !s->isUnloaded) addSideBars(*s);
    bringUpSimpleChat();
    bringUpBlackBanners();
    loadingAfterOpening(to, true);
    return s;
}

void Vorhast::addSideBars(ScreenBase& s) {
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

std::shared_ptr<ScreenBase> Vorhast::transitionToEx(std::optional<std::string_view> from,
                                                    std::string_view to, bool flush,
                                                    const SetupEx& setup) {
    loadingBeforeOpening(to, false);
    if (from && !leaveScreen(*from, flush, true)) return nullptr;
    caches().reclaimMemory();
    auto s = platform_.screens.buildGpu(to, *this);
    // An opener that cannot set the screen up gets none.
    if (s && setup && !runGuarded([&] { setup(*s); })) s.reset();
    if (from) {
        // The switched-to screen waits for the new context; a second switch
        // before it comes replaces it, and an unknown name empties the slot.
        qeuedScreen_ = s;
        initializeNewGpuContext();
        return s;
    }
    if (!s) return nullptr;
    if (isGpuContextLoading || !gpuRoot_) {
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

void Vorhast::startGpuScreen(const std::shared_ptr<ScreenBase>& s) {
    gpuRoot_->addChild(s);
    runGuarded([&] { s->startLoad(); });
    if (!s->isUnloaded) runGuarded([&] { s->startAnim(); });
    if (!s->isUnloaded) runGuarded([&] { s->afterStart(); });
}

void Vorhast::embedPendingScreen() {
    if (!gpuRoot_) return;
    auto waiting = std::move(qeuedScreen_);
    qeuedScreen_.reset();
    if (!waiting && qeuedLaidOver_.empty()) return;
    if (waiting) startGpuScreen(waiting);
    // The laid-over screens stay queued until each starts: a start that
    // clears every screen drops them, and one that rebuilds the GPU layer
    // leaves them for the next context instead of a root that is gone.
    while (!qeuedLaidOver_.empty() && gpuRoot_ && !isGpuContextLoading) {
        auto s = qeuedLaidOver_.front();
        qeuedLaidOver_.erase(qeuedLaidOver_.begin());
        if (!s->isUnloaded) startGpuScreen(s);
    }
    bringUpSimpleChat();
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
    unloadIn(classicScreens_.get(), name, {});
}

void Vorhast::unloadPreviousVHScreenEx(std::string_view name) {
    unloadGpu(name, {});
}

void Vorhast::unloadIn(Container* layer, std::string_view name, const StillWanted& goOn) {
    // The GPU root may go while a screen unloads (a switch from inside it),
    // so the layer is asked for again before each screen.
    const bool gpu = layer != classicScreens_.get();
    auto current = [&]() -> Container* { return gpu ? gpuRoot_.get() : classicScreens_.get(); };
    for (int i = 0; i < kMaxUnloads && current() && (!goOn || goOn()); ++i) {
        auto s = screenByName(current(), name);
        if (!s) return;
        endScreen(*s);
        if (auto* l = current()) l->removeChild(s, gpu);
    }
}

void Vorhast::unloadGpu(std::string_view name, const StillWanted& goOn) {
    // A screen of that name still waiting for the new context goes with it:
    // it was never started, so there is nothing to unload.
    if (qeuedScreen_ && qeuedScreen_->name() == name) qeuedScreen_.reset();
    std::erase_if(qeuedLaidOver_, [&](const auto& s) { return s->name() == name; });
    if (gpuRoot_) unloadIn(gpuRoot_.get(), name, goOn);
}

std::shared_ptr<ScreenBase> Vorhast::getPreviousVHScreen(std::string_view name) const {
    return screenByName(classicScreens_.get(), name);
}

std::shared_ptr<ScreenBase> Vorhast::getPreviousVHScreenEx(std::string_view name) const {
    return screenByName(gpuRoot_.get(), name);
}

void Vorhast::unloadAllScreens() {
    // Its caller opens the next screen itself: a switch still leaving
    // (whose screens' callbacks led here) must not open its own as well.
    ++switchSerial_;
    // Screens still waiting for a new context were never started; they go
    // too, or they would appear under whatever opens next.
    qeuedScreen_.reset();
    qeuedLaidOver_.clear();
    for (int pass = 0; pass < kUnloadAllPasses; ++pass) {
        std::vector<std::string> gpuNames;
        if (gpuRoot_) {
            for (const auto& c : gpuRoot_->children()) {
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

void Vorhast::setActualListener(const std::shared_ptr<ScreenBase>& listener) {
    screen_ = listener;
    screenEx_.reset();
}

void Vorhast::setActualListenerEx(const std::shared_ptr<ScreenBase>& listener) {
    screenEx_ = listener;
    screen_.reset();
}

void Vorhast::sessionLost(const std::string& key) {
    unloadAllScreens();
    // Nothing of the lost session stays, the chat panels included.
    for (auto& c : std::vector(classicScreens_->children())) {
        if (auto s = std::dynamic_pointer_cast<ScreenBase>(c)) endScreen(*s);
        classicScreens_->removeChild(c);
    }
    if (gpuRoot_) gpuRoot_->removeChildren(true);
    if (auto login = transitionTo(std::nullopt, "VHLogin"))
        login->showDialogInfo(getNlsString(key));
}

void Vorhast::bringUpSimpleChat() {
    if (auto chat = classicScreens_->childByName("VHSimpleChat")) classicScreens_->addChild(chat);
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
    showLoadingFor(classic ? caches().pendingImages() : caches().pendingImagesEx());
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
