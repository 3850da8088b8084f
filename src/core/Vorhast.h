#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/APIPackage.h"
#include "core/ChatHost.h"
#include "core/ClientStartup.h"
#include "core/GpuHost.h"
#include "core/GpuStarter.h"
#include "core/MediaCaches.h"
#include "core/NeighbourSeams.h"
#include "core/ScreenBase.h"
#include "core/ScreenFactory.h"
#include "core/ScreenKit.h"
#include "core/ScreenSwitcher.h"
#include "core/ServerMap.h"
#include "core/net/GameConnection.h"
#include "core/player/FriendList.h"
#include "core/player/PlayerState.h"
#include "core/player/TournamentState.h"
#include "core/prefs/VHPreferences.h"
#include "core/sound/AmbientMusic.h"
#include "core/stage/BuildFlags.h"
#include "core/stage/StageGeometry.h"
#include "platform/classic/DropShadowFilter.h"
#include "platform/display/Container.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/runtime/Pollable.h"
#include "utils/TextFormats.h"

namespace vh {

class AnimClock;
class Audio;
class CardViewServices;
class GpuLayer;
class MusicTracks;
class Random;
class ScreenBase;
class SystemServices;
class TextField;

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
    // Sound effects and music; null plays nothing.
    std::shared_ptr<Audio> audio;
    // The music's tracks by file name; null plays every track as silence.
    std::shared_ptr<MusicTracks> music;
    // The music's draws; null draws from the device's random source.
    std::shared_ptr<Random> random;
    // The media layer's caches; null is a media layer that holds nothing.
    std::shared_ptr<MediaCaches> caches;
    // The GPU layer's animation clock, emptied by every switch that leaves a
    // screen; null when nothing animates on the GPU layer.
    std::shared_ptr<AnimClock> gpuClock;
    // The device's language for the text table ("es", "en-GB"...); empty
    // when the device does not say.
    std::string deviceLanguage;
    // The content base URL until a server map names one ("http://", the
    // content host, "/", the content folder, "/"); empty when none is known.
    std::string baseURL = build::kContentBaseURL;
    // The connectivity probe's address ("checkconn.txt" on the web host);
    // empty: no probe.
    std::string checkInternetURL = build::kCheckInternetURL;
    // The server map's address ("servermap2.txt" on the web host), and the
    // content folder the content base URL ends in once a map names the host.
    std::string serverMapURL = build::kServerMapURL;
    std::string contentFolder = build::kContentFolder;
    // The kingdom emblems' folder address and the default emblem's address;
    // no server map changes them.
    std::string kingdomLogosURL = build::kKingdomLogosURL;
    std::string kingdomDefaultLogoURL = build::kKingdomDefaultLogoURL;
    // The card catalogue the first server map starts; null loads none.
    std::shared_ptr<CardCatalogue> cards;
    // The conquest map's construction table; null knows no construction.
    std::shared_ptr<const ConstructionTable> constructions;
    // The browser and quitting; null opens nothing and never quits.
    std::shared_ptr<SystemServices> system;
    // What the screens that show cards build their card views on; null:
    // those screens show no card.
    std::shared_ptr<CardViewServices> cardViews;
};

