#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/Pollable.h"

namespace vh {

// Why a download failed.
enum class HttpFailure {
    None,
    // The server answered with an error status (4xx, 5xx); status() has it.
    Status,
    // Nobody accepted the connection, or the host name is unknown.
    Refused,
    // The download took longer than its time-out.
    Timeout,
    // Any other network or TLS failure, too many redirects, a body too large.
    Network,
    // The address is not an http or https address.
    BadAddress,
};

// The end of one download.
struct HttpResult {
    HttpFailure failure = HttpFailure::None;
    // The last HTTP status received, 0 when none came.
    int status = 0;
    // The body; binary data as it came, text as UTF-8 bytes.
    std::string body;
    // A short description of the failure for debugging; never shown as is.
    std::string message;
    bool ok() const { return failure == HttpFailure::None; }
};

// GET downloads, polled by the frame loop. Handlers run only from inside
// poll(); after cancel() a request reports nothing more.
class HttpClient : public Pollable {
  public:
    using RequestId = uint64_t;
    struct Handlers {
        // Bytes received so far and the announced total, or -1 when the
        // server did not announce one.
        std::function<void(int64_t received, int64_t total)> onProgress;
        std::function<void(const HttpResult& result)> onComplete;
    };

    // Starts a download; the id is never 0.
    virtual RequestId get(const std::string& url, Handlers handlers) = 0;
    // Stops a download; unknown or finished ids are ignored.
    virtual void cancel(RequestId id) = 0;
    // Downloads started and not yet reported or cancelled.
    virtual size_t activeCount() const = 0;
};

}  // namespace vh
