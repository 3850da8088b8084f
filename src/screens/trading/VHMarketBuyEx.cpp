/*
 * Shows the cards on sale as a paged grid of two rows, lists the offers for the selected card and
 * sends the purchase. startLoad settles the level range and card size, startAnim builds the
 * controls and asks for the definitions, and the reply fills the rows the grid is drawn from. Only
 * the current page's rows own card views; paging and filtering change an index or a flag and then
 * rebuild the page in reorderReserveCards. Selecting a card asks for its offers, and a selection
 * counter lets a late reply be dropped. allowClicks, isInZoomMode and buying_ hold taps back while
 * a dialog, a zoom or a purchase is under way.
 */
#include "screens/trading/VHMarketBuyEx.h"

#include <algorithm>
#include <array>

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/CardViewServices.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/GpuParts.h"
#include "screens/common/ScreenParts.h"
#include "screens/trading/TradingParts.h"
#include "screens/trading/VHMarketFilters.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

constexpr float kGap = 5;
// How far the selection frame stands out on each side of a card: its size adds this twice, its
// position subtracts it once.
constexpr float kFrame = 7;
constexpr float kFirstRowY = 50;
constexpr float kSecondRowY = 50 + 95;
enum Kind { kPowers = 0, kCreatures = 1, kObjects = 2 };

// The type filter's buttons: plain and lit pictures, left edges from the
// right edge of the stage.
struct KindButton {
    const char* name;
    const char* plain;
    const char* lit;
    float fromRight;
};
// The order is a contract: the index goes to filterClicked, whose flags run power, creature,
// object.
constexpr KindButton kKinds[] = {
    {"btnFilterPow", "ext/filter_pow.png", "ext/filter_pow_mo.png", 150},
    {"btnFilterCre", "ext/filter_cre.png", "ext/filter_cre_mo.png", 100},
    {"btnFilterObj", "ext/filter_obj.png", "ext/filter_obj_mo.png", 50},
};

// "%1" and "%2" replaced at their first occurrence.
std::string withValues(std::string t, const std::string& one, const std::string& two) {
    if (auto at = t.find("%1"); at != std::string::npos) t.replace(at, 2, one);
    if (auto at = t.find("%2"); at != std::string::npos) t.replace(at, 2, two);
    return t;
}

}  // namespace

VHMarketBuyEx::VHMarketBuyEx(Vorhast* parent) : VHScreenEx(parent) {}
VHMarketBuyEx::~VHMarketBuyEx() = default;

// Without an application the key itself is returned, so a caller gets some text either way.
std::string VHMarketBuyEx::text(std::string_view key) const {
    return parentVorhast ? parentVorhast->getNlsString(key) : std::string(key);
}

// x is taken in screen units while y is in design units and scaled here, so callers scale x
// themselves. The application is not checked; callers must have done so.
std::shared_ptr<BitmapTextField> VHMarketBuyEx::label(const std::string& name, const std::string& t,
                                                      float size, float x, float y, float w,
                                                      float h, uint32_t color) {
    Vorhast& app = *parentVorhast;
    auto l = parts::gpuLabel(app, t, size, w, h, color);
    l->setName(name);
    l->setPosition(x, app.scaleVNumber(y));
    addChild(l);
    return l;
}

void VHMarketBuyEx::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHMarketBuyEx");
    // A range already chosen is kept. The lower bound stands for both, since they are set together
    // here and emptied together in btnBackClicked.
    if (!minLevelFilter.get()) {
        const market::LevelRange r = market::defaultRange(app.globalPlayerLevel);
        minLevelFilter = r.low;
        maxLevelFilter = r.high;
    }
    // A client without card views shows no cards, so it needs no size.
    if (const auto& services = app.cardViews()) {
        // Cards are drawn at 70 percent and cut to whole pixels: a scaled width of 101 gives 70.7,
        // stored as 70.
        cardsMW = static_cast<int>(0.7 * services->cardsWScaled());
        cardsMH = static_cast<int>(0.7 * services->cardsHScaled());
    }
}

