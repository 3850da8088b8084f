#include "platform/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/display/Stage.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/Texture.h"
#include "platform/render/GlTextureBackend.h"

namespace vh {
namespace {

constexpr size_t kMaxQuads = 16384;  // 4 vertices each still fit 16-bit indices
// The most rectangles one quad is tested against in looking for an earlier
// batch to join: a frame of many quads of alternating textures spread over
// the screen would otherwise test every quad against every one before it.
// Beyond it the quad opens a batch of its own, which only costs a draw call.
constexpr int kMostTestsPerQuad = 512;
constexpr uint32_t kNoRun = UINT32_MAX;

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
// colour matrix, so quads without a filter pay nothing for it. Textures are
// premultiplied; the tint and alpha arrive straight and are premultiplied here.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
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
    // The matrix works on straight colours: the texel is taken apart first
    // and premultiplied again after.
    vec4 t = texture(uTex, vUv);
    vec4 s = t.a > 0.0 ? vec4(t.rgb / t.a, t.a) : vec4(0.0);
    vec4 m = clamp(uMatrix * (s * vColor) + uMatrixOffset, 0.0, 1.0);
    fragColor = vec4(m.rgb * m.a, m.a);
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

bool sameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

bool GlRenderer::Batch::operator==(const Batch& o) const {
    return texture == o.texture && revision == o.revision && smoothing == o.smoothing &&
           blend == o.blend && opaque == o.opaque && matrix == o.matrix &&
           sameRect(layer, o.layer) && clip.has_value() == o.clip.has_value() &&
           (!clip || sameRect(*clip, *o.clip)) && firstVertex == o.firstVertex &&
           vertexCount == o.vertexCount;
}

// Complete before the constructor, which may destroy the list it starts.
struct GlRenderer::Fence {
    explicit Fence(GLsync s) : sync(s) {}
    Fence(Fence&& o) noexcept : sync(std::exchange(o.sync, nullptr)) {}
    Fence& operator=(Fence&& o) noexcept {
        std::swap(sync, o.sync);
        return *this;
    }
    ~Fence() {
        if (sync) glDeleteSync(sync);
    }
    GLsync sync;
};

GlRenderer::GlRenderer(int windowWidth, int windowHeight)
    : winW_(windowWidth), winH_(windowHeight) {
    // The matrix program waits for the first greyed quad: most first frames
    // have none, and building a program is a good part of a first frame.
    programs_[0] = link(kVertexShader, kFragmentShader);
    if (!programs_[0].id) return;
    ok_ = true;

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(kVertexBuffers, vbos_);
    glBindBuffer(GL_ARRAY_BUFFER, vbos_[0]);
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
    frame_.vertices.reserve(4096);
    shown_.vertices.reserve(4096);
}

GlRenderer::~GlRenderer() {
    for (const Program& p : programs_) {
        if (p.id) glDeleteProgram(p.id);
    }
    if (!ok_) return;
    glDeleteSamplers(2, samplers_);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(kVertexBuffers, vbos_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

size_t GlRenderer::bufferBytes() const {
    if (!ok_) return 0;
    size_t bytes = kMaxQuads * 6 * sizeof(uint16_t);
    for (std::ptrdiff_t c : capacity_) bytes += static_cast<size_t>(c);
    return bytes;
}

void GlRenderer::setWindowSize(int w, int h) {
    if (w != winW_ || h != winH_) invalid_ = true;
    winW_ = w, winH_ = h;
}

void GlRenderer::retireFinishedFrames() {
    // The driver finishes frames in order: the first one unfinished ends the
    // look. A fence that cannot be waited on (a lost context) never signals,
    // so it counts as done.
    size_t done = 0;
    while (done < fences_.size()) {
        const GLenum state = glClientWaitSync(fences_[done].sync, 0, 0);
        if (state == GL_TIMEOUT_EXPIRED) break;
        ++done;
    }
    fences_.erase(fences_.begin(), fences_.begin() + static_cast<std::ptrdiff_t>(done));
}

bool GlRenderer::readyForFrame() {
    retireFinishedFrames();
    polled_ = true;
    ready_ = fences_.size() < kFramesInFlight;
    return ready_;
}

void GlRenderer::renderFrame(GpuLayer* gpu, Stage* classic) {
    // The last answer stands: looked at again here, a fence could have
    // signalled since, and a scene that left out its preparation for a
    // skipped frame would be drawn without it.
    const bool ready = polled_ ? ready_ : readyForFrame();
    polled_ = false;
    if (!ready) {
        drew_ = false;
        ++skipped_;
        return;
    }
    // Pictures placed since the last frame reach their textures now, together,
    // when the driver has most likely finished drawing from them.
    if (ok_) GlTextureBackend::writeDeferred();
    frame_.vertices.clear();
    frame_.batches.clear();
    recorded_.clear();
    boxes_.clear();
    runs_.clear();
    gathered_.clear();
    firstJoinable_ = 0;
    culled_ = 0;
    if (ok_) {
        if (gpu && gpu->isRendering()) {
            beginLayer(gpu->viewport());
            gpu->render(*this);
        }
        if (classic) {
            beginLayer({0, 0, static_cast<float>(winW_), static_cast<float>(winH_)});
            classic->render(*this, RenderState{});
        }
    }
    clips_.clear();
    gatherBatches();
    quads_ = static_cast<int>(frame_.vertices.size() / 4);
    // The picture on screen is this one already.
    drew_ = invalid_ || !(frame_ == shown_);
    if (!drew_) return;
    invalid_ = false;
    draw(frame_);
    std::swap(frame_, shown_);
    if (!ok_) return;
    if (GLsync sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) {
        fences_.emplace_back(sync);
        // Sent now, so the fence is seen to signal without anyone waiting.
        glFlush();
    }
}

void GlRenderer::beginLayer(const Rect& r) {
    layer_ = r;
    clips_.clear();
    endBatch();
}

bool GlRenderer::lookOf(const Texture* texture, bool smoothing, BlendMode blend,
                        const ColorMatrix* colorMatrix, Look& look) const {
    // Plain quads sample the white texel.
    look.state.texture = white_;
    if (texture) {
        look.state.texture = texture->backendId();
        if (look.state.texture == 0) return false;  // freed: draws nothing
        look.state.revision = texture->revision();
        look.region = texture->region();
        look.opaqueTexture = texture->opaque();
    }
    look.state.smoothing = smoothing;
    look.state.blend = blend == BlendMode::Auto ? BlendMode::Normal : blend;
    if (colorMatrix && !colorMatrix->isIdentity()) look.state.matrix = colorMatrix->values();
    return true;
}

void GlRenderer::drawQuad(const DrawQuad& q) {
    Look look;
    if (!lookOf(q.texture, q.smoothing, q.blend, q.colorMatrix, look)) return;
    record(look, q.corners, q.u0, q.v0, q.u1, q.v1, q.color, q.alpha);
}

void GlRenderer::drawRun(const QuadRun& run, std::span<const RunQuad> quads) {
    Look look;
    if (quads.empty() || !lookOf(run.texture, run.smoothing, run.blend, run.colorMatrix, look))
        return;
    for (const RunQuad& q : quads)
        record(look, q.corners, q.u0, q.v0, q.u1, q.v1, q.color, q.alpha);
}

void GlRenderer::record(const Look& look, const std::array<Point, 4>& corners, float qu0, float qv0,
                        float qu1, float qv1, uint32_t color, float alpha) {
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners) box.add({p.x, p.y, p.x, p.y});
    if (culling_) {
        // In the layer's own coordinates; a pixel of slack covers how the
        // scissor rounds, so only quads that could not touch a pixel go.
        Rect seen{0, 0, layer_.width, layer_.height};
        if (!clips_.empty()) {
            const Rect& c = clips_.back();
            seen = {c.x - layer_.x, c.y - layer_.y, c.width, c.height};
        }
        if (box.x1 < seen.x - 1 || box.y1 < seen.y - 1 || box.x0 > seen.right() + 1 ||
            box.y0 > seen.bottom() + 1) {
            ++culled_;
            return;
        }
    }
    const bool matrix = look.state.matrix.has_value();
    const uint8_t a = unitToByte(alpha);
    // Premultiplied, a quad of no alpha adds nothing and keeps all beneath
    // in either blend mode; a colour matrix's offset can still give it
    // colour, so those are drawn.
    if (culling_ && a == 0 && !matrix) {
        ++culled_;
        return;
    }

    // Premultiplied, such a quad blended gives its own colour exactly
    // (src + dst * (1 - 1)).
    const bool opaque =
        look.state.blend == BlendMode::Normal && !matrix && a == 255 && look.opaqueTexture;

    Batch& batch = frame_.batches[batchFor(look.state, opaque, box)];
    uint8_t r = channel(color, 16), g = channel(color, 8), b = channel(color, 0);
    // Texture coordinates of the picture, placed in its part of a shared page.
    const TextureRegion& region = look.region;
    const float su = region.u1 - region.u0, sv = region.v1 - region.v0;
    const float u0 = region.u0 + qu0 * su, u1 = region.u0 + qu1 * su;
    const float v0 = region.v0 + qv0 * sv, v1 = region.v0 + qv1 * sv;
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        recorded_.push_back({corners[i].x, corners[i].y, us[i], vs[i], r, g, b, a});
    }
    boxes_.push_back(box);
    // One quad that lets the picture beneath show blends the whole batch:
    // a batch is never cut for it.
    batch.opaque = batch.opaque && opaque;
    batch.vertexCount += 4;
}

size_t GlRenderer::batchFor(const Batch& state, bool opaque, const Box& box) {
    const auto quad = static_cast<uint32_t>(boxes_.size());
    // From the last batch back: the first of the quad's state is where it
    // may go, unless a batch passed on the way holds a quad it meets, which
    // then has to stay beneath it or above it.
    size_t found = frame_.batches.size();
    int tests = 0;
    for (size_t j = frame_.batches.size(); j-- > firstJoinable_;) {
        const Batch& b = frame_.batches[j];
        if (b.texture == state.texture && b.revision == state.revision &&
            b.smoothing == state.smoothing && b.blend == state.blend && b.matrix == state.matrix) {
            if (b.vertexCount < kMaxQuads * 4) found = j;
            break;
        }
        // Past the most tests the quad is taken to meet what it was tested
        // against; the batch's area first, then its runs', then their quads'.
        bool met = ++tests > kMostTestsPerQuad;
        if (!met && gathered_[j].bounds.meets(box)) {
            for (uint32_t r = gathered_[j].lastRun; r != kNoRun && !met; r = runs_[r].previous) {
                met = ++tests > kMostTestsPerQuad;
                if (met || !runs_[r].bounds.meets(box)) continue;
                for (uint32_t k = runs_[r].first; k < runs_[r].end && !met; ++k) {
                    met = ++tests > kMostTestsPerQuad || boxes_[k].meets(box);
                }
            }
        }
        if (met) break;
    }
    if (found == frame_.batches.size()) {
        Batch b = state;
        b.opaque = opaque;
        b.layer = layer_;
        if (!clips_.empty()) b.clip = clips_.back();
        frame_.batches.push_back(b);
        gathered_.push_back({box, kNoRun});
    }
    Gathered& g = gathered_[found];
    g.bounds.add(box);
    // A quad straight after the batch's last one lengthens its run.
    if (g.lastRun != kNoRun && runs_[g.lastRun].end == quad) {
        runs_[g.lastRun].end = quad + 1;
        runs_[g.lastRun].bounds.add(box);
    } else {
        runs_.push_back({box, static_cast<uint32_t>(found), quad, quad + 1, g.lastRun});
        g.lastRun = static_cast<uint32_t>(runs_.size() - 1);
    }
    return found;
}

void GlRenderer::gatherBatches() {
    uint32_t next = 0;
    cursors_.clear();
    for (Batch& b : frame_.batches) {
        b.firstVertex = next;
        cursors_.push_back(next);
        next += b.vertexCount;
    }
    frame_.vertices.resize(recorded_.size());
    // Runs in the order they were recorded keep the painter's order inside
    // each batch.
    for (const Run& r : runs_) {
        const auto from = recorded_.begin() + static_cast<std::ptrdiff_t>(r.first) * 4;
        const auto to = recorded_.begin() + static_cast<std::ptrdiff_t>(r.end) * 4;
        std::copy(from, to, frame_.vertices.begin() + cursors_[r.batch]);
        cursors_[r.batch] += (r.end - r.first) * 4;
    }
}

void GlRenderer::draw(const Frame& frame) {
    drawCalls_ = 0;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, winW_, winH_);
    // Black first: whatever the viewport does not cover stays as margins.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!ok_ || frame.batches.empty()) return;
    glBindVertexArray(vao_);
    // The buffer of two frames ago is free again by now: written in place it
    // costs no new storage, where a buffer replaced every frame left the
    // driver a fresh allocation for each frame still queued.
    next_ = (next_ + 1) % kVertexBuffers;
    const auto bytes = static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(Vertex));
    glBindBuffer(GL_ARRAY_BUFFER, vbos_[next_]);
    if (bytes > capacity_[next_]) {
        capacity_[next_] = std::max(bytes, 2 * capacity_[next_]);
        glBufferData(GL_ARRAY_BUFFER, capacity_[next_], nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, frame.vertices.data());
    glActiveTexture(GL_TEXTURE0);
    const Batch* last = nullptr;
    int program = -1;
    for (const Batch& b : frame.batches) {
        if (!last || !sameRect(b.layer, last->layer)) {
            applyLayer(b.layer);
            program = 0;
        }
        if (!last || !(b.clip.has_value() == last->clip.has_value() &&
                       (!b.clip || sameRect(*b.clip, *last->clip))))
            applyScissor(b.clip);
        if (!last || b.texture != last->texture) glBindTexture(GL_TEXTURE_2D, b.texture);
        if (!last || b.smoothing != last->smoothing)
            glBindSampler(0, samplers_[b.smoothing ? 1 : 0]);
        if (!last || b.opaque != last->opaque) {
            if (b.opaque) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
            }
        }
        if (!last || b.blend != last->blend) {
            if (b.blend == BlendMode::Add) {
                glBlendFunc(GL_ONE, GL_ONE);
            } else {
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        const int which = b.matrix ? 1 : 0;
        if (which == 1 && !programs_[1].id) {
            if (matrixFailed_) continue;
            programs_[1] = link(kVertexShader, kMatrixFragmentShader);
            matrixFailed_ = !programs_[1].id;
            if (matrixFailed_) continue;
            setLayerUniforms(programs_[1], b.layer);
            program = -1;
        }
        if (which != program) {
            glUseProgram(programs_[which].id);
            program = which;
        }
        if (b.matrix) {
            float m[16];
            float offset[4];
            for (int row = 0; row < 4; ++row) {
                for (int col = 0; col < 4; ++col) m[col * 4 + row] = (*b.matrix)[row * 5 + col];
                offset[row] = (*b.matrix)[row * 5 + 4];
            }
            glUniformMatrix4fv(programs_[1].uMatrix, 1, GL_FALSE, m);
            glUniform4fv(programs_[1].uMatrixOffset, 1, offset);
        }
        // Indices count from 0: the attributes start at the batch's first vertex.
        const auto base = static_cast<uintptr_t>(b.firstVertex) * sizeof(Vertex);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(base));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(base + offsetof(Vertex, u)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(base + offsetof(Vertex, r)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.vertexCount / 4 * 6), GL_UNSIGNED_SHORT,
                       nullptr);
        ++drawCalls_;
        last = &b;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlRenderer::applyLayer(const Rect& r) {
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(winH_ - r.y - r.height),
               static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
    for (const Program& p : programs_) {
        if (p.id) setLayerUniforms(p, r);
    }
    glUseProgram(programs_[0].id);
}

void GlRenderer::setLayerUniforms(const Program& p, const Rect& r) {
    float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
    glUseProgram(p.id);
    glUniform2f(p.uScale, 2.0f / w, -2.0f / h);
    glUniform2f(p.uOffset, -1.0f, 1.0f);
}

void GlRenderer::pushClip(const Rect& stageRect) {
    endBatch();
    Rect r{layer_.x + stageRect.x, layer_.y + stageRect.y, stageRect.width, stageRect.height};
    Rect top = clips_.empty() ? layer_ : clips_.back();
    float x0 = std::max(r.x, top.x), y0 = std::max(r.y, top.y);
    float x1 = std::min(r.right(), top.right()), y1 = std::min(r.bottom(), top.bottom());
    clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

void GlRenderer::popClip() {
    endBatch();
    if (!clips_.empty()) clips_.pop_back();
}

void GlRenderer::applyScissor(const std::optional<Rect>& clip) {
    // The layer's viewport already limits drawing when no clip is in force.
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& c = *clip;
    glEnable(GL_SCISSOR_TEST);
    glScissor(
        static_cast<GLint>(std::lround(c.x)), static_cast<GLint>(std::lround(winH_ - c.bottom())),
        static_cast<GLsizei>(std::lround(c.width)), static_cast<GLsizei>(std::lround(c.height)));
}

}  // namespace vh
