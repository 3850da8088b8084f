#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/storage/SecretCredentialStore.h"

namespace vh {
namespace {

// Run with no session bus in the environment: nothing can answer, and the
// store must say so without waiting and without remembering anything.
TEST(SecretCredentialStore, WithoutASessionBusNothingIsRememberedAndNothingWaits) {
    SecretCredentialStore store("VorhastTest");
    EXPECT_FALSE(store.available());
    std::optional<bool> written;
    std::optional<std::optional<std::string>> read;
    store.write("so.data.pwd", "pw", [&](bool ok) { written = ok; });
    store.read("so.data.pwd", [&](std::optional<std::string> s) { read = s; });
    EXPECT_FALSE(written.has_value()) << "answers come from poll(), not from the call";
    store.poll();
    EXPECT_EQ(written, false);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, std::nullopt);
}

}  // namespace
}  // namespace vh
