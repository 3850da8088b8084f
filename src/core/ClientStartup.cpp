/*
 * Brings the client up in two steps. onAdded runs once a stage exists: it measures the screen,
 * loads the locale, draws the splash and compares the stored version with the running one.
 * onRenderStage then counts frames and runs initializePostDisplay once, which relies on the stage
 * measures saved in app_ by the first step. For an installer, a version request runs alongside and
 * reports through a callback into this object.
 */
#include "core/ClientStartup.h"

#include <array>

#include "core/Vorhast.h"
#include "core/stage/InstallerVersion.h"
#include "core/stage/InstallerWindow.h"
#include "core/stage/VersionChange.h"
#include "locale/VHLocale.h"
#include "platform/display/Stage.h"
#include "utils/TextFormats.h"

namespace vh {

namespace {

// These must match the names given in onAdded, since removeSplash finds the pieces by name; one
// left out here would stay on screen.
constexpr std::array<std::string_view, 4> kSplashNames = {"logoIns", "backLineIns", "clockImg",
                                                          "statusLabel"};
constexpr int kFramesBeforePostDisplay = 5;

}  // namespace

ClientStartup::ClientStartup(Vorhast& app, const Clock& clock, HttpClient& http,
                             MediaCaches& caches, std::string deviceLanguage)
    : app_(app),
      clock_(clock),
      http_(http),
      caches_(caches),
      deviceLanguage_(std::move(deviceLanguage)) {}

ClientStartup::~ClientStartup() {
    // The handlers capture this, so requests still under way are cancelled before the object goes.
    // Finished ones have already removed themselves from probes_.
    for (auto id : probes_) http_.cancel(id);
}

void ClientStartup::onAdded() {
    auto st = app_.stage();
    // Without a stage started_ stays false, so a later call can still do the work; once it is set,
    // further calls do nothing.
    if (!st || started_) return;
    started_ = true;
    try {
        app_.isFileCompatible = caches_.packagedFilesReachable();
    } catch (...) {
        // A failed check counts as files not reachable, and startup goes on. The result feeds the
        // version decision below.
        app_.isFileCompatible = false;
    }
    if (!app_.getPreference("so.data.cardsize"))
        app_.setPreference("so.data.cardsize", "CS_MEDIUM");

    double screenW = st->stageWidth();
    double screenH = st->stageHeight();
    if (app_.flags().isInstaller) {
        // The installer's stage is its window, whose frame is not drawn on.
        auto usable =
            InstallerWindow::usableSize({static_cast<int>(screenW), static_cast<int>(screenH)});
        screenW = usable.width;
        screenH = usable.height;
    }
    // Measured before anything is placed, because the positions below are worked out from stageW,
    // stageH and displacementW.
    StageGeometry g = StageGeometry::fromScreen(screenW, screenH);
    app_.stageW = static_cast<float>(g.stageW);
    app_.stageH = static_cast<float>(g.stageH);
    app_.displacementW = static_cast<float>(g.displacementW);
    app_.rescaleRatio = static_cast<float>(g.rescaleRatio);
    app_.classicScreens().setPosition(app_.displacementW, 0);
    app_.addChild(app_.classicScreensPtr());

    VHLocale::initData(deviceLanguage_.empty() ? std::nullopt
                                               : std::optional<std::string>(deviceLanguage_));

    // The splash: background, logo and clock sized in design units and
    // scaled; the status line exists but is never shown.
    auto back = app_.placePicture(app_, "logingBackground",
                                  {.name = "backLineIns", .width = 500, .height = 375});
    // On the usable area, like the logo and the clock, so both margins stay
    // black instead of the picture hanging into the left one only.
    back->setPosition(app_.displacementW, -(back->height() - app_.stageH) / 2);

    auto logo =
        app_.placePicture(app_, "logoVorhast", {.name = "logoIns", .width = 315, .height = 120});
    // Centres on the usable area, then shifts by its left margin: a stage width of 800, a logo 300
    // wide and a displacement of 50 give 400 - 150 + 50 = 300.
    logo->setPosition(app_.stageW / 2 - logo->width() / 2 + app_.displacementW, 0);

    auto clock =
        app_.placePicture(app_, "clockImage", {.name = "clockImg", .width = 55, .height = 75});
    clock->setPosition(app_.stageW / 2 - clock->width() / 2 + app_.displacementW,
                       app_.stageH / 2 - clock->height() / 2 + app_.scaleVNumber(30));

    auto status = app_.kit().label(classicFormat(12, false, HAlign::Center));
    status->setName("statusLabel");
    status->setColor(0xFFFFFF);
    status->setText(app_.getNlsString("INITMSG_STARTING"));
    status->setBoxSize(app_.stageW, 25);
    status->setTouchable(false);
    // Scaled before it is placed, as the position is computed from the label's width and height.
    app_.scaleLabel(*status);
    status->setPosition((app_.stageW - status->width()) / 2 + app_.displacementW,
                        app_.stageH - status->height() - app_.scaleVNumber(1));
    status->setVisible(false);
    app_.addChild(status);

    if (app_.hasPreferences()) {
        // The decision needs the previously stored version, so it is read here before the next
        // statement overwrites it.
        VersionChange v = VersionChange::decide(app_.getPreference("so.data.lastvhv"),
                                                app_.appVersion, app_.isFileCompatible);
        app_.setPreference("so.data.lastvhv", v.versionToStore);
        if (v.wipeDevicePictures) caches_.clearCacheDisk();
    }
    if (app_.flags().isInstaller) checkInstallerVersion();
}

void ClientStartup::checkInstallerVersion() {
    // Without a content host there is nothing to ask; the installer then
    // counts as current.
    if (app_.baseURL.empty()) return;
    const std::string url = InstallerVersion::url(app_.baseURL, app_.appVersion, clock_.epochMs());
    // The handler is built before get returns the request's number, so both share this slot, which
    // is filled in afterwards.
    auto id = std::make_shared<HttpClient::RequestId>(0);
    HttpClient::Handlers handlers;
    // A download that fails says nothing about the installer: it stays
    // current rather than warning the player on every start without a net.
    handlers.onComplete = [this, id](const HttpResult& result) {
        std::erase(probes_, *id);
        if (result.ok())
            app_.isAppObsolete = InstallerVersion::isObsolete(result.body, app_.appVersion);
    };
    *id = http_.get(url, std::move(handlers));
    probes_.push_back(*id);
}

void ClientStartup::onRenderStage() {
    if (!started_ || postDisplayDone_) return;
    // The count is raised first and must exceed 5, so frames one to five pass and the sixth does
    // the work.
    if (++renderedFrames_ > kFramesBeforePostDisplay) {
        postDisplayDone_ = true;
        initializePostDisplay();
    }
}

void ClientStartup::initializePostDisplay() {
    // Assigns only the text formats part of the application and leaves its other state alone.
    static_cast<ClassicTextFormats&>(app_) = classicTextFormats();

    // A dark halo round the letters: no offset, a short strong blur.
    app_.filterDefaultShadow = DropShadowFilter{};
    app_.filterDefaultShadow.distance = 0;
    app_.filterDefaultShadow.angle = 0;
    app_.filterDefaultShadow.color = 0x000000;
    app_.filterDefaultShadow.alpha = 1;
    app_.filterDefaultShadow.blurX = app_.filterDefaultShadow.blurY = 2.5f;
    app_.filterDefaultShadow.strength = 4;
    app_.filterDefaultShadow.quality = 1;
    app_.filterDefaultShadow.hideObject = false;

    // Only a stored "1" mutes; with any other value, or none, music plays. Sounds follow the same
    // rule.
    app_.globalPlayMusic = app_.getPreference("so.data.mutemusic") != "1";
    app_.globalPlaySounds = app_.getPreference("so.data.mutesounds") != "1";
    app_.initializeNewGpuContext();
    // The geometry measured in onAdded was local to it, so a fresh one carries the saved ratio
    // into the card sizes.
    StageGeometry g;
    g.rescaleRatio = app_.rescaleRatio;
    app_.cardsWScaled = g.cardsWScaled();
    app_.cardsHScaled = g.cardsHScaled();
    // This only ever switches low quality on; a choice already made is not undone.
    if (StageGeometry::lowQualityFor(app_.stageH, app_.flags().isFash)) app_.useLowQuality = true;
}

void ClientStartup::removeSplash() {
    for (auto name : kSplashNames) {
        // Names no longer present are skipped, so a second call does nothing.
        if (auto c = app_.childByName(name)) app_.removeChild(c);
    }
}

}  // namespace vh
