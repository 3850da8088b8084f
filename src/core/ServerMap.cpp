#include "core/ServerMap.h"

#include <algorithm>

#include "core/NeighbourSeams.h"
#include "core/ScreenBase.h"
#include "core/Vorhast.h"
#include "platform/runtime/Guarded.h"
#include "utils/TextNumbers.h"

namespace vh {

namespace {

constexpr std::string_view kMarker = "@@";
constexpr size_t kFields = 7;
constexpr size_t kLongestHostName = 253;
constexpr int kHighestPort = 65535;

std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

bool isPlainHostName(std::string_view host) {
    if (host.empty() || host.size() > kLongestHostName) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.';
    });
}

bool isPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int n = textToIntTruncated(port);
    return n >= 1 && n <= kHighestPort;
}

// The content host may name its port ("host:8080"): the address it goes
// into is "http://" + host + "/", so a port of its own is still a plain
// address.
bool isContentHost(std::string_view host) {
    const size_t colon = host.find(':');
    if (colon == std::string_view::npos) return isPlainHostName(host);
    return isPlainHostName(host.substr(0, colon)) && isPort(host.substr(colon + 1));
}

// The text between the markers that `isValid` checks: the byte after the
// closing marker (a line feed as servers send it) is no part of any field,
// so nothing unchecked reaches an address.
std::string_view innerText(std::string_view text) {
    return text.substr(kMarker.size(), text.size() - 2 * kMarker.size() - 1);
}

// The map as its fields that `isValid` checks, each as it came.
std::string checkedFields(std::string_view text) {
    const auto fields = splitFields(innerText(text));
    std::string out(kMarker);
    for (size_t i = 0; i < std::min(fields.size(), kFields); ++i) {
        if (i > 0) out += ',';
        out += fields[i];
    }
    return out.append(kMarker).append("\n");
}

}  // namespace

ServerMap::ServerMap(Vorhast& app, HttpClient& http, const Clock& clock, CardCatalogue& cards,
                     std::string contentFolder)
    : app_(app),
      http_(http),
      clock_(clock),
      cards_(cards),
      contentFolder_(std::move(contentFolder)) {}

ServerMap::~ServerMap() {
    for (auto id : downloads_) http_.cancel(id);
}

bool ServerMap::isValid(std::string_view text) {
    if (text.size() < 2 * kMarker.size() + 1 || !text.starts_with(kMarker)) return false;
    if (text.substr(text.size() - 3, 2) != kMarker) return false;
    const std::string_view inner = innerText(text);
    // Hosts name the content host and the two servers, ports the servers'
    // and the socket-policy ones; anything else would be put into
    // addresses as it came.
    const auto fields = splitFields(inner);
    for (size_t i = 0; i < std::min(fields.size(), kFields); ++i) {
        const bool valid = i == 0               ? isContentHost(fields[i])
                           : (i == 1 || i == 4) ? isPlainHostName(fields[i])
                                                : isPort(fields[i]);
        if (!valid) return false;
    }
    return true;
}

void ServerMap::fetch(const std::string& url, std::function<void(const HttpResult&)> done) {
    auto id = std::make_shared<HttpClient::RequestId>(0);
    HttpClient::Handlers handlers;
    handlers.onComplete = [this, id, done = std::move(done)](const HttpResult& result) {
        std::erase(downloads_, *id);
        done(result);
    };
    *id = http_.get(url, std::move(handlers));
    downloads_.push_back(*id);
}

void ServerMap::getServerMap(const std::shared_ptr<ScreenBase>& caller) {
    if (isServerMapInitialized()) {
        if (!app_.cardsInitiliazed) {
            initializeCards();
            checkNews();
        }
        return;
    }
    request(caller);
}

bool ServerMap::isServerMapInitialized() const {
    return app_.policyPort > 0;
}

void ServerMap::request(const Caller& caller) {
    const std::string url =
        app_.baseURLServerMap + "?" + app_.appVersion + "&" + std::to_string(clock_.epochMs());
    fetch(url, [this, caller](const HttpResult& result) { answered(caller, result); });
}

