#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Clock.h"

namespace vh {

class CardCatalogue;
class ScreenBase;
class Vorhast;

// Reads the server map, which names the content host, the two game servers
// and the socket-policy port, from the web host or else from the copy kept
// in the preferences; the first map of a run then starts the card
// catalogue and the news check. It also follows the catalogue download's
// progress, on which the character list waits. It writes the application
// object's fields by the names the game gives them.
class ServerMap {
  public:
    // The content folder is the fixed path segment of the content base URL.
    ServerMap(Vorhast& app, HttpClient& http, const Clock& clock, CardCatalogue& cards,
              std::string contentFolder);
    ~ServerMap();
    ServerMap(const ServerMap&) = delete;
    ServerMap& operator=(const ServerMap&) = delete;

    // The preference that keeps the last map read: "2.", the map, and the
    // address it was read from. Copies of the older form ("1." and the map
    // alone) say no address and are never used.
    static constexpr const char* kStoredKey = "so.data.servermap";
    static constexpr const char* kStoredPrefix = "2.";
    // Invalid answers a run takes before it falls back on the stored copy.
    static constexpr int kMaxRetries = 3;

    // Whether a map text is one the client can use: "@@", seven fields
    // joined by ",", "@@" and one more character (a line feed); a field
    // present must be a plain host name or a port number in range.
    static bool isValid(std::string_view text);
    // The stored form of a map read from `address`, and the map a stored
    // value keeps for that address (none when it came from another one or
    // is no valid map).
    static std::string storedCopy(std::string_view map, std::string_view address);
    static std::optional<std::string> storedMapFor(std::string_view stored,
                                                   std::string_view address);

    // Makes sure a map is read; the caller hears serverMapFetched once one
    // is (true) or none can be (false), unless a map was already read.
    void getServerMap(const std::shared_ptr<ScreenBase>& caller);
    bool isServerMapInitialized() const;
    void processServerMap(std::string_view text);
    void initializeCards();
    void checkNews();
    // Bytes received so far and the total (-1 or 0 when unknown).
    void handleCardProgress(int64_t received, int64_t total);
    // The catalogue download ended, whether it failed or not.
    void handleCardDownloadEnded();
    bool isCardLoadCompleted() const;

  private:
    using Caller = std::weak_ptr<ScreenBase>;
    void request(const Caller& caller);
    void answered(const Caller& caller, const HttpResult& result);
    void fallBack(const Caller& caller);
    static void tell(const Caller& caller, bool known);
    // Starts a download whose handler runs only while this object lives.
    void fetch(const std::string& url, std::function<void(const HttpResult&)> done);

    Vorhast& app_;
    HttpClient& http_;
    const Clock& clock_;
    CardCatalogue& cards_;
    std::string contentFolder_;
    std::vector<HttpClient::RequestId> downloads_;
};

}  // namespace vh
