#include "platform/classic/InputField.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/classic/TextInputService.h"
#include "platform/display/Stage.h"
#include "platform/text/Utf8.h"

namespace vh {

namespace {
// Which manager serves which stage; entries live exactly as long as their manager.
std::map<const Stage*, FocusManager*>& managers() {
    static std::map<const Stage*, FocusManager*> m;
    return m;
}
}  // namespace

InputField::InputField(std::shared_ptr<TrueTypeFonts> fonts) : TextField(std::move(fonts)) {
    refresh();
}

std::vector<StyledRun> InputField::drawnRuns() const {
    // Always in the field's current format, whenever that was set.
    std::string shown = model_.displayText();
    if (composition_.empty()) {
        if (shown.empty()) return {};
        return {{shown, base_}};
    }
    const size_t at = model_.displayCaret();
    TextStyle composing = base_;
    composing.underline = true;
    std::vector<StyledRun> runs;
    if (at > 0) runs.push_back({shown.substr(0, at), base_});
    runs.push_back({composition_, composing});
    if (at < shown.size()) runs.push_back({shown.substr(at), base_});
    return runs;
}

void InputField::setHtmlText(const std::string& html) {
    setInputText(plainText(parseHtmlText(html, base_)));
}

size_t InputField::toShown(size_t textOffset) const {
    size_t at = model_.password()
                    ? utf8::length(std::string_view(model_.text()).substr(0, textOffset))
                    : std::min(textOffset, model_.text().size());
    if (!composition_.empty() && at > model_.displayCaret()) at += composition_.size();
    return at;
}

size_t InputField::fromShown(size_t shownOffset) const {
    if (!composition_.empty()) {
        const size_t caret = model_.displayCaret();
        if (shownOffset > caret + composition_.size())
            shownOffset -= composition_.size();
        else if (shownOffset > caret)
            shownOffset = caret;
    }
    // A mask is one byte per letter of the real text.
    return model_.password() ? utf8::offsetOfLetter(model_.text(), shownOffset) : shownOffset;
}

size_t InputField::shownAnchor() const {
    return composition_.empty() ? toShown(model_.anchor()) : shownCaret();
}

size_t InputField::shownCaret() const {
    if (!composition_.empty()) return model_.displayCaret() + compositionCursor_;
    return toShown(model_.caret());
}

void InputField::applySelection(size_t anchor, size_t caret) {
    const size_t composedAt = model_.displayCaret();
    model_.setSelection(fromShown(anchor), fromShown(caret));
    caretShown_ = true;
    // A composition shows at the caret, so moving the caret moves it: the
    // shown text is laid out and drawn anew.
    if (!composition_.empty() && model_.displayCaret() != composedAt) {
        changed();
        keepCaretInView();
        return;
    }
    // Only the caret moved: the text keeps its layout, and its picture too
    // unless the field had to scroll.
    if (keepCaretInView())
        redraw();
    else
        invalidateCache();
}

void InputField::refresh() {
    runs_.clear();
    if (!model_.text().empty()) runs_.push_back({model_.text(), base_});
    changed();
    keepCaretInView();
}

bool InputField::keepCaretInView() {
    const float oldX = scrollX_, oldY = scrollY_;
    if (!multiline()) {
        const float visible = std::max(1.f, boxWidth() - 2 * kGutter);
        const float cx = xOfOffset(shownCaret());
        if (cx - scrollX_ > visible) scrollX_ = cx - visible;
        if (cx < scrollX_) scrollX_ = cx;
        // Centred or right-aligned text wider than the box starts left of
        // it; scrolling may go that far back.
        const auto& ls = lines();
        const float leftmost =
            ls.empty() || ls.front().pieces.empty() ? 0.f : ls.front().pieces.front().x;
        const float lowest = std::min(0.f, leftmost);
        scrollX_ = std::max(lowest, scrollX_);
        // And no further than the text's end needs: a line shortened (or
        // emptied) comes back into view, and a centred one to the middle.
        float right = ls.empty() ? 0.f : ls.front().left;
        if (!ls.empty() && !ls.front().pieces.empty()) {
            const TextPiece& last = ls.front().pieces.back();
            right = last.x + last.width;
        }
        scrollX_ = std::min(scrollX_, std::max(lowest, std::max(right, cx) - visible));
        scrollY_ = 0;
    } else {
        scrollX_ = 0;
        // Keep the caret's line in view, and no empty room below the text.
        const float visible = std::max(1.f, boxHeight() - 2 * kGutter);
        const Rect caret = caretRect(shownCaret());
        const float top = caret.y - kGutter + scrollY_;
        if (top + caret.height - scrollY_ > visible) scrollY_ = top + caret.height - visible;
        if (top < scrollY_) scrollY_ = top;
        scrollY_ = std::clamp(scrollY_, 0.f, std::max(0.f, textHeight() - visible));
    }
    return scrollX_ != oldX || scrollY_ != oldY;
}

void InputField::setInputText(const std::string& text) {
    composition_.clear();
    model_.setText(text);
    refresh();
}

void InputField::setDisplayAsPassword(bool p) {
    model_.setPassword(p);
    refresh();
}

void InputField::setInputMultiline(bool m) {
    model_.setMultiline(m);
    setMultiline(m);
    refresh();
}

void InputField::setFocused(bool f) {
    focused_ = f;
    caretShown_ = true;
    // A composition does not outlive the focus.
    if (!f && !composition_.empty()) {
        composition_.clear();
        refresh();
    }
    changed();
}

void InputField::setCaretShown(bool shown) {
    if (caretShown_ == shown) return;
    caretShown_ = shown;
    invalidateCache();  // only the overlay changes; the text picture stays
}

void InputField::edited(bool changedText) {
    // Any edit or caret move shows the caret at once, as text boxes do.
    caretShown_ = true;
    goalX_.reset();
    refresh();
    if (changedText) dispatchEvent(Event(kTextChange, true));
}

void InputField::typed(std::string_view text) {
    // Committed text ends any composition; it takes the composition's place.
    composition_.clear();
    compositionCursor_ = 0;
    edited(model_.insert(text));
}

void InputField::setComposition(std::string_view text, size_t cursorLetters) {
    std::string shown;
    for (char32_t c : utf8::toCodePoints(text)) {
        if (utf8::isControl(c)) continue;
        utf8::append(shown, c);
    }
    if (model_.password()) shown = std::string(utf8::length(shown), '*');
    composition_ = std::move(shown);
    compositionCursor_ = utf8::offsetOfLetter(composition_, cursorLetters);
    edited(false);
}

bool InputField::keyDown(int32_t key, uint16_t mods, Clipboard* clipboard) {
    const bool command = (mods & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (key) {
        case SDLK_BACKSPACE:
            edited(model_.backspace());
            return true;
        case SDLK_DELETE:
            edited(model_.deleteForward());
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // A multi-line field takes Enter as a line break; in a one-line
            // field it is the request to act on the text.
            if (multiline())
                edited(model_.insert("\n"));
            else
                dispatchEvent(Event(kTextEnter, true));
            return true;
        default:
            break;
    }
    if (command && key == SDLK_v) {
        if (clipboard)
            if (auto t = clipboard->text()) typed(*t);
        return true;
    }
    if (command && key == SDLK_x) {
        // A password never leaves its field.
        if (model_.hasSelection() && mayCopy() && clipboard) {
            clipboard->setText(model_.selectedText());
            edited(model_.backspace());
        }
        return true;
    }
    return navigationKey(key, mods, clipboard);
}

void InputField::drawOverlay(Painter& painter, const RenderState& state) {
    if (!focused_ || !caretShown_) return;
    const Rect r = caretBounds();
    if (r.x > boxWidth() || r.bottom() < 0 || r.y > boxHeight()) return;
    DrawQuad q = Painter::quadFor(r, state);
    q.color = base_.color;
    painter.drawQuad(q);
}

FocusManager::FocusManager(std::shared_ptr<Stage> stage,
                           std::shared_ptr<TextInputService> textInput,
                           std::shared_ptr<Clipboard> clipboard)
    : stage_(stage), textInput_(std::move(textInput)), clipboard_(std::move(clipboard)) {
    if (!stage) return;
    managers()[stage.get()] = this;
    press_ = stage->subscribe(EventType::PointerPress, [this](Event& e) { onPress(e); });
    move_ = stage->subscribe(EventType::PointerMove, [this](Event& e) { onMove(e); });
    release_ = stage->subscribe(EventType::PointerRelease, [this](Event&) { dragging_.reset(); });
    key_ = stage->subscribe(EventType::KeyDown, [this](Event& e) { onKey(e); });
}

FocusManager::~FocusManager() {
    for (auto it = managers().begin(); it != managers().end();)
        it = it->second == this ? managers().erase(it) : std::next(it);
}

FocusManager* FocusManager::of(const Stage* stage) {
    auto it = managers().find(stage);
    return it == managers().end() ? nullptr : it->second;
}

bool FocusManager::giveFocus(const std::shared_ptr<InputField>& field) {
    if (!field) return false;
    const auto stage = field->stage();
    FocusManager* m = of(stage.get());
    if (!m) return false;
    m->setFocus(field);
    return true;
}

void FocusManager::advanceTime(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    now_ += seconds;
    auto field = focus_.lock();
    if (!field) return;
    blink_ += seconds;
    if (blink_ < kBlinkSeconds) return;
    blink_ = std::fmod(blink_, kBlinkSeconds);
    field->setCaretShown(!field->caretShown_);
}

void FocusManager::setFocus(const std::shared_ptr<InputField>& field) {
    auto old = focus_.lock();
    // A focused field destroyed with its screen leaves no focus to lose, but
    // the platform's text input (a phone's keyboard) still to stop.
    if (old == field && (field || !textInputOn_)) return;
    focus_ = field;
    blink_ = 0;
    // A handler of these events may move the focus itself; the newest move
    // wins, and a field that was about to gain the focus never hears it lost.
    if (old && old->focused()) {
        old->setFocused(false);
        old->dispatchEvent(Event(kFocusOut, true));
        if (focus_.lock() != field) return;
    }
    if (field) {
        field->setFocused(true);
        field->dispatchEvent(Event(kFocusIn, true));
        if (focus_.lock() != field) return;
        if (textInput_) {
            textInput_->start(caretInStage(*field));
            textInputOn_ = true;
        }
    } else if (textInput_) {
        textInput_->stop();
        textInputOn_ = false;
    }
}

void FocusManager::onPress(Event& e) {
    // The nearest text field under the press, if any.
    std::shared_ptr<TextField> text;
    for (auto obj = e.target; obj && !text; obj = obj->parent())
        text = std::dynamic_pointer_cast<TextField>(obj);
    auto field = std::dynamic_pointer_cast<InputField>(text);
    setFocus(field);
    if (text && !field && !text->selectable()) text.reset();
    auto owner = selectionOwner_.lock();
    if (owner && owner != text) owner->clearSelection();
    selectionOwner_ = field ? nullptr : text;
    dragging_ = text;
    if (!text) {
        lastPressed_.reset();
        return;
    }
    const Point local = text->globalToLocal(e.stagePoint);
    const bool twice = lastPressed_.lock() == text &&
                       now_ - lastPressTime_ <= kDoubleClickSeconds &&
                       std::hypot(e.stagePoint.x - lastPressPoint_.x,
                                  e.stagePoint.y - lastPressPoint_.y) <= kDoubleClickDistance;
    if (twice) {
        text->selectWordAt(local);
        dragging_.reset();
        lastPressed_.reset();  // a third press starts over
    } else {
        text->pressAt(local);
        lastPressed_ = text;
        lastPressTime_ = now_;
        lastPressPoint_ = e.stagePoint;
    }
    caretMoved();
}

void FocusManager::onMove(Event& e) {
    auto text = dragging_.lock();
    if (!text) return;
    if (!onThisStage(text)) return;
    text->dragTo(text->globalToLocal(e.stagePoint));
    caretMoved();
}

namespace {

// Hidden itself or inside a hidden container: no text box takes keys then.
bool shown(const DisplayObject& object) {
    if (!object.visible()) return false;
    for (auto c = object.parent(); c; c = c->parent())
        if (!c->visible()) return false;
    return true;
}

}  // namespace

bool FocusManager::onThisStage(const std::shared_ptr<TextField>& field) {
    if (field && field->stage() == stage_.lock() && shown(*field)) return true;
    // It left the stage or was hidden: nothing of it is edited or selected
    // any more.
    if (field && field == focus_.lock()) setFocus(nullptr);
    if (field == dragging_.lock()) dragging_.reset();
    if (field == selectionOwner_.lock()) selectionOwner_.reset();
    return false;
}

Rect FocusManager::caretInStage(InputField& field) {
    const Rect r = field.caretBounds();
    const Point a = field.localToGlobal({r.x, r.y});
    const Point b = field.localToGlobal({r.right(), r.bottom()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void FocusManager::caretMoved() {
    auto field = focus_.lock();
    if (field && textInput_) textInput_->moveCaret(caretInStage(*field));
}

namespace {

// Input fields that can take the focus, in the order they are drawn.
void collectFields(const std::shared_ptr<DisplayObject>& obj,
                   std::vector<std::shared_ptr<InputField>>& out) {
    if (!obj->visible() || !obj->touchable()) return;
    if (auto f = std::dynamic_pointer_cast<InputField>(obj)) out.push_back(f);
    if (auto c = std::dynamic_pointer_cast<Container>(obj))
        for (const auto& child : c->children()) collectFields(child, out);
}

}  // namespace

void FocusManager::onKey(Event& e) {
    auto field = focus_.lock();
    if (!field) {
        // Keys select and copy in a selectable text that was pressed last.
        if (auto owner = selectionOwner_.lock(); owner && onThisStage(owner))
            owner->navigationKey(e.keyCode, e.keyMods, clipboard_.get());
        return;
    }
    blink_ = 0;
    auto stage = stage_.lock();
    if (!onThisStage(field)) return;
    if (e.keyCode == SDLK_TAB && stage) {
        // Tab moves to the next field, Shift+Tab to the one before.
        std::vector<std::shared_ptr<InputField>> fields;
        collectFields(stage, fields);
        auto it = std::find(fields.begin(), fields.end(), field);
        if (it == fields.end() || fields.size() < 2) return;
        const auto n = static_cast<long>(fields.size());
        long i = it - fields.begin();
        i = (e.keyMods & KMOD_SHIFT) ? (i + n - 1) % n : (i + 1) % n;
        setFocus(fields[static_cast<size_t>(i)]);
        return;
    }
    field->keyDown(e.keyCode, e.keyMods, clipboard_.get());
    caretMoved();
}

void FocusManager::textTyped(std::string_view utf8) {
    blink_ = 0;
    auto field = focus_.lock();
    if (!field || !onThisStage(field)) return;
    field->typed(utf8);
    caretMoved();
}

void FocusManager::textEditing(std::string_view utf8, size_t cursorLetters) {
    blink_ = 0;
    auto field = focus_.lock();
    if (!field || !onThisStage(field)) return;
    field->setComposition(utf8, cursorLetters);
    caretMoved();
}

}  // namespace vh
