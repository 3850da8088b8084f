#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/APIPackage.h"
#include "core/GpuStarter.h"
#include "core/ReplyFramer.h"
#include "core/ScreenFactory.h"
#include "core/ScreenKit.h"
#include "core/ScreenSeams.h"
#include "core/prefs/VHPreferences.h"
#include "core/stage/BuildFlags.h"
#include "core/stage/StageGeometry.h"
#include "platform/classic/DropShadowFilter.h"
#include "platform/display/Container.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TcpConnection.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Timer.h"
#include "platform/runtime/TimerService.h"

namespace vh {

class VHScreen;
class VHScreenEx;

// The platform flags a Vorhast runs with: this build's values by default;
// tests may run the phone builds' rules.
struct BuildSettings {
    bool isAndroid = build::kIsAndroid;
    bool isIOS = build::kIsIOS;
    bool isFash = build::kIsDesktop;
    bool isInstaller = build::kIsInstaller;
    bool showLoadingScreen = build::kShowLoadingScreen;
    bool redimTextBoxes = build::kRedimTextBoxes;
};

// What the start-up and the screens of a Vorhast are given.
struct VorhastScreenPlatform {
    BuildSettings flags;
    // The screens the switcher can build by name (the core's own windows
    // are added by the constructor).
    ScreenFactory screens;
    std::shared_ptr<ScreenKit> kit;
    // The device the GPU layer draws on; null leaves the client on its
    // splash.
    std::shared_ptr<GpuDevice> gpuDevice;
    // The so.data.* settings; null keeps every preference unset.
    VHPreferences* preferences = nullptr;
    ScreenSeams seams;
    // Whether the read-only application folder can be reached.
    std::function<bool()> probeAppFolder;
    // Deletes the device's cached pictures.
    std::function<void()> clearCacheDisk;
    // The text table's first load (language choice and the start-up
    // message) and the rest of it at the first GPU context.
    std::function<void()> initLocaleData;
    std::function<void()> initExtendedLocaleData;
    // The content base URL until a server map names one ("http://", the
    // content host, "/", the content folder, "/"); empty when none is known.
    std::string baseURL = build::kContentBaseURL;
};

// The application object: there is exactly one. It holds the connection to
// the game servers and its request queue, and (in the parts built on top of
// it) the screen switcher, the global state, preferences and sound. The
// system keeps this state class-wide; here it lives on the one instance, so
// a fresh Vorhast always starts from the initial values.
class Vorhast : public Container {
  public:
    // The platform services the application runs on; they must outlive it.
    struct Services {
        const Clock& clock;
        TimerService& timers;
        TcpFactory& tcp;
        HttpClient& http;
    };

    // What the connection needs from the screen side of the application,
    // which is built elsewhere: the listener pair of the screen switcher, the
    // global reply handling, the active classic screen and the reset of the
    // display. An unset hook means "no such screen" and does nothing.
    struct ConnectionHooks {
        // Whether a classic or GPU screen holds the listener role.
        std::function<bool()> hasListener;
        // The global handling and routing of one package.
        std::function<void(const APIPackage&)> handlePackage;
        // notifyConnectionError of the active classic listener, when there is
        // one (a GPU listener is not told).
        std::function<void()> notifyConnectionError;
        // The display part of a reset: unload all screens and both chat
        // panels, remove whatever the application still shows, open the
        // login screen with no screen being left and show on it the
        // information dialog with the text of `messageKey`.
        std::function<void(const std::string& messageKey)> showLoginAfterReset;
        // Whether the GPU listener, the classic listener, the hub or the chat
        // panel knows the application object.
        std::function<bool()> screensKnowApplication;
    };

    // One request waiting for the session id.
    struct QueuedRequest {
        std::string rule;
        std::string params;
        bool operator==(const QueuedRequest&) const = default;
    };

