// The deck manager's two rows: the duel deck with its focus and copy
// counters, the reserve one page of stacks at a time with its counters and
// 'new' banners.
#include <algorithm>
#include <cstddef>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/collection/VHDeckEx.h"
#include "screens/common/GpuParts.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

constexpr float kActiveCounterW = 13;
constexpr float kReserveCounterW = 25;
constexpr float kReserveNumberW = 60;
constexpr float kCounterH = 20;
constexpr float kCounterOverlap = 8;
constexpr float kNumberAbove = 6;
constexpr float kBannerW = 40;
constexpr float kBannerH = 12;
constexpr float kBannerBottom = 4;
constexpr float kBannerMovedBottom = 5;
constexpr float kCounterSize = 12;
constexpr size_t kShownCopies = 1;
// Pages of faces kept built behind the one shown: leafing back and forth
// over them moves views instead of building them again, while a reserve of
// thousands of definitions holds no more faces than these (their pictures
// are let go at once, as for every view off the page).
constexpr size_t kKeptFacePages = 12;

bool passes(const VHDeckEx& d, deck::Kind kind) {
    if (d.isPowFilter) return kind == deck::Kind::Power;
    if (d.isCreFilter) return kind == deck::Kind::Creature;
    if (d.isObjFilter) return kind == deck::Kind::Object;
    return true;
}

}  // namespace

int VHDeckEx::getBitmapIdx(const DisplayObject* object) const {
    const int at = object ? childIndex(object) : -1;
    return at < 0 ? 0 : at;
}

void VHDeckEx::cleanActiveCounters() {
    std::vector<std::shared_ptr<DisplayObject>> counters;
    for (const auto& child : children()) {
        if (child->name().starts_with("cntactive")) counters.push_back(child);
    }
    for (const auto& c : counters) {
        c->removeAllListeners();
        removeChild(c, true);
    }
}

void VHDeckEx::activeCntClicked(const std::string& counterName) {
    const size_t dot = counterName.find('.');
    if (dot == std::string::npos) return;
    setActiveCardFocusedByDefinition(counterName.substr(dot + 1), true);
}

