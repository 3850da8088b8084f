/*
 * Blocks the calling thread for the given time; zero or less returns at once.
 */
#include "platform/runtime/Sleeper.h"

#include <chrono>
#include <thread>

namespace vh {

void ThreadSleeper::sleepMs(int64_t ms) {
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

}  // namespace vh
