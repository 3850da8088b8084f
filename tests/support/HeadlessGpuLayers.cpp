/*
 * Stands in for GPU layers by keeping a small state per layer and playing context events on poll.
 * The layer handed out owns its state and the factory keeps a weak reference, so dropping the
 * layer ends its reports. The first poll adds the root to the stage and then reports the context;
 * loseContext arms another report for a later poll.
 */
#include "support/HeadlessGpuLayers.h"

namespace vh::test {

struct HeadlessGpuLayers::State {
    std::shared_ptr<Stage> stage;
    std::function<std::shared_ptr<Container>()> makeRoot;
    std::function<void()> onContextCreated;
    // Stays true after a loss, so a restored context is reported again without building a second
    // root.
    bool hasContext = false;
    bool pendingReport = true;
    bool running = false;
    bool disposed = false;
};

class HeadlessGpuLayers::Layer : public GpuLayer {
  public:
    explicit Layer(std::shared_ptr<State> s) : s_(std::move(s)) {}
    ~Layer() override { dispose(); }
    std::shared_ptr<Stage> stage() const override { return s_->stage; }
    void start() override { s_->running = true; }
    void stop() override { s_->running = false; }
    bool running() const override { return s_->running; }
    void dispose() override {
        // The destructor calls this too, so a layer disposed by hand must not dispose its stage
        // twice.
        if (s_->disposed) return;
        s_->disposed = true;
        s_->pendingReport = false;
        s_->stage->dispose();
    }

  private:
    std::shared_ptr<State> s_;
};

std::unique_ptr<GpuLayer> HeadlessGpuLayers::create(
    const Options& options, std::function<std::shared_ptr<Container>()> makeRoot,
    std::function<void()> onContextCreated) {
    auto s = std::make_shared<State>();
    s->stage = std::make_shared<Stage>(options.viewport.width, options.viewport.height);
    s->makeRoot = std::move(makeRoot);
    s->onContextCreated = std::move(onContextCreated);
    states_.push_back(s);
    ++created;
    lastOptions = options;
    return std::make_unique<Layer>(s);
}

void HeadlessGpuLayers::poll() {
    if (holdContexts) return;
    // A callback may create another layer, which grows states_; walking a copy keeps the loop
    // valid and leaves the new layer for the next poll.
    auto states = states_;
    for (auto& w : states) {
        auto s = w.lock();
        if (!s || s->disposed || !s->pendingReport) continue;
        // Cleared before the callbacks run, so a loss raised inside one stays armed for the next
        // poll.
        s->pendingReport = false;
        if (!s->hasContext) {
            s->hasContext = true;
            if (s->makeRoot) s->stage->addChild(s->makeRoot());
        }
        if (s->onContextCreated) s->onContextCreated();
    }
    std::erase_if(states_, [](const auto& w) { return w.expired(); });
}

void HeadlessGpuLayers::loseContext() {
    for (auto it = states_.rbegin(); it != states_.rend(); ++it) {
        if (auto s = it->lock(); s && !s->disposed) {
            s->pendingReport = true;
            return;
        }
    }
}

int HeadlessGpuLayers::alive() const {
    int n = 0;
    for (auto& w : states_) {
        if (auto s = w.lock(); s && !s->disposed) ++n;
    }
    return n;
}

}  // namespace vh::test