void VHDeckEx::reorderActiveCards() {
    if (!activeCards || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    cleanActiveCounters();
    hideCardInfo();
    const int n = getActiveCardsCntWithFilters(true);
    const auto places = deck::activePlaces(app.stageW, app.rescaleRatio, cardsW,
                                           activeCards->size(), static_cast<size_t>(n));
    size_t place = 0;
    const VHCardInstanceEx* before = nullptr;
    std::shared_ptr<BitmapTextField> number;
    int copies = 0;
    const float counterW = app.scaleVNumber(kActiveCounterW);
    activeCards->forEach([&](const DeckCard& copy) {
        const Card& card = copy.view;
        if (!card) return;
        if (!passes(*this, deck::kindOfView(*card))) {
            card->removeFromParent();
            card->setVisible(false);
            return;
        }
        if (!card->parent()) addChild(card);
        const bool sameStack = before && before->definitionCode == card->definitionCode;
        if (before && !sameStack && place + 1 < places.size()) ++place;
        const float x = places.empty() ? 0 : static_cast<float>(places[place]);
        card->setPosition(x, activePoint);
        card->setVisible(true);
        if (sameStack) {
            const std::string code = card->definitionCode.value_or("");
            if (++copies == 2) {
                auto counter = parts::gpuContentButton(app, "ext/deck_cardcount.png");
                counter->setName("cntactivelbl." + code);
                counter->setWidth(counterW);
                counter->setHeight(app.scaleVNumber(kCounterH));
                counter->setPosition(x + static_cast<float>(cardsW) / 2 - counterW / 2,
                                     activePoint - app.scaleVNumber(kCounterH - kCounterOverlap));
                counter->addListener(EventType::Triggered, self<VHDeckEx>(),
                                     [name = counter->name()](VHDeckEx& d, Event&) {
                                         if (!d.isUnloaded) d.activeCntClicked(name);
                                     });
                addChildAt(counter, getBitmapIdx(back.get()));
                number =
                    parts::gpuLabel(app, "2", kCounterSize, kActiveCounterW + 10, 16, 0xFFFFFF);
                number->setFontName(GpuHelper::getBorderFontNum(app.scaleVNumber(kCounterSize)));
                number->setName("cntactivetxt." + code);
                number->setPosition(counter->x() - app.scaleVNumber(5),
                                    counter->y() - app.scaleVNumber(kNumberAbove));
                addChildAt(number, getBitmapIdx(back.get()) + 1);
            } else if (number) {
                number->setText(std::to_string(copies));
            }
        } else {
            copies = 1;
            number.reset();
        }
        before = card.get();
    });
    if (lastActiveCardFocused && !isActiveCard(lastActiveCardFocused)) {
        lastActiveCardFocused.reset();
    }
    if (!lastActiveCardFocused && activeCards->size() > 1) {
        const auto cards = activeViews();
        setActiveCardFocused(cards[cards.size() / 2], true);
    } else if (lastActiveCardFocused) {
        setActiveCardFocused(lastActiveCardFocused, true);
    }
}

void VHDeckEx::setActiveCardFocused(const Card& card, bool raiseControls) {
    if (!activeCards || !card) return;
    lastActiveCardFocused = card;
    const auto cards = activeViews();
    const auto at = std::find(cards.begin(), cards.end(), card);
    const auto onScreen = [this](const Card& c) { return c->parent().get() == this; };
    // Left of it each above its left neighbour, right of it each beneath
    // the one before it, the card itself over all of them.
    for (auto it = cards.begin(); it != at; ++it) {
        if (onScreen(*it)) addChild(*it);
    }
    if (at != cards.end()) {
        for (auto it = cards.end(); it != at + 1;) {
            --it;
            if (onScreen(*it)) addChild(*it);
        }
        if (onScreen(card)) addChild(card);
    }
    if (raiseControls) bringUpControls();
}

void VHDeckEx::setActiveCardFocusedByDefinition(const std::string& code, bool raiseControls) {
    if (!activeCards) return;
    for (const auto& c : activeViews()) {
        if (c->definitionCode == code) setActiveCardFocused(c, raiseControls);
    }
}

VHDeckEx::MarkSlot& VHDeckEx::markSlot(size_t at) {
    while (markSlots_.size() <= at) {
        const std::string k = std::to_string(markSlots_.size());
        markSlots_.push_back({"newImage" + k, "cntBck" + k, "cnt" + k, nullptr, nullptr});
    }
    return markSlots_[at];
}

void VHDeckEx::dropReserveMarks(bool dispose) {
    for (auto& slot : markSlots_) {
        for (auto [mark, shown] : {std::pair{&slot.banner, &slot.bannerShown},
                                   std::pair{&slot.counter, &slot.counterShown}}) {
            if (*shown && *mark) (*mark)->removeFromParent(dispose);
            if (*shown && dispose) mark->reset();
            *shown = false;
        }
    }
    for (size_t n = 0; n < numbersShown_; ++n) numbers_[n]->removeFromParent(dispose);
    if (dispose) numbers_.erase(numbers_.begin(), numbers_.begin() + numbersShown_);
    numbersShown_ = 0;
}

void VHDeckEx::reorderReserveCards() {
    if (!reserveCards || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    newBannesPos.clear();
    const auto page = deck::reservePage(app.stageW, app.rescaleRatio, cardsW);
    cardsPerRow = page.perRow;
    const int first = activeReserveIdx;
    const int last = activeReserveIdx + cardsPerRow - 1;
    int stackNo = -1;
    size_t counters = 0;
    // The last page's numbers, any of which this page may take again.
    size_t numbersWere = numbersShown_;
    numbersShown_ = 0;
    std::vector<bool> bannerUsed;
    std::vector<Card> shown;
    shown.reserve(static_cast<size_t>(std::max(1, cardsPerRow)));
    // A page's views, one or two a stack.
    std::vector<const VHCardInstanceEx*> onPage;
    onPage.reserve(shown.capacity());
    // Views shown again from where they were kept hidden off the page.
    std::vector<Card> cameBack;
    // The page's views and marks in the order they go on top, raised in one
    // pass once the page is laid out; one not here yet is added at once.
    std::vector<const DisplayObject*> raised;
    // A stack raises its view, its banner (twice at most), counter and number.
    raised.reserve(5 * static_cast<size_t>(std::max(1, cardsPerRow)));
    const auto onTop = [this, &raised](const std::shared_ptr<DisplayObject>& o, bool here) {
        if (!here) addChild(o);
        raised.push_back(o.get());
    };
    const auto isOnPage = [&onPage](const VHCardInstanceEx* card) {
        return std::find(onPage.begin(), onPage.end(), card) != onPage.end();
    };
    reserveCards->forEachStack([&](Row::Stack& stack) {
        if (!passes(*this, stack.kind)) return;
        ++stackNo;
        if (stackNo < first || stackNo > last) return;
        const size_t placeNo = static_cast<size_t>(stackNo - first);
        const float x = static_cast<float>(page.firstX + static_cast<int>(placeNo) * page.step);
        // Whether this stack's banner was placed by a new copy of it yet.
        bool bannered = false;
        // A copy marked new as it came, unless it is no longer new.
        const auto markIfNew = [&](const DeckCard& record) {
            if (!newCards.count(record.id)) return;
            const std::string& id = record.id;
            if (!newUpdatedOnServer.count(id) && deck::isDeckToken(id)) {
                app.sendRequest("rune.unsetnew", "id=" + id);
                newUpdatedOnServer.emplace(id, "1");
            }
            MarkSlot& slot = markSlot(placeNo);
            auto& banner = slot.banner;
            if (!banner) {
                banner = parts::gpuContentImage(app, "ext/deck_new_en.png");
                banner->setName(slot.bannerName);
                banner->setTouchable(false);
                banner->setWidth(app.scaleVNumber(kBannerW));
                banner->setHeight(app.scaleVNumber(kBannerH));
            }
            const float bottom = bannered ? kBannerMovedBottom : kBannerBottom;
            banner->setPosition(
                x + static_cast<float>(cardsW) / 2 - app.scaleVNumber(kBannerW) / 2,
                reservePoint + static_cast<float>(cardsH) - app.scaleVNumber(bottom + kBannerH));
            onTop(banner, slot.bannerShown || bannered);
            bannered = true;
            if (bannerUsed.size() <= placeNo) bannerUsed.resize(placeNo + 1);
            bannerUsed[placeNo] = true;
            newBannesPos[std::to_string(placeNo)] = stack.code;
        };
        // Back to front: first the copies marked new beneath the shown ones,
        // found by their places so that a stack of thousands is not read
        // copy by copy, then the shown ones with their marks.
        const size_t size = stack.cards.size();
        const size_t shownCopies = std::min(size, kShownCopies);
        for (const uint32_t fromBack : stack.cards.markedFromBack()) {
            if (fromBack >= size - shownCopies) break;
            markIfNew(stack.cards[size - 1 - fromBack]);
        }
        for (size_t copy = shownCopies; copy-- > 0;) {
            DeckCard& record = stack.cards[copy];
            // The copies of a stack lie on one spot, the first of the row on
            // top, which alone a touch reaches: only that one is built and
            // shown (the one beneath when it is lifted, `showUnder`), so a
            // stack of thousands costs one view and a page one face a stack.
            if (const Card& card = viewOf(record, stack.code)) {
                const bool here = card->parent().get() == this;
                if (here && !card->visible()) cameBack.push_back(card);
                showLight(card);
                card->setVisible(true);
                card->setPosition(x, reservePoint);
                onTop(card, here);
                shown.push_back(card);
                onPage.push_back(card.get());
            }
            if (stack.cards.isMarked(copy)) markIfNew(record);
        }
        if (stack.cards.size() < 2) return;
        MarkSlot& slot = markSlot(counters++);
        const float counterW = app.scaleVNumber(kReserveCounterW);
        if (!slot.counter) {
            slot.counter = parts::gpuContentImage(app, "ext/deck_cardcount.png");
            slot.counter->setName(slot.counterName);
            slot.counter->setTouchable(false);
            slot.counter->setWidth(counterW);
            slot.counter->setHeight(app.scaleVNumber(kCounterH));
        }
        const auto& counter = slot.counter;
        counter->setPosition(x + static_cast<float>(cardsW) / 2 - counterW / 2,
                             reservePoint - app.scaleVNumber(kCounterH - kCounterOverlap));
        // Over the cards: below the bar nothing else would show the tab.
        onTop(counter, slot.counterShown);
        slot.counterShown = true;
        const std::string count = std::to_string(stack.cards.size());
        // Of the numbers not yet taken by this page, one showing this count
        // already, or else the first: those still on the screen from the
        // last page come first, then the spare ones.
        const size_t from = numbersShown_;
        size_t at = from;
        while (at < numbers_.size() && numbers_[at]->text() != count) ++at;
        if (at == numbers_.size()) at = from;
        if (at == numbers_.size()) {
            // Wider than its tab: a reserve stack may hold thousands of copies.
            auto made = parts::gpuLabel(app, count, kCounterSize, kReserveNumberW, 16, 0xFFFFFF);
            made->setFontName(GpuHelper::getBorderFontNum(app.scaleVNumber(kCounterSize)));
            numbers_.push_back(std::move(made));
        }
        const bool here = at < numbersWere;
        std::swap(numbers_[from], numbers_[at]);
        if (!here && from < numbersWere) {
            // A spare one taken ahead of the last page's: the one it swapped
            // with goes back among those still on the screen.
            std::swap(numbers_[at], numbers_[numbersWere]);
            ++numbersWere;
        }
        ++numbersShown_;
        const auto& number = numbers_[from];
        if (number->text() != count) number->setText(count);
        if (number->name() != slot.numberName) number->setName(slot.numberName);
        number->setPosition(counter->x() + counterW / 2 - app.scaleVNumber(kReserveNumberW) / 2,
                            counter->y() - app.scaleVNumber(kNumberAbove));
        onTop(number, here);
    });
    raiseChildren(raised);
    // Those of the last page's marks this page had no use for leave the
    // screen, kept for a page that has more stacks to mark.
    for (size_t n = 0; n < markSlots_.size(); ++n) {
        MarkSlot& slot = markSlots_[n];
        const bool bannerNow = n < bannerUsed.size() && bannerUsed[n];
        if (slot.bannerShown && !bannerNow && slot.banner) slot.banner->removeFromParent();
        slot.bannerShown = bannerNow;
        if (slot.counterShown && n >= counters && slot.counter) slot.counter->removeFromParent();
        slot.counterShown = n < counters;
    }
    for (size_t n = numbersShown_; n < numbersWere; ++n) numbers_[n]->removeFromParent();
    // Matched by owner, not locked: a lock counts a view up and down again,
    // for every face kept, on every page. Only a view that was kept hidden
    // can be among them.
    std::erase_if(keptFaces_, [&](const std::weak_ptr<VHCardInstanceEx>& kept) {
        return kept.expired() ||
               std::any_of(cameBack.begin(), cameBack.end(), [&kept](const Card& c) {
                   return !kept.owner_before(c) && !c.owner_before(kept);
               });
    });
    for (const Card& card : reserveShown_) {
        if (!isOnPage(card.get())) keepFaceOffPage(card);
    }
    reserveShown_ = std::move(shown);
    cardTypesFound = std::max(0, stackNo);
    // A reply took the page's last stacks: the last page that still has
    // some shows instead of an empty one.
    if (stackNo >= 0 && stackNo < first && cardsPerRow > 0) {
        activeReserveIdx = stackNo / cardsPerRow * cardsPerRow;
        reorderReserveCards();
    }
}

void VHDeckEx::keepFaceOffPage(const Card& card) {
    card->releasePicture();
    // Held hidden where it lies rather than taken off the stage: hidden it is
    // neither drawn nor touched, and leaving and coming back walked the whole
    // face for stage listeners on every page.
    card->setVisible(false);
    keptFaces_.push_back(card);
    const size_t bound = kKeptFacePages * static_cast<size_t>(std::max(1, cardsPerRow));
    while (keptFaces_.size() > bound) {
        const auto oldest = keptFaces_.front().lock();
        keptFaces_.pop_front();
        // A view disposed by a reply, or shown again, is not this list's to
        // tear down (one that left the reserve left the list with it).
        if (!oldest || oldest->cardDisposed() || oldest->visible()) continue;
        if (oldest->parent().get() == this) removeChild(oldest);
        if (!oldest->parent()) oldest->unloadCardTexture();
    }
}

void VHDeckEx::showUnder(const Card& card) {
    if (!card || !card->definitionCode || !reserveCards) return;
    const std::string& code = *card->definitionCode;
    bool passed = false;
    DeckCard* next = reserveCards->find(code, [&](const DeckCard& c) {
        if (passed) return true;
        passed = c.view == card;
        return false;
    });
    if (!next) return;
    const Card& under = viewOf(*next, code);
    if (!under) return;
    if (under->parent().get() == this) {
        if (under->visible()) return;
        // Kept hidden from an earlier page: it goes beneath the lifted one
        // as a view that was never shown does.
        removeChild(under);
    }
    showLight(under);
    under->setVisible(true);
    under->setPosition(card->x(), reservePoint);
    addChildAt(under, std::max(0, childIndex(card.get())));
    // The next layout tears it down with the page's other views; a face
    // kept from an earlier page is held once, as shown.
    std::erase_if(keptFaces_, [&](const std::weak_ptr<VHCardInstanceEx>& kept) {
        return kept.lock() == under;
    });
    reserveShown_.push_back(under);
}

void VHDeckEx::finishDestroy(const Card& card) {
    // A zoom still growing or shrinking would finish on a card that left it.
    stopZoomTween();
    if (!card && lastZoomedCard) {
        lastZoomedCard->setWidth(originalZoomedW);
        lastZoomedCard->setHeight(originalZoomedH);
        lastZoomedCard->fixFontSizes();
    }
    setZoomButtonsVisibility(false);
    if (card) {
        forgetCard(card);
        disposeCardView(card);
    }
    bringUpControls();
    if (auto dim = childByName("backDisable")) removeChild(dim, true);
    hideCardInfo();
    allowClicks = true;
    isInZoomMode = false;
    lastZoomedCard.reset();
    lastCardClicked.reset();
}

}  // namespace vh
