#include "platform/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "platform/display/Stage.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/Texture.h"

namespace vh {

namespace {

constexpr size_t kMaxQuads = 16384;  // 4 vertices each still fit 16-bit indices

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
uniform vec2 uOffset;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos * uScale + uOffset, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// Two fragment programs: the plain one for nearly everything, and one with the
// colour matrix, so quads without a filter pay nothing for it.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vColor;
}
)";

const char* kMatrixFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
uniform mat4 uMatrix;
uniform vec4 uMatrixOffset;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = clamp(uMatrix * (texture(uTex, vUv) * vColor) + uMatrixOffset, 0.0, 1.0);
}
)";

GLuint compile(GLenum type, const char* src) {
    if (!src) return 0;
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlRenderer::Program GlRenderer::link(const char* vertex, const char* fragment) {
    Program out;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (vs && fs) {
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glLinkProgram(p);
        GLint linked = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &linked);
        if (linked) {
            out.id = p;
            out.uScale = glGetUniformLocation(p, "uScale");
            out.uOffset = glGetUniformLocation(p, "uOffset");
            out.uMatrix = glGetUniformLocation(p, "uMatrix");
            out.uMatrixOffset = glGetUniformLocation(p, "uMatrixOffset");
        } else {
            glDeleteProgram(p);
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return out;
}

namespace {

uint8_t channel(uint32_t rgb, int shift) {
    return static_cast<uint8_t>((rgb >> shift) & 0xFF);
}

}  // namespace

bool GlRenderer::BatchKey::operator==(const BatchKey& o) const {
    if (texture != o.texture || smoothing != o.smoothing || blend != o.blend) return false;
    if (matrix.has_value() != o.matrix.has_value()) return false;
    return !matrix || matrix->values() == o.matrix->values();
}

GlRenderer::GlRenderer(int windowWidth, int windowHeight)
    : winW_(windowWidth), winH_(windowHeight) {
    for (int i = 0; i < 2; ++i) {
        programs_[i] = link(kVertexShader, i ? kMatrixFragmentShader : kFragmentShader);
        if (!programs_[i].id) return;
    }
    ok_ = true;

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    std::vector<uint16_t> indices(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        auto v = static_cast<uint16_t>(q * 4);
        uint16_t quad[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                            v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    // Plain quads sample a white texel, so one shader serves both kinds.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    glGenSamplers(2, samplers_);
    for (int i = 0; i < 2; ++i) {
        GLint filter = i ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    vertices_.reserve(4096);
}

GlRenderer::~GlRenderer() {
    for (const Program& p : programs_) {
        if (p.id) glDeleteProgram(p.id);
    }
    if (!ok_) return;
    glDeleteSamplers(2, samplers_);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlRenderer::renderFrame(GpuLayer* gpu, Stage* classic) {
    drawCalls_ = 0;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, winW_, winH_);
    // Black first: whatever the viewport does not cover stays as margins.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!ok_) return;
    current_ = -1;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    if (gpu && gpu->isRendering()) {
        beginLayer(gpu->viewport());
        gpu->render(*this);
        flush();
    }
    if (classic) {
        beginLayer({0, 0, static_cast<float>(winW_), static_cast<float>(winH_)});
        classic->render(*this, RenderState{});
        flush();
    }
    clips_.clear();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlRenderer::beginLayer(const Rect& r) {
    layer_ = r;
    clips_.clear();
    applyScissor();
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(winH_ - r.y - r.height),
               static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
    float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
    for (const Program& p : programs_) {
        glUseProgram(p.id);
        glUniform2f(p.uScale, 2.0f / w, -2.0f / h);
        glUniform2f(p.uOffset, -1.0f, 1.0f);
    }
    current_ = -1;
}

void GlRenderer::drawQuad(const DrawQuad& q) {
    uint32_t tex = white_;
    if (q.texture) {
        tex = q.texture->backendId();
        if (tex == 0) return;  // freed: draws nothing
    }
    BatchKey key{tex, q.smoothing, q.blend == BlendMode::Auto ? BlendMode::Normal : q.blend,
                 q.colorMatrix && !q.colorMatrix->isIdentity()
                     ? std::optional<ColorMatrix>(*q.colorMatrix)
                     : std::nullopt};
    if (!(key == key_) || vertices_.size() >= kMaxQuads * 4) {
        flush();
        key_ = std::move(key);
    }
    uint8_t r = channel(q.color, 16), g = channel(q.color, 8), b = channel(q.color, 0);
    auto a = static_cast<uint8_t>(std::lround(std::clamp(q.alpha, 0.0f, 1.0f) * 255));
    const float us[4] = {q.u0, q.u1, q.u1, q.u0};
    const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back({q.corners[i].x, q.corners[i].y, us[i], vs[i], r, g, b, a});
    }
}

void GlRenderer::flush() {
    if (vertices_.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, key_.texture);
    glBindSampler(0, samplers_[key_.smoothing ? 1 : 0]);
    if (key_.blend == BlendMode::Add) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    int which = key_.matrix ? 1 : 0;
    if (which != current_) {
        glUseProgram(programs_[which].id);
        current_ = which;
    }
    if (key_.matrix) {
        float m[16];
        float offset[4];
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) m[col * 4 + row] = key_.matrix->at(row, col);
            offset[row] = key_.matrix->at(row, 4);
        }
        glUniformMatrix4fv(programs_[1].uMatrix, 1, GL_FALSE, m);
        glUniform4fv(programs_[1].uMatrixOffset, 1, offset);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                   nullptr);
    ++drawCalls_;
    vertices_.clear();
}

void GlRenderer::pushClip(const Rect& stageRect) {
    flush();
    Rect r{layer_.x + stageRect.x, layer_.y + stageRect.y, stageRect.width, stageRect.height};
    Rect top = clips_.empty() ? layer_ : clips_.back();
    float x0 = std::max(r.x, top.x), y0 = std::max(r.y, top.y);
    float x1 = std::min(r.right(), top.right()), y1 = std::min(r.bottom(), top.bottom());
    clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
    applyScissor();
}

void GlRenderer::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    applyScissor();
}

void GlRenderer::applyScissor() {
    // The layer's viewport already limits drawing when no clip is in force.
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& c = clips_.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(
        static_cast<GLint>(std::lround(c.x)), static_cast<GLint>(std::lround(winH_ - c.bottom())),
        static_cast<GLsizei>(std::lround(c.width)), static_cast<GLsizei>(std::lround(c.height)));
}

}  // namespace vh
