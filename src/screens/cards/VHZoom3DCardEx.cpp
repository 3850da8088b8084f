/*
 * Shows one enlarged card over a still picture of the classic layer, which is hidden until the
 * pop-up unloads. Callers set the class-wide definitionCode and then call showCard, which reads
 * it. A call that comes before afterStart is only noted and carried out there. Later calls replace
 * the pictures, the button and the card.
 */
#include "screens/cards/VHZoom3DCardEx.h"

#include "core/Vorhast.h"
#include "core/cardtypes/CardKinds.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TexturePool.h"
#include "screens/common/GpuParts.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

// Gives null when the kit's picture is not a GpuImage, since the cast then yields an empty
// pointer.
std::shared_ptr<Texture> textureOf(Vorhast& app, std::string_view picture) {
    auto image = std::dynamic_pointer_cast<GpuImage>(app.kit().gpuImage(picture));
    return image ? image->texture() : nullptr;
}

}  // namespace

VHZoom3DCardEx::~VHZoom3DCardEx() = default;

void VHZoom3DCardEx::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHZoom3DCardEx");
}

void VHZoom3DCardEx::afterStart() {
    // Must be set before the call below, or showCard would only note itself as pending again.
    started_ = true;
    if (showPending_) showCard();
}

void VHZoom3DCardEx::showCard() {
    if (!parentVorhast || isUnloaded) return;
    if (!started_) {
        // Laid over while the GPU layer is being made: a switch may still
        // drop the pop-up unstarted, and the classic layer must not stay
        // hidden behind one that never shows.
        showPending_ = true;
        return;
    }
    showPending_ = false;
    Vorhast& app = *parentVorhast;
    const float w = app.stageW;
    const float h = app.stageH;

    // The classic layer as it looks now; it hides meanwhile.
    if (snapshot_) snapshot_->dispose();
    snapshot_ = parts::classicLayerTexture(app);
    // The flag lets a repeated showCard skip the hiding and tells restoreClassicLayer that there
    // is something to undo.
    if (!hidClassic_) {
        app.setVisible(false);
        hidClassic_ = true;
    }
    // The order of adding is the drawing order: the snapshot at the bottom, backDisabled over it,
    // then the button and the card.
    addFullStage(backAll_, snapshot_, "backAll");
    addFullStage(back, textureOf(app, "backDisabled"), "backDisableSub");

    if (btnClose) btnClose->removeFromParent(true);
    btnClose = std::make_shared<GpuButton>(textureOf(app, "btnCloseImgNormal"));
    btnClose->setName("btnClose");
    btnClose->setWidth(35);
    btnClose->setHeight(35);
    app.scaleButton(*btnClose);
    // With a width of 35 and an offset of 37, the button keeps 2 units from the right edge.
    btnClose->setPosition(w - app.scaleVNumber(37), app.scaleVNumber(3));
    btnClose->addListener(EventType::Triggered, self<VHZoom3DCardEx>(),
                          [](VHZoom3DCardEx& zoom, Event&) { zoom.closeTriggered(); });
    addChild(btnClose);

    if (cardInstance) cardInstance->disposeCard();
    cardInstance.reset();
    const auto& services = app.cardViews();
    // Without card services the pop-up still opens, with its background and close button but no
    // card.
    if (!services) return;
    const std::string code = definitionCode->value_or(std::string());
    auto card = makeCardView(services, code);
    card->contructCard(code);
    card->initMe();
    GpuHelper::scaleObject(&app, card.get());
    card->fixFontSizes();
    card->loadCardTexture();
    card->setPosition(0, 0);
    addChild(card);
    // The multipliers apply to the size already scaled for the screen, so scaleObject has to come
    // first.
    card->setWidth(card->width() * static_cast<float>(zoomwMultiplier));
    card->setHeight(card->height() * static_cast<float>(zoomhMultiplier));
    // Centred with the final size: on a stage 960 wide, a card 300 wide starts at 480 - 150 = 330.
    card->setPosition(w / 2 - card->width() / 2, h / 2 - card->height() / 2);
    // Repeated because the card's size has changed since the first call.
    card->fixFontSizes();
    card->setName("cardInstance");
    // Only the close button closes the pop-up.
    card->setTouchable(false);
    cardInstance = card;
}

void VHZoom3DCardEx::addFullStage(std::shared_ptr<GpuImage>& layer,
                                  std::shared_ptr<Texture> texture, const char* name) {
    // The caller's pointer is passed by reference, so the old layer leaves the stage before the
    // new one takes its place.
    if (layer) layer->removeFromParent(true);
    layer = std::make_shared<GpuImage>(std::move(texture));
    layer->setName(name);
    layer->setPosition(0, 0);
    layer->setWidth(parentVorhast->stageW);
    layer->setHeight(parentVorhast->stageH);
    addChild(layer);
}

void VHZoom3DCardEx::closeTriggered() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    endScreen(*this);
    removeFromParent();
}

void VHZoom3DCardEx::restoreClassicLayer() {
    if (hidClassic_ && parentVorhast) parentVorhast->setVisible(true);
    // Cleared even without an app, so a second call does nothing.
    hidClassic_ = false;
}

void VHZoom3DCardEx::unLoad() {
    if (cardInstance) cardInstance->disposeCard();
    cardInstance.reset();
    if (snapshot_) snapshot_->dispose();
    snapshot_.reset();
    backAll_.reset();
    // Needs parentVorhast, so it runs before the base class unloads.
    restoreClassicLayer();
    // Keeps a later afterStart from showing a card on an unloaded pop-up.
    showPending_ = false;
    VHScreenEx::unLoad();
}

}  // namespace vh
