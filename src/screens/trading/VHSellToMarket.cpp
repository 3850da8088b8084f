/*
 * Offers one card for sale at a stepped price, to everybody or to one named buyer. stepper_ owns
 * the price and pjName only shows it; sellCard supplies the card and the callbacks and asks for
 * the current prices. A sale turns on selling_: Submit sets it to the price sent, and the answer,
 * the time limit or unLoad clears it. While it is set, Submit, Cancel and the friend picker do
 * nothing. The sold callback runs after a successful answer only, and closed runs once, whichever
 * way the dialog is left.
 */
#include "screens/trading/VHSellToMarket.h"

#include "core/ReplyWait.h"
#include "core/ScreenKit.h"
#include "core/Vorhast.h"
#include "downloaders/widgets/VHBitmap.h"
#include "platform/classic/InputField.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/FriendPicking.h"
#include "screens/common/ScreenParts.h"
#include "screens/trading/MarketFormRules.h"

namespace vh {

namespace {

constexpr float kBoxW = 300;
constexpr float kBoxH = 285;
constexpr float kFieldX = 110;
constexpr float kFieldY = 60;
constexpr float kFieldW = 80;
constexpr float kFieldH = 26;
constexpr float kArrowW = 75;
constexpr float kArrowH = 35;
constexpr float kRecipientX = 45;
constexpr float kRecipientY = 152;
constexpr float kRecipientW = 170;
constexpr float kRecipientH = 24;
constexpr float kButtonsY = 235;
constexpr uint32_t kSellingRed = 0xB82020;

}  // namespace

VHSellToMarket::~VHSellToMarket() = default;

void VHSellToMarket::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHSellToMarket");
    // Has to be set before build, which already shows the stepper's price. lastPrice is what a
    // completed sale stores in saleAnswered.
    stepper_ = market::HoldStepper::fromText(*lastPrice);
    build();
    hold_.make(*this, app.timers(), &VHSellToMarket::timerActions);
}

