#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vh {

// What the client asks of the device beyond drawing and input: its
// language, the browser, quitting, focus changes, the window's size.
class SystemServices {
  public:
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    struct Handlers {
        // The application came to the front or got the focus.
        std::function<void()> onActivate;
        // The application went to the back or lost the focus.
        std::function<void()> onDeactivate;
    };

    virtual ~SystemServices() = default;
    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    void clearHandlers() { handlers_ = {}; }
    bool active() const { return active_; }

    // The device's preferred locales, most wanted first ("es_ES", "en").
    virtual std::vector<std::string> preferredLocales() const = 0;
    // The lower-case language code of the first preferred locale ("es"), or
    // "" when the device names none.
    virtual std::string deviceLanguage() const;

    // Opens an http or https address in the system browser; any other
    // address is refused (false), since it could start another program.
    virtual bool openUrl(const std::string& url) = 0;
    static bool isBrowsableAddress(const std::string& url);

    // Asks the frame loop to end after the current turn.
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // The display's full size, and the window's inner size.
    virtual Size screenSize() const = 0;
    virtual Size windowSize() const = 0;
    // A window of that inner size, centred on the screen; false when the
    // device refused.
    virtual bool setWindowSize(Size size) = 0;
    // Full screen at the screen's size.
    virtual bool setFullscreen() = 0;

  protected:
    // Records a focus or foreground change and tells the handlers, once per
    // change however often the device repeats it.
    void changeActive(bool active);

  private:
    Handlers handlers_;
    bool active_ = true;
    bool quit_ = false;
};

}  // namespace vh
