#pragma once

#include <memory>
#include <vector>

#include "core/GpuLayer.h"
#include "platform/runtime/Pollable.h"

namespace vh::test {

// GPU layers without a GPU: a context "arrives" at the next poll after the
// layer was made, as a real one does on a later turn.
class HeadlessGpuLayers : public GpuLayerFactory, public Pollable {
  public:
    std::unique_ptr<GpuLayer> create(const Options& options,
                                     std::function<std::shared_ptr<Container>()> makeRoot,
                                     std::function<void()> onContextCreated) override;
    void poll() override;
    // The device loses the context of the newest layer; it is restored (and
    // reported again) at the next poll.
    void loseContext();
    // Layers made so far, and how many are still alive.
    int created = 0;
    int alive() const;
    Options lastOptions;
    // While true, contexts are held back (to test a switch that waits).
    bool holdContexts = false;

  private:
    struct State;
    class Layer;
    std::vector<std::weak_ptr<State>> states_;
};

}  // namespace vh::test
