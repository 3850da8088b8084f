#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/Painter.h"
#include "platform/render/Renderer.h"

namespace vh {

// The GLES 3.0 renderer. Quads are collected into one vertex buffer and drawn
// with as few calls as the tree allows: a batch ends only where the texture,
// filtering, blend mode, colour matrix or clip changes. One shader does the
// tint and the alpha, a second one adds the colour matrix. Build it and draw with the window's
// context current.
class GlRenderer : public Renderer, private Painter {
  public:
    GlRenderer(int windowWidth, int windowHeight);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders could not be built; frames then stay black.
    bool ok() const { return ok_; }
    void setWindowSize(int w, int h) { winW_ = w, winH_ = h; }
    void renderFrame(GpuLayer* gpu, Stage* classic) override;
    // Draw calls of the last frame.
    int drawCalls() const { return drawCalls_; }

  private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct BatchKey {
        uint32_t texture = 0;
        bool smoothing = true;
        BlendMode blend = BlendMode::Normal;
        std::optional<ColorMatrix> matrix;
        bool operator==(const BatchKey& o) const;
    };

    void drawQuad(const DrawQuad& quad) override;
    void pushClip(const Rect& stageRect) override;
    void popClip() override;
    void beginLayer(const Rect& windowRect);
    void flush();
    void applyScissor();

    int winW_, winH_;
    struct Program {
        uint32_t id = 0;
        int uScale = -1, uOffset = -1, uMatrix = -1, uMatrixOffset = -1;
    };
    static Program link(const char* vertex, const char* fragment);

    bool ok_ = false;
    Program programs_[2];
    int current_ = -1;
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
    uint32_t white_ = 0;
    uint32_t samplers_[2] = {0, 0};
    Rect layer_;
    std::vector<Rect> clips_;
    std::vector<Vertex> vertices_;
    BatchKey key_;
    int drawCalls_ = 0;
};

}  // namespace vh
