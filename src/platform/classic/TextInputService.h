#pragma once

#include <optional>
#include <string>

#include "platform/display/Rect.h"

union SDL_Event;

namespace vh {

// Turning the platform's text input (on-screen keyboard, input methods for
// accented letters) on and off while an input field has the focus.
class TextInputService {
  public:
    virtual ~TextInputService() = default;
    virtual void start(const Rect& fieldWindowRect) = 0;
    virtual void stop() = 0;
};

// The system clipboard's text.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual std::optional<std::string> text() = 0;
    virtual void setText(const std::string& text) = 0;
};

class SdlTextInput final : public TextInputService {
  public:
    void start(const Rect& fieldWindowRect) override;
    void stop() override;
    // The UTF-8 text of an SDL text-input event.
    static std::optional<std::string> typedText(const SDL_Event& e);
};

class SdlClipboard final : public Clipboard {
  public:
    std::optional<std::string> text() override;
    void setText(const std::string& text) override;
};

// Headless forms for tests: they record what the fields asked for.
class HeadlessTextInput final : public TextInputService {
  public:
    void start(const Rect& r) override { active = true, rect = r; }
    void stop() override { active = false; }
    bool active = false;
    Rect rect;
};

class HeadlessClipboard final : public Clipboard {
  public:
    std::optional<std::string> text() override { return contents; }
    void setText(const std::string& t) override { contents = t; }
    std::optional<std::string> contents;
};

}  // namespace vh
