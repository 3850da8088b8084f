#pragma once

#include <memory>

#include "platform/anim/Animatable.h"
#include "platform/classic/TextField.h"
#include "platform/display/Event.h"
#include "platform/display/Subscription.h"
#include "platform/text/TextInputModel.h"

namespace vh {
class Stage;
}

namespace vh {

class Clipboard;
class TextInputService;

// Events of input fields, sent to the field and travelling up its containers.
inline constexpr EventType kFocusIn =
    static_cast<EventType>(static_cast<uint16_t>(EventType::Custom) + 40);
inline constexpr EventType kFocusOut =
    static_cast<EventType>(static_cast<uint16_t>(EventType::Custom) + 41);
// The text changed by typing, deleting or pasting (not by code).
inline constexpr EventType kTextChange =
    static_cast<EventType>(static_cast<uint16_t>(EventType::Custom) + 42);
// Enter was pressed in a single-line field (in a multi-line one it starts a
// new line).
inline constexpr EventType kTextEnter =
    static_cast<EventType>(static_cast<uint16_t>(EventType::Custom) + 43);

// An editable text field: single or multi-line, optionally masked as a
// password, with a maximum length, a caret while it has the focus, a
// selection, and scrolling that keeps the caret in view (sideways on one
// line, up and down over several). It edits through the keys and typed text its FocusManager hands
// it; text being composed in an input method shows underlined at the caret until it is committed.
class InputField : public TextField {
  public:
    explicit InputField(std::shared_ptr<TrueTypeFonts> fonts);

    // Plain text only: markup typed or set here is text. setText and
    // setHtmlText of a text field set the same (HTML shows its plain text).
    void setInputText(const std::string& text);
    void setText(const std::string& text) override { setInputText(text); }
    void setHtmlText(const std::string& html) override;
    const std::string& inputText() const { return model_.text(); }

    bool displayAsPassword() const { return model_.password(); }
    void setDisplayAsPassword(bool p);
    size_t maxChars() const { return model_.maxChars(); }
    void setMaxChars(size_t n) { model_.setMaxChars(n); }
    void setInputMultiline(bool m);

    bool focused() const { return focused_; }
    // Whether the blinking caret is in its shown phase.
    bool caretShown() const { return focused_ && caretShown_; }
    const TextInputModel& model() const { return model_; }

    // Editing entry points (the focus manager calls them).
    void typed(std::string_view text);
    // Handles an editing key; true when the key was the field's.
    bool keyDown(int32_t key, uint16_t mods, Clipboard* clipboard);
    // The text an input method is composing, with its cursor in letters;
    // empty text ends the composition without adding anything.
    void setComposition(std::string_view text, size_t cursorLetters);
    const std::string& composition() const { return composition_; }
    // The caret in the field's space (where the candidate window goes).
    Rect caretBounds() { return caretRect(shownCaret()); }

    std::string selectedText() override { return model_.selectedText(); }

  protected:
    std::vector<StyledRun> drawnRuns() const override;
    void drawOverlay(Painter& painter, const RenderState& state) override;
    float scrollX() const override { return scrollX_; }
    float scrollY() const override { return scrollY_; }
    bool selectsText() const override { return true; }
    bool mayCopy() const override { return !model_.password(); }
    size_t shownAnchor() const override;
    size_t shownCaret() const override;
    void applySelection(size_t anchor, size_t caret) override;
    bool showsSelection() const override { return focused_ && composition_.empty(); }

  private:
    friend class FocusManager;
    void setFocused(bool f);
    void setCaretShown(bool shown);
    void edited(bool changedText);
    void refresh();
    // Scrolls so the caret shows; true when the scroll changed.
    bool keepCaretInView();
    // Offsets of the real text and of the shown text (masked, with the
    // composition at the caret).
    size_t toShown(size_t textOffset) const;
    size_t fromShown(size_t shownOffset) const;

    TextInputModel model_;
    std::string composition_;       // as shown (masked in a password field)
    size_t compositionCursor_ = 0;  // bytes into composition_
    bool focused_ = false;
    bool caretShown_ = true;
    float scrollX_ = 0, scrollY_ = 0;
};

// Keeps the keyboard focus of one classic stage: a press on an input field
// focuses it (and places the caret), a press anywhere else takes the focus
// away; focus set from code works the same. Focus changes send kFocusOut to
// the field losing it, then kFocusIn to the one gaining it, and turn the
// platform's text input on and off. Key-downs at the stage edit the focused
// field; typed text comes from the platform's text input events.
class FocusManager : public Animatable {
  public:
    // Half a blink of the caret, in seconds.
    static constexpr double kBlinkSeconds = 0.53;

    FocusManager(std::shared_ptr<Stage> stage, std::shared_ptr<TextInputService> textInput,
                 std::shared_ptr<Clipboard> clipboard);
    FocusManager(const FocusManager&) = delete;
    FocusManager& operator=(const FocusManager&) = delete;

    ~FocusManager() override;

    void setFocus(const std::shared_ptr<InputField>& field);
    std::shared_ptr<InputField> focus() const { return focus_.lock(); }

    // The manager of a stage, or null: lets screen code move the focus
    // without being handed the manager.
    static FocusManager* of(const Stage* stage);
    // Focuses a field through the manager of the stage it is on; false when
    // it is on no stage that has one.
    static bool giveFocus(const std::shared_ptr<InputField>& field);

    // Text from the platform's text input (SDL_TEXTINPUT).
    void textTyped(std::string_view utf8);
    // Text an input method is composing (SDL_TEXTEDITING), its cursor in letters.
    void textEditing(std::string_view utf8, size_t cursorLetters);

    // Two presses on one field this close in time and place select a word.
    static constexpr double kDoubleClickSeconds = 0.5;
    static constexpr float kDoubleClickDistance = 6;

    // Blinks the focused field's caret; attach to the classic layer's clock.
    void advanceTime(double seconds) override;

  private:
    void onPress(Event& e);
    void onMove(Event& e);
    void onKey(Event& e);
    // Whether the field is still one this stage may edit; drops it if not.
    bool onThisStage(const std::shared_ptr<TextField>& field);
    // Tells the platform where the focused field's caret is now.
    void caretMoved();
    static Rect caretInStage(InputField& field);

    std::weak_ptr<Stage> stage_;
    std::shared_ptr<TextInputService> textInput_;
    std::shared_ptr<Clipboard> clipboard_;
    std::weak_ptr<InputField> focus_;
    // Whether the platform's text input was started and not stopped since.
    bool textInputOn_ = false;
    // The field a press started selecting in, while the pointer is down.
    std::weak_ptr<TextField> dragging_;
    // A selectable field that is not an input field and holds the selection
    // that keys act on while no input field has the focus.
    std::weak_ptr<TextField> selectionOwner_;
    // The last press, for double-clicks, on the manager's own time.
    std::weak_ptr<TextField> lastPressed_;
    double lastPressTime_ = -1;
    Point lastPressPoint_;
    double now_ = 0;
    double blink_ = 0;
    Subscription press_, move_, release_, key_;
};

}  // namespace vh