void VHSellToMarket::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHSellToMarket>();
    parts::dialogFrame(app, *this,
                       {.width = kBoxW,
                        .height = kBoxH,
                        .titleKey = "SELL_MARKET",
                        // Wide enough for the longer of the two titles.
                        .plate = {.name = "dialogHeaderMed", .width = 270},
                        .closeCross = false});
    const std::string price = app.getNlsString("PRICE") + ":";
    // The caption is 110 - 15 = 95 wide from 10, so it ends at 105, 5 before the price field.
    parts::label(
        app, *this, parts::oneLine(app, app.normalRightFormat, price, kFieldX - 15), price,
        {.name = "txtPrice", .x = 10, .y = kFieldY + 3, .width = kFieldX - 15, .color = 0x000000});
    app.placePicture(*this, "backTextBlack",
                     {.name = "pjNameBack",
                      .x = kFieldX - 2,
                      .y = kFieldY - 2,
                      .width = kFieldW + 4,
                      .height = kFieldH + 4});
    pjName = parts::label(app, *this, app.normalCenterFormat, "",
                          {.name = "pjName", .x = kFieldX, .y = kFieldY + 3, .width = kFieldW});
    showPrice();
    // Centres the 75 wide arrows on the 80 wide field: 110 + 2.5 = 112.5.
    const float arrowX = kFieldX + (kFieldW - kArrowW) / 2;
    auto up = app.placeButton(*this, "arrowUpImg", "arrowUpImgMO",
                              {.name = "arrowUp",
                               .x = arrowX,
                               .y = kFieldY - kArrowH,
                               .width = kArrowW,
                               .height = kArrowH});
    auto down = app.placeButton(*this, "arrowDownImg", "arrowDownImgMO",
                                {.name = "arrowDown",
                                 .x = arrowX,
                                 .y = kFieldY + kFieldH + 2.5f,
                                 .width = kArrowW,
                                 .height = kArrowH});
    up->addListener(EventType::PointerPress, me,
                    [](VHSellToMarket& s, Event&) { s.arrowUpClickedDown(); });
    down->addListener(EventType::PointerPress, me,
                      [](VHSellToMarket& s, Event&) { s.arrowDownClickedDown(); });

    const std::string only = app.getNlsString("MSG_INFO_SELL_TOMARKET");
    parts::label(app, *this, parts::oneLine(app, app.normalCenterFormat, only, kBoxW - 20), only,
                 {.name = "txtOnlyFor", .x = 10, .y = 128, .width = kBoxW - 20, .color = 0x000000});
    // Despite its name, this field holds the recipient: recipientText reads it, and the friend
    // picker writes it through typeRecipient.
    deckName = parts::inputField(app, *this, app.mediumFormat,
                                 {.name = "deckName",
                                  .x = kRecipientX,
                                  .y = kRecipientY,
                                  .width = kRecipientW,
                                  .height = kRecipientH,
                                  .inset = 3,
                                  .drop = 0});
    // The word for everybody is put in as plain text in the player's language. btnSubmitClicked
    // hands the same string to recipientOf for comparison, so both places must use the same key.
    deckName->setInputText(app.getNlsString("EVERYBODY"));
    // Sits 5 right of the field, from 220 to 255, and is centred on its height: 152 + (24 - 35) /
    // 2 = 146.5.
    auto friends = parts::contentButton(app, *this, "ext/btn_friends.png", "ext/btn_friends_mo.png",
                                        {.name = "btnFriends",
                                         .x = kRecipientX + kRecipientW + 5,
                                         .y = kRecipientY + (kRecipientH - 35) / 2,
                                         .width = 35,
                                         .height = 35},
                                        loaders_);
    parts::onClick(*friends, me, [](VHSellToMarket& s) { s.btnFriendsClicked(); });
    // Stays empty until pricesReceived fills it with the lowest and highest current price. It
    // wraps, as that text may need more than one line.
    pjName2 = parts::label(app, *this, app.mediumCenterFormat, "",
                           {.name = "pjName2",
                            .x = 10,
                            .y = kRecipientY + kRecipientH + 6,
                            .width = kBoxW - 20,
                            .height = 44,
                            .color = 0x000000,
                            .wrap = true});

    // The centres lie 40 either side of the middle, at 88.5 + 21.5 = 110 and 167.5 + 22.5 = 190.
    // Cancel is 2 smaller and starts 1 lower, so both are centred at 257.5.
    auto cancel = app.placeButton(*this, "btnCancelImgNormal", "btnCancelImgMo",
                                  {.name = "btnCancel",
                                   .x = kBoxW / 2 - 40 - 21.5f,
                                   .y = kButtonsY + 1,
                                   .width = 43,
                                   .height = 43});
    parts::onClick(*cancel, me, [](VHSellToMarket& s) { s.btnCancelClicked(); });
    auto submit = app.placeButton(*this, "btnSubmitImgNormal", "btnSubmitImgMo",
                                  {.name = "btnSubmit",
                                   .x = kBoxW / 2 + 40 - 22.5f,
                                   .y = kButtonsY,
                                   .width = 45,
                                   .height = 45});
    parts::onClick(*submit, me, [](VHSellToMarket& s) { s.btnSubmitClicked(); });
    // Takes the place of the two buttons while a sale is pending. showSelling finds all three by
    // their child names, so a name changed here has to be changed there too; a name it does not
    // find is passed over silently.
    auto sellingLabel = parts::label(
        app, *this, app.mediumCenterFormat, app.getNlsString("SELLING") + " ...",
        {.name = "selling", .x = 0, .y = kButtonsY + 12, .width = kBoxW, .color = kSellingRed});
    sellingLabel->setVisible(false);
}

