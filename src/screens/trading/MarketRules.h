#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vh::market {

inline constexpr const char* kMarketCode = "MRK-ZVK-VH-MARKET";

// The level range a first entry lists for a player of that level: ten
// levels down to the level, and from 50 above level 60.
struct LevelRange {
    std::string low;
    std::string high;
};
LevelRange defaultRange(int level);

// The offer places in design units (their buttons' left top), column by
// column: centre, right, left; as many rows as the stage's design height
// leaves room for below the grid.
struct Place {
    float x = 0;
    float y = 0;
};
inline constexpr float kPlaceW = 130;
inline constexpr float kPlaceH = 21;
std::vector<Place> offerPlaces(float designW, float designH);

// The kinds of card the grid shows: what a definition's TYPE names (2 a
// power, 3 a creature, 4 an object); any other TYPE is no kind.
enum class CardKind : uint8_t { Power, Creature, Object };
std::optional<CardKind> kindOfType(double type);

// Grid cards a row for a stage width and a card width with its gap, both
// in pixels; never below 1, so a page always holds something.
int cardsPerRow(int stageW, int cardAndGap);
// The first index of the next and the previous page among `count` cards.
int nextPage(int first, int pageSize, int count);
int previousPage(int first, int pageSize);

// A server value that can go into a request unchanged.
bool isRequestToken(std::string_view value);

// The request texts.
std::string definitionsRequest(const LevelRange& range, bool onlyForMe);
std::string offersRequest(std::string_view definition, bool onlyForMe);
std::string buyRequest(std::string_view offerId);

// One offer row: id, seller, price; none when the id could change the
// request that buys it.
struct Offer {
    std::string id;
    std::string nick;
    std::string price;
};
std::optional<Offer> offerOf(std::string_view id, std::string_view nick, std::string_view price);

// The press-and-hold arrows of the market's level and price fields: a
// press moves the value by 1, each tick of the held arrow by 10 for the
// first seven ticks and by 100 from the eighth; a release ends the hold.
// The value is counted in 64 bits and held within 1..2,147,483,647, so a
// long hold never wraps round to a negative price.
class HoldStepper {
  public:
    static constexpr int64_t kLowest = 1;
    static constexpr int64_t kHighest = 2147483647;
    static constexpr int kTickMs = 500;

    explicit HoldStepper(int64_t value = kLowest) : value_(held(value)) {}
    // A text that is not all digits starts at the lowest value.
    static HoldStepper fromText(std::string_view text);

    void press(bool up);
    void tick();
    void release();
    bool holding() const { return direction_ != 0; }
    // The ticks of the hold so far, and the step the next one makes.
    int ticks() const { return ticks_; }
    int64_t nextStep() const { return ticks_ + 1 >= 8 ? 100 : 10; }
    int64_t value() const { return value_; }
    std::string text() const { return std::to_string(value_); }

  private:
    static int64_t held(int64_t v);
    void step(int64_t by);

    int64_t value_;
    int direction_ = 0;
    int ticks_ = 0;
};

}  // namespace vh::market

namespace vh::market {

// The own offers: one row a card the player offers, its id, its definition
// and the asking price as the server wrote it; none when the id or the
// code could change a request or a lookup.
struct OwnOffer {
    std::string id;
    std::string code;
    std::string price;
};
std::optional<OwnOffer> ownOfferOf(std::string_view id, std::string_view code,
                                   std::string_view price);
std::string ownOffersRequest();
std::string withdrawRequest(std::string_view cardId);

// The own offers' rows, in screen units: as many cards a row as the
// pop-up's width less 70 design units holds, the row centred.
struct OwnOffersGrid {
    int columns = 1;
    int margin = 0;
};
OwnOffersGrid ownOffersGrid(int popupW, int inset, int cardAndGap);

}  // namespace vh::market
