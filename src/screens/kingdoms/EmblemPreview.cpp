/*
 * Downloads one emblem picture at a time and reports it through a callback. Each fetch or cancel
 * raises a shared generation number, and every handler compares it with the number it started
 * under, so handlers of an ended download do nothing.
 */
#include "screens/kingdoms/EmblemPreview.h"

#include "downloaders/files/PictureCodec.h"
#include "platform/runtime/Guarded.h"

namespace vh {

EmblemPreview::~EmblemPreview() {
    cancel();
}

bool EmblemPreview::isWebAddress(const std::string& url) {
    const auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return true;
    };
    return starts("http://") || starts("https://");
}

void EmblemPreview::cancel() {
    // Raised before the request is cancelled, so a handler that runs during the cancelling is
    // already out of date.
    ++*generation_;
    if (running_) http_.cancel(*running_);
    running_.reset();
}

void EmblemPreview::fetch(const std::string& url, Done done) {
    cancel();
    if (!isWebAddress(url)) {
        runGuarded([&] { done({Outcome::Refused, std::nullopt}); });
        return;
    }
    const uint64_t mine = *generation_;
    std::weak_ptr<uint64_t> generation = generation_;
    auto id = std::make_shared<HttpClient::RequestId>(0);
    const auto current = [generation, mine] {
        auto g = generation.lock();
        return g && *g == mine;
    };
    // Reported once, whichever ends the download first.
    auto report = std::make_shared<Done>(std::move(done));
    const auto finish = [this, current, report](Result r) {
        // Tested before any member is used: the weak pointer also fails once the preview is
        // destroyed, when `this` is no longer valid.
        if (!current() || !*report) return;
        running_.reset();
        // Moved out before the call, so the callback may start another fetch or destroy the
        // preview.
        Done d = std::move(*report);
        *report = nullptr;
        runGuarded([&] { d(std::move(r)); });
    };
    HttpClient::Handlers h;
    h.onProgress = [this, current, id, finish](int64_t received, int64_t total) {
        if (!current()) return;
        if (received > kMaxBytes || total > kMaxBytes) {
            http_.cancel(*id);
            finish({Outcome::NotFound, std::nullopt});
        }
    };
    h.onComplete = [finish](const HttpResult& r) {
        if (r.failure == HttpFailure::BadAddress) return finish({Outcome::Refused, std::nullopt});
        // The size is checked again on the finished body: exactly 1048576 bytes pass, one more
        // does not.
        if (!r.ok() || r.status >= 300 || static_cast<int64_t>(r.body.size()) > kMaxBytes) {
            return finish({Outcome::NotFound, std::nullopt});
        }
        auto picture = PictureCodec::decode(r.body);
        if (!picture) return finish({Outcome::NotFound, std::nullopt});
        finish({Outcome::Shown, std::move(picture)});
    };
    *id = http_.get(url, std::move(h));
    if (current()) running_ = *id;
}

}  // namespace vh
