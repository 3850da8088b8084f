// What one frame of the classic layer costs when composed on the CPU: a
// full-screen dialog (backdrop, panel, a picture) with a dozen text labels,
// at a common phone size; and what a small animation over it costs on
// screen. Reported, never asserted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/classic/Bitmap.h"
#include "platform/classic/ClassicLayer.h"
#include "platform/classic/ClassicPresenter.h"
#include "platform/classic/InputField.h"
#include "platform/classic/Sprite.h"
#include "platform/classic/TextField.h"
#include "platform/classic/TextInputService.h"
#include "platform/classic/TrueTypeFonts.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

// A full-screen dialog: backdrop, panel, a picture and, with text, a dozen
// labels (shadowed or not).
void buildDialog(ClassicLayer& layer, bool withText, bool shadow) {
    auto dim = std::make_shared<Sprite>();
    dim->fillRect({0, 0, 1280, 800}, 0x000000, 0.5f);
    layer.stage()->addChild(dim);
    auto panel = std::make_shared<Sprite>();
    panel->fillRoundRect({240, 150, 800, 500}, 30, 30, 0xE8D8B0);
    layer.stage()->addChild(panel);
    auto pic = std::make_shared<Bitmap>(
        std::make_shared<BitmapData>(BitmapData(128, 128, 0xFF336699)), true);
    pic->setPosition(280, 200);
    pic->setScale(2);
    layer.stage()->addChild(pic);
    auto fonts = std::make_shared<TrueTypeFonts>();
    fonts->registerFace("Alger", TrueTypeFonts::filesIn(VH_FONT_DIR));
    if (withText) {
        for (int i = 0; i < 12; ++i) {
            auto t = std::make_shared<TextField>(fonts);
            TextFormat f;
            f.font = "Alger";
            f.size = 14;
            t->setDefaultTextFormat(f);
            t->setBoxSize(300, 24);
            t->setScale(2.56f);
            t->setPosition(560, 170 + i * 36.f);
            t->setText("Label number " + std::to_string(i));
            if (shadow) {
                DropShadowFilter halo;
                halo.distance = 0;
                halo.blurX = halo.blurY = 2.5f;
                halo.strength = 4;
                t->setDropShadow(halo);
            }
            layer.stage()->addChild(t);
        }
    }
}

void composeDialog(benchmark::State& st, bool withText, bool changing = true, bool shadow = false) {
    ClassicLayer layer(1280, 800);
    buildDialog(layer, withText, shadow);
    for (auto _ : st) {
        // Every frame composed anew, or (steady) a frame in which nothing moved.
        if (changing) layer.invalidate();
        benchmark::DoNotOptimize(layer.renderFrame().bytes().data());
    }
}

void BM_ClassicFrameShapes(benchmark::State& st) {
    composeDialog(st, false);
}
void BM_ClassicFrameWithText(benchmark::State& st) {
    composeDialog(st, true);
}
void BM_ClassicFrameShadowedText(benchmark::State& st) {
    composeDialog(st, true, true, true);
}
BENCHMARK(BM_ClassicFrameShadowedText)->Unit(benchmark::kMillisecond);
void BM_ClassicFrameUnchanged(benchmark::State& st) {
    composeDialog(st, true, false);
}
BENCHMARK(BM_ClassicFrameShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassicFrameUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassicFrameWithText)->Unit(benchmark::kMillisecond);

// A screen of the design size drawn on a larger window, as the classic
// screens are: an opaque backdrop and a panel with soft, translucent edges,
// both pictures scaled (unevenly for the panel) and smoothed, composed anew
// each frame. What scaled pictures cost, beside the shapes and text above.
void BM_ClassicFrameScaledPictures(benchmark::State& st) {
    ClassicLayer layer(1280, 960);
    const float scale = 1280.f / 500;
    std::vector<uint8_t> backdrop(500 * 375 * 4), panel(720 * 240 * 4);
    for (size_t i = 0; i < backdrop.size(); ++i) {
        backdrop[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 7 / 5);
    }
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 720; ++x) {
            uint8_t* p = &panel[static_cast<size_t>(y * 720 + x) * 4];
            const int edge = std::min({x, y, 719 - x, 239 - y});
            p[0] = 200, p[1] = static_cast<uint8_t>(x), p[2] = static_cast<uint8_t>(y);
            p[3] = static_cast<uint8_t>(std::min(255, 120 + edge * 8));
        }
    }
    auto back = std::make_shared<Bitmap>(
        std::make_shared<BitmapData>(BitmapData::fromStraightRgba(500, 375, backdrop)), true);
    back->setScale(scale);
    layer.stage()->addChild(back);
    auto front = std::make_shared<Bitmap>(
        std::make_shared<BitmapData>(BitmapData::fromStraightRgba(720, 240, panel)), true);
    front->setPosition(40 * scale, 40 * scale);
    front->setScaleX(420.f / 720 * scale);
    front->setScaleY(291.f / 240 * scale);
    layer.stage()->addChild(front);
    for (auto _ : st) {
        layer.invalidate();
        benchmark::DoNotOptimize(layer.renderFrame().bytes().data());
    }
}
BENCHMARK(BM_ClassicFrameScaledPictures)->Unit(benchmark::kMillisecond);

// An input field of the packaged face on the layer.
std::shared_ptr<InputField> inputOn(ClassicLayer& layer, float size, float width, float height) {
    auto fonts = std::make_shared<TrueTypeFonts>();
    fonts->registerFace("Alger", TrueTypeFonts::filesIn(VH_FONT_DIR));
    auto field = std::make_shared<InputField>(fonts);
    TextFormat f;
    f.font = "Alger";
    f.size = size;
    field->setDefaultTextFormat(f);
    field->setBoxSize(width, height);
    layer.stage()->addChild(field);
    return field;
}

