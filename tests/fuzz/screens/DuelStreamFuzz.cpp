// Bytes become a stream of duel packages (the rule table and the recorded
// duel, bent by the bytes' draws) through the real duel screen's pump and
// dispatch, with time passing between them: nothing may crash, and the pump
// of a duel neither cancelled nor ended may never wait over 5 s with nothing
// alive to resume it.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "PackagedKit.h"
#include "core/Vorhast.h"
#include "platform/anim/AnimClock.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/runtime/TimerService.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vh::VirtualClock clock;
    vh::TimerService timers(clock);
    vh::HeadlessTcpFactory tcp;
    vh::HeadlessHttpClient http(&clock);
    vh::VorhastScreenPlatform platform;
    auto anim = std::make_shared<vh::AnimClock>();
    platform.gpuClock = anim;
    // Dialogs a branch opens need the kit; pictures it cannot find draw
    // nothing.
    platform.kit = vh::fuzz::packagedKit();
    auto app = std::make_shared<vh::Vorhast>(vh::Vorhast::Services{clock, timers, tcp, http},
                                             std::move(platform));
    app->globalPlayer = "Hero";
    auto duel = std::make_shared<vh::VHDuelEx>(app.get());
    duel->duelId = "D1";
    duel->nick = {"Hero", "Rival"};
    duel->nickTeam = {"T1", "T2"};
    duel->afterStart();

    ByteRandom draws(data, size);
    int64_t stalledSince = -1;
    for (int i = 0; i < 400 && !draws.exhausted(); ++i) {
        duel->pendingRules.emplace_back(stream().next(draws));
        const int64_t step = 1 + static_cast<int64_t>(draws.next() * 200);
        for (int64_t t = 0; t < step; t += 10) {
            clock.advance(10);
            timers.update();
            anim->advanceTime(0.01);
        }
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