    static constexpr size_t kMaxQueuedRequests = 10;
    static constexpr int64_t kPingerDelayMs = 300000;
    static constexpr int64_t kInternetCheckDelayMs = 2000;
    static constexpr const char* kConnectionResetMessage = "MSG_CONNECTRESETED";

    // The screen side (switcher, start-up, dialogs) runs on `screens`; left
    // out, the client has only its connection and headless screen parts.
    explicit Vorhast(Services services, VorhastScreenPlatform screens = {});
    ~Vorhast() override;
    Vorhast(const Vorhast&) = delete;
    Vorhast& operator=(const Vorhast&) = delete;

    ConnectionHooks connectionHooks;

    // --- Connection and request line -------------------------------------

    // Close any connection and open one to the account server or the world
    // server. Requests made meanwhile wait for the session id.
    void connectPrimary();
    void connectSecondary();
    // Close the connection (it reports nothing more) and forget the session
    // id. The queue stays: a reconnection fills it just before.
    void disconnectAll();
    // Send a request; failures are never reported to the caller.
    void sendRequest(const std::string& rule, const std::string& params);
    void sendRequestStatic(const std::string& rule, const std::string& params);
    // The world login parameter text.
    std::string getSecondaryLoginRequest() const;
    // Start the keep-alive once; later calls do nothing.
    void initPinger();
    void pingerActions();
    // Probe the web host 2000 ms from now (restarting a pending delay).
    void checkInternetConnectionDelayed();
    void internetTimeActions();
    void checkInternetConnection();
    // A connection failure or close; also run when the queue overflows.
    void sockectErr();
    // The connection's security error: nothing to do.
    void securityError() {}
    // Drop everything and return to the login screen.
    void resetToInitalStatus();
    // The application object as the screens know it, or null.
    Vorhast* getParentVorhastFromLocal();
    // The bytes of one arrival.
    void socketData(std::string_view bytes);

    // The unfinished tail of the world connection's last read.
    const std::string& lastTruncated() const { return framer_.carriedTail(); }
    // The largest unfinished message carried between reads; past it the
    // connection counts as failed.
    void setMaxCarriedMessageBytes(size_t bytes) { framer_ = ReplyFramer(bytes); }

    // --- Connection state -------------------------------------------------

    std::shared_ptr<TcpConnection> socket;
    std::string sessionId;
    std::deque<QueuedRequest> ruleQueue;
    // Entries put back by a flush that a failed write cut short; they do not
    // take the room that new requests have while the connection opens.
    size_t requeuedRequests = 0;
    bool firstRead = true;
    bool connectedPrimary = false;
    bool connectedSecondary = false;
    bool notifyOnError = false;
    bool tryReconnect = false;
    bool tryReconnectRetried = false;
    std::unique_ptr<Timer> pinger;
    std::unique_ptr<Timer> internetTime;

    // Server addresses (from the server map) and the connectivity probe
    // address ("checkconn.txt" on the web host; no probe while empty).
    std::string serverIP;
    int serverPort = 0;
    std::string serverIPSecondary;
    int serverPortSecondary = 0;
    int policyPort = 0;
    std::string baseURLCheckInternet = build::kCheckInternetURL;
    // Content base URL: pictures, the card catalogue, the news and the
    // installer's version file are fetched under it.
    std::string baseURL;

    // --- Global player state read by the world login ------------------------

    std::optional<std::string> globalUser;
    std::optional<std::string> globalPassword;
    std::optional<std::string> globalPlayer;

    // ----- screens: start-up, stage, scaling and the screen switcher -----

    const Clock& clock() const { return services_.clock; }
    TimerService& timers() { return services_.timers; }

    // ----- start-up, stage and scaling -----

    static constexpr const char* appVersion = build::kAppVersion;
    static constexpr int originalW = StageGeometry::kOriginalW;
    static constexpr int originalH = StageGeometry::kOriginalH;
    static constexpr double maxRatioPermitted = StageGeometry::kMaxRatioPermitted;
    static constexpr int maxImagesCached = 50;
    static constexpr int maxTexturesCached = 0;
    static constexpr int maxCardsCached = 15;
    static constexpr int maxCardsCachedLow = 12;