void VHMarketBuyEx::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    const float w = app.stageW;
    const float h = app.stageH;

    // Later children lie over earlier ones, so the backdrop has to be added first.
    trading::addBackdrop(app, *this);
    trading::addButton(*this, "ext/btn_exit.png", "btnBack", 40, 40, s(4), s(1),
                       &VHMarketBuyEx::btnBackClicked);
    // As wide as stays on the stage with its centre under the button.
    label("txtBack", text("BACK"), 10, 0, 40, 48, 14);
    trading::addButton(*this, "ext/state_lupa.png", "btnLupa", 40, 40, s(50), s(1),
                       &VHMarketBuyEx::btnLupaClicked);
    trading::addButton(*this, "ext/funnel_filter.png", "btnFilters", 40, 40, s(96), s(1),
                       &VHMarketBuyEx::btnFiltersClicked)
        ->setVisible(app.screenFactory().hasClassic("VHMarketFilters"));

    // The plate is optional: without its picture the title is still added.
    if (auto plate = parts::gpuPackagedImage(app, "dialogHeaderMed")) {
        plate->setName("titleBack");
        parts::sizeTo(app, *plate, 185, 40);
        plate->setPosition(w / 2 - s(92.5f), 0);
        plate->setTouchable(false);
        addChild(plate);
    }
    auto title = label("txtTitle", text("MARKET_OF_CARDS"), 15, w / 2 - s(82.5f), 6, 165, 25);
    GpuHelper::fitLabel(app, *title, 9);
    auto pile = parts::gpuContentImage(app, "ext/goldpile.png");
    pile->setName("goldPile");
    pile->setTouchable(false);
    parts::sizeTo(app, *pile, 14, 16);
    pile->setPosition(w / 2 - s(40), s(33));
    addChild(pile);
    goldLabel_ = label("txtGold", "", 12, w / 2 - s(24), 33, 64, 16);
    goldLabel_->setHAlign(HAlign::Left);
    showGold();

    for (int k = 0; k < 3; ++k) {
        const KindButton& kb = kKinds[k];
        auto b = parts::gpuContentButton(app, kb.plain);
        b->setName(kb.name);
        b->setWidth(s(40));
        b->setHeight(s(40));
        // Positions count from the right edge: 150, 100 and 50 units with 40-unit buttons leave
        // gaps of 10.
        b->setPosition(w - s(kb.fromRight), s(1));
        b->addListener(EventType::Triggered, self<VHMarketBuyEx>(),
                       [k](VHMarketBuyEx& m, Event&) { m.filterClicked(k); });
        addChild(b);
        // Kept in the order of kKinds, so filterClicked can change a button's picture by the same
        // index.
        kindButtons_.push_back(b);
    }

    // x is already in screen units here. The right arrow starts its own width of 30 units before
    // the stage's edge and so ends on it.
    for (const auto& [name, picture, x, left] :
         {std::tuple{"arrowLeft", "scrollerImageNormalL", 0.f, true},
          {"arrowRight", "scrollerImageNormalR", w - s(30), false}}) {
        auto b = parts::gpuPackagedButton(app, picture);
        b->setName(name);
        b->setWidth(s(30));
        b->setHeight(s(120));
        b->setPosition(x, s(88));
        b->addListener(EventType::Triggered, self<VHMarketBuyEx>(),
                       [toLeft = left](VHMarketBuyEx& m, Event&) {
                           toLeft ? m.arrowLeftClicked() : m.arrowRightClicked();
                       });
        addChild(b);
        (left ? arrowL_ : arrowR_) = b;
    }

    loading_ = label("txtLoading", text("LOADING") + " ...", 14, w / 2 - s(100), 125, 200, 20);
    offersLabel_ = label("txtOffers", "", 13, w / 2 - s(150), 228, 300, 18);
    offersLoading_ =
        label("txtOffersLoading", text("LOADING") + " ...", 12, w / 2 - s(100), 253, 200, 18);
    offersLoading_->setVisible(false);

    if (auto frame = parts::gpuPackagedImage(app, "selectedUnit")) {
        frame->setName("selectedUnit");
        frame->setTouchable(false);
        frame->setWidth(cardsMW + s(2 * kFrame));
        frame->setHeight(cardsMH + s(2 * kFrame));
        frame->setVisible(false);
        addChild(frame);
        frame_ = frame;
    }

    // offerPlaces works in design units, so the stage is scaled down first: 1000 pixels at a ratio
    // of 2 give 500. Without a positive ratio a 500 by 375 stage is assumed.
    const float designW = app.rescaleRatio > 0 ? w / app.rescaleRatio : 500;
    const float designH = app.rescaleRatio > 0 ? h / app.rescaleRatio : 375;
    const auto places = market::offerPlaces(designW, designH);
    // One index ties together a place's button, gold picture, text and offer id. The three display
    // lists therefore grow in step and keep equal lengths.
    for (size_t i = 0; i < places.size(); ++i) {
        auto b = parts::gpuContentButton(app, backbtn);
        b->setName("offer." + std::to_string(i));
        b->setWidth(s(market::kPlaceW));
        b->setHeight(s(market::kPlaceH));
        b->setPosition(s(places[i].x), s(places[i].y));
        b->addListener(EventType::Triggered, self<VHMarketBuyEx>(),
                       [i](VHMarketBuyEx& m, Event&) { m.offerPressed(i); });
        addChild(b);
        auto gold = parts::gpuContentImage(app, "ext/goldpile.png");
        gold->setName("offerGold." + std::to_string(i));
        gold->setTouchable(false);
        parts::sizeTo(app, *gold, 22, 26);
        addChild(gold);
        // fixPos starts the text 20 units inside the button, so a width 24 units smaller leaves 4
        // free on the right.
        auto l = parts::gpuLabel(app, "", 13, market::kPlaceW - 24, market::kPlaceH, 0x000000);
        l->setName("offerText." + std::to_string(i));
        l->setHAlign(HAlign::Left);
        addChild(l);
        // Comes after the sizes are set, because the centring is worked out from them.
        fixPos(*b, *gold, *l);
        buyButtons.push_back(b);
        buyGoldImgs.push_back(gold);
        buyTexts.push_back(l);
    }
    // Sized to the places up front, since offersArrived writes ids by index instead of appending.
    offerIds.assign(buyButtons.size(), "");
    // Puts the fresh controls in the state with nothing selected: places and frame hidden, and the
    // prompt to pick a card shown.
    hideSelected();
    app.ask(
        "market.getdefinitions",
        market::definitionsRequest(
            {minLevelFilter.get().value_or("1"), maxLevelFilter.get().value_or("1")}, onlyForMe),
        self<VHMarketBuyEx>(), &VHMarketBuyEx::definitionsArrived);
}

