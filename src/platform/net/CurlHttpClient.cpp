#include "platform/net/CurlHttpClient.h"
#include "platform/runtime/Guarded.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace vh {

struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    Handlers handlers;
    std::string body;
    size_t maxBody = 0;
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    int64_t reportedReceived = -1;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

namespace {

size_t collect(char* data, size_t size, size_t count, void* user) noexcept {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(user);
    const size_t bytes = size * count;
    // Returning less than offered makes curl end the transfer with an error.
    if (transfer->body.size() + bytes > transfer->maxBody) return 0;
    // Out of memory fails this download; it must not unwind through curl.
    try {
        transfer->body.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

bool isWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

HttpFailure classify(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
            return HttpFailure::Refused;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::Timeout;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpFailure::BadAddress;
        default:
            return HttpFailure::Network;
    }
}

}  // namespace

CurlHttpClient::CurlHttpClient(Options options) : options_(options) {
    // Safe to repeat; it only sets up libcurl's shared state once.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [id, transfer] : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient::RequestId CurlHttpClient::get(const std::string& url, Handlers handlers) {
    const RequestId id = nextId_++;
    auto transfer = std::make_unique<Transfer>();
    transfer->handlers = std::move(handlers);
    transfer->maxBody = static_cast<size_t>(options_.maxBodyBytes);
    if (!isWebAddress(url)) {
        transfers_[id] = std::move(transfer);
        early_[id] = {HttpFailure::BadAddress, 0, {}, "not an http or https address"};
        return id;
    }
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    if (easy == nullptr || multi_ == nullptr) {
        transfers_[id] = std::move(transfer);
        early_[id] = {HttpFailure::Network, 0, {}, "could not start the download"};
        return id;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // What came over HTTPS is never handed on in the clear: a redirect from
    // it may only lead to another HTTPS address.
    std::string scheme = url.substr(0, 8);
    std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool secure = scheme == "https://";
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Ending a transfer whose name lookup still runs (a cancel, a time-out)
    // would otherwise wait for the lookup thread, which holds the frame for as
    // long as the name server takes; the thread then finishes and cleans up
    // by itself.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    transfers_[id] = std::move(transfer);
    return id;
}

void CurlHttpClient::cancel(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (it->second->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    early_.erase(id);
    transfers_.erase(it);
}

void CurlHttpClient::finish(RequestId id, HttpResult result) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    // The transfer leaves the table before its handler runs, so the handler
    // may start or cancel downloads freely.
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers_.erase(it);
    if (transfer->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    // A failing handler drops its own result; the other downloads go on.
    if (auto handler = transfer->handlers.onComplete) runGuarded([&] { handler(result); });
}

void CurlHttpClient::poll() {
    // Failures known before curl saw the request.
    auto early = std::move(early_);
    early_.clear();
    for (auto& [id, result] : early) finish(id, std::move(result));

    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);

    // Progress first, for every transfer still in the table.
    std::vector<RequestId> ids;
    for (auto& [id, transfer] : transfers_) ids.push_back(id);
    for (RequestId id : ids) {
        auto it = transfers_.find(id);
        if (it == transfers_.end() || !it->second->easy) continue;
        Transfer& transfer = *it->second;
        // Counted on the wire, as the announced total is: a compressed reply
        // decodes to more bytes than its total.
        curl_off_t wire = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_SIZE_DOWNLOAD_T, &wire);
        const auto received = static_cast<int64_t>(wire);
        if (received == transfer.reportedReceived || received <= 0) continue;
        transfer.reportedReceived = received;
        transfer.lastActivity = std::chrono::steady_clock::now();
        curl_off_t total = -1;
        curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        if (auto handler = transfer.handlers.onProgress) {
            runGuarded([&] { handler(received, total < 0 ? -1 : static_cast<int64_t>(total)); });
        }
    }

    // Then the ends, collected before any handler can change the table.
    std::vector<std::pair<RequestId, HttpResult>> done;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        const auto id = static_cast<RequestId>(reinterpret_cast<uintptr_t>(privateData));
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        long status = 0;
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        HttpResult result;
        result.status = static_cast<int>(status);
        const CURLcode code = message->data.result;
        if (code != CURLE_OK) {
            result.failure = classify(code);
            result.message = curl_easy_strerror(code);
        } else if (status >= 400) {
            result.failure = HttpFailure::Status;
            result.message = "HTTP status " + std::to_string(status);
        } else {
            result.body = std::move(it->second->body);
        }
        done.emplace_back(id, std::move(result));
    }
    // Last, the downloads that stalled: nothing came for too long.
    const auto now = std::chrono::steady_clock::now();
    for (auto& [id, transfer] : transfers_) {
        const bool finished = std::any_of(done.begin(), done.end(),
                                          [&, id = id](const auto& d) { return d.first == id; });
        if (finished || !transfer->easy) continue;
        if (now - transfer->lastActivity >= std::chrono::milliseconds(options_.stallTimeoutMs)) {
            done.emplace_back(id,
                              HttpResult{HttpFailure::Timeout, 0, {}, "no data arrived in time"});
        }
    }
    for (auto& [id, result] : done) finish(id, std::move(result));
}

}  // namespace vh
