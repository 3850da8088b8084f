/*
 * Times the drawing of one set of 2000 sprites in two ways, so that the cost of the layer tree and
 * its batched renderer can be set against plain GL calls. Both scenes build their textures and
 * sprites from the same helpers with the same seed, so their input matches for a given layout.
 * Scenes are built before the timed loop, which then calls only their frame methods, each ending
 * in glFinish so that the GPU's work falls inside the measured time. Scenes need a current GL
 * context from construction to destruction, so each benchmark creates the context first.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/gpu/GpuImage.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "platform/runtime/Random.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

constexpr int kSprites = 2000;
constexpr int kTextures = 20;
constexpr int kSide = 32;
constexpr int kW = 800, kH = 600;

// Fills the RGBA bytes with a pattern that differs by seed: byte i holds i * seed modulo 256, so
// with seed 3 byte 100 is 300 - 256 = 44. Alpha follows the pattern too, which makes the sprites
// partly transparent and blending matter. A seed of 0 would give a blank picture, hence the t + 1
// at the callers.
PixelImage picture(int seed) {
    PixelImage img{kSide, kSide, std::vector<uint8_t>(kSide * kSide * 4)};
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * seed);
    return img;
}

// How the sprites are laid out: in texture order, with textures interleaved
// (each sprite's texture differs from the one below it), or sorted with
// every second sprite off the stage.
enum class Layout { Sorted, Interleaved, HalfOff };

// The sprites: 100 per texture, at seeded places.
struct Sprite {
    float x, y;
    int texture;
    bool onStage = true;
};
std::vector<Sprite> sprites(Layout layout) {
    std::vector<Sprite> all;
    // The fixed seed makes each call return the same places, which the comparison of the two
    // scenes relies on.
    SeededRandom rnd(3);
    for (int i = 0; i < kSprites; ++i) {
        // Multiplying before dividing keeps the integer division useful: i = 99 gives 1980 / 2000
        // = 0 and i = 100 gives 1, so each texture gets a run of 100.
        const int texture =
            layout == Layout::Interleaved ? i % kTextures : i * kTextures / kSprites;
        // Braces evaluate left to right, so x takes the first random number and y the second.
        all.push_back({static_cast<float>(rnd.next() * (kW - kSide)),
                       static_cast<float>(rnd.next() * (kH - kSide)), texture});
        if (layout == Layout::HalfOff && i % 2 == 1) {
            // Moves the sprite right by 832, past the 800 wide stage for a starting x of 0 or
            // more. Textures stay in sorted runs, with 50 of each 100 sprites left on the stage.
            all.back().x += kW + kSide;
            all.back().onStage = false;
        }
    }
    return all;
}

// The sprites as GPU images in a layer, drawn by the batched renderer.
class TreeScene {
  public:
    explicit TreeScene(Layout layout)
        : layer_(std::make_shared<GlDevice>(), {0, 0, kW, kH},
                 [] { return std::make_shared<Container>(); }),
          renderer_(kW, kH) {
        layer_.start();
        layer_.poll();
        std::vector<std::shared_ptr<Texture>> textures;
        for (int t = 0; t < kTextures; ++t) {
            // Pushed in order of t, so that Sprite::texture can index the vector.
            textures.push_back(layer_.textures().fromPixels(picture(t + 1)));
        }
        // The cast holds because the factory given to the layer makes a Container.
        auto& root = static_cast<Container&>(*layer_.root());
        for (const Sprite& s : sprites(layout)) {
            auto img = std::make_shared<GpuImage>(textures[s.texture]);
            img->setPosition(s.x, s.y);
            root.addChild(img);
        }
    }
    // Drawn every time: the renderer would otherwise keep the unchanged frame.
    void frame() {
        renderer_.invalidate();
        renderer_.renderFrame(&layer_, nullptr);
        glFinish();
    }
    int drawCalls() const { return renderer_.drawCalls(); }

  private:
    GpuLayer layer_;
    GlRenderer renderer_;
};

// The sprites on the stage, sorted by texture, by a minimal direct loop: one
// buffer upload a frame, one draw per texture, no tree and no batching logic.
class DirectScene {
  public:
    explicit DirectScene(Layout layout) {
        // The divisors are half of kW and kH and must change with them: x = 0 maps to -1 and 800
        // to 1, while y = 0 maps to 1, the top edge.
        const char* vs =
            "#version 300 es\nlayout(location=0) in vec2 p; layout(location=1) in vec2 t;"
            "out vec2 v; void main(){ v=t; gl_Position=vec4(p.x/400.0-1.0,1.0-p.y/300.0,0,1);}";
        const char* fs =
            "#version 300 es\nprecision mediump float; uniform sampler2D s; in vec2 v;"
            "out vec4 c; void main(){ c=texture(s,v);}";
        prog_ = glCreateProgram();
        for (auto [type, src] :
             {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint sh = glCreateShader(type);
            glShaderSource(sh, 1, &src, nullptr);
            glCompileShader(sh);
            glAttachShader(prog_, sh);
            // Only marks the shader for deletion; it lives on while attached to the program.
            glDeleteShader(sh);
        }
        glLinkProgram(prog_);
        tex_.resize(kTextures);
        glGenTextures(kTextures, tex_.data());
        for (int t = 0; t < kTextures; ++t) {
            PixelImage img = picture(t + 1);
            glBindTexture(GL_TEXTURE_2D, tex_[t]);
            // The default filter expects mipmaps, and with only level 0 uploaded the texture would
            // be incomplete and not sample its pixels.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         img.rgba.data());
        }
        std::vector<Sprite> shown = sprites(layout);
        std::erase_if(shown, [](const Sprite& s) { return !s.onStage; });
        // Grouping by texture lets one draw cover each texture's run. The stable sort keeps the
        // order within a texture, which shows where blended sprites overlap.
        std::stable_sort(shown.begin(), shown.end(),
                         [](const Sprite& a, const Sprite& b) { return a.texture < b.texture; });
        for (const Sprite& s : shown) {
            // Six vertices, two triangles, per sprite; in the sorted layout each texture ends with
            // 600.
            counts_[s.texture] += 6;
            float r = s.x + kSide, b = s.y + kSide;
            const float q[6][4] = {{s.x, s.y, 0, 0}, {r, s.y, 1, 0}, {r, b, 1, 1},
                                   {s.x, s.y, 0, 0}, {r, b, 1, 1},   {s.x, b, 0, 1}};
            for (const auto& v : q) verts_.insert(verts_.end(), v, v + 4);
        }
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
    }
    ~DirectScene() {
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteTextures(kTextures, tex_.data());
        glDeleteProgram(prog_);
    }
    // Sets all the state it draws with on each call, since another renderer may have used the same
    // context in between.
    void frame() {
        glViewport(0, 0, kW, kH);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(prog_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * 4), verts_.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        // A vertex is four floats, 16 bytes: position at offset 0, texture coordinates at offset
        // 8.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        // A sampler object left bound to unit 0 would override the filter set on the textures.
        glBindSampler(0, 0);
        // Start of the current texture's run in the buffer, the sum of the counts before it: with
        // 600 each, texture 2 starts at 1200.
        int first = 0;
        for (int t = 0; t < kTextures; ++t) {
            glBindTexture(GL_TEXTURE_2D, tex_[t]);
            glDrawArrays(GL_TRIANGLES, first, counts_[t]);
            first += counts_[t];
        }
        glBindVertexArray(0);
        glFinish();
    }

  private:
    GLuint prog_ = 0, vao_ = 0, vbo_ = 0;
    std::vector<GLuint> tex_;
    std::vector<float> verts_;
    int counts_[kTextures] = {};
};

void BM_TreeFrame(benchmark::State& state) {
    test::GlTestContext gl(kW, kH);
    if (!gl.ok()) return state.SkipWithError("no GLES 3.0 context");
    // Declared after the context, so it is destroyed before it and can still release its GL
    // objects.
    TreeScene tree(Layout::Sorted);
    for (auto _ : state) tree.frame();
    state.counters["draw_calls"] = tree.drawCalls();
}

void BM_DirectGlFrame(benchmark::State& state) {
    test::GlTestContext gl(kW, kH);
    if (!gl.ok()) return state.SkipWithError("no GLES 3.0 context");
    DirectScene direct(Layout::Sorted);
    for (auto _ : state) direct.frame();
}

// Both in one context, frame for frame: the counter is tree time / direct
// time, the direct loop drawing the same sprites that are on the stage,
// sorted by texture.
void BM_TreeToDirectRatio(benchmark::State& state) {
    const auto layout = static_cast<Layout>(state.range(0));
    test::GlTestContext gl(kW, kH);
    if (!gl.ok()) return state.SkipWithError("no GLES 3.0 context");
    TreeScene tree(layout);
    DirectScene direct(layout);
    using Clock = std::chrono::steady_clock;
    Clock::duration treeTime{}, directTime{};
    for (auto _ : state) {
        // Alternating the two within an iteration spreads slow changes in machine speed over both
        // sums. The glFinish in each frame keeps one scene's queued work out of the other's time.
        auto t0 = Clock::now();
        tree.frame();
        auto t1 = Clock::now();
        direct.frame();
        auto t2 = Clock::now();
        treeTime += t1 - t0;
        directTime += t2 - t1;
    }
    // Guards the division when no time was summed. Totals of 600 ms and 200 ms give 3, meaning the
    // tree took three times as long.
    if (directTime.count() > 0) {
        state.counters["tree_to_direct"] =
            static_cast<double>(treeTime.count()) / static_cast<double>(directTime.count());
    }
    state.counters["draw_calls"] = tree.drawCalls();
    state.SetLabel(layout == Layout::Sorted        ? "sorted"
                   : layout == Layout::Interleaved ? "interleaved textures"
                                                   : "half off the stage");
}

// Real time is used because waiting for the driver in glFinish need not count as CPU time.
BENCHMARK(BM_TreeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectGlFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TreeToDirectRatio)
    ->Arg(static_cast<int>(Layout::Sorted))
    ->Arg(static_cast<int>(Layout::Interleaved))
    ->Arg(static_cast<int>(Layout::HalfOff))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace vh

BENCHMARK_MAIN();
