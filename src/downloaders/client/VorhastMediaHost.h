#pragma once

#include <memory>
#include <string>

#include "downloaders/files/MediaHost.h"
#include "downloaders/layer/MediaLayer.h"

namespace vh {

class Clock;
class Vorhast;
struct BuildSettings;

// What the loaders read of the application object. The media layer is made
// before the client (the client is given it), so the client is attached
// afterwards; until then, and after it is gone, no GPU context exists and
// there is no content host.
class VorhastMediaHost : public MediaHost {
  public:
    explicit VorhastMediaHost(const Clock& clock) : clock_(clock) {}

    // Also sends the widgets' pending counts to the client's reports.
    void attach(std::weak_ptr<Vorhast> client, MediaLayer& media);

    bool fileCompatible() const override;
    bool gpuContextLoading() const override;
    std::string baseURL() const override;
    std::string appVersion() const override;
    std::string emblemBaseURL() const override;
    int64_t epochMs() const override;
    TexturePool* textures() override;

    // The media layer's settings under a build's flags.
    static MediaLayer::Settings settingsFor(const BuildSettings& flags);

  private:
    const Clock& clock_;
    std::weak_ptr<Vorhast> client_;
};

}  // namespace vh
