#include "platform/render/GlTextureBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace vh {

namespace {
constexpr GLenum kEtc1 = 0x8D64;  // GL_ETC1_RGB8_OES

bool hasExtension(std::string_view name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (ext && name == ext) return true;
    }
    return false;
}

GLuint newTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Forgets errors left by earlier calls, so the next check sees only its
// own. Bounded: each distinct error flag is reported once, and a driver that
// keeps answering with an error must not hold up the frame.
void clearErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

bool opaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

std::vector<uint8_t> premultipliedCopy(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(rgba.size());
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (size_t k = 0; k < 3; ++k)
            out[i + k] = static_cast<uint8_t>((rgba[i + k] * a + 127) / 255);
        out[i + 3] = static_cast<uint8_t>(a);
    }
    return out;
}

size_t rgbaBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// Drops a texture the GL refused; 0 tells the caller.
uint32_t checked(GLuint id) {
    if (glGetError() == GL_NO_ERROR) return id;
    glDeleteTextures(1, &id);
    return 0;
}

// The backends alive now, so the renderer can have their waiting writes made
// without knowing them; each removes itself when it ends.
std::vector<GlTextureBackend*>& liveBackends() {
    static std::vector<GlTextureBackend*> live;
    return live;
}
}  // namespace

GlTextureBackend::GlTextureBackend() {
    liveBackends().push_back(this);
    clearErrors();
    // ETC2 is part of every GLES 3.0 context; ETC1 needs the extension.
    etc2_ = true;
    etc1_ = hasExtension("GL_OES_compressed_ETC1_RGB8_texture");
}

GlTextureBackend::~GlTextureBackend() {
    auto& live = liveBackends();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void GlTextureBackend::writeDeferred() {
    for (GlTextureBackend* b : liveBackends()) b->writeOwn();
}

void GlTextureBackend::writeOwn() {
    if (deferred_.empty()) return;
    if (!abandoned_) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        for (const Write& w : deferred_) {
            glBindTexture(GL_TEXTURE_2D, w.id);
            glTexSubImage2D(GL_TEXTURE_2D, 0, w.x, w.y, w.width, w.height, GL_RGBA,
                            GL_UNSIGNED_BYTE, w.pixels.data());
        }
    }
    deferred_.clear();
}

uint32_t GlTextureBackend::held(uint32_t id, size_t bytes) {
    if (id == 0) return 0;
    // A name the driver hands out again replaces what it stood for.
    auto it = sizes_.try_emplace(id, 0).first;
    bytesHeld_ -= it->second;
    it->second = bytes;
    bytesHeld_ += bytes;
    peakBytesHeld_ = std::max(peakBytesHeld_, bytesHeld_);
    return id;
}

void GlTextureBackend::refuse(TextureFormat format) {
    if (format == TextureFormat::Etc1Rgb8) etc1_ = false;
    if (format == TextureFormat::Etc2Rgb8) etc2_ = false;
    if (format == TextureFormat::Grey8 || format == TextureFormat::GreyAlpha8) greys_ = false;
}

uint32_t GlTextureBackend::uploadPixels(const PixelImage& image) {
    // The renderer blends premultiplied colours: a straight picture is
    // converted once here, and an opaque one needs nothing.
    if (!image.premultiplied && !opaque(image.rgba))
        return uploadPremultiplied(image.width, image.height, premultipliedCopy(image.rgba).data());
    return uploadPremultiplied(image.width, image.height, image.rgba.data());
}

uint32_t GlTextureBackend::uploadBlank(int width, int height) {
    if (abandoned_) return 0;
    clearErrors();
    GLuint id = newTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ++pixelUploads_;
    return held(checked(id), rgbaBytes(width, height));
}

uint32_t GlTextureBackend::uploadPremultiplied(int width, int height, const uint8_t* pixels) {
    if (abandoned_ || width <= 0 || height <= 0 || !pixels) return 0;
    clearErrors();
    GLuint id = newTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    ++pixelUploads_;
    return held(checked(id), rgbaBytes(width, height));
}

uint32_t GlTextureBackend::uploadGreys(int width, int height, int channels, const uint8_t* bytes) {
    if (abandoned_ || !greys_ || width <= 0 || height <= 0 || !bytes ||
        (channels != 1 && channels != 2))
        return 0;
    clearErrors();
    GLuint id = newTexture();
    // Premultiplied grey is the colour in every channel; alpha is the last
    // channel stored (the only one, for white's coverage).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, channels == 1 ? GL_RED : GL_GREEN);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, channels == 1 ? GL_R8 : GL_RG8, width, height, 0,
                 channels == 1 ? GL_RED : GL_RG, GL_UNSIGNED_BYTE, bytes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ++pixelUploads_;
    return held(checked(id), rgbaBytes(width, height) / 4 * static_cast<size_t>(channels));
}

bool GlTextureBackend::updatePixels(uint32_t id, const PixelRegion& r) {
    if (abandoned_ || id == 0 || !r.pixels || r.width <= 0 || r.height <= 0 ||
        r.rowPixels < r.width)
        return false;
    Write w{id, r.x, r.y, r.width, r.height, {}};
    const size_t rowBytes = static_cast<size_t>(r.width) * 4;
    w.pixels.resize(rowBytes * static_cast<size_t>(r.height));
    for (int row = 0; row < r.height; ++row) {
        std::memcpy(w.pixels.data() + rowBytes * static_cast<size_t>(row),
                    r.pixels + static_cast<size_t>(row) * static_cast<size_t>(r.rowPixels) * 4,
                    rowBytes);
    }
    deferred_.push_back(std::move(w));
    ++pixelUpdates_;
    return true;
}

bool GlTextureBackend::supportsCompressed(TextureFormat format) const {
    return (format == TextureFormat::Etc1Rgb8 && etc1_) ||
           (format == TextureFormat::Etc2Rgb8 && etc2_);
}

uint32_t GlTextureBackend::uploadCompressed(const CompressedImage& image) {
    if (abandoned_ || !supportsCompressed(image.format)) return 0;
    clearErrors();
    GLuint id = newTexture();
    GLenum format = image.format == TextureFormat::Etc1Rgb8 ? kEtc1 : GL_COMPRESSED_RGB8_ETC2;
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, format, image.width, image.height, 0,
                           static_cast<GLsizei>(etcLevelSize(image.width, image.height)),
                           image.data.data());
    ++compressedUploads_;
    return held(checked(id), static_cast<size_t>(etcLevelSize(image.width, image.height)));
}

void GlTextureBackend::release(uint32_t id) {
    if (auto it = sizes_.find(id); it != sizes_.end()) {
        bytesHeld_ -= it->second;
        sizes_.erase(it);
    }
    if (abandoned_) return;
    // A write into a texture that is going would name whatever reuses its name.
    std::erase_if(deferred_, [id](const Write& w) { return w.id == id; });
    GLuint name = id;
    glDeleteTextures(1, &name);
}

}  // namespace vh
