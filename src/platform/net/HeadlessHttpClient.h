#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Clock.h"

namespace vh {

// The headless HTTP client answers from a table keyed by address. A reply may
// come after a delay (on the test's clock) or be a failure. An address is
// looked up whole first, then without its query, so a test need not know the
// version or time stamp a request carries. Unknown addresses get a 404.
class HeadlessHttpClient final : public HttpClient {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        HttpFailure failure = HttpFailure::None;
        // Milliseconds on the clock before the answer; without a clock the
        // answer comes on the next poll.
        int64_t delayMs = 0;
        // Announced total for the progress report; -1 announces none.
        int64_t total = -2;
        // A file whose bytes are the body, read when the request is made:
        // a host serving many files holds none of them between requests.
        std::string file;
    };

    // The clock is optional; it must outlive this client.
    explicit HeadlessHttpClient(const Clock* clock = nullptr) : clock_(clock) {}

    RequestId get(const std::string& url, Handlers handlers) override;
    void cancel(RequestId id) override;
    size_t activeCount() const override { return pending_.size(); }
    void poll() override;

    // Scripting.
    void setReply(const std::string& url, Reply reply) { replies_[url] = std::move(reply); }
    void setBody(const std::string& url, std::string body) {
        Reply reply;
        reply.body = std::move(body);
        setReply(url, std::move(reply));
    }
    // The file's bytes as they are when requested; one that cannot be read
    // then answers as a missing address.
    void setFile(const std::string& url, std::string path) {
        Reply reply;
        reply.file = std::move(path);
        setReply(url, std::move(reply));
    }
    void setFailure(const std::string& url, HttpFailure failure, int status = 0) {
        Reply reply;
        reply.failure = failure;
        reply.status = status;
        setReply(url, std::move(reply));
    }
    void clearReplies() { replies_.clear(); }

    // Every address requested, in order, cancelled ones included.
    const std::vector<std::string>& requests() const { return requests_; }

  private:
    struct Pending {
        std::string url;
        Handlers handlers;
        Reply reply;
        int64_t dueMs = 0;
    };
    Reply lookup(const std::string& url) const;
    int64_t now() const { return clock_ ? clock_->nowMs() : 0; }

    const Clock* clock_;
    RequestId nextId_ = 1;
    std::map<std::string, Reply> replies_;
    std::map<RequestId, Pending> pending_;
    std::vector<std::string> requests_;
};

}  // namespace vh