    const BuildSettings& flags() const { return platform_.flags; }

    // ----- preferences -----

    // The settings and progress marks by "so.data." key, for every screen:
    // a set writes through at once; a key outside the list is not stored.
    void setPreference(std::string_view key, std::string_view value);
    std::optional<std::string> getPreference(std::string_view key) const;

    double stageW = 0;
    double stageH = 0;
    double rescaleRatio = 0;
    double displacementW = 0;
    bool isFileCompatible = true;
    bool isAppObsolete = false;
    // The client-wide low-quality switch and the scaled card size, fixed on
    // the sixth frame.
    bool useLowQuality = false;
    int cardsWScaled = 0;
    int cardsHScaled = 0;
    bool globalPlayMusic = true;
    bool globalPlaySounds = true;

    // The 22 text formats of the classic layer, complete before the first
    // screen opens.
    TextFormat littleFormat, littleRightFormat, littleCenterFormat, littleBoldFormat,
        littleCenterBoldFormat, littleMidCenterFormat, veryLittleFormat, veryLittleCenterFormat,
        veryLittleBoldCenterFormat, diminuteFormat, diminuteCenterFormat, normalFormatSubWindow,
        mediumFormat, mediumCenterFormat, mediumRightFormat, normalFormatCenterUnder, normalFormat,
        normalCenterFormat, normalRightFormat, bigFormat, bigCenterFormat, veryBigCenterFormat;

    // The shadow screens put on classic texts, built with the formats.
    DropShadowFilter filterDefaultShadow;

    // The GPU layer, its root and the context state.
    std::unique_ptr<GpuLayer> _gpu;
    std::shared_ptr<GpuStarter> _gpuRoot;
    bool isGpuContextLoading = false;
    bool contextCreatedFirstTimeCreated = true;
    // How many GPU layers were made so far (one per rebuild).
    int gpuLayersMade = 0;
    // The frame loop's turn for the GPU layer: its context arrives here.
    void pollGpu();

    // Start-up on the stage: runs when the object is placed on a stage whose
    // size is the device's screen (or the window, in the desktop build).
    void onAdded();
    // Frame handler; the sixth frame runs initializePostDisplay once.
    void onRenderStage();
    void initializePostDisplay();
    void initializeNewGpuContext();
    void onContextCreated();
    // The application came to the foreground or left it.
    void onActivate();
    void onDeactivate();

    double scaleVNumber(double designUnits) const { return designUnits * rescaleRatio; }
    double scaleVNumberDown(double pixels) const;
    // Width x stageW / 500, the height follows; scales again on each call.
    void scaleObject(DisplayObject& object) const;
    void scaleButton(DisplayObject& object) const { scaleObject(object); }
    // Both scales become rescaleRatio.
    void scaleLabel(DisplayObject& object) const;
    // Raises the side bars that are direct children of the screen container.
    void bringUpBlackBanners();

    ScreenKit& kit() { return *platform_.kit; }
    const ScreenSeams& seams() const { return platform_.seams; }
    void playSound(std::string_view name);
    // A text of the text table by key; the key itself without a table.
    std::string getNlsString(std::string_view key) const;

    // ----- screen switcher -----

    // The screens this client can open by name.
    const ScreenFactory& screenFactory() const { return platform_.screens; }
    // The container of the classic screens, at the usable area's origin.
    Container& classicScreens() { return *classicScreens_; }
    std::shared_ptr<Container> classicScreensPtr() { return classicScreens_; }

    // Runs on a GPU screen after it is built and before it is placed and
    // started, so an opener can give it fields its start needs.
    using SetupEx = std::function<void(VHScreenEx&)>;

