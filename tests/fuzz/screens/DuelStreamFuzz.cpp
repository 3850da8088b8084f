// Bytes become a stream of duel packages (the rule table and the recorded
// duel, bent by the bytes' draws) through the real duel screen's pump and
// dispatch, with time passing between them: nothing may crash, and the pump
// of a duel neither cancelled nor ended may never wait over 5 s with nothing
// alive to resume it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ClientLoop.h"
#include "platform/anim/AnimClock.h"
#include "screens/duel/VHDuelEx.h"
#include "standin/Scenario.h"
#include "support/DuelStream.h"

namespace {

// Draws from the fuzzer's bytes; 0 once they are used up.
class ByteRandom final : public vh::Random {
  public:
    ByteRandom(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    double next() override { return pos_ < size_ ? data_[pos_++] / 256.0 : 0.0; }
    bool exhausted() const { return pos_ >= size_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

const vh::test::DuelStream& stream() {
    static const vh::test::DuelStream s = [] {
        auto recorded = vh::standin::Scenario::load(VH_SCENARIO_DIR "/duel-recorded.txt");
        return vh::test::DuelStream(recorded ? vh::test::scenarioMessages(*recorded)
                                             : std::vector<std::string>{});
    }();
    return s;
}

// A frame of the client's loop.
constexpr int64_t kFrameMs = 1000 / vh::FrameLoop::kFramesPerSecond;

// The client, built once, with the GPU layer's clock on its loop.
struct DuelStreamClient {
    DuelStreamClient() { run.loop.addClock(anim); }

    static vh::VorhastScreenPlatform platformOf(std::shared_ptr<vh::AnimClock> clock) {
        vh::VorhastScreenPlatform p;
        p.gpuClock = std::move(clock);
        return p;
    }

    vh::fuzz::ClientLoop run;
    std::shared_ptr<vh::AnimClock> anim = std::make_shared<vh::AnimClock>();
    vh::fuzz::SharedClient client{run, platformOf(anim)};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DuelStreamClient shared;
    auto& c = shared.client;
    auto& clock = shared.run.clock;
    const vh::fuzz::RunScope scope(c);
    if (!c.begin()) return 0;
    auto duel = std::make_shared<vh::VHDuelEx>(c.app.get());
    duel->duelId = "D1";
    duel->nick = {"Hero", "Rival"};
    duel->nickTeam = {"T1", "T2"};
    duel->afterStart();

    ByteRandom draws(data, size);
    int64_t stalledSince = -1;
    for (int i = 0; i < 400 && !draws.exhausted(); ++i) {
        duel->pendingRules.emplace_back(stream().next(draws));
        // The time to the next package passes in the client's own frames: the
        // pump's ticks that fall in a frame all fire in it, in order.
        const int64_t step = 1 + static_cast<int64_t>(draws.next() * 200);
        for (int64_t t = 0; t < step; t += kFrameMs) c.frame(std::min<int64_t>(kFrameMs, step - t));
        const bool stalled = duel->isPumpPaused() && !duel->isCancelled && !duel->loadedResults &&
                             !duel->hasPumpHold() && !duel->hasRunningTween();
        if (!stalled) {
            stalledSince = -1;
        } else if (stalledSince < 0) {
            stalledSince = clock.nowMs();
        } else if (clock.nowMs() - stalledSince > 5000) {
            std::abort();
        }
    }
    duel->unLoad();
    return 0;
}
