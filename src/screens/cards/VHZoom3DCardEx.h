#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/ClassWide.h"
#include "core/VHScreenEx.h"

namespace vh {

class GpuButton;
class GpuImage;
class Texture;
class VHCardInstanceEx;

// One card, by its definition code, enlarged in the middle of the screen
// over a dimmed picture of the classic layer, with a close button. Laid
// over the current screens on the GPU layer; it talks to no server and
// never takes the reply listener, so its opener keeps the replies. While it
// shows, the classic layer is hidden (the picture only shows how it
// looked); it comes back however the pop-up ends.
class VHZoom3DCardEx : public VHScreenEx {
  public:
    explicit VHZoom3DCardEx(Vorhast* parent) : VHScreenEx(parent) {}
    ~VHZoom3DCardEx() override;

    // The card to show; set by the opener before showCard.
    static inline ClassWide<std::optional<std::string>> definitionCode{};

    void startLoad() override;
    void startAnim() override {}
    void afterStart() override;
    // The opener keeps the replies: nothing here.
    void dataReceived(const APIPackage&) override {}
    // Builds the picture of the classic layer, the dimmer, the close button
    // and the card; the classic layer is hidden meanwhile. Called before the
    // pop-up is placed (its layer still being made), it builds once placed.
    void showCard();
    void unLoad() override;

    std::shared_ptr<GpuButton> btnClose;
    std::shared_ptr<GpuImage> back;
    double zoomwMultiplier = 2.2;
    double zoomhMultiplier = 2.2;
    std::shared_ptr<VHCardInstanceEx> cardInstance;

  private:
    // A picture over the whole stage, on top, in place of the one before.
    void addFullStage(std::shared_ptr<GpuImage>& layer, std::shared_ptr<Texture> texture,
                      const char* name);
    void closeTriggered();
    // Shows the classic layer again, once, if this pop-up hid it.
    void restoreClassicLayer();

    std::shared_ptr<GpuImage> backAll_;
    std::shared_ptr<Texture> snapshot_;
    bool started_ = false;
    bool showPending_ = false;
    bool hidClassic_ = false;
};

}  // namespace vh
