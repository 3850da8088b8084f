#pragma once

#include <optional>
#include <string>

#include "platform/display/Rect.h"

union SDL_Event;

namespace vh {

// Turning the platform's text input (on-screen keyboard, input methods for
// accented letters) on and off while an input field has the focus, and
// telling it where the caret is so the input method's candidates show beside
// it. Rectangles are in window coordinates.
class TextInputService {
  public:
    virtual ~TextInputService() = default;
    virtual void start(const Rect& caretWindowRect) = 0;
    virtual void moveCaret(const Rect& caretWindowRect) = 0;
    virtual void stop() = 0;
};

// What an input method is composing: its text and its cursor in letters.
struct Composition {
    std::string text;
    size_t cursor = 0;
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
    void start(const Rect& caretWindowRect) override;
    void moveCaret(const Rect& caretWindowRect) override;
    void stop() override;
    // The UTF-8 text of an SDL text-input event.
    static std::optional<std::string> typedText(const SDL_Event& e);
    // The composition of an SDL text-editing event (the short and the long
    // form; the long form's text is released here).
    static std::optional<Composition> editingText(const SDL_Event& e);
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
    void moveCaret(const Rect& r) override { rect = r; }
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