// A drag that selects in a long, wrapped mail body: one pointer move and the
// frame after it, the selection's end going back and forth across the text.
void BM_ClassicDragSelectMailBody(benchmark::State& st) {
    ClassicLayer layer(1280, 800);
    auto body = inputOn(layer, 12, 300, 160);
    body->setInputMultiline(true);
    body->setWordWrap(true);
    body->setScale(2.56f);
    std::string text;
    for (int i = 0; i < 40; ++i) text += "una palabra m\xC3\xA1s en la carta, ";
    body->setInputText(text);
    FocusManager focus(layer.stage(), std::make_shared<HeadlessTextInput>(),
                       std::make_shared<HeadlessClipboard>());
    focus.setFocus(body);
    body->pressAt({5, 5});
    bool far = false;
    for (auto _ : st) {
        far = !far;
        body->dragTo(far ? Point{290, 150} : Point{150, 60});
        benchmark::DoNotOptimize(layer.renderFrame().bytes().data());
    }
}
BENCHMARK(BM_ClassicDragSelectMailBody)->Unit(benchmark::kMillisecond);

// A long pasted line in a one-line field without a maximum length: a letter
// typed at its end, or a click on it, and the frame after. Their cost must
// grow with the line's length, not with its square.
void editLongLine(benchmark::State& st, bool click) {
    ClassicLayer layer(1280, 800);
    auto field = inputOn(layer, 14, 300, 24);
    FocusManager focus(layer.stage(), std::make_shared<HeadlessTextInput>(),
                       std::make_shared<HeadlessClipboard>());
    focus.setFocus(field);
    std::string text;
    while (text.size() < static_cast<size_t>(st.range(0))) text += "word ";
    field->setInputText(text);
    for (auto _ : st) {
        if (click)
            field->pressAt({250, 10});
        else
            field->typed("x");
        benchmark::DoNotOptimize(layer.renderFrame().bytes().data());
    }
}
void BM_TypeAtTheEndOfALongLine(benchmark::State& st) {
    editLongLine(st, false);
}
void BM_ClickOnALongLine(benchmark::State& st) {
    editLongLine(st, true);
}
BENCHMARK(BM_TypeAtTheEndOfALongLine)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickOnALongLine)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// One small animated object (a spinner) over the shadowed dialog, put on
// screen by the real presenter and GL renderer on the offscreen driver. Its
// frame cost is set against the same screen standing still, against
// recomposing and uploading the whole screen (what every change cost
// before), and against GL drawing the unchanged window again (the part of a
// changed frame that does not shrink with the change).
constexpr int kW = 1280, kH = 800;
constexpr int kSpinner = 24;

enum class Kind { Still, Spinner, Whole, Redrawn };

struct Screen {
    test::GlTestContext gl{kW, kH};
    std::shared_ptr<GlDevice> device;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<ClassicPresenter> presenter;
    ClassicLayer layer{kW, kH};
    std::shared_ptr<Sprite> spinner = std::make_shared<Sprite>();

    Screen() {
        if (!gl.ok()) return;
        device = std::make_shared<GlDevice>();
        renderer = std::make_unique<GlRenderer>(kW, kH);
        presenter = std::make_unique<ClassicPresenter>(device);
        buildDialog(layer, true, true);
        spinner->fillRect({-kSpinner / 2.f, -kSpinner / 2.f, kSpinner, kSpinner}, 0xFFFFFF, 0.8f);
        spinner->setPosition(320, 600);
        layer.stage()->addChild(spinner);
        frame();
    }
    void frame() {
        renderer->renderFrame(nullptr, presenter->present(layer));
        glFinish();
    }
    // One frame of the kind, in seconds.
    double step(Kind kind, int n) {
        if (kind == Kind::Spinner) spinner->setRotation(static_cast<float>(n % 36) * 10);
        // The same picture drawn again by GL: what the window costs alone.
        if (kind == Kind::Redrawn) renderer->invalidate();
        // The whole screen composed and a new texture made of it.
        if (kind == Kind::Whole) {
            layer.invalidate();
            presenter = std::make_unique<ClassicPresenter>(device);
        }
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(t1 - t0).count();
    }
};

// The three kinds in turn, frame for frame, so drift hits all alike.
void BM_SpinnerOverAFullClassicScreen(benchmark::State& state) {
    Screen s;
    if (!s.gl.ok()) return state.SkipWithError("no GLES 3.0 context");
    double still = 0, spinner = 0, whole = 0, redrawn = 0;
    int n = 0;
    for (auto _ : state) {
        still += s.step(Kind::Still, n);
        spinner += s.step(Kind::Spinner, n);
        whole += s.step(Kind::Whole, n);
        redrawn += s.step(Kind::Redrawn, n);
        ++n;
    }
    if (n == 0) return;
    state.counters["still_ms"] = still / n * 1e3;
    state.counters["spinner_ms"] = spinner / n * 1e3;
    state.counters["whole_ms"] = whole / n * 1e3;
    state.counters["gl_redraw_ms"] = redrawn / n * 1e3;
    state.counters["spinner_to_still"] = still > 0 ? spinner / still : 0.0;
    state.counters["spinner_to_whole"] = whole > 0 ? spinner / whole : 0.0;
    state.counters["spinner_to_redraw"] = redrawn > 0 ? spinner / redrawn : 0.0;
}
BENCHMARK(BM_SpinnerOverAFullClassicScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vh

BENCHMARK_MAIN();
