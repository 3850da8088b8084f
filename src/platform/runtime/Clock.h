#pragma once

#include <cstdint>

namespace vh {

// Time as the rest of the client sees it: milliseconds since start for timers
// and animation, wall-clock milliseconds for time stamps in requests.
class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since the application started; never goes backwards.
    virtual int64_t nowMs() const = 0;
    // Milliseconds since 1970-01-01 UTC.
    virtual int64_t epochMs() const = 0;
};

// The real clock: a monotonic clock for nowMs, the system clock for epochMs.
class SystemClock final : public Clock {
  public:
    SystemClock();
    int64_t nowMs() const override;
    int64_t epochMs() const override;

  private:
    int64_t startNs_;
};

// A clock that moves only when a test moves it.
class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(int64_t epochAtStartMs = 1'800'000'000'000)
        : epochStart_(epochAtStartMs) {}
    int64_t nowMs() const override { return now_; }
    int64_t epochMs() const override { return epochStart_ + now_; }
    void advance(int64_t ms) { now_ += ms > 0 ? ms : 0; }
    void set(int64_t ms) { now_ = ms > now_ ? ms : now_; }

  private:
    int64_t epochStart_;
    int64_t now_ = 0;
};

}  // namespace vh
