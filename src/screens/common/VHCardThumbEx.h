#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cards/CardDefinition.h"
#include "downloaders/files/LoaderCallers.h"
#include "platform/display/Container.h"

namespace vh {

class CardViewServices;
class GpuImage;
class Vorhast;

// The album's small picture of one card definition: its thumbnail picture
// only, greyed until the album learns that the player owns the definition,
// then in colour. It takes no touches: they reach the album's buttons below.
class VHCardThumbEx : public Container, public IVHCardLoaderCaller {
  public:
    // Reads the definition from the client's catalogue; the album makes
    // thumbnails only for codes of the catalogue table.
    VHCardThumbEx(std::string code, Vorhast& app);
    // With the definition the caller already holds: a page of thumbnails
    // then looks nothing up in a catalogue of thousands.
    VHCardThumbEx(std::string code, Vorhast& app, CardPtr card);

    // Shows another definition as a thumbnail made for it shows it: no
    // picture until its own comes, greyed until owned; a picture still on
    // its way for the one before is not drawn. A page of dozens is then
    // turned without making and disposing of a thumbnail for each.
    void showDefinition(std::string code, CardPtr card);

    // The definition is owned: the picture is asked for again (the first
    // time only) and drawn in colour.
    void loadTexture();
    void textureLoaded(const std::shared_ptr<Texture>& texture) override;
    void imageLoaded(const std::shared_ptr<const BitmapData>&) override {}

    // The thumbnail picture of a card picture: the first ".jpg" becomes
    // "_t.jpg"; a name without one is kept.
    static std::string thumbnailName(std::string picture);

    std::string definitionCode;
    std::shared_ptr<GpuImage> image;
    bool isInited = false;
    bool isUnknown = true;

  private:
    // What a picture request answers to, made again for each definition
    // shown, so that a late picture of an earlier one reaches nobody.
    struct PictureCall;
    void requestPicture();

    std::shared_ptr<PictureCall> call_;
    // The picture's name once read from the definition; empty when it is
    // not a name to ask for.
    std::optional<std::string> pictureName_;
    std::weak_ptr<const Vorhast> app_;
    std::shared_ptr<CardViewServices> services_;
    CardPtr card_;
};

}  // namespace vh
