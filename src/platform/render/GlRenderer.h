#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/Painter.h"
#include "platform/gpu/Texture.h"
#include "platform/render/Renderer.h"

namespace vh {

// The GLES 3.0 renderer. A frame is first recorded: the quads of both layers
// in one vertex array, cut into batches, each of one texture, filtering,
// blend mode and colour matrix; small pictures share pages (see TexturePool),
// so pictures of one page make one batch. A quad whose state differs from the
// last batch's joins the latest earlier batch of its state when it overlaps
// no quad of the batches after that one: what it covers, or is covered by,
// keeps its order, and the icons and numbers of a row of cards, which
// alternate between two textures, make two batches instead of about ten a
// card. Batches are never joined across a change of layer or clip. A batch of
// opaque quads only (opaque texture or none, full alpha, normal blending, no
// colour matrix) is drawn with blending off. Quads
// wholly outside the layer or the clip in force are dropped. A frame recorded exactly as the last
// one drawn (same quads, textures with the same content) is not drawn again, unless the window
// asked for it. Colours are premultiplied throughout: textures hold premultiplied pixels and
// blending expects them. One shader does the tint and the alpha, a second one adds the colour
// matrix. Build it and draw with the window's context current.
//
// Each frame drawn ends with a fence. While kFramesInFlight frames are not
// finished by the driver, a frame is skipped instead of drawn: a software
// driver's rasterizing threads otherwise fall ever further behind the loop,
// and the frames queued for them hold their memory.
class GlRenderer : public Renderer, private Painter {
  public:
    GlRenderer(int windowWidth, int windowHeight);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders could not be built; frames then stay black.
    bool ok() const { return ok_; }
    void setWindowSize(int w, int h);
    void renderFrame(GpuLayer* gpu, Stage* classic) override;
    bool drewLastFrame() const override { return drew_; }
    void invalidate() override { invalid_ = true; }
    bool readyForFrame() override;
    static constexpr size_t kFramesInFlight = 2;
    // Frames skipped because the driver was still on kFramesInFlight others.
    int framesSkipped() const { return skipped_; }
    // Draw calls of the last frame drawn.
    int drawCalls() const { return drawCalls_; }
    // Quads drawn and dropped as out of sight in the last frame recorded.
    int quadsDrawn() const { return quads_; }
    int quadsCulled() const { return culled_; }
    // Bytes of the vertex and index buffers the renderer holds in the driver.
    size_t bufferBytes() const;
    // Off: every quad is drawn, for comparing pictures.
    void setCulling(bool on) { culling_ = on; }
    // Off: opaque quads are blended as the rest, for comparing pictures.
    void setOpaqueUnblended(bool on) { opaqueUnblended_ = on; }

  private:
    // The smallest axis-aligned rectangle holding a quad's corners.
    struct Box {
        float x0, y0, x1, y1;
        // Whether some pixel could be drawn by both: the rasterizer draws
        // a pixel only if its centre lies inside a quad, and of a centre on
        // the edge two quads share, only one of them.
        bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        void add(const Box& o) {
            x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
            x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
        }
    };
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        bool operator==(const Vertex&) const = default;
    };
    // A run of quads drawn by one call.
    struct Batch {
        uint32_t texture = 0;
        uint64_t revision = 0;
        bool smoothing = true;
        BlendMode blend = BlendMode::Normal;
        // Every quad of it hides what lies beneath: drawn without blending,
        // which gives the same pixels for less of the driver's work.
        bool opaque = false;
        std::optional<std::array<float, 20>> matrix;
        // The layer's rectangle in the window, and the clip in force (window
        // coordinates) when there is one.
        Rect layer;
        std::optional<Rect> clip;
        uint32_t firstVertex = 0, vertexCount = 0;
        bool operator==(const Batch&) const;
    };
    struct Frame {
        std::vector<Vertex> vertices;
        std::vector<Batch> batches;
        bool operator==(const Frame& o) const {
            return vertices == o.vertices && batches == o.batches;
        }
    };

