/*
 * Makes classic widgets for pictures that arrive through the media layer. Both functions ask the
 * app for that layer first and use the packaged placeholder when there is none. A button is placed
 * at once and has two loaders aimed at it, while a picture is itself the loading bitmap.
 */
#include "screens/common/ContentPictures.h"

#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHBitmap.h"

namespace vh::parts {

std::shared_ptr<DisplayObject> contentButton(Vorhast& app, Container& parent, const std::string& up,
                                             const std::string& down, const Vorhast::Placement& at,
                                             std::vector<std::shared_ptr<VHBitmap>>& loaders) {
    auto button = app.placeButton(parent, MediaLayer::kPlaceholder, MediaLayer::kPlaceholder, at);
    if (auto media = app.screenMedia()) {
        loaders.push_back(VHBitmap::create(media, up, button));
        loaders.push_back(VHBitmap::create(media, down, button, "D"));
    }
    return button;
}

std::shared_ptr<DisplayObject> contentPicture(Vorhast& app, Container& parent,
                                              const std::string& picture,
                                              const Vorhast::Placement& at) {
    auto media = app.screenMedia();
    if (!media) return app.placePicture(parent, MediaLayer::kPlaceholder, at);
    auto bitmap = VHBitmap::create(media, picture);
    // placePicture is not used on this path, so the name, size and position from `at` are applied
    // here, the numbers through scaleVNumber because they are design units.
    bitmap->setName(at.name);
    bitmap->setWidth(app.scaleVNumber(at.width));
    bitmap->setHeight(app.scaleVNumber(at.height));
    bitmap->setPosition(app.scaleVNumber(at.x), app.scaleVNumber(at.y));
    parent.addChild(bitmap);
    return bitmap;
}

}  // namespace vh::parts
