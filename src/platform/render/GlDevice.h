#pragma once

#include <memory>

#include "platform/gpu/GpuDevice.h"
#include "platform/render/GlTextureBackend.h"

namespace vh {

// The GPU device of the window's GLES 3.0 context. The window, which owns the
// context, tells it when the context is lost and when it is back.
class GlDevice : public GpuDevice {
  public:
    // Call with the context current.
    GlDevice() : backend_(std::make_shared<GlTextureBackend>()) {}

    bool requestContext() override { return true; }
    bool contextReady() const override { return ready_; }
    std::shared_ptr<TextureBackend> textureBackend() override { return backend_; }
    GlTextureBackend& glBackend() { return *backend_; }

    void contextLost() { ready_ = false; }
    // A new context is current: textures go there from now on.
    void contextRestored() {
        backend_ = std::make_shared<GlTextureBackend>();
        ready_ = true;
    }

  private:
    std::shared_ptr<GlTextureBackend> backend_;
    bool ready_ = true;
};

}  // namespace vh
