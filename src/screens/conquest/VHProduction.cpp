/*
 * Lists production entries and turns each into a row of text, progress bar, time and picture. On
 * opening, the class-wide filter is copied into the screen, and that copy steers the request, the
 * choice of rows and whether the villages box exists. A reply is kept whole in productionServer,
 * while shown_ holds the indices of the entries to display, so rows reach their data through both.
 * The two boxes change a flag and fetch again, and a tap on a row's card goes back through the
 * owning list to open the zoom.
 */
#include "screens/conquest/VHProduction.h"

#include <algorithm>
#include <limits>

#include "cards/CardDefinition.h"
#include "core/Vorhast.h"
#include "core/cardtypes/CardViewServices.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "downloaders/files/PictureNames.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/Openers.h"
#include "screens/common/ScreenParts.h"
#include "screens/conquest/ConquestTables.h"
#include "screens/conquest/VHConquestInfoEx.h"
#include "utils/RequestText.h"
#include "utils/TextNumbers.h"

namespace vh {

namespace {

// The go-to area spans the text, the bar and the time; the icon's place
// is the card button's.
constexpr float kGoToX = 26;
constexpr float kGoldIcon = 17;

// Narrows to the int the time formatter is given: -5 becomes 0, and a value beyond the int range
// becomes the largest int instead of wrapping.
int asMinutes(int64_t minutes) {
    return static_cast<int>(std::clamp<int64_t>(minutes, 0, std::numeric_limits<int>::max()));
}

// The card's small picture: its catalogue picture in the low size.
std::optional<std::string> cardPicture(Vorhast& app, const std::string& code) {
    // Without card views or a definition for the code there is no picture name, and setInfo falls
    // back to the "blankLoading" picture.
    const auto& cards = app.cardViews();
    if (!cards) return std::nullopt;
    CardPtr card = cards->getCardDefinition(code);
    if (!card) return std::nullopt;
    return PictureNames::cardPicture(card->value("IMGNAME"), true);
}

}  // namespace

// ----- a row

std::shared_ptr<VHProductionSlot> VHProductionSlot::create(Vorhast& app) {
    std::shared_ptr<VHProductionSlot> slot(new VHProductionSlot(app));
    slot->build(kGoToX, kW - kGoToX);
    return slot;
}

// Picture and button leave the display tree before their references are dropped, since the parent
// may hold them too. With cardInstance and cardCode cleared, btnCardClicked opens nothing.
void VHProductionSlot::cleanUp() {
    ConquestListSlot::cleanUp();
    if (cardInstance) cardInstance->removeFromParent();
    cardInstance.reset();
    if (cardsButton) cardsButton->removeFromParent();
    cardsButton.reset();
    cardCode.reset();
}

void VHProductionSlot::setInfo(const std::string& code, const std::string& amount,
                               const std::string& type, const std::string& totalTime,
                               const std::string& doneTime, const std::optional<std::string>& card,
                               const std::optional<std::string>& landlord,
                               const std::optional<std::string>& kingdomName) {
    Vorhast& app = *app_;
    constructionCode = code;
    cardCode = card;
    const auto record = conquest::getConstructionLocalInfo(code);
    // A code the table lacks names no kind and counts as a fortress.
    const bool village = record && (*record)[conquest::kType] == "VILLAGE";
    const bool hasLandlord = landlord && !landlord->empty();
    std::string second;
    bool producing = true;
    // The order of the cases matters. A named landlord wins over everything, then a village
    // without one is idle, then showNoClan makes any other construction idle. In the last case a
    // missing kingdom or "NONE" changes only the text: the row still counts as producing.
    if (hasLandlord) {
        second = app.getNlsString("CONS_OWNER") + ": " + *landlord;
    } else if (village) {
        second = app.getNlsString("CONS_OWNER") + ": " + app.getNlsString("NO_OWNER");
        producing = false;
    } else if (VHProduction::showNoClan) {
        second = app.getNlsString("NO_KINGDOM");
        producing = false;
    } else if (kingdomName && *kingdomName != "NONE") {
        second = app.getNlsString("KINGDOM") + ": " + *kingdomName;
    } else {
        second = app.getNlsString("NO_KINGDOM");
    }
    const std::string kind = record ? app.getNlsString((*record)[conquest::kType]) + " " : "";
    showText(kind + app.getNlsString(code) + " (" + amount + " " + app.getNlsString("UNITS") +
             ")\n" + second);

    const int percent = conquest::productionPercent(totalTime, doneTime);
    std::string time;
    if (!producing) {
        // An idle row has no progress, so it shows the length of the whole period rather than the
        // time left.
        time =
            Vorhast::getTimeStringInMinutesWithDays(asMinutes(textToIntTruncated(totalTime)), true);
    } else if (const int64_t left = conquest::minutesLeft(totalTime, doneTime); left <= 0) {
        time = "<1m.";
    } else {
        time = Vorhast::getTimeStringInMinutesWithDays(asMinutes(left), true);
    }
    // A producing row at 25 gets a bar of 0.25 and "25%"; an idle one gets an empty bar with words
    // in place of the number.
    showBar(producing ? percent / 100.0 : 0.0,
            producing ? std::to_string(percent) + "%" : app.getNlsString("NOT_PRODUCING"), time);

    // Only these two types get a picture; any other leaves the icon's place as it is.
    if (type == "TYPE_GOLD") {
        showIcon(VHConquestInfoEx::goldCost, kGoldIcon);
    } else if (type == "TYPE_RUNE") {
        const float w = VHCardInstanceEx::cardsW * 0.16f;
        const float h = VHCardInstanceEx::cardsH * 0.16f;
        // Centres the card, at 16 % of its full size, in the 26 wide strip left of the go-to area:
        // a width of 20 would start at x = 3.
        const Vorhast::Placement at{.name = "cardInstance",
                                    .x = (kGoToX - w) / 2,
                                    .y = (kH - h) / 2,
                                    .width = w,
                                    .height = h};
        const auto picture = card ? cardPicture(app, *card) : std::nullopt;
        if (picture) {
            cardInstance = parts::contentPicture(app, *this, *picture, at);
        } else {
            cardInstance = app.placePicture(*this, "blankLoading", at);
        }
        // The button reuses the picture's placement, so the tappable area matches the card
        // exactly. It is added after the picture and has blank art, leaving the card visible.
        auto button = at;
        button.name = "btnCard";
        cardsButton = app.placeButton(*this, "blank", "blank", button);
        // shared_from_this needs the row to be owned by a shared_ptr already, which create sees
        // to.
        auto me = std::static_pointer_cast<VHProductionSlot>(shared_from_this());
        parts::onClick(*cardsButton, me, [](VHProductionSlot& s) { s.btnCardClicked(); });
    }
}

void VHProductionSlot::btnCardClicked() {
    // The row reaches its list through a weak link, so a tap that comes after the list has gone or
    // been unloaded ends here.
    auto list = std::static_pointer_cast<VHProduction>(parentMatches.lock());
    if (!list || !list->parentVorhast || list->isUnloaded) return;
    list->parentVorhast->playSound("btnLPressed");
    if (cardInstance && cardCode) list->showCard(*cardCode);
}

// ----- the list

VHProduction::~VHProduction() = default;

void VHProduction::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName(kName);
    // Taken before the first fetch, because requestParams and takeReply read filter_. Later
    // changes to the class-wide value do not affect this open list.
    filter_ = consFilter.get();
    sayLoadingOnFetch = true;
    build("PRODUCTION", "UNITS");
    fetchDuels();
    checkBox(cardsBox_, false, "cardsButton", "HIDDE_REIVED_CARDS", 0,
             &VHProduction::cardsButtonClicked);
    if (!filter_) {
        checkBox(villagesBox_, false, "villagesButton", "SHOW_MY_VILLAGES", 1,
                 &VHProduction::myVillagesButtonClicked);
    }
}

