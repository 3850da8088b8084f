#pragma once

#include <cstdint>
#include <memory>

#include "platform/gpu/TextureBackend.h"

namespace vh {

// The GPU a layer runs on. The real one wraps the window's GL context; the
// headless one lets tests decide when a context exists, is lost and returns.
class GpuDevice {
  public:
    virtual ~GpuDevice() = default;
    // Asks for a context; it may exist only on a later frame. False when the
    // device can never give one.
    virtual bool requestContext() = 0;
    // The context exists and is usable now.
    virtual bool contextReady() const = 0;
    // Changes every time the context is lost, so a loss followed by a new
    // context between two polls is still seen as a loss.
    virtual uint64_t contextGeneration() const = 0;
    // Where textures of the current context go.
    virtual std::shared_ptr<TextureBackend> textureBackend() = 0;
};

}  // namespace vh
