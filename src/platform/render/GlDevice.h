#pragma once

#include <memory>

#include "platform/gpu/GpuDevice.h"
#include "platform/render/GlTextureBackend.h"

namespace vh {

// The GPU device of the window's GLES 3.0 context. The window, which owns the
// context, tells it when the context is lost and when it is back (then, with
// the new context current; a GlRenderer is made anew for it too, since its
// shaders and buffers went with the old one).
class GlDevice : public GpuDevice {
  public:
    // Call with the context current.
    GlDevice() : backend_(std::make_shared<GlTextureBackend>()) {}

    bool requestContext() override { return true; }
    bool contextReady() const override { return ready_; }
    uint64_t contextGeneration() const override { return generation_; }
    std::shared_ptr<TextureBackend> textureBackend() override { return backend_; }
    GlTextureBackend& glBackend() { return *backend_; }

    void contextLost() {
        ready_ = false;
        ++generation_;
        backend_->abandon();
    }
    // A new context is current: textures go there from now on.
    void contextRestored() {
        backend_ = std::make_shared<GlTextureBackend>();
        ready_ = true;
    }

  private:
    std::shared_ptr<GlTextureBackend> backend_;
    bool ready_ = true;
    uint64_t generation_ = 0;
};

}  // namespace vh
