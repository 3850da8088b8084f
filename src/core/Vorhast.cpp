#include "core/Vorhast.h"

#include <stdexcept>

#include "core/ClassWide.h"
#include "core/GpuStarter.h"
#include "core/sound/SoundNames.h"
#include "locale/VHLocale.h"
#include "platform/audio/Audio.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/runtime/Guarded.h"
#include "platform/runtime/Random.h"

namespace vh {

namespace {

// The client the screens' class-wide lookups reach.
Vorhast* g_current = nullptr;

// A client without a media layer still has caches to call: ones that hold
// nothing.
std::shared_ptr<MediaCaches> withCaches(VorhastScreenPlatform& p) {
    if (!p.caches) p.caches = std::make_shared<MediaCaches>();
    return p.caches;
}

// The neighbours that are not given do nothing.
CardCatalogue& withSeams(VorhastScreenPlatform& p) {
    if (!p.cards) p.cards = std::make_shared<CardCatalogue>();
    if (!p.constructions) p.constructions = std::make_shared<ConstructionTable>();
    return *p.cards;
}

}  // namespace

Vorhast::Vorhast(Services services, VorhastScreenPlatform screens)
    : baseURL(screens.baseURL),
      services_(services),
      platform_(std::move(screens)),
      switcher_(*this, std::move(platform_.screens), withCaches(platform_), platform_.gpuClock),
      connection_(services, *this, switcher_),
      gpu_(platform_.gpuDevice),
      startup_(*this, services.clock, services.http, *platform_.caches, platform_.deviceLanguage),
      serverMap_(*this, services.http, services.clock, withSeams(platform_),
                 platform_.contentFolder) {
    // A new client starts from the initial screens' state, whatever an
    // earlier one in this process left.
    ClassWideField::restoreAll();
    baseURLCheckInternet = platform_.checkInternetURL;
    baseURLKingdomLogos = platform_.kingdomLogosURL;
    baseURLKingdomDefaultLogo = platform_.kingdomDefaultLogoURL;
    if (!platform_.random) platform_.random = std::make_shared<SystemRandom>();
    music_ = std::make_unique<AmbientMusic>(
        AmbientMusic::Services{platform_.audio.get(), platform_.music.get(), *platform_.random,
                               services.clock, services.timers},
        [this] { return globalPlayMusic; });
    baseURLServerMap = platform_.serverMapURL;
    initScreenPart();
    platform_.kit->setTextureSource([this]() -> TexturePool* {
        GpuLayer* layer = gpu_.layer();
        return layer ? &layer->textures() : nullptr;
    });
}

Vorhast::~Vorhast() {
    // Screens ending with the switcher may still report their pictures: no
    // report may find this client's listeners while they are being freed.
    if (g_current == this) g_current = nullptr;
    platform_.kit->setTextureSource({});
    switcher_.detachScreens();
    gpu_.dispose();
    // Nothing the platform still holds may call back into a destroyed
    // application: the start-up cancels its downloads, the connection lets
    // go of its socket, and the timers stop with their owners, each at its
    // own end.
}

GpuStarter* Vorhast::gpuRoot() const {
    return gpu_.root();
}

Vorhast* Vorhast::getParentVorhastFromLocal() {
    bool yes = false;
    runGuarded([&] { yes = switcher_.screensKnowApplication(); });
    return yes ? this : nullptr;
}

void Vorhast::initScreenPart() {
    if (!platform_.kit) throw std::invalid_argument("a client needs a screen kit");
    // The text table is no class-wide field, yet starts afresh with each
    // client too.
    VHLocale::reset();
    g_current = this;
    addListener(EventType::AddedToStage, [this](Event& e) {
        if (e.target.get() == this && !startup_.started()) onAdded();
    });
}

Vorhast* Vorhast::fetchParentVorhastFromCR() {
    if (!g_current) return nullptr;
    if (auto s = g_current->getActualListenerEx()) return s->parentVorhast;
    if (auto s = g_current->getActualListener()) return s->parentVorhast;
    return nullptr;
}

void Vorhast::reportImagesPending(int count) {
    if (auto* v = fetchParentVorhastFromCR(); v && v->flags().showLoadingScreen) {
        v->switcher_.showLoadingFor(count);
    }
}

void Vorhast::reportImagesPendingEx(int count) {
    reportImagesPending(count);
}

void Vorhast::setPreference(std::string_view key, std::string_view value) {
    if (platform_.preferences) platform_.preferences->setPreference(key, value);
}

std::optional<std::string> Vorhast::getPreference(std::string_view key) const {
    if (!platform_.preferences) return std::nullopt;
    return platform_.preferences->getPreference(key);
}

void Vorhast::onAdded() {
    startup_.onAdded();
}

void Vorhast::onRenderStage() {
    startup_.onRenderStage();
}

void Vorhast::initializePostDisplay() {
    startup_.initializePostDisplay();
}

void Vorhast::initializeNewGpuContext() {
    isGpuContextLoading = true;
    Rect viewport{displacementW, 0, stageW, stageH};
    // A client not owned by a shared pointer hears of no context.
    std::weak_ptr<Vorhast> weak = std::static_pointer_cast<Vorhast>(weak_from_this().lock());
    gpu_.rebuild(viewport, !flags().isIOS, [weak] {
        if (auto v = weak.lock()) v->onContextCreated();
    });
    gpuLayersMade = gpu_.layersMade();
}

void Vorhast::pollGpu() {
    gpu_.poll();
}

void Vorhast::onContextCreated() {
    startup_.removeSplash();
    isGpuContextLoading = false;
    auto takeRoot = [this] {
        if (auto* root = gpu_.takeRoot(this)) root->loadContent();
    };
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
    music_->setSuspended(false);
    if (flags().isIOS) checkInternetConnectionDelayed();
}

void Vorhast::onDeactivate() {
    if (!flags().isAndroid && !flags().isIOS) return;
    if (auto* layer = gpuLayer()) layer->stop();
    // A player who leaves the game hears no more of it: the track stops, and
    // no silence ends into a new one until the game is back in front.
    stopMusic();
    music_->setSuspended(true);
}

float Vorhast::scaleVNumberDown(float pixels) const {
    return rescaleRatio > 0 ? pixels / rescaleRatio : 0;
}

void Vorhast::scaleObject(DisplayObject& object) const {
    const Rect now = object.boundsInParent();
    ObjectSize s = scaledObjectSize({now.width, now.height}, stageW);
    if (now.width == 0) return;
    object.setSize(static_cast<float>(s.width), static_cast<float>(s.height));
}

namespace {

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
    return p;
}

std::shared_ptr<DisplayObject> Vorhast::placeButton(Container& parent, std::string_view up,
                                                    std::string_view down, const Placement& at) {
    auto b = kit().button(up, down);
    place(*this, parent, *b, at);
    return b;
}

void Vorhast::scaleLabel(DisplayObject& object) const {
    object.setScale(rescaleRatio);
}

void Vorhast::playSound(std::string_view name) {
    if (!globalPlaySounds || !platform_.audio) return;
    if (auto sound = embeddedSoundFor(name)) platform_.audio->playEffect(std::string(*sound));
}

std::string Vorhast::getNlsString(std::string_view key) const {
    return VHLocale::getNlsString(key);
}

}  // namespace vh