// Each optional part ends in "&", so the parts can simply be joined: with cards hidden and the
// filter "V12" the result is "hide_cards_done=1&conscode=V12". With a filter set, onlyMyVillages
// plays no part.
std::optional<std::string> VHProduction::requestParams() const {
    std::string params = hideReceivedCards ? "hide_cards_done=1&" : "";
    if (filter_) {
        // The construction comes from the map's table; anything that would
        // change the request is not sent.
        const std::string code = withoutRequestSeparators(*filter_);
        if (code != *filter_ || !isPlainToken(code)) return std::nullopt;
        return params + "conscode=" + code;
    }
    if (onlyMyVillages) params += "show_my_villages=1&";
    return params;
}

bool VHProduction::takeReply(const APIPackage& p) {
    productionServer = conquest::productionEntries(p);
    // Both vectors must be replaced together, since shown_ indexes productionServer. If shown_ is
    // {0, 3}, the second row displays entry 3. rowCount follows the filtered number, whereas
    // emptyReply looks at the whole reply.
    shown_ = conquest::productionRowsOf(productionServer, filter_);
    productionServerCount = shown_.size();
    return true;
}

std::shared_ptr<ConquestListSlot> VHProduction::makeRow() {
    return VHProductionSlot::create(*parentVorhast);
}

void VHProduction::fillRow(ConquestListSlot& row, size_t index) {
    if (index >= shown_.size()) return;
    const conquest::ProductionEntry& e = productionServer[shown_[index]];
    static_cast<VHProductionSlot&>(row).setInfo(e.constructionCode, e.amount, e.type, e.totalTime,
                                                e.doneTime, e.cardCode, e.landlord, e.kingdomName);
}

// Common end of both box handlers. They flip their flag first, as the request sent here is built
// from it.
void VHProduction::boxTapped() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    duelIdx = 0;
    fetchDuels();
}

void VHProduction::cardsButtonClicked() {
    if (!parentVorhast || isUnloaded) return;
    hideReceivedCards = !hideReceivedCards;
    checkBox(cardsBox_, hideReceivedCards, "cardsButton", "HIDDE_REIVED_CARDS", 0,
             &VHProduction::cardsButtonClicked);
    boxTapped();
}

void VHProduction::myVillagesButtonClicked() {
    // With a filter the villages box is not shown and its flag would not reach the request, so the
    // call is ignored.
    if (!parentVorhast || isUnloaded || filter_) return;
    onlyMyVillages = !onlyMyVillages;
    checkBox(villagesBox_, onlyMyVillages, "villagesButton", "SHOW_MY_VILLAGES", 1,
             &VHProduction::myVillagesButtonClicked);
    boxTapped();
}

void VHProduction::showCard(const std::string& definitionCode) {
    if (!parentVorhast || isUnloaded) return;
    openCardZoom(*parentVorhast, definitionCode);
}

void VHProduction::released() {
    // consFilter outlives the screen. Clearing it lets the next list opened without a choice of
    // construction show them all.
    consFilter = std::nullopt;
    cardsBox_.reset();
    villagesBox_.reset();
}

}  // namespace vh
