#pragma once

#include <cstdint>
#include <random>

namespace vh {

// A uniform random source in [0, 1); injected so tests can replay a sequence.
class Random {
  public:
    virtual ~Random() = default;
    virtual double next() = 0;
};

// A seeded generator: the same seed gives the same sequence on every machine
// (the distribution is computed here, not by the standard library, whose
// uniform_real_distribution differs between implementations).
class SeededRandom final : public Random {
  public:
    explicit SeededRandom(uint64_t seed) : engine_(seed) {}
    double next() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

  private:
    std::mt19937_64 engine_;
};

// The real source, seeded from the device.
class SystemRandom final : public Random {
  public:
    SystemRandom() : inner_(std::random_device{}()) {}
    double next() override { return inner_.next(); }

  private:
    SeededRandom inner_;
};

}  // namespace vh
