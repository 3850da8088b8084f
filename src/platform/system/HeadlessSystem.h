#pragma once

#include "platform/system/SystemServices.h"

namespace vh {

// The headless device: a test sets the locales and sizes, sends focus
// changes and reads which addresses were opened.
class HeadlessSystem final : public SystemServices {
  public:
    std::vector<std::string> preferredLocales() const override { return locales_; }
    bool openUrl(const std::string& url) override;
    Size screenSize() const override { return screen_; }
    Size windowSize() const override { return window_; }
    bool setWindowSize(Size size) override;
    bool setFullscreen() override;

    // Scripting.
    void setPreferredLocales(std::vector<std::string> locales) { locales_ = std::move(locales); }
    void setScreenSize(Size size) { screen_ = size; }
    // Sends activate or deactivate when the state changes, as a device does.
    void setActive(bool active) { changeActive(active); }
    const std::vector<std::string>& openedUrls() const { return opened_; }
    bool fullscreen() const { return fullscreen_; }

  private:
    bool fullscreen_ = false;
    std::vector<std::string> locales_{"en_US"};
    std::vector<std::string> opened_;
    Size screen_{1280, 800};
    Size window_{800, 600};
};

}  // namespace vh