    // What the quads of a run share: their batch's state (its opaque flag
    // left to each quad) and where their picture lies in its texture.
    struct Look {
        Batch state;
        TextureRegion region;
        bool opaqueTexture = true;
    };
    // False when the texture is freed: its quads draw nothing.
    bool lookOf(const Texture* texture, bool smoothing, BlendMode blend,
                const ColorMatrix* colorMatrix, Look& look) const;
    void record(const Look& look, const std::array<Point, 4>& corners, float u0, float v0, float u1,
                float v1, uint32_t color, float alpha);

    void drawQuad(const DrawQuad& quad) override;
    void drawRun(const QuadRun& run, std::span<const RunQuad> quads) override;
    void pushClip(const Rect& stageRect) override;
    void popClip() override;
    void beginLayer(const Rect& windowRect);
    // What follows joins no batch recorded so far: the layer or clip changed.
    void endBatch() { firstJoinable_ = frame_.batches.size(); }
    // Where a quad over that box with that batch's state goes: an earlier
    // batch it may join, or a new one (opaque as the quad is).
    size_t batchFor(const Batch& state, bool opaque, const Box& box);
    // Lays the recorded quads out batch by batch into the frame's vertices.
    void gatherBatches();
    void draw(const Frame& frame);
    // Lets go of the fences of the frames the driver has finished.
    void retireFinishedFrames();
    void applyLayer(const Rect& layer);
    void applyScissor(const std::optional<Rect>& clip);

    int winW_, winH_;
    struct Program {
        uint32_t id = 0;
        int uScale = -1, uOffset = -1, uMatrix = -1, uMatrixOffset = -1;
    };
    static Program link(const char* vertex, const char* fragment);
    static void setLayerUniforms(const Program& p, const Rect& layer);

    bool ok_ = false;
    // The plain program, and the colour-matrix one once a quad needs it.
    Program programs_[2];
    bool matrixFailed_ = false;
    uint32_t vao_ = 0, ibo_ = 0;
    // Vertex buffers taken in turn, one per drawn frame, each kept at the
    // largest size it has held.
    static constexpr int kVertexBuffers = 3;
    uint32_t vbos_[kVertexBuffers] = {0, 0, 0};
    std::ptrdiff_t capacity_[kVertexBuffers] = {0, 0, 0};
    int next_ = 0;
    uint32_t white_ = 0;
    uint32_t samplers_[2] = {0, 0};
    Rect layer_;
    std::vector<Rect> clips_;
    // The frame being recorded and the last one drawn.
    Frame frame_, shown_;
    // The quads recorded in the painter's order, and the layer's area each
    // covers.
    std::vector<Vertex> recorded_;
    std::vector<Box> boxes_;
    // Runs of quads, consecutive in the painter's order, of one batch, in
    // the order they were recorded; each batch knows its last run, each run
    // the one before it in its batch.
    struct Run {
        Box bounds;
        uint32_t batch, first, end, previous;
    };
    std::vector<Run> runs_;
    // Beside frame_.batches while recording: the area of a batch's quads
    // and its last run.
    struct Gathered {
        Box bounds;
        uint32_t lastRun;
    };
    std::vector<Gathered> gathered_;
    // The first batch a quad may join: none from before the layer or the
    // clip last changed.
    size_t firstJoinable_ = 0;
    // Where each batch's next vertex goes while the frame is laid out.
    std::vector<uint32_t> cursors_;
    bool drew_ = false;
    bool invalid_ = true;
    bool culling_ = true;
    bool opaqueUnblended_ = true;
    int culled_ = 0;
    // Kept apart from frame_, which a drawn frame swaps with the last one.
    int quads_ = 0;
    int drawCalls_ = 0;
    // The fences of the frames drawn and not yet known finished, oldest
    // first (the driver's sync objects, deleted with their entry).
    struct Fence;
    std::vector<Fence> fences_;
    // The answer of the last readyForFrame() since the last renderFrame.
    bool polled_ = false;
    bool ready_ = true;
    int skipped_ = 0;
};

}  // namespace vh