// Gives the dialog its card. The id is what is sold, while the definition code serves the price
// request and is what the sold callback receives.
void VHSellToMarket::sellCard(const MarketSale& sale, SellToMarketCalls calls) {
    if (!parentVorhast || isUnloaded) return;
    idToSell = sale.cardId;
    definitionToSell = sale.definitionCode;
    calls_ = std::move(calls);
    fetchCurrentPrices();
}

void VHSellToMarket::fetchCurrentPrices() {
    if (!parentVorhast || isUnloaded) return;
    auto request = market::minMaxRequest(definitionToSell);
    // With no request to send, the price line just stays empty; selling does not depend on it.
    if (!request) return;
    parentVorhast->ask("market.getcardminmax", *request, self<VHSellToMarket>(),
                       &VHSellToMarket::pricesReceived);
}

void VHSellToMarket::pricesReceived(const APIPackage& p) {
    // unLoad resets pjName2, so a reply that comes after closing is dropped here.
    if (!parentVorhast || !pjName2) return;
    pjName2->setText(market::pricesText(parentVorhast->getNlsString("CURRENT_PRICES"),
                                        p.getParam("min"), p.getParam("max")));
}

std::string VHSellToMarket::priceText() const {
    return pjName ? pjName->text() : std::string();
}

std::string VHSellToMarket::recipientText() const {
    return deckName ? deckName->inputText() : std::string();
}

void VHSellToMarket::typeRecipient(const std::string& text) {
    if (deckName) deckName->setInputText(text);
}

// ----- the stepper

void VHSellToMarket::showPrice() {
    // Copies one way, from the stepper to the label. The price is not read back from the label
    // when selling.
    if (pjName) pjName->setText(stepper_.text());
}

void VHSellToMarket::pressed(bool up, void (VHSellToMarket::*release)()) {
    if (!parentVorhast || isUnloaded) return;
    // Ends any hold left over before a new one starts, so that the two flags are not both up. The
    // stepper is kept, not read again from the field, and the new hold goes on from its number.
    released();
    stepper_.press(up);
    (up ? isUpPressed : isDownPressed) = true;
    // Shows the first step at once; the following ones are shown by timerActions.
    showPrice();
    hold_.begin(*this, release);
}

void VHSellToMarket::released() {
    stepper_.release();
    hold_.end();
    isUpPressed = isDownPressed = false;
}

void VHSellToMarket::arrowUpClickedDown() {
    pressed(true, &VHSellToMarket::arrowUpClickedUp);
}
void VHSellToMarket::arrowDownClickedDown() {
    pressed(false, &VHSellToMarket::arrowDownClickedUp);
}
void VHSellToMarket::arrowUpClickedUp() {
    released();
}
void VHSellToMarket::arrowDownClickedUp() {
    released();
}

void VHSellToMarket::timerActions() {
    stepper_.tick();
    showPrice();
}

// ----- the friend picker

void VHSellToMarket::btnFriendsClicked() {
    // The recipient is already part of the request while a sale is pending, so the picker stays
    // shut until the answer.
    if (!parentVorhast || isUnloaded || selling_) return;
    // One friend: the offer names one buyer.
    parts::borrowFriendPicker(*parentVorhast, *this, "backDisableDonate",
                              {.selection = true, .unique = true},
                              [this](const std::string& chosen) { friendsClosed(chosen); });
}

void VHSellToMarket::friendsClosed(const std::string& chosen) {
    if (!parentVorhast || isUnloaded) return;
    // One nick, should a picker still give it with the comma of a list.
    const std::string nick = chosen.substr(0, chosen.find(','));
    // With "nickA,nickB" the comma is at 5 and "nickA" is left; without a comma the whole text is
    // taken. Nothing chosen, or a single character, puts the word for everybody back.
    typeRecipient(nick.size() > 1 ? nick : parentVorhast->getNlsString("EVERYBODY"));
}

// ----- Submit and Cancel

