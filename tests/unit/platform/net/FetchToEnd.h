/*
 * Turns the polled CurlHttpClient into one blocking call for tests: it starts a GET, then polls
 * until the completion handler stores a result.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/CurlHttpClient.h"

namespace vh::test {

// Runs one download to its end as the frame loop would.
inline HttpResult fetchToEnd(CurlHttpClient& client, const std::string& address,
                             std::vector<std::pair<int64_t, int64_t>>* progress = nullptr) {
    std::optional<HttpResult> result;
    client.get(address, {[&](int64_t received, int64_t total) {
                             if (progress) progress->emplace_back(received, total);
                         },
                         [&](const HttpResult& r) { result = r; }});
    // The ten second limit makes a completion that never comes fail the test instead of hanging
    // it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!result && std::chrono::steady_clock::now() < end) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // EXPECT records the timeout but does not return, so the caller still gets a result, marked as
    // a Network failure.
    EXPECT_TRUE(result.has_value()) << address;
    return result.value_or(HttpResult{HttpFailure::Network});
}

}  // namespace vh::test
