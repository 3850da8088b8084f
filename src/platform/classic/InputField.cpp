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
    const std::string shown = model_.displayText();
    if (shown.empty()) return {};
    return {{shown, base_}};
}

void InputField::setHtmlText(const std::string& html) {
    setInputText(plainText(parseHtmlText(html, base_)));
}

void InputField::refresh() {
    runs_.clear();
    if (!model_.text().empty()) runs_.push_back({model_.text(), base_});
    changed();
    // Keep the caret in view on a single line.
    if (!multiline()) {
        const float visible = std::max(1.f, boxWidth() - 2 * kGutter);
        const float cx = caretX();
        if (cx - scrollX_ > visible) scrollX_ = cx - visible;
        if (cx < scrollX_) scrollX_ = cx;
        scrollX_ = std::max(0.f, scrollX_);
    } else {
        scrollX_ = 0;
    }
}

void InputField::setInputText(const std::string& text) {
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
    refresh();
    if (changedText) dispatchEvent(Event(kTextChange, true));
}

void InputField::typed(std::string_view text) {
    edited(model_.insert(text));
}

bool InputField::keyDown(int32_t key, uint16_t mods, Clipboard* clipboard) {
    const bool shift = (mods & KMOD_SHIFT) != 0;
    const bool command = (mods & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (key) {
        case SDLK_BACKSPACE:
            edited(model_.backspace());
            return true;
        case SDLK_DELETE:
            edited(model_.deleteForward());
            return true;
        case SDLK_LEFT:
            model_.moveLeft(shift);
            edited(false);
            return true;
        case SDLK_RIGHT:
            model_.moveRight(shift);
            edited(false);
            return true;
        case SDLK_HOME:
            model_.moveHome(shift);
            edited(false);
            return true;
        case SDLK_END:
            model_.moveEnd(shift);
            edited(false);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (multiline()) edited(model_.insert("\n"));
            dispatchEvent(Event(kTextEnter, true));
            return true;
        default:
            break;
    }
    if (!command) return false;
    if (key == SDLK_a) {
        model_.selectAll();
        edited(false);
        return true;
    }
    if (key == SDLK_v) {
        if (clipboard)
            if (auto t = clipboard->text()) typed(*t);
        return true;
    }
    if ((key == SDLK_c || key == SDLK_x) && model_.hasSelection()) {
        // A password never leaves its field.
        if (model_.password() || !clipboard) return true;
        const size_t from = std::min(model_.caret(), model_.anchor());
        const size_t to = std::max(model_.caret(), model_.anchor());
        clipboard->setText(model_.text().substr(from, to - from));
        if (key == SDLK_x) edited(model_.backspace());
        return true;
    }
    return false;
}

float InputField::caretX() {
    if (!fonts_) return 0;
    const std::string shown = model_.displayText();
    std::string prefix = shown.substr(0, model_.displayCaret());
    const size_t nl = prefix.rfind('\n');
    if (nl != std::string::npos) prefix = prefix.substr(nl + 1);
    return measureText(*fonts_, prefix, base_);
}

void InputField::placeCaret(Point local) {
    if (!fonts_) return;
    const std::string shown = model_.displayText();
    const float x = local.x - kGutter + scrollX_;
    // Letters of the shown text up to the point, nearest boundary wins.
    size_t best = 0;
    float bestDist = std::abs(x);
    size_t letters = 0;
    for (size_t i = 0; i < shown.size();) {
        utf8::decode(shown, i);
        ++letters;
        const float w = measureText(*fonts_, shown.substr(0, i), base_);
        if (std::abs(w - x) < bestDist) bestDist = std::abs(w - x), best = letters;
        if (w > x) break;
    }
    // The caret goes to the same letter of the real text (a mask is one
    // letter per letter).
    size_t byte = 0;
    for (size_t n = 0; n < best && byte < model_.text().size(); ++n)
        byte = utf8::nextBoundary(model_.text(), byte);
    model_.setCaret(byte);
    edited(false);
}

void InputField::drawOverlay(Painter& painter, const RenderState& state) {
    if (!focused_ || !caretShown_) return;
    const auto& ls = lines();
    float lineY = 0, lineH = base_.size * 1.2f;
    const std::string before = model_.displayText().substr(0, model_.displayCaret());
    const size_t lineIndex = static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    if (!ls.empty()) {
        const TextLine& l = ls[std::min(lineIndex, ls.size() - 1)];
        lineY = l.y, lineH = l.height;
    }
    const float x = kGutter + caretX() - scrollX_;
    if (x > boxWidth()) return;
    DrawQuad q = Painter::quadFor({x, kGutter + lineY, 1, lineH}, state);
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
    auto field = focus_.lock();
    if (!field || !(seconds > 0)) return;
    blink_ += seconds;
    if (blink_ < kBlinkSeconds) return;
    blink_ = std::fmod(blink_, kBlinkSeconds);
    field->setCaretShown(!field->caretShown_);
}

void FocusManager::setFocus(const std::shared_ptr<InputField>& field) {
    auto old = focus_.lock();
    if (old == field) return;
    focus_ = field;
    blink_ = 0;
    if (old) {
        old->setFocused(false);
        old->dispatchEvent(Event(kFocusOut, true));
    }
    if (field) {
        field->setFocused(true);
        field->dispatchEvent(Event(kFocusIn, true));
        if (textInput_) textInput_->start(field->bounds());
    } else if (textInput_) {
        textInput_->stop();
    }
}

void FocusManager::onPress(Event& e) {
    std::shared_ptr<InputField> field;
    for (auto obj = e.target; obj && !field; obj = obj->parent())
        field = std::dynamic_pointer_cast<InputField>(obj);
    setFocus(field);
    if (field) field->placeCaret(field->globalToLocal(e.stagePoint));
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
    if (!field) return;
    blink_ = 0;
    auto stage = stage_.lock();
    if (field->stage() != stage) {
        setFocus(nullptr);  // it left the stage
        return;
    }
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
}

void FocusManager::textTyped(std::string_view utf8) {
    blink_ = 0;
    auto field = focus_.lock();
    if (!field) return;
    if (field->stage() != stage_.lock()) {
        setFocus(nullptr);
        return;
    }
    field->typed(utf8);
}

}  // namespace vh