// The picture's centre goes 3 units right of the button's left edge and 2 below its middle, so it
// straddles the edge. The label is centred vertically: a button at y 200 with height 20 has its
// middle at 210, so a label 16 high starts at 202.
void VHMarketBuyEx::fixPos(GpuButton& button, DisplayObject& picture, DisplayObject& label) {
    if (!parentVorhast) return;
    const auto s = [this](float v) { return parentVorhast->scaleVNumber(v); };
    const float middle = button.y() + button.height() / 2;
    picture.setPosition(button.x() + s(3) - picture.width() / 2,
                        middle + s(2) - picture.height() / 2);
    label.setPosition(button.x() + s(20), middle - label.height() / 2);
}

void VHMarketBuyEx::showGold() {
    if (goldLabel_ && parentVorhast) {
        goldLabel_->setText(std::to_string(parentVorhast->globalPlayerGold));
    }
}

void VHMarketBuyEx::fetchPlayerInfo() {
    if (!parentVorhast || isUnloaded) return;
    // The reply itself is not read here; its arrival is the moment to show the application's gold
    // again.
    parentVorhast->ask("player.getplayerinfo", "getreserveid=1", self<VHMarketBuyEx>(),
                       [](VHMarketBuyEx& m, const APIPackage&) { m.showGold(); });
}

// ----- the grid

