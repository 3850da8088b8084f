#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cards/VHCards.h"
#include "core/NeighbourSeams.h"

namespace vh {

class Vorhast;

// The card catalogue as the client's core starts it: made when the first
// server map has named the content host, on the client's files and
// downloads, reporting its progress to the client. Held by the client's
// platform; it reaches the client only while the client lives.
class ClientCards : public CardCatalogue, private CardsListener {
  public:
    ClientCards(const Clock& clock, HttpClient& http, FileStore& files);
    ~ClientCards() override;

    // The client the catalogue reports to; set once it exists.
    void attach(std::weak_ptr<Vorhast> app) { app_ = std::move(app); }

    void initCards() override;
    void initializerResponse(const std::optional<std::string>& text) override;

    // The table, once a load has started; null before.
    const VHCards* cards() const { return cards_.get(); }

  private:
    void cardsProgress(int percent) override;
    // Makes the catalogue on what the client knows now (the content host of
    // its server map); false while no client is attached.
    bool make();

    const Clock& clock_;
    HttpClient& http_;
    FileStore& files_;
    std::weak_ptr<Vorhast> app_;
    std::unique_ptr<VHCards> cards_;
};

}  // namespace vh
