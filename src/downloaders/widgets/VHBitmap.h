#pragma once

#include <memory>
#include <string>

#include "downloaders/files/LoaderCallers.h"
#include "platform/classic/Bitmap.h"

namespace vh {

class MediaLayer;
class SimpleButton;

// A classic picture by picture name that shows the placeholder until its
// picture arrives. Given a classic button as target, it fills the button's
// looks when the picture is at hand: the down look for state "D", else the
// up, over and hit looks, keeping the size the screen gave the button.
class VHBitmap : public Bitmap, public IVHCardLoaderCaller {
  public:
    static std::shared_ptr<VHBitmap> create(const std::shared_ptr<MediaLayer>& media,
                                            std::string name,
                                            std::shared_ptr<DisplayObject> target = nullptr,
                                            std::string state = {});
    ~VHBitmap() override;

    void imageLoaded(const std::shared_ptr<const BitmapData>& data) override;
    const std::string& pictureName() const { return name_; }
    bool waiting() const { return waiting_; }

  private:
    VHBitmap(std::weak_ptr<MediaLayer> media, std::string name, std::weak_ptr<DisplayObject> target,
             std::string state);
    void fillButton(const std::shared_ptr<const BitmapData>& data);
    void fillFaces(SimpleButton& button, const std::shared_ptr<const BitmapData>& data);

    std::weak_ptr<MediaLayer> media_;
    std::string name_;
    std::weak_ptr<DisplayObject> target_;
    std::string state_;
    bool waiting_ = false;
};

}  // namespace vh