void VHMarketBuyEx::definitionsArrived(const APIPackage& p) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (loading_) loading_->setVisible(false);
    const auto& services = app.cardViews();
    // A negative row count is raised to zero before the cast, which would otherwise turn it into a
    // huge size.
    definitions.reserve(definitions.size() + static_cast<size_t>(std::max(0, p.getRowCnt())));
    for (int i = 0; i < p.getRowCnt(); ++i) {
        const APIPackage::Row* row = p.getRow(i);
        if (!row || row->empty() || !services) continue;
        const std::string_view code = (*row)[0];
        // A code is checked and its definition read once, however many
        // rows name it.
        auto known = kinds_.find(code);
        if (known == kinds_.end()) {
            if (!market::isRequestToken(code)) continue;
            const CardPtr definition = services->getCardDefinition(code);
            const auto kind = definition
                                  ? market::kindOfType(skillNumber(definition->value("TYPE")))
                                  : std::nullopt;
            if (!kind) continue;
            // The code is a view into the reply's row, so a copy is stored in codes_ first. The
            // map key and the rows are built from that copy and can outlast the reply.
            known = kinds_.emplace(codes_.emplace_back(code), *kind).first;
        }
        definitions.push_back({known->first, known->second});
    }
    // The filtered list holds indices into definitions, so new rows make it out of date. This must
    // be set before the grid is rebuilt.
    filterStale_ = true;
    reorderReserveCards();
    allowClicks = true;
    // Selects the third row once there are at least four. Both steps above come first: the rebuild
    // makes the view, and setSelectedCard does nothing while clicks are off. If a filter keeps row
    // 2 off the page, shownCard gives null and nothing is selected.
    if (!lastCardClicked && definitions.size() > 3) setSelectedCard(shownCard(2), true);
}

std::shared_ptr<VHCardInstanceEx> VHMarketBuyEx::makeView(size_t row) {
    // The application is used unchecked; reorderReserveCards has tested it before calling.
    Vorhast& app = *parentVorhast;
    const std::string code(definitions[row].code);
    auto card = makeCardView(app.cardViews(), code);
    card->setAutoconstruct(code);
    card->setName("card." + code);
    card->setWidth(static_cast<float>(cardsMW));
    card->setHeight(static_cast<float>(cardsMH));
    card->fixFontSizes();
    card->initMe();
    // The listener holds the card weakly, because a card owning itself through its own listener
    // would never be freed. Only the start of a touch counts, so one tap acts once.
    card->addListener(EventType::Touch, self<VHMarketBuyEx>(),
                      [weak = std::weak_ptr<VHCardInstanceEx>(card)](VHMarketBuyEx& m, Event& e) {
                          if (e.phase != TouchPhase::Began) return;
                          if (auto c = weak.lock()) m.cardTouched(c);
                      });
    return card;
}

// A view leaving the page gives up the screen, then its face and picture;
// nothing holds it after, so it goes. Off the stage first, so its face
// comes apart without telling each layer it left the stage.
void VHMarketBuyEx::releaseView(VHCardInstanceEx& card) {
    if (card.parent().get() == this) card.removeFromParent(false);
    card.unloadCardTexture();
    card.disposeCard();
}

// Null means the row is not on the current page, not that it does not exist.
std::shared_ptr<VHCardInstanceEx> VHMarketBuyEx::shownCard(size_t row) const {
    for (const auto& s : onPage_) {
        if (s.row == row) return s.view;
    }
    return nullptr;
}

std::vector<std::shared_ptr<VHCardInstanceEx>> VHMarketBuyEx::pageCards() const {
    std::vector<std::shared_ptr<VHCardInstanceEx>> out;
    out.reserve(onPage_.size());
    for (const auto& s : onPage_) out.push_back(s.view);
    return out;
}

std::optional<size_t> VHMarketBuyEx::rowOf(const VHCardInstanceEx& card) const {
    for (const auto& s : onPage_) {
        if (s.view.get() == &card) return s.row;
    }
    return std::nullopt;
}

// filterClicked leaves at most one flag set, so the order of the tests does not matter. With none
// set, every row passes.
bool VHMarketBuyEx::passesFilter(const Row& row) const {
    if (isPowFilter) return row.kind == market::CardKind::Power;
    if (isCreFilter) return row.kind == market::CardKind::Creature;
    if (isObjFilter) return row.kind == market::CardKind::Object;
    return true;
}

// Besides counting, this brings filtered_ up to date, so it must run before filteredRow. Without a
// filter the list is dropped and marked stale, and the next filter builds it again.
int VHMarketBuyEx::filteredCount() {
    if (!isPowFilter && !isCreFilter && !isObjFilter) {
        filtered_.clear();
        filterStale_ = true;
        return static_cast<int>(definitions.size());
    }
    if (filterStale_) {
        filtered_.clear();
        for (size_t i = 0; i < definitions.size(); ++i) {
            if (passesFilter(definitions[i])) filtered_.push_back(static_cast<uint32_t>(i));
        }
        filterStale_ = false;
    }
    return static_cast<int>(filtered_.size());
}

