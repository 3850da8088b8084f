/*
 * Answers a card view's questions from the running client, holding the client and its media layer
 * weakly so that these services keep neither alive. A call that needs one of them locks it for its
 * own duration and reads the current value. Once that owner is gone, the call falls back to a
 * neutral answer: zero sizes, no player, no texture, or a picture request that goes nowhere.
 */
#include "core/cardtypes/CardViewServices.h"

#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHImageEx.h"

namespace vh {

ClientCardViewServices::ClientCardViewServices(std::weak_ptr<const Vorhast> app,
                                               std::weak_ptr<MediaLayer> media, Lookup lookup)
    : app_(std::move(app)), media_(std::move(media)), lookup_(std::move(lookup)) {}

// An unset lookup and a code the lookup does not find both end in the unknown-card record, so
// callers can read the result without a null test.
CardPtr ClientCardViewServices::getCardDefinition(std::string_view code) const {
    CardPtr card = lookup_ ? lookup_(code) : nullptr;
    return card ? card : makeUnknownCardDefinition();
}

void ClientCardViewServices::fetchTexture(const std::string& name,
                                          std::weak_ptr<IVHCardLoaderCaller> caller) {
    if (auto media = media_.lock()) media->textures().fetchTexture(name, std::move(caller));
}

void ClientCardViewServices::fetchFullTexture(const std::string& name,
                                              std::weak_ptr<IVHCardLoaderCaller> caller, int rows) {
    if (auto media = media_.lock())
        media->textures().fetchFullTexture(name, std::move(caller), rows);
}

std::shared_ptr<GpuImage> ClientCardViewServices::selfLoadingImage(const std::string& name) {
    if (auto media = media_.lock()) return VHImageEx::create(media, name);
    // An image without a texture, not null, because callers position and size the result at once.
    return std::make_shared<GpuImage>(nullptr);
}

std::shared_ptr<Texture> ClientCardViewServices::packagedTexture(std::string_view name) {
    auto media = media_.lock();
    return media ? media->textures().getTextureFromBitmap(name) : nullptr;
}

int ClientCardViewServices::cardsWScaled() const {
    auto app = app_.lock();
    return app ? app->cardsWScaled : 0;
}

int ClientCardViewServices::cardsHScaled() const {
    auto app = app_.lock();
    return app ? app->cardsHScaled : 0;
}

bool ClientCardViewServices::useLowQuality() const {
    auto app = app_.lock();
    return app && app->useLowQuality;
}

std::optional<std::string> ClientCardViewServices::globalPlayer() const {
    auto app = app_.lock();
    return app ? app->globalPlayer : std::nullopt;
}

std::string ClientCardViewServices::globalPlayerProfession() const {
    auto app = app_.lock();
    return app ? app->globalPlayerProfession : std::string();
}

}  // namespace vh
