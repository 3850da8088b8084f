#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardDefinition.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/FileStore.h"

namespace vh {

class Clock;

// What the application hears of the catalogue: the character list waits on
// the progress of a catalogue download, and screens may want to know when
// the table exists.
class CardsListener {
  public:
    virtual ~CardsListener() = default;
    // A catalogue download's progress as a whole percentage, 0 to 100. Sent
    // only when the server announced a total above 0, and 100 whenever a
    // catalogue download ends, whether it succeeded or not.
    virtual void cardsProgress(int percent) = 0;
    // The table has been parsed (once per run; lookups now use it).
    virtual void cardsReady() {}
};

// Where the catalogue comes from, fixed when loading starts.
struct CardsSettings {
    // The content base address, ending in "/".
    std::string baseURL;
    std::string appVersion;
    // The platform's name and version, sent with the updater's requests.
    std::string operatingSystem;
    // False when the device's files cannot be used: no updater, no copies.
    bool fileCompatible = true;
    // The installer build downloads the catalogue without the updater.
    bool installer = false;
    // The folder holding the device copies (the documents folder on iOS).
    Folder deviceFolder = Folder::Storage;
};

// The platform's name and version as the updater reports them ("Linux 6.1.0").
std::string describeOperatingSystem();

class VHCards;

// The updater: compares the server's version file with the local one and
// keeps the device copies of both files.
class VHCardsInitializer {
  public:
    explicit VHCardsInitializer(VHCards& cards) : cards_(cards) {}
    VHCardsInitializer(const VHCardsInitializer&) = delete;
    VHCardsInitializer& operator=(const VHCardsInitializer&) = delete;

    void initCards();
    // Chooses the text to parse: the one just downloaded, else the device
    // copy, else the packaged copy, else none (the plain download).
    void resolveCardsFile();
    std::optional<std::string> getCachedFile(const std::string& name) const;
    // Replaces the device copy; false when it could not be written.
    bool setCachedFile(const std::string& name, std::string_view text);
    std::optional<std::string> getLocalFileContents(const std::string& name) const;
    // The catalogue's device copy, else its packaged copy, else none, handed
    // over on a later poll.
    void readStoredCatalogue(std::function<void(std::optional<std::string>)> done);
    void ioError();

    // The catalogue text just downloaded, held until the next resolution.
    std::optional<std::string> cardsDownloaded;

  private:
    void versionArrived(const std::string& version);
    void catalogueArrived(const std::string& version, const HttpResult& result);
    std::string query() const;

    VHCards& cards_;
    int64_t startedMs_ = 0;
};

// The card catalogue: the table of every card definition by code, its
// loading (updater or plain download) and its lookup. One per application
// object, so a fresh client starts with a fresh table. Downloads still
// running when it ends are cancelled, so none reports to it afterwards;
// the listener must outlive it.
class VHCards {
  public:
    struct Services {
        const Clock& clock;
        HttpClient& http;
        FileStore& files;
    };

    static constexpr const char* cardsFile = "cards3.txt";
    static constexpr const char* cardsVersionFile = "cards_version3.txt";
    // Bounds of what the content host may answer: hundreds of times the
    // game's own catalogue, far below a body whose parse would take the
    // frame for seconds and gigabytes; a version is one short line.
    static constexpr size_t kMaxCatalogueBytes = 8 << 20;
    static constexpr size_t kMaxVersionBytes = 1024;
    // The packaged copies' folder below the application folder.
    static constexpr const char* packagedFolder = "config/";

    VHCards(Services services, CardsSettings settings, CardsListener& listener);
    ~VHCards();
    VHCards(const VHCards&) = delete;
    VHCards& operator=(const VHCards&) = delete;

    // Starts loading: the updater where the device's files can be used and
    // the build is not the installer, else the plain download.
    void initCards();
    // Parses a text at once; with none, downloads the catalogue and parses it.
    void initializerResponse(std::optional<std::string> text);
    // Parses the text into the table unless a table already exists.
    void cardsInitialized(std::string_view text);
    // The record of the code: the unknown-card record when the table lacks
    // it, a new one before the table exists. Never null.
    CardPtr getCardDefinition(std::string_view code) const;
    static CardPtr getUnknownCardDefinition() { return makeUnknownCardDefinition(); }
    // The parsed table (with the unknown-card record under "default"), or
    // null before the first parse.
    const CardTable* cardDefinitions() const { return table_ ? &*table_ : nullptr; }
    // Failure of the plain download: the packaged catalogue, if any, serves.
    void ioError();

    VHCardsInitializer& initializer() { return initializer_; }
    const CardsSettings& settings() const { return settings_; }

  private:
    friend class VHCardsInitializer;

    // A download whose handlers reach this object only while it lives.
    void download(const std::string& url, bool reportsProgress,
                  std::function<void(const HttpResult&)> done);
    void progress(int64_t received, int64_t total);
    // A catalogue-sized read, answered on a later poll so it never holds the
    // frame, and dropped when this object has ended by then.
    void readLater(Folder folder, const std::string& name,
                   std::function<void(std::optional<std::string>)> done);

    Services services_;
    CardsSettings settings_;
    CardsListener& listener_;
    VHCardsInitializer initializer_{*this};
    std::optional<CardTable> table_;
    std::vector<HttpClient::RequestId> downloads_;
    // Watched by pending reads: the store has no way to cancel them.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace vh
