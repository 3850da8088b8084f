/*
 * Starts the card catalogue for the client and passes its progress back. Both load calls first go
 * through make(), which reads the content address and flags from the attached client, so a call
 * without a living client does nothing. From then on the catalogue reports through cardsProgress,
 * which locks the client afresh at each report.
 */
#include "client/ClientCards.h"

#include "core/Vorhast.h"

namespace vh {

ClientCards::ClientCards(const Clock& clock, HttpClient& http, FileStore& files)
    : clock_(clock), http_(http), files_(files) {}

ClientCards::~ClientCards() = default;

bool ClientCards::make() {
    auto app = app_.lock();
    if (!app) return false;
    CardsSettings settings;
    settings.baseURL = app->baseURL;
    settings.appVersion = Vorhast::appVersion;
    settings.operatingSystem = describeOperatingSystem();
    settings.fileCompatible = app->isFileCompatible;
    settings.installer = app->flags().isInstaller;
    settings.deviceFolder = app->flags().isIOS ? Folder::Documents : Folder::Storage;
    // Each start replaces the catalogue: the former one cancels its downloads as it is destroyed
    // and takes its table along, so a pointer from cards() must not be kept across starts.
    cards_ = std::make_unique<VHCards>(VHCards::Services{clock_, http_, files_},
                                       std::move(settings), static_cast<CardsListener&>(*this));
    return true;
}

void ClientCards::initCards() {
    if (make()) cards_->initCards();
}

void ClientCards::initializerResponse(const std::optional<std::string>& text) {
    if (make()) cards_->initializerResponse(text);
}

void ClientCards::cardsProgress(int percent) {
    auto app = app_.lock();
    if (!app) return;
    // The catalogue reports whole percentages and always ends at 100, so the
    // client's wait for it can end.
    if (percent >= 100) {
        app->handleCardDownloadEnded();
    } else {
        app->handleCardProgress(percent, 100);
    }
}

}  // namespace vh
