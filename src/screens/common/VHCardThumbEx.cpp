#include "screens/common/VHCardThumbEx.h"

#include "core/Vorhast.h"
#include "core/cardtypes/CardViewServices.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "downloaders/files/PictureNames.h"
#include "platform/display/ColorMatrix.h"
#include "platform/gpu/GpuImage.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

struct VHCardThumbEx::PictureCall : IVHCardLoaderCaller {
    explicit PictureCall(std::weak_ptr<VHCardThumbEx> t) : thumb(std::move(t)) {}
    void textureLoaded(const std::shared_ptr<Texture>& texture) override {
        if (auto t = thumb.lock()) t->textureLoaded(texture);
    }
    std::weak_ptr<VHCardThumbEx> thumb;
};

VHCardThumbEx::VHCardThumbEx(std::string code, Vorhast& app)
    : definitionCode(std::move(code)),
      app_(std::static_pointer_cast<const Vorhast>(app.shared_from_this())),
      services_(app.cardViews()) {
    setTouchable(false);
    // The listener lives on the thumbnail itself, so it runs only while the
    // thumbnail does.
    addListener(EventType::AddedToStage, [this](Event& e) {
        if (e.target.get() == this && !image) requestPicture();
    });
}

VHCardThumbEx::VHCardThumbEx(std::string code, Vorhast& app, CardPtr card)
    : VHCardThumbEx(std::move(code), app) {
    card_ = std::move(card);
}

std::string VHCardThumbEx::thumbnailName(std::string picture) {
    if (auto at = picture.find(".jpg"); at != std::string::npos) picture.replace(at, 4, "_t.jpg");
    return picture;
}

void VHCardThumbEx::requestPicture() {
    if (!services_ || disposed()) return;
    // A definition looked up in the catalogue is looked up at each request,
    // as the catalogue may have changed since.
    if (!pictureName_ || !card_) {
        const CardPtr card = card_ ? card_ : services_->getCardDefinition(definitionCode);
        std::string name = thumbnailName(card ? card->value("IMGNAME") : std::string());
        // Names from the catalogue are asked for only as plain content names.
        if (!PictureNames::acceptsPicture(name)) name.clear();
        pictureName_ = std::move(name);
    }
    if (pictureName_->empty()) return;
    if (!call_) {
        call_ = std::make_shared<PictureCall>(
            std::static_pointer_cast<VHCardThumbEx>(shared_from_this()));
    }
    services_->fetchTexture(*pictureName_, call_);
}

void VHCardThumbEx::showDefinition(std::string code, CardPtr card) {
    // The same definition has the same picture.
    if (!card || card != card_) pictureName_.reset();
    definitionCode = std::move(code);
    card_ = std::move(card);
    call_.reset();
    isInited = false;
    isUnknown = true;
    if (image) {
        image->removeFromParent(true);
        image.reset();
    }
    // As a new one added to the stage asks.
    if (stage()) requestPicture();
}

void VHCardThumbEx::loadTexture() {
    isUnknown = false;
    if (isInited) return;
    isInited = true;
    requestPicture();
}

void VHCardThumbEx::textureLoaded(const std::shared_ptr<Texture>& texture) {
    // The album let go of it: a late picture draws nothing.
    if (disposed()) return;
    if (image) image->removeFromParent(true);
    image = std::make_shared<GpuImage>(texture);
    if (isUnknown)
        image->setColorMatrix(ColorMatrix().adjustSaturation(-1).adjustBrightness(-0.35f));
    image->setWidth(VHCardInstanceEx::cardsTW);
    image->setHeight(VHCardInstanceEx::cardsTH);
    auto app = app_.lock();
    GpuHelper::scaleObject(app.get(), image.get());
    image->setPosition(0, 0);
    image->setTouchable(false);
    addChild(image);
    setVisible(true);
}

}  // namespace vh
