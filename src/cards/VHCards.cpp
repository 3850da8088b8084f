#include "cards/VHCards.h"

#include <sys/utsname.h>

#include <algorithm>
#include <memory>

#include "platform/runtime/Clock.h"

namespace vh {

namespace {

// Whether a catalogue download brought a catalogue: a body without a record
// (empty, an error page) is none, and one too large to parse within a frame
// is refused.
bool broughtCatalogue(const HttpResult& result) {
    return result.ok() && result.body.size() <= VHCards::kMaxCatalogueBytes &&
           holdsCardRecord(result.body);
}

}  // namespace

std::string describeOperatingSystem() {
    utsname names{};
    if (uname(&names) != 0) return "Unknown";
    return std::string(names.sysname) + " " + names.release;
}

// ---------------------------------------------------------------- VHCards

VHCards::VHCards(Services services, CardsSettings settings, CardsListener& listener)
    : services_(services), settings_(std::move(settings)), listener_(listener) {}

VHCards::~VHCards() {
    for (auto id : downloads_) services_.http.cancel(id);
}

void VHCards::download(const std::string& url, bool reportsProgress,
                       std::function<void(const HttpResult&)> done) {
    auto id = std::make_shared<HttpClient::RequestId>(0);
    HttpClient::Handlers handlers;
    if (reportsProgress)
        handlers.onProgress = [this](int64_t received, int64_t total) {
            progress(received, total);
        };
    handlers.onComplete = [this, id, reportsProgress,
                           done = std::move(done)](const HttpResult& result) {
        std::erase(downloads_, *id);
        // A catalogue download that ended holds nobody back, however it ended.
        if (reportsProgress) listener_.cardsProgress(100);
        done(result);
    };
    // Under way from the start: before its first byte, and all along when
    // the host announces no size, a catalogue download is still one to wait
    // for.
    if (reportsProgress) listener_.cardsProgress(0);
    *id = services_.http.get(url, std::move(handlers));
    downloads_.push_back(*id);
}

void VHCards::progress(int64_t received, int64_t total) {
    // Without a total above 0 there is no percentage to give.
    if (total <= 0) return;
    const int64_t clamped = std::clamp<int64_t>(received, 0, total);
    const auto percent = static_cast<int>((clamped * 200 + total) / (total * 2));
    listener_.cardsProgress(clamped == total ? 100 : percent);
}

void VHCards::initCards() {
    if (settings_.fileCompatible && !settings_.installer) {
        initializer_.initCards();
    } else {
        initializerResponse(std::nullopt);
    }
}

void VHCards::initializerResponse(std::optional<std::string> text) {
    if (text) {
        cardsInitialized(*text);
        return;
    }
    const std::string url = settings_.baseURL + cardsFile + "?" + settings_.appVersion + "&" +
                            std::to_string(services_.clock.epochMs());
    download(url, true, [this](const HttpResult& result) {
        // Anything else would leave every card unknown.
        if (!broughtCatalogue(result)) {
            ioError();
            return;
        }
        cardsInitialized(result.body);
    });
}

void VHCards::ioError() {
    readLater(Folder::App, std::string(packagedFolder) + cardsFile,
              [this](std::optional<std::string> text) {
                  cardsInitialized(text.value_or(std::string()));
              });
}

void VHCards::readLater(Folder folder, const std::string& name,
                        std::function<void(std::optional<std::string>)> done) {
    services_.files.readAsync(folder, name,
                              [alive = std::weak_ptr<int>(lifetime_),
                               done = std::move(done)](std::optional<std::string> bytes) {
                                  if (alive.expired()) return;
                                  done(std::move(bytes));
                              });
}

void VHCards::cardsInitialized(std::string_view text) {
    if (table_) return;
    table_ = parseCardCatalogue(text);
    listener_.cardsReady();
}

CardPtr VHCards::getCardDefinition(std::string_view code) const {
    if (!table_) return makeUnknownCardDefinition();
    if (auto it = table_->find(code); it != table_->end()) return it->second;
    return table_->at("default");
}

// ---------------------------------------------------- VHCardsInitializer

std::string VHCardsInitializer::query() const {
    return '?' + std::to_string(startedMs_) + "&updater&" +
           percentEncode(cards_.settings_.operatingSystem);
}

void VHCardsInitializer::initCards() {
    startedMs_ = cards_.services_.clock.epochMs();
    const std::string url = cards_.settings_.baseURL + VHCards::cardsVersionFile + query();
    cards_.download(url, false, [this](const HttpResult& result) {
        // A version is a short line; anything longer is not one, and would
        // be written and read back at every start.
        if (!result.ok() || result.body.size() > VHCards::kMaxVersionBytes) {
            ioError();
            return;
        }
        versionArrived(result.body);
    });
}

void VHCardsInitializer::versionArrived(const std::string& version) {
    auto local = getCachedFile(VHCards::cardsVersionFile);
    if (!local) local = getLocalFileContents(VHCards::cardsVersionFile);
    if (!local) {
        cards_.initializerResponse(std::nullopt);
        return;
    }
    if (sameCardsVersion(*local, version)) {
        resolveCardsFile();
        return;
    }
    const std::string url = cards_.settings_.baseURL + VHCards::cardsFile + query();
    cards_.download(url, true, [this, version](const HttpResult& result) {
        catalogueArrived(version, result);
    });
}

void VHCardsInitializer::catalogueArrived(const std::string& version, const HttpResult& result) {
    // Stored with the new version, anything else would leave every card
    // unknown until the next version.
    if (!broughtCatalogue(result)) {
        ioError();
        return;
    }
    // The version goes down only once the catalogue it names is on the
    // device, so a failed write leaves the old version, and the next run
    // downloads again instead of trusting a catalogue it never stored.
    if (setCachedFile(VHCards::cardsFile, result.body))
        setCachedFile(VHCards::cardsVersionFile, version);
    cardsDownloaded = result.body;
    resolveCardsFile();
}

void VHCardsInitializer::resolveCardsFile() {
    // The text just downloaded comes first: after a failed write the device
    // copy is still the old catalogue.
    std::optional<std::string> text = std::move(cardsDownloaded);
    cardsDownloaded.reset();
    if (text) {
        cards_.initializerResponse(std::move(text));
        return;
    }
    readStoredCatalogue([this](std::optional<std::string> stored) {
        cards_.initializerResponse(std::move(stored));
    });
}

void VHCardsInitializer::readStoredCatalogue(std::function<void(std::optional<std::string>)> done) {
    cards_.readLater(cards_.settings_.deviceFolder, VHCards::cardsFile,
                     [this, done = std::move(done)](std::optional<std::string> device) mutable {
                         if (device) {
                             done(std::move(device));
                             return;
                         }
                         cards_.readLater(Folder::App,
                                          std::string(VHCards::packagedFolder) + VHCards::cardsFile,
                                          std::move(done));
                     });
}

std::optional<std::string> VHCardsInitializer::getCachedFile(const std::string& name) const {
    return cards_.services_.files.read(cards_.settings_.deviceFolder, name);
}

bool VHCardsInitializer::setCachedFile(const std::string& name, std::string_view text) {
    return cards_.services_.files.write(cards_.settings_.deviceFolder, name, text);
}

std::optional<std::string> VHCardsInitializer::getLocalFileContents(const std::string& name) const {
    return cards_.services_.files.read(Folder::App, VHCards::packagedFolder + name);
}

void VHCardsInitializer::ioError() {
    resolveCardsFile();
}

}  // namespace vh