void ServerMap::answered(const Caller& caller, const HttpResult& result) {
    if (!result.ok()) {
        fallBack(caller);
        return;
    }
    if (isValid(result.body)) {
        // Only the fields read are kept: a tail of any length past them
        // would pass the check and could make the preference file larger
        // than it is read back, losing every preference with it.
        const std::string map = checkedFields(result.body);
        app_.setPreference(kStoredKey, storedCopy(map, app_.baseURLServerMap));
        processServerMap(map);
        tell(caller, true);
        return;
    }
    // The count is never reset: a later attempt in this run that meets an
    // invalid answer goes straight to the stored copy.
    if (++app_.serverMapRetries > kMaxRetries) {
        fallBack(caller);
    } else {
        request(caller);
    }
}

std::string ServerMap::storedCopy(std::string_view map, std::string_view address) {
    std::string copy(kStoredPrefix);
    return copy.append(map).append(address);
}

std::optional<std::string> ServerMap::storedMapFor(std::string_view stored,
                                                   std::string_view address) {
    if (!stored.starts_with(kStoredPrefix)) return std::nullopt;
    stored.remove_prefix(std::string_view(kStoredPrefix).size());
    // A valid map holds one line feed, its last byte: the address follows.
    const size_t end = stored.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view map = stored.substr(0, end + 1);
    if (stored.substr(end + 1) != address || !isValid(map)) return std::nullopt;
    return std::string(map);
}

void ServerMap::fallBack(const Caller& caller) {
    // Another address names other servers: a map it gave never stands in for
    // this one's.
    const auto stored = app_.getPreference(kStoredKey);
    const auto map = stored ? storedMapFor(*stored, app_.baseURLServerMap) : std::nullopt;
    if (!map) {
        tell(caller, false);
        return;
    }
    processServerMap(*map);
    tell(caller, true);
}

void ServerMap::tell(const Caller& caller, bool known) {
    auto screen = caller.lock();
    if (screen && !screen->isUnloaded) runGuarded([&] { screen->serverMapFetched(known); });
}

void ServerMap::processServerMap(std::string_view text) {
    // Only ever given a text that `isValid` accepted.
    std::vector<std::string> f;
    for (auto field : splitFields(innerText(text))) f.emplace_back(field);
    auto has = [&](size_t i) { return i < f.size(); };
    if (has(0)) app_.baseURL = "http://" + f[0] + "/" + contentFolder_ + "/";
    if (has(1)) app_.serverIP = f[1];
    if (has(2)) app_.serverPort = textToIntTruncated(f[2]);
    if (has(4)) app_.serverIPSecondary = f[4];
    if (has(5)) app_.serverPortSecondary = textToIntTruncated(f[5]);
    // Field 3 names a policy port too; field 6 is the one in force for both
    // servers.
    if (has(6)) app_.policyPort = textToIntTruncated(f[6]);
    // The catalogue and the news come from the content host just named.
    initializeCards();
    checkNews();
}

void ServerMap::initializeCards() {
    if (app_.cardsInitiliazed) return;
    if (app_.isFileCompatible) {
        runGuarded([&] { cards_.initCards(); });
    } else {
        runGuarded([&] { cards_.initializerResponse(std::nullopt); });
    }
    app_.cardsInitiliazed = true;
}

void ServerMap::checkNews() {
    if (app_.newsChecked) return;
    app_.newsChecked = true;
    const std::string url = app_.baseURL + "news_version.txt?" + app_.appVersion + "&" +
                            std::to_string(clock_.epochMs());
    // A failed request is silent: no news mark in this run.
    fetch(url, [this](const HttpResult& result) {
        if (!result.ok()) return;
        std::string version = result.body;
        if (size_t lf = version.find('\n'); lf != std::string::npos) version.erase(lf, 1);
        if (version == app_.getPreference("so.data.nversion").value_or("0")) return;
        app_.newsPending = true;
        app_.newsVersion = version;
    });
}

void ServerMap::handleCardProgress(int64_t received, int64_t total) {
    if (total <= 0) {
        // No percentage without a known size; the download is still under
        // way, so the character list waits for its end.
        if (app_.lastCardProgess < 0) app_.lastCardProgess = 0;
        return;
    }
    received = std::clamp<int64_t>(received, 0, total);
    // Rounded to the nearest percent, halves up.
    app_.lastCardProgess = static_cast<int>((received * 200 + total) / (total * 2));
}

void ServerMap::handleCardDownloadEnded() {
    app_.lastCardProgess = 100;
}

bool ServerMap::isCardLoadCompleted() const {
    return app_.lastCardProgess == -1 || app_.lastCardProgess >= 100;
}

}  // namespace vh
