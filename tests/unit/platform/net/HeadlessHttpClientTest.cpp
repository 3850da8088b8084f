/*
 * Checks that HeadlessHttpClient answers requests from a table of preset bodies, failures and
 * files, and that it does so from poll(), not from get(). A virtual clock stands in for waiting
 * where a reply has a delay. The requests carry queries that the table entries lack, so a match
 * must ignore what follows the question mark.
 */
#include "platform/net/HeadlessHttpClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vh {
namespace {

TEST(HeadlessHttpClient, AnswersFromItsTableAfterTheDelay) {
    VirtualClock clock;
    HeadlessHttpClient client(&clock);
    HeadlessHttpClient::Reply slow;
    slow.body = "map";
    slow.delayMs = 500;
    client.setReply("http://h/servermap2.txt", slow);
    client.setFailure("http://h/cards3.txt", HttpFailure::Timeout);

    std::optional<HttpResult> map, cards, missing;
    std::pair<int64_t, int64_t> progress{};
    client.get("http://h/servermap2.txt?1700000000", {[&](int64_t r, int64_t t) {
                                                          progress = {r, t};
                                                      },
                                                      [&](const HttpResult& r) { map = r; }});
    client.get("http://h/cards3.txt?2.1.1", {nullptr, [&](const HttpResult& r) { cards = r; }});
    client.get("http://h/other", {nullptr, [&](const HttpResult& r) { missing = r; }});
    EXPECT_FALSE(cards) << "nothing is answered inside get()";
    client.poll();
    // The delayed map was requested first, yet it does not hold up the two answers behind it. An
    // address that is not in the table gives status 404.
    ASSERT_TRUE(cards && missing);
    EXPECT_EQ(cards->failure, HttpFailure::Timeout);
    EXPECT_EQ(missing->status, 404);
    EXPECT_FALSE(map);

    // The delay of 500 ms is tested at its edge: at 499 the reply is still held, at 499 + 1 = 500
    // it is due.
    clock.advance(499);
    client.poll();
    EXPECT_FALSE(map);
    clock.advance(1);
    client.poll();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->body, "map");
    // Both numbers are the length of "map": 3 bytes received of 3.
    EXPECT_EQ(progress, (std::pair<int64_t, int64_t>{3, 3}));
    // The request log keeps the address with its query, although the lookup ignored it.
    EXPECT_EQ(client.requests().front(), "http://h/servermap2.txt?1700000000");
}

TEST(HeadlessHttpClient, CancelFromTheProgressHandlerStopsTheCompletion) {
    HeadlessHttpClient client;
    client.setBody("http://h/a", "abc");
    bool completed = false;
    HttpClient::RequestId id = 0;
    // The handler captures id by reference. It runs only in poll(), after get() has returned, so
    // it cancels the real id and not the initial 0.
    id = client.get("http://h/a", {[&](int64_t, int64_t) { client.cancel(id); },
                                   [&](const HttpResult&) { completed = true; }});
    client.poll();
    EXPECT_FALSE(completed);
    EXPECT_EQ(client.activeCount(), 0u);
}

// A served file is read when it is requested, so the bytes are the file's
// at that moment; one gone by then answers as a missing address.
TEST(HeadlessHttpClient, ServesAFileAsItIsWhenRequested) {
    const auto path = std::filesystem::temp_directory_path() / "vh_headless_http_served.bin";
    const auto write = [&](const std::string& bytes) {
        // The temporary stream closes with this statement, so the bytes are in the file before the
        // next fetch.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };
    HeadlessHttpClient client;
    client.setFile("http://h/c/card.jpg", path.string());
    std::vector<HttpResult> results;
    const auto fetch = [&] {
        client.get("http://h/c/card.jpg?3",
                   {nullptr, [&](const HttpResult& r) { results.push_back(r); }});
        client.poll();
    };
    write("first");
    fetch();
    // The explicit length keeps the zero byte; built from the bare literal, the string would end
    // after "sec".
    write(std::string("sec\0nd", 6));
    fetch();
    std::filesystem::remove(path);
    fetch();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].body, "first");
    EXPECT_EQ(results[1].body, std::string("sec\0nd", 6));
    EXPECT_EQ(results[2].status, 404);
    EXPECT_EQ(results[2].failure, HttpFailure::Status);
}

}  // namespace
}  // namespace vh
