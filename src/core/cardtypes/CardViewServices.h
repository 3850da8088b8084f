#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cards/CardDefinition.h"
#include "downloaders/files/LoaderCallers.h"

namespace vh {

class GpuImage;
class MediaLayer;
class Texture;
class Vorhast;

// What a card view reads of the running client: the catalogue, the
// pictures, and the few fields of the player and the start-up it draws by.
// Tests fill it without a client or a texture cache.
class CardViewServices {
  public:
    virtual ~CardViewServices() = default;

    // The record of a code; the unknown-card record for a code the table
    // lacks, never null.
    virtual CardPtr getCardDefinition(std::string_view code) const = 0;
    // The whole catalogue, for the screens that list it; null before it is
    // loaded.
    virtual const CardTable* cardDefinitions() const { return nullptr; }
    // Asks for a picture by name; the answer may come inside the call.
    virtual void fetchTexture(const std::string& name,
                              std::weak_ptr<IVHCardLoaderCaller> caller) = 0;
    // The picture with at least `rows` rows of its own (every texel it has
    // when it has fewer), for a view that shows it that tall, larger than
    // the texture fetchTexture gave (which may be smaller).
    virtual void fetchFullTexture(const std::string& name,
                                  std::weak_ptr<IVHCardLoaderCaller> caller, int /*rows*/) {
        fetchTexture(name, std::move(caller));
    }
    // A picture by name that shows a placeholder until it arrives.
    virtual std::shared_ptr<GpuImage> selfLoadingImage(const std::string& name) = 0;
    // The shared texture of a packaged interface picture.
    virtual std::shared_ptr<Texture> packagedTexture(std::string_view name) = 0;

    // The start-up's card size in screen units and its quality switch.
    virtual int cardsWScaled() const = 0;
    virtual int cardsHScaled() const = 0;
    virtual bool useLowQuality() const = 0;
    // The chosen character's nick (none before one is chosen) and
    // profession code.
    virtual std::optional<std::string> globalPlayer() const = 0;
    virtual std::string globalPlayerProfession() const = 0;
};

// The services of a running client: its fields read at each use (no copy
// to go stale), its media layer and a catalogue lookup.
class ClientCardViewServices : public CardViewServices {
  public:
    using Lookup = std::function<CardPtr(std::string_view code)>;
    ClientCardViewServices(std::weak_ptr<const Vorhast> app, std::weak_ptr<MediaLayer> media,
                           Lookup lookup);
    // The client, for services made before it (the client's platform holds
    // them when it is built).
    void attach(std::weak_ptr<const Vorhast> app) { app_ = std::move(app); }
    // Where the whole catalogue is read from.
    using TableLookup = std::function<const CardTable*()>;
    void setTable(TableLookup table) { table_ = std::move(table); }
    const CardTable* cardDefinitions() const override { return table_ ? table_() : nullptr; }

    CardPtr getCardDefinition(std::string_view code) const override;
    void fetchTexture(const std::string& name, std::weak_ptr<IVHCardLoaderCaller> caller) override;
    void fetchFullTexture(const std::string& name, std::weak_ptr<IVHCardLoaderCaller> caller,
                          int rows) override;
    std::shared_ptr<GpuImage> selfLoadingImage(const std::string& name) override;
    std::shared_ptr<Texture> packagedTexture(std::string_view name) override;
    int cardsWScaled() const override;
    int cardsHScaled() const override;
    bool useLowQuality() const override;
    std::optional<std::string> globalPlayer() const override;
    std::string globalPlayerProfession() const override;

  private:
    std::weak_ptr<const Vorhast> app_;
    std::weak_ptr<MediaLayer> media_;
    Lookup lookup_;
    TableLookup table_;
};

}  // namespace vh
