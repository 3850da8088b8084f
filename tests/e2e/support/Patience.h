#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace vh::e2e {

// How many times longer than on a quiet machine a wait may run: the
// machine's load over its cores, from 1 to 3 (the tests' timeouts
// leave room for three times their waits). A wait ends early only when
// the screen or the server got there, so a machine that builds beside the
// tests costs the run time, where a fixed allowance failed it.
inline double patience() {
    double load = 0;
    if (getloadavg(&load, 1) != 1) return 1.0;
    const double cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(load / cores, 1.0, 3.0);
}

// The end of a wait's allowance, stretched by the patience each time it is
// looked at, so a load that comes during the wait counts too.
class Deadline {
  public:
    explicit Deadline(std::chrono::milliseconds allowance)
        : start_(std::chrono::steady_clock::now()), allowance_(allowance) {}
    bool passed() const {
        const std::chrono::duration<double, std::milli> ran =
            std::chrono::steady_clock::now() - start_;
        return ran.count() > static_cast<double>(allowance_.count()) * patience();
    }

  private:
    std::chrono::steady_clock::time_point start_;
    std::chrono::milliseconds allowance_;
};

}  // namespace vh::e2e
