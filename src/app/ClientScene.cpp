#include "app/ClientScene.h"

#include <SDL_events.h>

#include "client/ClientAssembly.h"
#include "client/ClientCards.h"
#include "core/cardtypes/CardViewServices.h"
#include "core/kit/ClassicScreenKit.h"
#include "core/stage/BuildFlags.h"
#include "downloaders/client/VorhastMediaHost.h"
#include "locale/VHLocale.h"
#include "platform/audio/Audio.h"
#include "platform/system/SdlSystem.h"
#include "screens/ScreenTable.h"
#include "screens/conquest/ConquestTables.h"
#include "utils/gpufonts/GpuFonts.h"

#include "platform/classic/TextInputService.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/input/SdlInputTranslator.h"
#include "platform/storage/DiskFileStore.h"

namespace vh {

ClientScene::ClientScene(App& app, int windowW, int windowH, Services services)
    : app_(app),
      windowW_(windowW),
      windowH_(windowH),
      services_(std::move(services)),
      device_(std::make_shared<GlDevice>()),
      renderer_(windowW, windowH),
      classic_(static_cast<float>(windowW), static_cast<float>(windowH)),
      focus_(std::make_shared<FocusManager>(classic_.stage(), std::make_shared<SdlTextInput>(),
                                            std::make_shared<SdlClipboard>())),
      presenter_(device_) {
    // The caret blinks on the classic layer's clock.
    app_.classicClock().attach(std::weak_ptr<Animatable>(focus_));
    VorhastScreenPlatform p;
    addAllScreens(p.screens);
    p.gpuDevice = device_;
    // Packaged files in the build's asset folder, the device cache in the storage folder.
    auto files = std::make_shared<DiskFileStore>(
        DiskFileStore::applicationFolders(build::kBuildAssetDir, "Vorhast", "Vorhast"));
    app_.loop().addPollable(files);
    auto mediaHost = std::make_shared<VorhastMediaHost>(app_.clock());
    // The music loader plays on the client's audio; a deferred one is made
    // by the first track asked for before it.
    auto media = std::make_shared<MediaLayer>(
        files, services_.http, mediaHost, VorhastMediaHost::settingsFor(p.flags), services_.audio);
    // The GPU layer's bitmap fonts are registered anew in each new context.
    media->setFontReset([] { GpuFonts::resetFonts(); });
    p.caches = media;
    // The card catalogue, kept on the device beside the pictures.
    auto cards = std::make_shared<ClientCards>(app_.clock(), *services_.http, *files);
    p.cards = cards;
    // Operator broadcasts name constructions of the conquest map's table.
    p.constructions = conquest::makeConstructionTable();
    // Card views read the catalogue once it is loaded, the unknown card
    // before.
    auto cardViews = std::make_shared<ClientCardViewServices>(
        std::weak_ptr<const Vorhast>(), media, [cards](std::string_view code) -> CardPtr {
            return cards->cards() ? cards->cards()->getCardDefinition(code) : nullptr;
        });
    cardViews->setTable(
        [cards]() { return cards->cards() ? cards->cards()->cardDefinitions() : nullptr; });
    p.cardViews = cardViews;
    p.deviceLanguage =
        services_.system ? services_.system->deviceLanguage() : SdlSystem().deviceLanguage();
    p.system = services_.system;
    p.gpuClock = app_.gpuClockPtr();
    // The credential store answers on its polls, so the remembered password
    // arrives a few frames after start.
    if (services_.credentials) app_.loop().addPollable(services_.credentials);
    preferences_ = std::make_unique<VHPreferences>(services_.preferences, services_.credentials);
    p.preferences = preferences_.get();
    p.kit = std::make_shared<ClassicScreenKit>(build::kBuildAssetDir);
    p.audio = services_.audio;
    p.music = services_.music;
    // The audio reports the ends of tracks on its polls.
    if (services_.audio) app_.loop().addPollable(services_.audio);
    if (auto url = app_.options().checkInternetURL) p.checkInternetURL = *url;
    if (auto url = app_.options().serverMapURL) p.serverMapURL = *url;
    if (auto url = app_.options().kingdomLogosURL) p.kingdomLogosURL = *url;
    if (auto url = app_.options().kingdomDefaultLogoURL) p.kingdomDefaultLogoURL = *url;
    router_.setClassicStage(classic_.stage());
    // Placing it on the stage runs the start-up: stage size, splash.
    vorhast_ = assembleClient({app_.loop(), app_.clock(), services_.tcp, services_.http,
                               std::move(p), build::kBuildAssetDir},
                              *classic_.stage());
    mediaHost->attach(vorhast_, *media);
    cards->attach(vorhast_);
    cardViews->attach(vorhast_);
    app_.setScene([this] { draw(); }, &renderer_);
}

ClientScene::~ClientScene() {
    app_.setScene(nullptr);
    classic_.stage()->removeChildren();
}

void ClientScene::input(const SDL_Event& e) {
    if (auto typed = SdlTextInput::typedText(e)) focus_->textTyped(*typed);
    if (auto composing = SdlTextInput::editingText(e))
        focus_->textEditing(composing->text, composing->cursor);
    SdlInputTranslator::deliver(e, windowW_, windowH_, router_);
}

void ClientScene::draw() {
    // Exit in the options asks the device to quit; the loop ends after this
    // frame and the exit steps still run.
    if (services_.system && services_.system->quitRequested()) app_.quit();
    GpuLayer* gpu = vorhast_->gpuLayer();
    if (gpu && gpu->stage() != routedGpuStage_.lock()) {
        // A rebuilt GPU layer has a new stage for the touches. Held weakly
        // rather than by address: a new stage may reuse a freed one's memory.
        routedGpuStage_ = gpu->stage();
        router_.setGpuStage(gpu->stage(), {static_cast<float>(vorhast_->displacementW), 0});
    }
    // While the driver is still on earlier frames this one is skipped, and
    // the classic layer is not composed for it.
    renderer_.renderFrame(gpu, renderer_.readyForFrame() ? presenter_.present(classic_) : nullptr);
}

}  // namespace vh