// Turns a position in the filtered order into a row of definitions. With filtered_ holding 1, 4
// and 7, position 1 gives row 4; without a filter it gives row 1. The position is not checked
// against the range.
size_t VHMarketBuyEx::filteredRow(int at) const {
    const auto i = static_cast<size_t>(at);
    return isPowFilter || isCreFilter || isObjFilter ? filtered_[i] : i;
}

// The one place where the page is laid out. It works out which rows belong on the page, moves over
// the views of rows that stay, releases the others and makes those still lacking.
void VHMarketBuyEx::reorderReserveCards() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    const int gap = static_cast<int>(app.scaleVNumber(kGap));
    const int stageW = static_cast<int>(app.stageW);
    const int n = market::cardsPerRow(stageW, cardsMW + gap);
    // Despite its name this is the size of a whole page, both rows together, and the arrows step
    // by it.
    cardsPerRow = 2 * n;
    // The space left over is split evenly. With a stage of 500, a card and gap of 70 and 7 cards
    // in a row, the margin is 5.
    const int margin = (stageW - n * (cardsMW + gap)) / 2;
    // Only the page's rows have views: a page change releases the old
    // page's and makes the new one's, whatever the number of cards on sale.
    const int count = app.cardViews() ? filteredCount() : 0;
    // An index past the end gives an empty page instead of a bad range. With 30 cards and pages of
    // 14, a start at 28 shows rows 28 and 29.
    const int first = std::clamp(activeReserveIdx, 0, count);
    const int last = std::min(count, first + cardsPerRow);
    std::vector<Shown> page;
    page.reserve(static_cast<size_t>(last - first));
    for (int f = first; f < last; ++f) page.push_back({filteredRow(f), nullptr});
    for (auto& old : onPage_) {
        auto stays = std::find_if(page.begin(), page.end(),
                                  [&old](const Shown& s) { return s.row == old.row; });
        if (stays != page.end()) {
            stays->view = std::move(old.view);
        } else {
            releaseView(*old.view);
        }
    }
    for (size_t i = 0; i < page.size(); ++i) {
        if (!page[i].view) page[i].view = makeView(page[i].row);
        const auto& card = page[i].view;
        const int at = static_cast<int>(i);
        // Kept cards are added again too, so that the child order follows the page order.
        addChild(card);
        card->setVisible(true);
        // With 7 in a row, a margin of 5 and a step of 70, position 8 falls in column 1 of the
        // second row, at x 75.
        card->setPosition(static_cast<float>(margin + (at % n) * (cardsMW + gap)),
                          app.scaleVNumber(at < n ? kFirstRowY : kSecondRowY));
    }
    onPage_ = std::move(page);
    // The cards just added lie over the arrows until this raises them.
    bringUpControls();
    if (auto media = app.screenMedia()) media->textures().flushCardsControl(app.useLowQuality);
    for (const auto& s : onPage_) s.view->loadCardTexture();
}

void VHMarketBuyEx::bringUpControls() {
    const std::array<const DisplayObject*, 2> up{arrowL_.get(), arrowR_.get()};
    raiseChildren(up);
}

// An object that is not a child also gives 0, the same as the first child, so callers check the
// parent beforehand.
int VHMarketBuyEx::getBitmapIdx(const DisplayObject* object) const {
    const auto& all = children();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].get() == object) return static_cast<int>(i);
    }
    return 0;
}

void VHMarketBuyEx::arrowLeftClicked() {
    // Changing the page during a zoom could release the view that is zoomed.
    if (!parentVorhast || isInZoomMode) return;
    parentVorhast->playSound("btnLPressed");
    // Clears the selection before its view may be released, so that lastCardClicked does not keep
    // a card from the old page.
    hideSelected();
    activeReserveIdx = market::previousPage(activeReserveIdx, cardsPerRow);
    reorderReserveCards();
}

void VHMarketBuyEx::arrowRightClicked() {
    if (!parentVorhast || isInZoomMode) return;
    parentVorhast->playSound("btnLPressed");
    hideSelected();
    activeReserveIdx = market::nextPage(activeReserveIdx, cardsPerRow, filteredCount());
    reorderReserveCards();
}

