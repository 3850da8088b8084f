#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gpu/TextureFormat.h"
#include "platform/net/HttpClient.h"

namespace vh {

// The download of the picture a kingdom's emblem address names, past every
// cache: only an http or https address is fetched, at most kMaxBytes of it
// are read, and only the newest preview is answered (a new one ends the one
// before), so a picture that arrives late never stands for another address.
class EmblemPreview {
  public:
    static constexpr int64_t kMaxBytes = 1024 * 1024;
    enum class Outcome { Shown, NotFound, Refused };
    struct Result {
        Outcome outcome = Outcome::NotFound;
        std::optional<PixelImage> picture;
    };
    using Done = std::function<void(Result)>;

    explicit EmblemPreview(HttpClient& http) : http_(http) {}
    // Ends the download under way; it reports nothing.
    ~EmblemPreview();
    EmblemPreview(const EmblemPreview&) = delete;
    EmblemPreview& operator=(const EmblemPreview&) = delete;

    static bool isWebAddress(const std::string& url);
    // Answers on a later turn, or at once (Refused) for an address that is
    // not http(s).
    void fetch(const std::string& url, Done done);
    void cancel();
    bool running() const { return running_.has_value(); }

  private:
    HttpClient& http_;
    std::optional<HttpClient::RequestId> running_;
    // The handlers of a download ended early find it gone.
    std::shared_ptr<uint64_t> generation_ = std::make_shared<uint64_t>(0);
};

}  // namespace vh
