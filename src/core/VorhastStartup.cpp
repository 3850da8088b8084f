// Start-up of the application object: the stage, the splash, the sixth-frame
// steps, the GPU layer and its contexts, and the scaling helpers.
#include <array>
#include <stdexcept>

#include "core/GpuStarter.h"
#include "core/VHDialogInfo.h"
#include "core/VHDialogMessage.h"
#include "core/VHDialogOption.h"
#include "core/Vorhast.h"
#include "core/stage/InstallerVersion.h"
#include "core/stage/InstallerWindow.h"
#include "core/stage/VersionChange.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "locale/VHLocale.h"
#include "platform/audio/Audio.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuLayer.h"

namespace vh {

namespace {

// The client initialised last. It serves the callers that have no client at hand; a newer client
// replaces it in initScreenPart.
Vorhast* g_current = nullptr;

// These must match the names onAdded gives its splash objects, because removeSplash finds them by
// name alone.
constexpr std::array<std::string_view, 4> kSplashNames = {"logoIns", "backLineIns", "clockImg",
                                                          "statusLabel"};
// The counter is raised before it is compared with >, so the fifth frame (5 > 5) does nothing and
// the sixth (6 > 5) starts the post-display step.
constexpr int kFramesBeforePostDisplay = 5;

// The embedded display font of the classic layer.
constexpr const char* kEmbeddedFont = "Alger";

// A format of the embedded font without a colour of its own, so the text
// field's colour applies.
TextFormat style(float size, bool bold, HAlign align, bool underline = false) {
    TextFormat f;
    f.font = kEmbeddedFont;
    f.size = size;
    f.bold = bold;
    f.align = align;
    f.underline = underline;
    return f;
}

}  // namespace

void Vorhast::initScreenPart() {
    // Checked before the class-wide state below is touched, so a refused client does not wipe the
    // tables and queues of one already running.
    if (!platform_.kit) throw std::invalid_argument("a client needs a screen kit");
    // Class-wide state starts afresh with each client: the text table, the
    // tutorial counts, the queued messages and the dialogs' sizes.
    VHLocale::reset();
    VHTutorialMsg::flushTutorialStepsDone();
    VHDialogMessage::msgQueue.clear();
    VHDialogInfo::showLarge = false;
    VHDialogOption::showLarge = false;
    g_current = this;
    addListener(EventType::AddedToStage, [this](Event& e) {
        if (e.target.get() == this && !started_) onAdded();
    });
}

// Goes through the screen that currently listens for replies, the GPU one first, and returns the
// client that screen belongs to. With no listener the result is null, even though a client exists.
Vorhast* Vorhast::fetchParentVorhastFromCR() {
    if (!g_current) return nullptr;
    if (auto s = g_current->getActualListenerEx()) return s->parentVorhast;
    if (auto s = g_current->getActualListener()) return s->parentVorhast;
    return nullptr;
}

void Vorhast::reportImagesPending(int count) {
    // Passes the count to showLoadingFor: a positive one opens VHLoading unless it is already up,
    // zero or less closes it. A count that arrives while no screen listens is dropped.
    if (auto* v = fetchParentVorhastFromCR(); v && v->flags().showLoadingScreen) {
        v->switcher_.showLoadingFor(count);
    }
}

void Vorhast::reportImagesPendingEx(int count) {
    // Both layers share one indicator and the counts are not added up, so the latest report from
    // either side decides whether it shows.
    reportImagesPending(count);
}

// The order matters: the geometry comes first because the splash is placed with stageW, stageH and
// rescaleRatio, and the language data is loaded before the status line asks for its text.
void Vorhast::onAdded() {
    auto st = stage();
    if (!st || started_) return;
    // Set before any work, so being added to the stage again does not build a second splash.
    started_ = true;
    try {
        isFileCompatible = caches().packagedFilesReachable();
    } catch (...) {
        // A check that throws counts the same as files that cannot be reached.
        isFileCompatible = false;
    }
    if (!getPreference("so.data.cardsize")) setPreference("so.data.cardsize", "CS_MEDIUM");

    double screenW = st->stageWidth();
    double screenH = st->stageHeight();
    if (flags().isInstaller) {
        // The installer's stage is its window, whose frame is not drawn on.
        auto usable =
            InstallerWindow::usableSize({static_cast<int>(screenW), static_cast<int>(screenH)});
        screenW = usable.width;
        screenH = usable.height;
    }
    StageGeometry g = StageGeometry::fromScreen(screenW, screenH);
    stageW = static_cast<float>(g.stageW);
    stageH = static_cast<float>(g.stageH);
    displacementW = static_cast<float>(g.displacementW);
    rescaleRatio = static_cast<float>(g.rescaleRatio);
    // Shifts the classic layer so that its x = 0 is the left edge of the usable area. Objects
    // added to the application object itself, like the splash, are outside that shift and must add
    // displacementW on their own.
    classicScreens().setPosition(displacementW, 0);
    addChild(classicScreensPtr());

    VHLocale::initData(platform_.deviceLanguage.empty()
                           ? std::nullopt
                           : std::optional<std::string>(platform_.deviceLanguage));

    // The splash: background, logo and clock sized in design units and
    // scaled; the status line exists but is never shown.
    auto back = placePicture(*this, "logingBackground",
                             {.name = "backLineIns", .width = 500, .height = 375});
    // On the usable area, like the logo and the clock, so both margins stay
    // black instead of the picture hanging into the left one only.
    back->setPosition(displacementW, -(back->height() - stageH) / 2);

    auto logo =
        placePicture(*this, "logoVorhast", {.name = "logoIns", .width = 315, .height = 120});
    // placePicture has already scaled the logo, so its width is in stage pixels here. With stageW
    // 800, displacementW 80 and a logo 500 wide, x is 400 - 250 + 80 = 230.
    logo->setPosition(stageW / 2 - logo->width() / 2 + displacementW, 0);

    auto clock = placePicture(*this, "clockImage", {.name = "clockImg", .width = 55, .height = 75});
    clock->setPosition(stageW / 2 - clock->width() / 2 + displacementW,
                       stageH / 2 - clock->height() / 2 + scaleVNumber(30));

    auto status = kit().label(style(12, false, HAlign::Center));
    status->setName("statusLabel");
    status->setColor(0xFFFFFF);
    status->setText(getNlsString("INITMSG_STARTING"));
    status->setBoxSize(stageW, 25);
    status->setTouchable(false);
    scaleLabel(*status);
    status->setPosition((stageW - status->width()) / 2 + displacementW,
                        stageH - status->height() - scaleVNumber(1));
    status->setVisible(false);
    addChild(status);

    if (platform_.preferences) {
        // Needs isFileCompatible, so it has to follow the reachability check above. Without a
        // preference store no earlier version is known, and the disk cache is left as it is.
        VersionChange v =
            VersionChange::decide(getPreference("so.data.lastvhv"), appVersion, isFileCompatible);
        setPreference("so.data.lastvhv", v.versionToStore);
        if (v.wipeDevicePictures) caches().clearCacheDisk();
    }
    if (flags().isInstaller) checkInstallerVersion();
}

void Vorhast::checkInstallerVersion() {
    // Without a content host there is nothing to ask; the installer then
    // counts as current.
    if (baseURL.empty()) return;
    const std::string url = InstallerVersion::url(baseURL, appVersion, services_.clock.epochMs());
    // The handler is built before get returns the request's id, so both share this holder: it is
    // filled in after the call and read when the download completes.
    auto id = std::make_shared<HttpClient::RequestId>(0);
    HttpClient::Handlers handlers;
    // A download that fails says nothing about the installer: it stays
    // current rather than warning the player on every start without a net.
    handlers.onComplete = [this, id](const HttpResult& result) {
        std::erase(probes_, *id);
        if (result.ok()) isAppObsolete = InstallerVersion::isObsolete(result.body, appVersion);
    };
    *id = services_.http.get(url, std::move(handlers));
    probes_.push_back(*id);
}

void Vorhast::setPreference(std::string_view key, std::string_view value) {
    if (platform_.preferences) platform_.preferences->setPreference(key, value);
}

std::optional<std::string> Vorhast::getPreference(std::string_view key) const {
    // No store looks the same to callers as a key never written, so each of them must cope with an
    // absent value.
    if (!platform_.preferences) return std::nullopt;
    return platform_.preferences->getPreference(key);
}

void Vorhast::onRenderStage() {
    if (!started_ || postDisplayDone_) return;
    if (++renderedFrames_ > kFramesBeforePostDisplay) {
        // Set before the call, so the step is not repeated on the next frame even if it throws.
        postDisplayDone_ = true;
        initializePostDisplay();
    }
}

// The formats and the sound switches are filled before the GPU context is requested, because the
// first context to arrive opens VHLogin.
void Vorhast::initializePostDisplay() {
    littleFormat = style(12, false, HAlign::Left);
    littleRightFormat = style(12, false, HAlign::Right);
    littleCenterFormat = style(12, false, HAlign::Center);
    littleBoldFormat = style(12, true, HAlign::Left);
    littleCenterBoldFormat = style(12, true, HAlign::Center);
    littleMidCenterFormat = style(10, true, HAlign::Center);
    veryLittleFormat = style(10, false, HAlign::Left);
    veryLittleCenterFormat = style(10, false, HAlign::Center);
    veryLittleBoldCenterFormat = style(10, true, HAlign::Center);
    diminuteFormat = style(8, false, HAlign::Left);
    diminuteCenterFormat = style(8, false, HAlign::Center);
    normalFormatSubWindow = style(14, false, HAlign::Center);
    mediumFormat = style(14, true, HAlign::Left);
    mediumCenterFormat = style(14, true, HAlign::Center);
    mediumRightFormat = style(14, true, HAlign::Right);
    normalFormatCenterUnder = style(14, true, HAlign::Center, true);
    normalFormat = style(18, true, HAlign::Left);
    normalCenterFormat = style(18, true, HAlign::Center);
    normalRightFormat = style(18, true, HAlign::Right);
    bigFormat = style(22, true, HAlign::Left);
    bigCenterFormat = style(22, true, HAlign::Center);
    veryBigCenterFormat = style(25, true, HAlign::Center);

    // A dark halo round the letters: no offset, a short strong blur.
    filterDefaultShadow = DropShadowFilter{};
    filterDefaultShadow.distance = 0;
    filterDefaultShadow.angle = 0;
    filterDefaultShadow.color = 0x000000;
    filterDefaultShadow.alpha = 1;
    filterDefaultShadow.blurX = filterDefaultShadow.blurY = 2.5f;
    filterDefaultShadow.strength = 4;
    filterDefaultShadow.quality = 1;
    filterDefaultShadow.hideObject = false;

    // Only a stored "1" mutes. A missing preference compares unequal, so music and sounds start
    // switched on.
    globalPlayMusic = getPreference("so.data.mutemusic") != "1";
    globalPlaySounds = getPreference("so.data.mutesounds") != "1";
    initializeNewGpuContext();
    // A scratch geometry with nothing but the ratio filled in; its stage sizes keep their defaults
    // and must not be read from it.
    StageGeometry g;
    g.rescaleRatio = rescaleRatio;
    cardsWScaled = g.cardsWScaled();
    cardsHScaled = g.cardsHScaled();
    // Can only switch low quality on; a flag that is already set stays set on a large stage.
    if (StageGeometry::lowQualityFor(stageH, flags().isFash)) useLowQuality = true;
}

void Vorhast::initializeNewGpuContext() {
    // Stays true until onContextCreated. In between, transitionToEx queues the screens it lays
    // over instead of adding them to a root about to go.
    isGpuContextLoading = true;
    Rect viewport{displacementW, 0, stageW, stageH};
    // A client not owned by a shared pointer hears of no context.
    std::weak_ptr<Vorhast> weak = std::static_pointer_cast<Vorhast>(weak_from_this().lock());
    // The callback holds the client weakly: a pending context does not keep it alive, and one that
    // arrives after its end is ignored.
    gpu_.rebuild(viewport, !flags().isIOS, [weak] {
        if (auto v = weak.lock()) v->onContextCreated();
    });
    gpuLayersMade = gpu_.layersMade();
}

void Vorhast::pollGpu() {
    gpu_.poll();
}

void Vorhast::removeSplash() {
    for (auto name : kSplashNames) {
        if (auto c = childByName(name)) removeChild(c);
    }
}

void Vorhast::onContextCreated() {
    removeSplash();
    // Must be cleared before embedPendingScreen runs, whose loop over the laid-over screens stops
    // while a context is loading and would leave them queued.
    isGpuContextLoading = false;
    auto takeRoot = [this] {
        if (auto* root = gpu_.takeRoot(this)) root->loadContent();
    };
    // The first context loads the extended texts and opens the login screen. Later ones replace a
    // lost or rebuilt layer, so they reset the fonts before the new root loads its content and
    // then start the screens that waited for it.
    if (contextCreatedFirstTimeCreated) {
        contextCreatedFirstTimeCreated = false;
        VHLocale::initExtendedData();
        takeRoot();
        transitionTo(std::nullopt, "VHLogin");
    } else {
        caches().resetFonts();
        takeRoot();
        if (switcher_.hasWaitingScreens()) embedPendingScreen();
    }
}

void Vorhast::onActivate() {
    if (!flags().isAndroid && !flags().isIOS) return;
    if (auto* layer = gpuLayer()) layer->start();
    // The delayed check may end the session: if its probe fails while a connection object exists
    // and notifyOnError is off, everything is reset to the login state.
    if (flags().isIOS) checkInternetConnectionDelayed();
}

void Vorhast::onDeactivate() {
    if (!flags().isAndroid && !flags().isIOS) return;
    if (auto* layer = gpuLayer()) layer->stop();
    // The music module stops its track here once it exists; this build has
    // no music playing yet.
}

float Vorhast::scaleVNumberDown(float pixels) const {
    // Turns stage pixels back into design units: at a ratio of 1.6, 48 pixels give 30. A ratio
    // still at zero yields 0 instead of a division by zero.
    return rescaleRatio > 0 ? pixels / rescaleRatio : 0;
}

void Vorhast::scaleObject(DisplayObject& object) const {
    // The target size is worked out from both dimensions before either setter runs, so setting the
    // width cannot influence the height. An object of zero width is left untouched.
    ObjectSize s = scaledObjectSize({object.width(), object.height()}, stageW);
    if (object.width() == 0) return;
    object.setWidth(static_cast<float>(s.width));
    object.setHeight(static_cast<float>(s.height));
}

namespace {

// Size and position come in design units. The size is set first because scaleObject works from the
// object's current dimensions; a width or height of 0 keeps the object's own. The object must
// already be owned by a shared pointer for shared_from_this to work.
void place(Vorhast& app, Container& parent, DisplayObject& o, const Vorhast::Placement& at) {
    if (!at.name.empty()) o.setName(at.name);
    if (at.width > 0) o.setWidth(at.width);
    if (at.height > 0) o.setHeight(at.height);
    app.scaleObject(o);
    o.setPosition(app.scaleVNumber(at.x), app.scaleVNumber(at.y));
    parent.addChild(o.shared_from_this());
}

}  // namespace

std::shared_ptr<DisplayObject> Vorhast::placePicture(Container& parent, std::string_view picture,
                                                     const Placement& at) {
    auto p = kit().picture(picture);
    place(*this, parent, *p, at);
    // Returned so that the caller can move it afterwards in stage pixels, as onAdded does with the
    // splash pictures.
    return p;
}

std::shared_ptr<DisplayObject> Vorhast::placeButton(Container& parent, std::string_view up,
                                                    std::string_view down, const Placement& at) {
    auto b = kit().button(up, down);
    place(*this, parent, *b, at);
    return b;
}

void Vorhast::scaleLabel(DisplayObject& object) const {
    // Sets the scale outright instead of multiplying it, so repeated calls do not enlarge the
    // label further.
    object.setScale(rescaleRatio);
}

void Vorhast::playSound(std::string_view name) {
    // A client without an audio module skips the effect silently.
    if (platform_.audio) platform_.audio->playEffect(std::string(name));
}

std::string Vorhast::getNlsString(std::string_view key) const {
    return VHLocale::getNlsString(key);
}

}  // namespace vh