// The application object: there is exactly one. It is the facade the
// screens know: the connection to the game servers (GameConnection), the
// screen switcher, the start-up and the stage, each operation under the
// name the game gives it. A fresh Vorhast starts every piece of class-wide
// state from its initial values, so no client sees another one's leftovers.
// The classic layer's text formats (ClassicTextFormats) are complete before
// the first screen opens.
class Vorhast : public Container,
                public Pollable,
                public ConnectionSettings,
                public ClassicTextFormats {
  public:
    // The platform services the application runs on; they must outlive it.
    using Services = GameConnection::Services;
    using QueuedRequest = GameConnection::QueuedRequest;

    static constexpr size_t kMaxQueuedRequests = GameConnection::kMaxQueuedRequests;
    static constexpr const char* kConnectionResetMessage = GameConnection::kConnectionResetMessage;

    // The screen side (switcher, start-up, dialogs) runs on `screens`; left
    // out, the client has only its connection and headless screen parts.
    explicit Vorhast(Services services, VorhastScreenPlatform screens = {});
    ~Vorhast() override;
    Vorhast(const Vorhast&) = delete;
    Vorhast& operator=(const Vorhast&) = delete;

    // --- Connection and request line -------------------------------------

    void connectPrimary() { connection_.connectPrimary(); }
    void connectSecondary() { connection_.connectSecondary(); }
    void disconnectAll() { connection_.disconnectAll(); }
    // The tag says who asked and why: a screen gives itself, so that it can
    // tell its own answers from answers to others or to its earlier asks.
    void sendRequest(const std::string& rule, const std::string& params, RequestTag tag = {}) {
        connection_.sendRequest(rule, params, std::move(tag));
    }
    void sendRequestStatic(const std::string& rule, const std::string& params,
                           RequestTag tag = {}) {
        connection_.sendRequest(rule, params, std::move(tag));
    }
    // A request whose answer goes to `handler` alone, run on the owner while
    // it is alive and loaded (handler: a member of the owner's class, or a
    // callable taking the owner and the package). A stale answer, or one
    // whose owner is gone, reaches nobody; the reply listener never hears
    // it.
    template <class Screen, class Handler>
    void ask(const std::string& rule, const std::string& params,
             const std::shared_ptr<Screen>& owner, Handler handler) {
        connection_.sendRequest(rule, params, askedBy(owner, std::move(handler)));
    }
    // The tag of such a request, for a sender that writes it itself.
    template <class Screen, class Handler>
    static RequestTag askedBy(const std::shared_ptr<Screen>& owner, Handler handler) {
        RequestTag tag{owner};
        tag.handler = [weak = std::weak_ptr<Screen>(owner),
                       handler = std::move(handler)](const APIPackage& p) {
            if (auto s = weak.lock(); s && !s->isUnloaded) std::invoke(handler, *s, p);
        };
        return tag;
    }
    // A refetch: the owner's earlier requests of that rule are answered stale.
    void markStale(const std::string& rule, const RequestOwner& owner) {
        connection_.markStale(rule, owner);
    }
    // The answer ledger: in dataReceived, whether the package is the answer
    // to this screen's own request (answers().isDeliveringAnswerFor(...)).
    const AnswerLedger& answers() const { return connection_.answers(); }
    std::string getSecondaryLoginRequest() const { return connection_.getSecondaryLoginRequest(); }
    void initPinger() { connection_.initPinger(); }
    void pingerActions() { connection_.pingerActions(); }
    void checkInternetConnectionDelayed() { connection_.checkInternetConnectionDelayed(); }
    void internetTimeActions() { connection_.internetTimeActions(); }
    void checkInternetConnection() { connection_.checkInternetConnection(); }
    void sockectErr() { connection_.sockectErr(); }
    // The connection's security error: nothing to do.
    void securityError() {}
    void resetToInitalStatus() { connection_.resetToInitalStatus(); }
    const std::string& sessionId() const { return connection_.sessionId(); }
    bool connectedPrimary() const { return connection_.connectedPrimary(); }
    bool connectedSecondary() const { return connection_.connectedSecondary(); }
    // The application object as the screens know it, or null.
    Vorhast* getParentVorhastFromLocal();
    // The connection itself, for the parts of the core that drive it.
    GameConnection& connection() { return connection_; }
    const GameConnection& connection() const { return connection_; }

    // Content base URL: pictures, the card catalogue, the news and the
    // installer's version file are fetched under it.
    std::string baseURL;
    // Kingdom emblems are fetched under the first; the second is the emblem
    // a new kingdom starts with. Settings: no server map changes them.
    std::string baseURLKingdomLogos;
    std::string baseURLKingdomDefaultLogo;

    // ----- server map, news check and card catalogue start -----

    std::string baseURLServerMap;
    // Run state, reset only by a new start.
    int serverMapRetries = 0;
    bool cardsInitiliazed = false;
    bool newsChecked = false;
    bool newsPending = false;
    std::optional<std::string> newsVersion;
    // Percent of the running catalogue download; -1 while none reported.
    int lastCardProgess = -1;
    // The caller hears serverMapFetched, unless a map was already read.
    void getServerMap(const std::shared_ptr<ScreenBase>& caller) {
        serverMap_.getServerMap(caller);
    }
    bool isServerMapInitialized() const { return serverMap_.isServerMapInitialized(); }
    void processServerMap(std::string_view text) { serverMap_.processServerMap(text); }
    void initializeCards() { serverMap_.initializeCards(); }
    void checkNews() { serverMap_.checkNews(); }
    void handleCardProgress(int64_t received, int64_t total) {
        serverMap_.handleCardProgress(received, total);
    }
    void handleCardDownloadEnded() { serverMap_.handleCardDownloadEnded(); }
    bool isCardLoadCompleted() const { return serverMap_.isCardLoadCompleted(); }

    // The card views' services, or null when the client was given none.
    const std::shared_ptr<CardViewServices>& cardViews() const { return platform_.cardViews; }

    // The conquest map's constructions, as operator broadcasts name them.
    const ConstructionTable& constructions() const { return *platform_.constructions; }

    // ----- chat panel hosting -----

    // The chat panel, alive also while hidden, and the compact chat.
    std::shared_ptr<ChatPanel> globalVHChat;
    bool isChatInitialized = false;
    std::shared_ptr<SimpleChat> globalVHSimpleChat;
    bool allowChatBallonClicks = true;
    void initializeChat() { switcher_.chat().initializeChat(); }
    void showChat() { switcher_.chat().showChat(); }
    void hiddeChat() { switcher_.chat().hiddeChat(); }
    void unloadChat() { switcher_.chat().unloadChat(); }
    void flushChatMessageHistory() { switcher_.chat().flushChatMessageHistory(); }
    void setChatDuelId(const std::string& duelId) { switcher_.chat().setChatDuelId(duelId); }
    void unsetChatDuelId() { switcher_.chat().unsetChatDuelId(); }
    void initializeSimpleChat() { switcher_.chat().initializeSimpleChat(); }
    void unloadSimpleChat() { switcher_.chat().unloadSimpleChat(); }
    std::shared_ptr<SimpleChat> getSimpleChat() const { return switcher_.chat().getSimpleChat(); }
    void compressChat() { switcher_.chat().compressChat(); }
    void expandChat() { switcher_.chat().expandChat(); }

    // ----- screens: start-up, stage, scaling and the screen switcher -----

    const Clock& clock() const { return services_.clock; }
    // The GPU layer's animation clock (emptied by every switch that leaves a
    // screen); null when nothing animates there.
    const std::shared_ptr<AnimClock>& gpuAnimClock() const { return platform_.gpuClock; }
    TimerService& timers() { return services_.timers; }
    // Downloads of content that no cache keeps (the news).
    HttpClient& http() { return services_.http; }
    // The client's one uniform random source (never null once built).
    Random& randomSource() const { return *platform_.random; }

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
    // The device's browser and quitting, or null.
    SystemServices* system() const { return platform_.system.get(); }

    // ----- preferences -----

    // The settings and progress marks by "so.data." key, for every screen:
    // a set writes through at once; a key outside the list is not stored.
    void setPreference(std::string_view key, std::string_view value);
    std::optional<std::string> getPreference(std::string_view key) const;
    // Whether the client was given a preference store at all.
    bool hasPreferences() const { return platform_.preferences != nullptr; }
    // Calls done once the remembered password is known: at once when it is,
    // or when the client has no preference store, else when the credential
    // store answers.
    void whenPasswordLoaded(std::function<void()> done) {
        if (platform_.preferences) {
            platform_.preferences->whenPasswordLoaded(std::move(done));
        } else if (done) {
            done();
        }
    }

    // The stage in pixels and the design-unit scale, kept as the float the
    // display objects take, so layouts need no conversions.
    float stageW = 0;
    float stageH = 0;
    float rescaleRatio = 0;
    float displacementW = 0;
    bool isFileCompatible = true;
    bool isAppObsolete = false;
    // The outdated-version notice was shown in this run (it shows once).
    bool isAppObsoleteMSGShown = false;
    // The client-wide low-quality switch and the scaled card size, fixed on
    // the sixth frame.
    bool useLowQuality = false;
    int cardsWScaled = 0;
    int cardsHScaled = 0;
    bool globalPlayMusic = true;
    bool globalPlaySounds = true;

    // The shadow screens put on classic texts, built with the formats.
    DropShadowFilter filterDefaultShadow;

    // The GPU layer and its context state.
    bool isGpuContextLoading = false;
    bool contextCreatedFirstTimeCreated = true;
    // How many GPU layers were made so far (one per rebuild).
    int gpuLayersMade = 0;
    // The current GPU layer and its root, or null while none exists: the
    // layer is replaced by every switch to a GPU screen from another screen.
    GpuLayer* gpuLayer() const { return gpu_.layer(); }
    GpuStarter* gpuRoot() const;
    // The frame loop's turn for the GPU layer: its context arrives here.
    void pollGpu();
    // The client's turn in each frame: the GPU layer, then the start-up's
    // frame count.
    void poll() override {
        pollGpu();
        onRenderStage();
    }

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

    float scaleVNumber(float designUnits) const { return designUnits * rescaleRatio; }
    float scaleVNumberDown(float pixels) const;
    // Width x stageW / 500, the height follows; scales again on each call.
    void scaleObject(DisplayObject& object) const;
    void scaleButton(DisplayObject& object) const { scaleObject(object); }
    // Both scales become rescaleRatio.
    void scaleLabel(DisplayObject& object) const;

    ScreenKit& kit() { return *platform_.kit; }
    // The caches the switcher and the start-up flush.
    const std::shared_ptr<MediaCaches>& mediaCaches() const { return platform_.caches; }
    // What screens make their content pictures, textures and emblems on;
    // null when the client has no media layer.
    std::shared_ptr<MediaLayer> screenMedia() const {
        return platform_.caches ? platform_.caches->screenMedia() : nullptr;
    }

    // Where a packaged picture or button goes, all in design units: the
    // size it is scaled from (0 keeps the picture's own) and its position in
    // its parent.
    struct Placement {
        std::string name;
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };
    // Makes the classic picture, names, sizes and scales it, places it and
    // adds it on top of `parent`; the way every window builds its parts.
    std::shared_ptr<DisplayObject> placePicture(Container& parent, std::string_view picture,
                                                const Placement& at);
    // The same for a classic button showing `up`, and `down` while pressed.
    std::shared_ptr<DisplayObject> placeButton(Container& parent, std::string_view up,
                                               std::string_view down, const Placement& at);
    // Plays the sound of a call name once on a channel of its own, unless the
    // player muted sounds; a name the game has no sound for plays nothing.
    void playSound(std::string_view name);
    // A text of the text table by key; the key itself when it has none.
    std::string getNlsString(std::string_view key) const;
    // Raises the compact chat above everything in the classic layer.
    void bringUpSimpleChat() { switcher_.chat().bringUpSimpleChat(); }

    // ===== Player state and shared rules =====
    // The account, password and nick are ConnectionSettings'.

  private:
    // Declared before its forwards, which refer into it.
    PlayerState player_;

  public:
    // The player's record, written by the global replies; screens read it
    // through the forwards below and follow it through player().onChange.
    PlayerState& player() { return player_; }
    const PlayerState& player() const { return player_; }
    const std::string& globalPlayerProfession = player_->globalPlayerProfession;
    const int& globalPlayerLevel = player_->globalPlayerLevel;
    const int& globalPlayerGold = player_->globalPlayerGold;
    const int& globalPlayerLearnPoints = player_->globalPlayerLearnPoints;
    const int& globalAlchemyPoints = player_->globalAlchemyPoints;
    const std::string& globalBoard = player_->globalBoard;
    const std::string& globalCardBack = player_->globalCardBack;
    const std::string& globalPlayerBoards = player_->globalPlayerBoards;
    const std::string& globalPlayerCardBacks = player_->globalPlayerCardBacks;
    const std::optional<std::string>& globalKingdomId = player_->globalKingdomId;
    const std::optional<std::string>& globalKingdomName = player_->globalKingdomName;
    const int& globalKingdomRole = player_->globalKingdomRole;
    const std::optional<int64_t>& deathRefresed = player_->deathRefresed;
    const int& deathSecondToRevive = player_->deathSecondToRevive;
    const std::optional<std::map<std::string, std::string>>& globalForbidenSkills =
        player_->globalForbidenSkills;
    const std::string& globalSeasonTop = player_->globalSeasonTop;
    const int& globalSeasonTopPoints = player_->globalSeasonTopPoints;
    const std::string& globalTotalTop = player_->globalTotalTop;
    const int& globalTotalTopPoints = player_->globalTotalTopPoints;
    const bool& globalHasQuestDone = player_->globalHasQuestDone;
    const bool& globalHasBeenReseted = player_->globalHasBeenReseted;
    const bool& roomsTutorialSkipped = player_->roomsTutorialSkipped;
    const bool& duelsTutorialSkipped = player_->duelsTutorialSkipped;
    const bool& duelTutorialSkipped = player_->duelTutorialSkipped;
    const std::string& globalLastRoom = player_->globalLastRoom;
    const bool& hasActiveAttacks = player_->hasActiveAttacks;
    const bool& hasActiveAttacksOthers = player_->hasActiveAttacksOthers;

    static constexpr const char* PRF_WARLORD = "PRF-WARLORD";
    static constexpr const char* PRF_WIZARD = "PRF-WIZARD";
    static constexpr const char* PRF_ALCHEMIST = "PRF-ALCHEMIST";
    static constexpr const char* PRF_APOTHECARY = "PRF-APOTHECARY";
    static constexpr const char* PRF_CONJURER = "PRF-CONJURER";
    static constexpr const char* PRF_EVILLORD = "PRF-EVILLORD";
    static constexpr const char* PRF_RUNEMASTER = "PRF-RUNEMASTER";
    static constexpr const char* PRF_SORCERER = "PRF-SORCERER";
    // Computer-controlled opponents.
    static constexpr const char* PRF_IA = "PRF-IA";
    static constexpr int CARD_TYPE_POWER = 2;
    static constexpr int CARD_TYPE_CRIATURE = 3;
    static constexpr int CARD_TYPE_OBJECT = 4;

    static std::string getAppVersion() { return std::string("v") + appVersion; }
    // The logging hook: callers pass diagnostics, nothing depends on them.
    static void traceIn(std::string_view) {}
    // The opponent levels the duel requests send, as decimal texts.
    std::string getMinDiseredLevel() const;
    std::string getMaxDiseredLevel() const;
    // Asks to move into the main room of the player's level band, unless the
    // player is in it; the room changes with the server's answer.
    void switchToMyRoom();
    // The player's tournament; the operations below forward to it, for the
    // global replies (screens hand their answers to globalReplies()).
    TournamentState& tournament() { return tournament_; }
    const TournamentState& tournament() const { return tournament_; }
    void setTournamentId(std::string id, bool started, int timeToStart,
                         std::optional<std::string> currentRound, bool isSiege) {
        tournament_.enter(std::move(id), started, timeToStart, std::move(currentRound), isSiege,
                          clock().nowMs());
    }
    // Keeps the time, round and siege fields as they were.
    void unsetTournamentId() { tournament_.leave(); }
    // The one writer of the player's record and tournament; screens hand it
    // the answers they asked for that change them.
    GlobalReplies& globalReplies() { return switcher_.globalReplies(); }
    bool hasTournamentId() const { return tournament_.has(); }
    // The trainer text for trainer nicks; the empty text for a nick that is
    // not clean text.
    static std::string filterNickName(std::string_view nick);
    static std::string getTimeStringInMinutesWithDays(int minutes, bool shortUnits = false);
    static std::string getTimeStringInMinutesSingle(int minutes);
    // While a revive countdown runs.
    bool isPlayerDeath() const;
    // The ban notice in an information dialog of the screen; no reason gives
    // the generic one.
    static void showBanMessage(const std::optional<std::string>& reason, std::string_view banTime,
                               ScreenBase& screen);
    // The player's friends; isFriend forwards to them.
    FriendList& friends() { return friends_; }
    const FriendList& friends() const { return friends_; }
    bool isFriend(std::string_view nick) const { return friends_.contains(nick); }
    static bool isValidEmail(std::string_view text);
    static bool isValidPassword(std::string_view text);
    // New smoothed pictures: the kingdom role's (role 8 for any other text),
    // and the profession's as a classic picture or a GPU image (the
    // sorcerer's for any other code).
    std::shared_ptr<DisplayObject> getClanRolBitMap(std::optional<std::string_view> role);
    std::shared_ptr<DisplayObject> getProfessionBitMap(std::optional<std::string_view> code);
    std::shared_ptr<DisplayObject> getProfessionImage(std::optional<std::string_view> code);
    // Focus hooks of the account screens' fields: they resize the text only
    // in builds with redimTextBoxes, which this one is not.
    void formatTextIn(TextField& field) const;
    void formatTextOut(TextField& field) const;
    // The installer's version check reports errors here; nothing follows.
    static void checkVersionError() {}
    // ===== end of player state and shared rules =====

    // ===== Sound effects and music =====
    static constexpr const char* AMBIENT_INTRO = AmbientMusic::AMBIENT_INTRO;
    static constexpr const char* AMBIENT_GENERIC = AmbientMusic::AMBIENT_GENERIC;
    static constexpr const char* AMBIENT_BATTLE = AmbientMusic::AMBIENT_BATTLE;
    static constexpr const char* AMBIENT_W = AmbientMusic::AMBIENT_W;
    static constexpr const char* AMBIENT_L = AmbientMusic::AMBIENT_L;
    void playMusic(std::string_view ambient) { music_->playMusic(ambient); }
    void stopMusic() { music_->stopMusic(); }
    void setMusicAmbient(std::string_view ambient) { music_->setMusicAmbient(ambient); }
    // The music's state: the ambient, the channels, the fade tick.
    AmbientMusic& music() { return *music_; }
    // ===== end of sound effects and music =====

    // ----- screen switcher -----

    // The screens this client can open by name.
    const ScreenFactory& screenFactory() const { return switcher_.factory(); }
    // The container of the classic screens, at the usable area's origin.
    Container& classicScreens() { return switcher_.classicScreens(); }
    std::shared_ptr<Container> classicScreensPtr() { return switcher_.classicScreensPtr(); }

    // Runs on a GPU screen after it is built and before it is placed and
    // started, so an opener can give it fields its start needs.
    using SetupEx = ScreenSwitcher::SetupEx;

    // Screens are handed out as their common base.
    std::shared_ptr<ScreenBase> transitionTo(std::optional<std::string_view> from,
                                             std::string_view to, bool flush = true) {
        return switcher_.transitionTo(from, to, flush);
    }
    std::shared_ptr<ScreenBase> transitionToEx(std::optional<std::string_view> from,
                                               std::string_view to, bool flush = true,
                                               const SetupEx& setup = {}) {
        return switcher_.transitionToEx(from, to, flush, setup);
    }
    // The same, handed out as the class (or interface) the opener knows the
    // screen as: null when the name builds nothing or something else. A
    // typed setup runs only on a screen of that class.
    template <class T>
    std::shared_ptr<T> transitionTo(std::optional<std::string_view> from, std::string_view to,
                                    bool flush = true) {
        return std::dynamic_pointer_cast<T>(transitionTo(from, to, flush));
    }
    template <class T>
    std::shared_ptr<T> transitionToEx(std::optional<std::string_view> from, std::string_view to,
                                      bool flush = true,
                                      const std::function<void(T&)>& setup = {}) {
        SetupEx typed;
        if (setup) {
            typed = [&setup](ScreenBase& s) {
                if (auto* t = dynamic_cast<T*>(&s)) setup(*t);
            };
        }
        return std::dynamic_pointer_cast<T>(transitionToEx(from, to, flush, typed));
    }
    void embedPendingScreen() { switcher_.embedPendingScreen(); }
    void unloadScreen(std::string_view name) { switcher_.unloadScreen(name); }
    void unloadPreviousVHScreen(std::string_view name) { switcher_.unloadPreviousVHScreen(name); }
    void unloadPreviousVHScreenEx(std::string_view name) {
        switcher_.unloadPreviousVHScreenEx(name);
    }
    std::shared_ptr<ScreenBase> getPreviousVHScreen(std::string_view name) const {
        return switcher_.getPreviousVHScreen(name);
    }
    std::shared_ptr<ScreenBase> getPreviousVHScreenEx(std::string_view name) const {
        return switcher_.getPreviousVHScreenEx(name);
    }
    void unloadAllScreens() { switcher_.unloadAllScreens(); }
    // The reply listener pair: at most one is set, the classic or the GPU one.
    // The switcher sets it as screens open and end; setting it by hand is
    // for the core and tests.
    void setActualListener(const std::shared_ptr<ScreenBase>& listener) {
        switcher_.setActualListener(listener);
    }
    void setActualListenerEx(const std::shared_ptr<ScreenBase>& listener) {
        switcher_.setActualListenerEx(listener);
    }
    void listenerEnded(const ScreenBase& s) { switcher_.listenerEnded(s); }
    std::shared_ptr<ScreenBase> getActualListener() const { return switcher_.actualListener(); }
    std::shared_ptr<ScreenBase> getActualListenerEx() const { return switcher_.actualListenerEx(); }
    // The GPU screen a switch built, waiting for the new context, and those
    // laid over meanwhile, to be placed above it when the context comes.
    std::shared_ptr<ScreenBase> waitingScreen() const { return switcher_.waitingScreen(); }
    const std::vector<std::shared_ptr<ScreenBase>>& waitingLaidOver() const {
        return switcher_.waitingLaidOver();
    }
    // Pictures still loading: the loading indicator is laid over while any
    // are (only in builds with the indicator).
    static void reportImagesPending(int count);
    static void reportImagesPendingEx(int count);
    // The application object as the current listener knows it.
    static Vorhast* fetchParentVorhastFromCR();

  private:
    MediaCaches& caches() { return *platform_.caches; }
    void initScreenPart();

    Services services_;
    VorhastScreenPlatform platform_;
    TournamentState tournament_;
    FriendList friends_;
    std::unique_ptr<AmbientMusic> music_;
    ScreenSwitcher switcher_;
    GameConnection connection_;
    GpuHost gpu_;
    ClientStartup startup_;
    ServerMap serverMap_;
};

}  // namespace vh
