/*
 * Exercises the in-memory preference and credential stores directly. Preference calls return their
 * result at once, while credential requests queue up and answer through callbacks that run inside
 * poll() or completePending(). The tests therefore capture local optionals or a list by reference
 * and check them before and after driving the queue.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/MemoryCredentialStore.h"
#include "platform/storage/MemoryPreferenceStore.h"

namespace vh {
namespace {

TEST(MemoryPreferenceStore, TellsAbsentFromEmptyAndWritesThroughOnEveryChange) {
    MemoryPreferenceStore store;
    EXPECT_EQ(store.get("user"), std::nullopt);
    store.set("user", "");
    EXPECT_EQ(store.get("user"), std::optional<std::string>(""));
    store.remove("user");
    EXPECT_EQ(store.get("user"), std::nullopt);
    // The set and the remove count as one write each; the three reads add nothing.
    EXPECT_EQ(store.writeCount(), 2);

    // A refused write makes set() return false, yet the new value stays readable in memory.
    store.setRefuseWrites(true);
    EXPECT_FALSE(store.set("cardsize", "CS_BIG"));
    EXPECT_EQ(store.get("cardsize"), std::optional<std::string>("CS_BIG"));
}

TEST(MemoryCredentialStore, AnswersOnlyOnALaterPoll) {
    MemoryCredentialStore store;
    std::optional<bool> written;
    store.write("pwd", "s3cret", [&](bool ok) { written = ok; });
    EXPECT_FALSE(written.has_value());
    store.poll();
    EXPECT_EQ(written, true);

    // The outer optional tells whether the callback ran, the inner one whether a secret was found.
    std::optional<std::optional<std::string>> read;
    store.read("pwd", [&](std::optional<std::string> secret) {
        read = secret;
        // A request made from inside an answer waits for the next poll.
        store.erase("pwd", nullptr);
    });
    store.poll();
    EXPECT_EQ(read, std::optional<std::optional<std::string>>(std::string("s3cret")));
    // This is the erase queued by the callback; the poll that ran the callback left it alone.
    EXPECT_EQ(store.pendingCount(), 1u);
    store.poll();
    EXPECT_EQ(store.peek("pwd"), std::nullopt);
}

TEST(MemoryCredentialStore, CompletingPendingAnswersThemAllAndIsBounded) {
    MemoryCredentialStore store;
    std::vector<std::string> heard;
    store.write("pwd", "secret", [&](bool ok) { heard.push_back(ok ? "written" : "refused"); });
    store.erase("pwd", [&](bool ok) {
        heard.push_back(ok ? "erased" : "refused");
        store.read("pwd",
                   [&](std::optional<std::string> s) { heard.push_back(s.value_or("none")); });
    });
    EXPECT_TRUE(store.completePending(std::chrono::seconds(5)));
    // The read is queued only once the erase answers, yet the same completePending() call still
    // serves it, and it finds the secret gone.
    EXPECT_EQ(heard, (std::vector<std::string>{"written", "erased", "none"}));
    EXPECT_EQ(store.pendingCount(), 0u);

    // A callback that starts a new operation every time never settles; the
    // limit still ends the wait.
    std::function<void(std::optional<std::string>)> again = [&](std::optional<std::string>) {
        store.read("pwd", again);
    };
    store.read("pwd", again);
    EXPECT_FALSE(store.completePending(std::chrono::milliseconds(20)));
}

TEST(MemoryCredentialStore, UnavailableStoreRemembersNothing) {
    MemoryCredentialStore store;
    store.write("pwd", "old", nullptr);
    store.setAvailable(false);
    std::optional<bool> written;
    std::optional<std::optional<std::string>> read;
    store.write("pwd", "new", [&](bool ok) { written = ok; });
    store.read("pwd", [&](std::optional<std::string> secret) { read = secret; });
    store.poll();
    // The write reports failure, while the read does answer, but with no secret.
    EXPECT_EQ(written, false);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, std::nullopt);
}

}  // namespace
}  // namespace vh
