#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ChatHost.h"
#include "core/GlobalReplies.h"
#include "core/ScreenBase.h"
#include "core/ScreenFactory.h"
#include "core/net/GameConnection.h"

namespace vh {

class AnimClock;
class Container;
class MediaCaches;
class Vorhast;

// Builds, places, starts and unloads screens by name on the two layers:
// the classic screens' container, the GPU root with the screen waiting for
// a new context and those laid over meanwhile, and the reply listener pair.
// It hears the connection's news for the screens. Its state is its own; the
// application object forwards the operations the screens call.
class ScreenSwitcher : public ConnectionListener {
  public:
    // What it drives besides the screens: the caches a switch empties and
    // the GPU layer's animation clock it stops (null: none).
    ScreenSwitcher(Vorhast& app, ScreenFactory factory, std::shared_ptr<MediaCaches> caches,
                   std::shared_ptr<AnimClock> gpuClock);
    ~ScreenSwitcher() override;
    ScreenSwitcher(const ScreenSwitcher&) = delete;
    ScreenSwitcher& operator=(const ScreenSwitcher&) = delete;

    using SetupEx = std::function<void(ScreenBase&)>;

    std::shared_ptr<ScreenBase> transitionTo(std::optional<std::string_view> from,
                                             std::string_view to, bool flush);
    std::shared_ptr<ScreenBase> transitionToEx(std::optional<std::string_view> from,
                                               std::string_view to, bool flush,
                                               const SetupEx& setup);
    // Places and starts the screen waiting for the context, then those laid
    // over meanwhile.
    void embedPendingScreen();
    // Takes screens of that name out of the classic layer without their
    // unLoad.
    void unloadScreen(std::string_view name);
    void unloadPreviousVHScreen(std::string_view name);
    void unloadPreviousVHScreenEx(std::string_view name);
    std::shared_ptr<ScreenBase> getPreviousVHScreen(std::string_view name) const;
    std::shared_ptr<ScreenBase> getPreviousVHScreenEx(std::string_view name) const;
    void unloadAllScreens();
    // The reply listener pair: at most one is set. The one it replaces is
    // remembered, so the listener goes back to it when the new one ends.
    void setActualListener(const std::shared_ptr<ScreenBase>& listener);
    void setActualListenerEx(const std::shared_ptr<ScreenBase>& listener);
    // A screen ended: when it was the listener, the listener goes back to
    // the latest one before it that is still open.
    void listenerEnded(const ScreenBase& s);
    const std::shared_ptr<ScreenBase>& actualListener() const { return screen_; }
    const std::shared_ptr<ScreenBase>& actualListenerEx() const { return screenEx_; }
    const std::shared_ptr<ScreenBase>& waitingScreen() const { return qeuedScreen_; }
    const std::vector<std::shared_ptr<ScreenBase>>& waitingLaidOver() const {
        return qeuedLaidOver_;
    }
    bool hasWaitingScreens() const { return qeuedScreen_ || !qeuedLaidOver_.empty(); }
    // Shows or hides the loading indicator for that many pictures.
    void showLoadingFor(int pending);
    // The chat panels it keeps across every switch.
    ChatHost& chat() { return chat_; }
    GlobalReplies& globalReplies() { return globalReplies_; }
    const ChatHost& chat() const { return chat_; }
    // Whether a screen still knows the application object.
    bool screensKnowApplication() const;

    const ScreenFactory& factory() const { return factory_; }
    Container& classicScreens() { return *classicScreens_; }
    const Container& classicScreens() const { return *classicScreens_; }
    const std::shared_ptr<Container>& classicScreensPtr() const { return classicScreens_; }

    // The client is going: screens that outlive it in a callback's hands
    // find it gone rather than reach it.
    void detachScreens();

    // What the connection tells the screens.
    bool hasReplyListener() override;
    void packageArrived(const APIPackage& package) override;
    void connectionFailed() override;
    void sessionLost(const std::string& messageKey) override;

  private:
    // The leaving steps of a switch; one that rebuilds the GPU layer also
    // unloads the GPU screens left on it. False when a newer switch, started
    // by a screen it called out to, took over before it was done: the caller
    // then opens nothing.
    bool leaveScreen(std::string_view from, bool flush, bool rebuildsGpu);
    // Whether the switch that runs an unload still has the last word; the
    // unload stops between screens once it has not. Empty: unload them all.
    using StillWanted = std::function<bool()>;
    void unloadIn(bool gpu, std::string_view name, const StillWanted& goOn);
    void unloadGpu(std::string_view name, const StillWanted& goOn);
    void startGpuScreen(const std::shared_ptr<ScreenBase>& s);
    // An opening screen that hears replies becomes the listener.
    void listenIfItHears(const std::shared_ptr<ScreenBase>& s);
    // Sets the listener of the screen's layer; `remember` keeps the one it
    // replaces for the way back.
    void listen(const std::shared_ptr<ScreenBase>& s, ScreenLayer layer, bool remember);
    // The loading indicator around an opening.
    void loadingBeforeOpening(std::string_view to, bool classic);
    void loadingAfterOpening(std::string_view to, bool classic);
    void addSideBars(ScreenBase& s);
    // Lays the windows still open under a newly switched-to screen above it.
    void raiseStayingWindows(const ScreenBase& s);
    Container* gpuRoot() const;

    Vorhast& app_;
    ScreenFactory factory_;
    std::shared_ptr<MediaCaches> caches_;
    std::shared_ptr<AnimClock> gpuClock_;
    std::shared_ptr<Container> classicScreens_;
    std::shared_ptr<ScreenBase> screen_;
    std::shared_ptr<ScreenBase> screenEx_;
    // The listeners replaced, the latest last; the way back when one ends.
    std::vector<std::weak_ptr<ScreenBase>> earlierListeners_;
    std::shared_ptr<ScreenBase> qeuedScreen_;
    std::vector<std::shared_ptr<ScreenBase>> qeuedLaidOver_;
    ChatHost chat_;
    // Applied to every package before the listener reads it.
    GlobalReplies globalReplies_;
    // Counts the switches that leave a screen and the clears of every
    // screen, so a switch can tell that a newer one began inside it.
    uint64_t switchSerial_ = 0;
};

}  // namespace vh