void VHMarketBuyEx::filterClicked(int kind) {
    if (!parentVorhast || isInZoomMode || kind < 0 || kind > 2) return;
    hideSelected();
    bool* flags[] = {&isPowFilter, &isCreFilter, &isObjFilter};
    // Read before the loop overwrites the flags. With creatures lit, a tap on objects leaves only
    // objects lit; a second tap on objects clears it and shows all cards.
    const bool on = !*flags[kind];
    parentVorhast->playSound("btnLPressed");
    for (int k = 0; k < 3; ++k) {
        *flags[k] = k == kind && on;
        if (k < static_cast<int>(kindButtons_.size())) {
            kindButtons_[k]->setUpTexture(
                parts::gpuContentImage(*parentVorhast, *flags[k] ? kKinds[k].lit : kKinds[k].plain)
                    ->texture());
        }
    }
    // The old index counted positions in the previous list, so paging starts over.
    activeReserveIdx = 0;
    filterStale_ = true;
    reorderReserveCards();
}

// ----- selection and offers

void VHMarketBuyEx::cardTouched(const std::shared_ptr<VHCardInstanceEx>& card) {
    if (!allowClicks || !card) return;
    // While zoomed, a touched card closes the zoom. It is remembered so that finishZoomOut shows
    // the frame again, and the cleared row makes the next tap select instead of zoom.
    if (isInZoomMode) {
        lastCardClicked = card;
        lastSelectedClicked.reset();
        zoomOutCard();
        return;
    }
    const auto row = rowOf(*card);
    // A second tap on the same row zooms. Testing row first keeps a card off the page from
    // matching an empty last selection.
    if (row && row == lastSelectedClicked) {
        zoomCard(card);
        lastSelectedClicked.reset();
        return;
    }
    lastSelectedClicked = row;
    setSelectedCard(card, true);
}

void VHMarketBuyEx::setOffersLabel(std::string_view key) {
    if (offersLabel_) offersLabel_->setText("- " + text(key) + " -");
}

// Only hides the places; names and prices stay in their lists until a refreshing selection clears
// them.
void VHMarketBuyEx::hideOffers() {
    for (size_t i = 0; i < buyButtons.size(); ++i) {
        buyButtons[i]->setVisible(false);
        buyGoldImgs[i]->setVisible(false);
        buyTexts[i]->setVisible(false);
    }
}