void VHSellToMarket::showSelling(std::optional<std::string> price) {
    // One value does two jobs: its presence says that a sale is pending, and its content is the
    // price that was sent.
    selling_ = std::move(price);
    // Buttons and label swap places, so the dialog shows either the two choices or the notice.
    for (const char* name : {"btnSubmit", "btnCancel"}) {
        if (auto b = childByName(name)) b->setVisible(!selling_);
    }
    if (auto s = childByName("selling")) s->setVisible(selling_.has_value());
    // The sale is over, so its time limit has to go as well, or saleLate would stay scheduled.
    if (!selling_) wait_.reset();
}

void VHSellToMarket::btnSubmitClicked() {
    if (!parentVorhast || isUnloaded || selling_) return;
    Vorhast& app = *parentVorhast;
    // Taken once, so that the request and selling_ carry the same price. The arrows do not check
    // selling_ and can move the stepper during the sale.
    const std::string price = stepper_.text();
    const auto request = market::sellRequest(
        price, idToSell, market::recipientOf(recipientText(), app.getNlsString("EVERYBODY")));
    // When no request can be made from the input, nothing has changed yet and the dialog stays
    // open for another try.
    if (!request) return;
    // Has to precede the request, because saleAnswered ignores a reply that finds selling_ empty.
    showSelling(price);
    app.ask("market.sellrune", *request, self<VHSellToMarket>(), &VHSellToMarket::saleAnswered);
    // Limits the wait for the answer. showSelling drops the timer when the sale ends, and unLoad
    // when the dialog goes.
    wait_ = replyWait(app.timers(), self<VHSellToMarket>(), &VHSellToMarket::saleLate);
}

void VHSellToMarket::saleAnswered(const APIPackage& p) {
    // An empty selling_ means that the sale was already given up by saleLate or unLoad; the answer
    // is then ignored.
    if (!selling_ || !parentVorhast) return;
    // Copied out first, since the next line empties selling_.
    const std::string sold = *selling_;
    showSelling(std::nullopt);
    // A refusal leaves the dialog open with its buttons back and lastPrice unchanged. The server's
    // error code completes the key of the message shown.
    if (!p.rc()) {
        showDialogInfo(
            parentVorhast->getNlsString("VHSellToMarket." + p.getParam("error").value_or("")));
        return;
    }
    // The price the market took, whatever the arrows did while it answered.
    lastPrice = sold;
    // The sold callback is outside code and may let go of this dialog, which is still needed for
    // close().
    auto keep = self();
    // Runs before close(), because unLoad clears calls_; the caller therefore hears sold first and
    // closed second.
    if (calls_.sold) calls_.sold(definitionToSell);
    close();
}

// Runs when the answer did not come in time. The outcome is unknown, so lastPrice stays as it was
// and sold is not called; the dialog stays open with its buttons back.
void VHSellToMarket::saleLate() {
    if (!selling_ || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    parts::dropSilentServer(app, weak_from_this(), "market.sellrune");
    showSelling(std::nullopt);
    showDialogInfo(app.getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHSellToMarket::btnCancelClicked() {
    if (!parentVorhast || isUnloaded || selling_) return;
    parentVorhast->playSound("btnLPressed");
    close();
}

void VHSellToMarket::close() {
    if (!parentVorhast || isUnloaded) return;
    unLoad();
}

void VHSellToMarket::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    hold_.close();
    wait_.reset();
    selling_.reset();
    if (!closedTold_) {
        // Raised before the call, so that closed is not told twice should the callback lead back
        // into unLoad. The callback is moved to a local first and no longer depends on calls_
        // while it runs.
        closedTold_ = true;
        if (auto closed = std::move(calls_.closed)) closed();
    }
    calls_ = {};
    // From here on priceText and recipientText give empty text, and showPrice and typeRecipient do
    // nothing.
    pjName.reset();
    pjName2.reset();
    deckName.reset();
    loaders_.clear();
    if (parentVorhast) parentVorhast->unloadScreen("VHSellToMarket");
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