    std::shared_ptr<VHScreen> transitionTo(std::optional<std::string_view> from,
                                           std::string_view to, bool flush = true);
    std::shared_ptr<VHScreenEx> transitionToEx(std::optional<std::string_view> from,
                                               std::string_view to, bool flush = true,
                                               const SetupEx& setup = {});
    void embedPendingScreen();
    void unloadScreen(std::string_view name);
    void unloadPreviousVHScreen(std::string_view name);
    void unloadPreviousVHScreenEx(std::string_view name);
    std::shared_ptr<VHScreen> getPreviousVHScreen(std::string_view name) const;
    std::shared_ptr<VHScreenEx> getPreviousVHScreenEx(std::string_view name) const;
    void unloadAllScreens();
    void setActualListener(const std::shared_ptr<VHScreen>& listener);
    void setActualListenerEx(const std::shared_ptr<VHScreenEx>& listener);
    std::shared_ptr<VHScreen> getActualListener() const { return screen; }
    // Pictures still loading: the loading indicator is laid over while any
    // are (only in builds with the indicator).
    static void reportImagesPending(int count);
    static void reportImagesPendingEx(int count);
    // The application object as the current listener knows it.
    static Vorhast* fetchParentVorhastFromCR();

    // The reply listener pair: at most one is set.
    std::shared_ptr<VHScreen> screen;
    std::shared_ptr<VHScreenEx> screenEx;
    // The GPU screen a switch built, waiting for the new context.
    std::shared_ptr<VHScreenEx> qeuedScreen;
    // GPU screens laid over while a new context was still being made; they
    // are placed above the waiting screen when it comes.
    std::vector<std::shared_ptr<VHScreenEx>> qeuedLaidOver;

  private:
    void connectTo(const std::string& host, int port, bool secondary);
    void takeSessionId(const std::string& id);
    void handleMessage(const std::string& text);
    // The carried-over message grew past its cap: this connection is
    // treated as failed, as if the server had closed it.
    void dropOverflowingConnection();

    Services services_;
    ReplyFramer framer_;
    // Bumped whenever the connection is closed or replaced, so the rest of an
    // arrival that belonged to the old connection is dropped.
    uint64_t connectionSerial_ = 0;
    // The open connection goes to the world server.
    bool toWorldServer_ = false;
    std::vector<HttpClient::RequestId> probes_;

    // The screen side.
    // The leaving steps of a switch; one that rebuilds the GPU layer also
    // unloads the GPU screens left on it.
    // False when a newer switch, started by a screen it called out to,
    // took over before it was done: the caller then opens nothing.
    bool leaveScreen(std::string_view from, bool flush, bool rebuildsGpu);
    // Counts the switches that leave a screen and the clears of every
    // screen, so a switch can tell that a newer one began inside it.
    uint64_t switchSerial_ = 0;
    // Whether the switch that runs an unload still has the last word; the
    // unload stops between screens once it has not. Empty: unload them all.
    using StillWanted = std::function<bool()>;
    void unloadClassic(std::string_view name, const StillWanted& goOn);
    void unloadGpu(std::string_view name, const StillWanted& goOn);
    void startGpuScreen(const std::shared_ptr<VHScreenEx>& s);
    // The loading indicator around an opening.
    void loadingBeforeOpening(std::string_view to, bool classic);
    void loadingAfterOpening(std::string_view to, bool classic);
    void showLoadingFor(int pending);
    void addSideBars(VHScreen& s);
    void removeSplash();
    // The installer build's check for a newer installer; sets isAppObsolete.
    void checkInstallerVersion();
    // Layers replaced while one of them was reporting; freed on the next poll.
    std::vector<std::unique_ptr<GpuLayer>> retiredGpu_;
    void call(const std::function<void()>& f) const {
        if (f) f();
    }

    VorhastScreenPlatform platform_;
    std::shared_ptr<Container> classicScreens_;
    int renderedFrames_ = 0;
    bool postDisplayDone_ = false;
    bool started_ = false;
    void initScreenPart();
    // Fills the connection's hooks from the switcher's listener pair.
    void connectScreenHooks();
    void detachScreens();
};

}  // namespace vh