void VHMarketBuyEx::setSelectedCard(const std::shared_ptr<VHCardInstanceEx>& given, bool refresh) {
    // A copy: the card given may be lastCardClicked, which the clear resets.
    const std::shared_ptr<VHCardInstanceEx> card = given;
    if (!allowClicks || !card || card->parent().get() != this || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Without refresh only the frame and the remembered card change, and no offers are asked for.
    // hideSelected also clears lastCardClicked, which is why it is set again further down.
    if (refresh) {
        buyNick.clear();
        buyPrice.clear();
        hideSelected();
        setOffersLabel("MARKET_OFFERS");
    }
    if (frame_) {
        // The index is read before the frame is taken out. With the card at 12 and the frame at 5,
        // removal moves the card to 11; the frame goes in at 11, and the card is back at 12,
        // directly above it. A frame that lay above the card ends one place lower, still beneath
        // it.
        const int at = getBitmapIdx(card.get());
        if (frame_->parent().get() == this) removeChild(frame_.get());
        addChildAt(frame_, std::max(0, at - 1));
        frame_->setPosition(card->x() - app.scaleVNumber(kFrame),
                            card->y() - app.scaleVNumber(kFrame));
        frame_->setVisible(true);
    }
    lastCardClicked = card;
    if (!refresh || !card->definitionCode) return;
    isNewCostRequest = true;
    if (offersLoading_) offersLoading_->setVisible(true);
    // Taken after hideSelected has raised the counter, so the reply carries the number of this
    // very selection.
    const unsigned selection = selection_;
    app.ask("market.getcardsbycost", market::offersRequest(*card->definitionCode, onlyForMe),
            self<VHMarketBuyEx>(),
            [selection](VHMarketBuyEx& m, const APIPackage& p) { m.offersArrived(selection, p); });
}

void VHMarketBuyEx::hideSelected() {
    // Makes offer replies still on their way stale: one asked for under 4 is dropped once the
    // counter stands at 5.
    ++selection_;
    lastCardClicked.reset();
    setOffersLabel("MARKET_SELECT_CARD");
    if (frame_) frame_->setVisible(false);
    if (offersLoading_) offersLoading_->setVisible(false);
    hideOffers();
}

void VHMarketBuyEx::offersArrived(unsigned selection, const APIPackage& p) {
    // Offers of a selection since cleared or replaced belong to another card.
    if (selection != selection_) return;
    if (offersLoading_) offersLoading_->setVisible(false);
    if (isNewCostRequest) {
        costIdx = 0;
        isNewCostRequest = false;
    }
    // costIdx is the next free place; offers beyond the last place are left out.
    for (int i = 0; i < p.getRowCnt() && costIdx < buyButtons.size(); ++i) {
        const APIPackage::Row* row = p.getRow(i);
        if (!row || row->size() < 3) continue;
        auto offer = market::offerOf((*row)[0], (*row)[1], (*row)[2]);
        // An unusable row takes no place, so a good, a bad and a good row fill places 0 and 1.
        // That keeps each place's index equal to its index in buyNick and buyPrice.
        if (!offer) continue;
        buyTexts[costIdx]->setText(offer->nick + ": " + offer->price);
        GpuHelper::fitLabel(*parentVorhast, *buyTexts[costIdx], 8);
        buyButtons[costIdx]->setVisible(true);
        buyGoldImgs[costIdx]->setVisible(true);
        buyTexts[costIdx]->setVisible(true);
        offerIds[costIdx] = offer->id;
        buyNick.push_back(offer->nick);
        buyPrice.push_back(offer->price);
        ++costIdx;
    }
}

// ----- buying

void VHMarketBuyEx::offerPressed(size_t place) {
    // buyNick holds only the current offers, so its size also bars ids left in offerIds by an
    // earlier, longer list.
    if (!allowClicks || !parentVorhast || place >= buyNick.size()) return;
    parentVorhast->playSound("btnLPressed");
    // The dialog reports only yes or no, so the chosen place is kept here for dialogOptionClosed.
    buyActiveIdx = place;
    allowClicks = false;
    showDialogOption(withValues(text("MSG_ASK_MARKET_BUY"), buyNick[place], buyPrice[place]));
}

void VHMarketBuyEx::dialogOptionClosed(bool confirmed) {
    VHScreenEx::dialogOptionClosed(confirmed);
    if (!parentVorhast || isUnloaded) return;
    if (!confirmed) {
        allowClicks = true;
        return;
    }
    // One purchase at a time: a second confirmation has nothing to buy.
    if (buying_ || buyActiveIdx >= buyNick.size()) return;
    // Clicks stay off from here until bought or buyLate turns them on again.
    buying_ = true;
    parentVorhast->ask("market.buyrune", market::buyRequest(offerIds[buyActiveIdx]),
                       self<VHMarketBuyEx>(), &VHMarketBuyEx::bought);
    buyWait_ = replyWait(parentVorhast->timers(), self<VHMarketBuyEx>(), &VHMarketBuyEx::buyLate);
}

void VHMarketBuyEx::buyLate() {
    // Does nothing if the purchase has already been settled.
    if (!buying_ || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    parts::dropSilentServer(app, weak_from_this(), "market.buyrune");
    buyWait_.reset();
    buying_ = false;
    allowClicks = true;
    // The offer stays in its place: tapping it asks again.
    showDialogInfo(app.getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHMarketBuyEx::bought(const APIPackage& p) {
    // The wait ends first, so buyLate cannot run for a purchase that has been answered.
    buyWait_.reset();
    buying_ = false;
    allowClicks = true;
    if (p.rc()) {
        fetchPlayerInfo();
        // Asks for the card's offers afresh after the purchase. It relies on clicks being allowed
        // again above, as setSelectedCard returns early otherwise.
        if (lastCardClicked) setSelectedCard(lastCardClicked, true);
        showDialogInfo(text("MARKET_BUY_MSG"));
        return;
    }
    // The server's error forms the end of the text key; without one the key ends at the dot.
    showDialogInfo(text("VHMarketBuyEx." + p.getParam("error").value_or("")));
}

// ----- zoom

void VHMarketBuyEx::btnLupaClicked() {
    if (isInZoomMode || !lastCardClicked) return;
    zoomCard(lastCardClicked);
}

void VHMarketBuyEx::zoomCard(const std::shared_ptr<VHCardInstanceEx>& given) {
    // A copy: the card given may be lastCardClicked, which the zoom clears.
    const std::shared_ptr<VHCardInstanceEx> card = given;
    if (!parentVorhast || isUnloaded || !card || isInZoomMode || card->parent().get() != this) {
        return;
    }
    Vorhast& app = *parentVorhast;
    allowClicks = false;
    if (frame_) frame_->setVisible(false);
    app.playSound("popUp");
    // Stays set until finishZoomOut, while clicks come back as soon as the card has landed, so
    // that a tap can close the zoom.
    isInZoomMode = true;
    lastCardClicked.reset();
    lastZoomedCard = card;
    // The callback holds a bare pointer to this screen, so unLoad has to stop a zoom that is still
    // flying.
    zoom_.grow(app, *this, card, zoomwMultiplier, [this] { finishZoomIn(); });
}

void VHMarketBuyEx::finishZoomIn() {
    if (!parentVorhast || isUnloaded || !lastZoomedCard) return;
    auto card = lastZoomedCard;
    allowClicks = true;
    zoom_.landed(*parentVorhast, *this, *card);
    showCardInfo(*this, card);
}

void VHMarketBuyEx::zoomOutCard() {
    // Refused while the card is still moving, so a shrink cannot start in the middle of another
    // flight.
    if (!parentVorhast || isUnloaded || !isInZoomMode || zoom_.flying()) return;
    Vorhast& app = *parentVorhast;
    allowClicks = false;
    hideCardInfo();
    app.playSound("popUp2");
    auto card = std::move(lastZoomedCard);
    lastZoomedCard.reset();
    zoom_.shrink(app, *this, card, [this] { finishZoomOut(); });
}

void VHMarketBuyEx::finishZoomOut() {
    // Comes before the unload test, so the zoom is settled even if the screen has gone in the
    // meantime.
    zoom_.settle();
    if (isUnloaded) return;
    // The page's cards back in their order, the arrows over them as a page
    // change leaves them.
    for (const auto& s : onPage_) {
        if (s.view->parent().get() == this) addChild(s.view);
    }
    bringUpControls();
    // zoomCard cleared the selection, so the frame returns only if a card was touched to close the
    // zoom.
    if (frame_ && lastCardClicked) frame_->setVisible(true);
    allowClicks = true;
    isInZoomMode = false;
}

// ----- filters and exit

void VHMarketBuyEx::btnFiltersClicked() {
    if (!parentVorhast || !parentVorhast->screenFactory().hasClassic("VHMarketFilters")) return;
    Vorhast& app = *parentVorhast;
    if (auto cover = parts::gpuPackagedImage(app, "backDisabled")) {
        // filtersClosed finds the cover by this name, so the two must match.
        cover->setName("backDisableDeck");
        cover->setWidth(app.stageW);
        cover->setHeight(app.stageH);
        addChild(cover);
    }
    auto filters = app.transitionTo<VHMarketFilters>(std::nullopt, "VHMarketFilters");
    // If the filter screen cannot be opened, the cover comes off at once; otherwise it would stay
    // over the market.
    if (!filters) return filtersClosed();
    filters->parentMarket = self<VHMarketBuyEx>();
}

void VHMarketBuyEx::filtersClosed() {
    if (auto cover = childByName("backDisableDeck")) cover->removeFromParent(true);
}

void VHMarketBuyEx::btnBackClicked() {
    if (!parentVorhast) return;
    minLevelFilter = std::nullopt;
    maxLevelFilter = std::nullopt;
    parentVorhast->playSound("btnLPressed");
    parentVorhast->transitionTo(std::string("VHMarketBuyEx"), "VHRooms");
}

void VHMarketBuyEx::unLoad() {
    if (isUnloaded) return;
    // Keeps the screen alive to the end of this method, even if the clean-up drops the last other
    // reference to it.
    auto keep = self();
    // A zoom still flying ends with the screen.
    if (parentVorhast) zoom_.stop(*parentVorhast);
    lastZoomedCard.reset();
    removeCardInfo();
    for (auto& s : onPage_) s.view->disposeCard();
    onPage_.clear();
    // Rows and map keys were built from the strings in codes_, so codes_ is emptied after them.
    definitions.clear();
    filtered_.clear();
    kinds_.clear();
    codes_.clear();
    lastCardClicked.reset();
    lastSelectedClicked.reset();
    removeChildren(true);
    VHScreenEx::unLoad();
}

}  // namespace vh
