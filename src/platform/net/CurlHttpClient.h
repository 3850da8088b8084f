#pragma once

#include <chrono>
#include <map>
#include <memory>

#include "platform/net/HttpClient.h"

namespace vh {

// Downloads through libcurl's multi interface: poll() advances every
// transfer without waiting. Only http and https are allowed, also for
// redirects; TLS certificates and host names are verified.
class CurlHttpClient final : public HttpClient {
  public:
    struct Options {
        // A download fails when no byte arrived for this long; a long
        // download that keeps moving is never cut.
        long stallTimeoutMs = 30000;
        long connectTimeoutMs = 10000;
        // An upper bound for the whole download; 0 sets none.
        long totalTimeoutMs = 0;
        long maxRedirects = 5;
        // A body beyond this size fails the download instead of filling memory.
        int64_t maxBodyBytes = 64 << 20;
        // The certificate authorities HTTPS peers are checked against; empty
        // takes the system's.
        std::string caFile;
    };

    CurlHttpClient() : CurlHttpClient(Options{}) {}
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId get(const std::string& url, Handlers handlers) override;
    void cancel(RequestId id) override;
    size_t activeCount() const override { return transfers_.size(); }
    void poll() override;

    // One download in flight (public only for libcurl's write callback).
    struct Transfer;

  private:
    void finish(RequestId id, HttpResult result);

    Options options_;
    void* multi_ = nullptr;
    RequestId nextId_ = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    // Requests that failed before reaching curl, reported on the next poll.
    std::map<RequestId, HttpResult> early_;
};

}  // namespace vh
