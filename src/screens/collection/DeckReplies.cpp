// The deck manager's loading chain and the answers to its moves, sales,
// album transfers and skill learning.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "api/APIPackage.h"
#include "core/Vorhast.h"
#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/classic/TextField.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/collection/VHDeckEx.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/VHCardInfo.h"
#include "utils/RequestText.h"
#include "utils/TextNumbers.h"

namespace vh {

namespace {

// A row shorter than expected reads as empty text instead of being read past its end.
std::string column(const APIPackage::Row& row, size_t i) {
    return i < row.size() ? std::string(row[i]) : std::string();
}

// The kind a copy's view would have: the face-down card and an unknown
// definition are creatures.
deck::Kind kindOfCode(const CardViewServices& services, std::string_view code) {
    if (code == "NONE") return deck::Kind::Creature;
    const CardPtr definition = services.getCardDefinition(code);
    const double type = skillNumber(definition ? definition->value("TYPE") : std::string());
    // A type of 2 is a power and 4 an object; any other number, such as 3, falls back to creature.
    return type == 2 ? deck::Kind::Power : type == 4 ? deck::Kind::Object : deck::Kind::Creature;
}

// A server value that names a bag: kept only when it can go into a request.
std::optional<std::string> bagOf(const std::optional<std::string>& value) {
    if (!value || !deck::isDeckToken(*value)) return std::nullopt;
    return value;
}

}  // namespace

// Builds the view for one copy: bagArrived asks for a complete one, viewOf for a bare record that
// showLight finishes later. Null means that no view can be made, and callers must allow for it.
VHDeckEx::Card VHDeckEx::buildCard(const std::string& id, const std::string& code, bool full) {
    if (!parentVorhast) return nullptr;
    Vorhast& app = *parentVorhast;
    const auto& services = app.cardViews();
    if (!services) return nullptr;
    CardPtr definition = services->getCardDefinition(code);
    Card card = makeCardView(services, code, definition);
    // Both paths need these two: copyOf finds the stack by the code, and idsOf takes the id for
    // requests.
    card->definitionCode = code;
    card->objectId = id;
    if (!full) {
        // A reserve copy is a record until its page first shows it: a
        // large reserve makes no pictures or layers for copies nobody sees.
        card->cardDefinition = std::move(definition);
        card->setPosition(app.stageW, reservePoint);
        return card;
    }
    card->contructCard(code);
    card->initMe();
    card->setWidth(static_cast<float>(cardsW));
    card->setHeight(static_cast<float>(cardsH));
    card->fixFontSizes();
    card->loadCardTexture();
    card->updateIsForbidenWithUserSession();
    return card;
}

// Completes a view that was made as a bare record. One that is already constructed, or has its
// name field, skips that part and only loads its texture.
void VHDeckEx::showLight(const Card& card) {
    if (!card->autoConstruct && !card->cardName && card->definitionCode) {
        card->setAutoconstruct(*card->definitionCode);
        card->initMe();
        card->setWidth(static_cast<float>(cardsW));
        card->setHeight(static_cast<float>(cardsH));
        card->fixFontSizes();
    }
    card->loadCardTexture();
}

// The index gives the id's definition code, so only that code's stack has to be searched in each
// row. No view is made here, unlike in cardById.
const DeckCard* VHDeckEx::copyById(const std::string& id) const {
    const std::string* code = byId_.find(id);
    if (!code) return nullptr;
    const auto sameId = [&id](const DeckCard& c) { return c.id == id; };
    for (const auto* row : {&activeCards, &reserveCards}) {
        if (!*row) continue;
        if (const DeckCard* copy = (*row)->find(*code, sameId)) return copy;
    }
    return nullptr;
}

// Makes the view on first use and stores it in the copy, so later calls return the same one. If it
// cannot be made the result is null, and the next call tries again.
const VHDeckEx::Card& VHDeckEx::viewOf(DeckCard& copy, const std::string& code) {
    if (!copy.view) copy.view = buildCard(copy.id, code, false);
    return copy.view;
}

VHDeckEx::Card VHDeckEx::cardById(const std::string& id) {
    const DeckCard* copy = copyById(id);
    if (!copy) return nullptr;
    // The copy belongs to a row of this object, which is not const here, so giving it a view is
    // allowed. The second lookup cannot fail, since copyById has just found the same id.
    return viewOf(const_cast<DeckCard&>(*copy), *byId_.find(id));
}

// One flat list across the stacks; moveAnswered uses its positions to find the neighbour of a card
// that left.
std::vector<VHDeckEx::Card> VHDeckEx::activeViews() const {
    std::vector<Card> out;
    if (!activeCards) return out;
    out.reserve(activeCards->size());
    activeCards->forEach([&](const DeckCard& c) { out.push_back(c.view); });
    return out;
}

const DeckCard* VHDeckEx::copyOf(const std::optional<Row>& row, const Card& card) {
    // Refusing a null card matters: reserve records without a view hold null too and would
    // otherwise match it.
    if (!row || !card || !card->definitionCode) return nullptr;
    return row->find(*card->definitionCode, [&card](const DeckCard& c) { return c.view == card; });
}

// Takes the copy out of the row but leaves its id in byId_, so a card that only changes rows can
// still be found by id.
bool VHDeckEx::removeCopyOf(std::optional<Row>& row, const Card& card) {
    if (!row || !card) return false;
    // A face kept off the reserve's page is held for that page alone.
    std::erase_if(keptFaces_, [&card](const std::weak_ptr<VHCardInstanceEx>& kept) {
        return kept.lock() == card;
    });
    return row->removeIf(card->definitionCode.value_or(""),
                         [&card](const DeckCard& c) { return c.view == card; });
}

// For cards that leave the deck for good. As long as an id stays in byId_, bagArrived passes over
// rows that name it.
void VHDeckEx::forgetCard(const Card& card) {
    if (card && card->objectId) byId_.erase(*card->objectId);
}

// The first answer starts the loading chain: the bag is asked for, and its answer asks for the
// card limit and the reserve. Later answers only renew the deck name and the gold.
void VHDeckEx::playerInfoArrived(const APIPackage& p) {
    const auto config = p.getParam("default_vh_bag_deck_config");
    if (config) {
        duelBagConfig = config;
        if (selectedDeckConfigLabel) {
            selectedDeckConfigLabel->setText(" - " + text(*config) + " - ");
        }
    }
    if (!firstGetPlayerInfo) {
        if (goldLabel && parentVorhast) {
            goldLabel->setText(std::to_string(parentVorhast->globalPlayerGold));
        }
        return;
    }
    firstGetPlayerInfo = false;
    duelBagId = bagOf(p.getParam("default_vh_bag"));
    // May stay empty when the value is missing or unfit; reservePageArrived then takes the bag
    // from its rows.
    reserverBagId = bagOf(p.getParam("default_vh_r_bag"));
    askBag();
}

void VHDeckEx::askBag() {
    // Without a fit bag id the chain stops here. The id can be joined straight into the request
    // because bagOf let only a plain token through.
    if (!parentVorhast || !duelBagId) return;
    parentVorhast->ask("rune.getbagrunes", "bag=" + *duelBagId, self<VHDeckEx>(),
                       &VHDeckEx::bagArrived);
}

void VHDeckEx::askReserve() {
    if (!parentVorhast) return;
    parentVorhast->ask("rune.getallreserverunes", "", self<VHDeckEx>(),
                       &VHDeckEx::reservePageArrived);
}

void VHDeckEx::bagArrived(const APIPackage& p) {
    if (!isSelectMode) showButton(btnDecks, true);
    if (!activeCards) {
        // An optional without a value means the row is not loaded, while an empty row means it is
        // loaded and has no cards. Setting it here also makes the limit and the reserve be asked
        // for just once per load.
        activeCards.emplace();
        if (auto loading = childByName("LOADING_ACTIVE_CARDS")) loading->setVisible(false);
        if (duelBagId) {
            parentVorhast->ask("rune.getmaxbagunits", "bag=" + *duelBagId, self<VHDeckEx>(),
                               &VHDeckEx::maxArrived);
        }
        // Marks the total as unknown until a reserve answer states one; set before asking so that
        // an old total cannot be used.
        totalReserveCollectionCount = -1;
        askReserve();
    }
    for (int i = 0; i < p.getRowCnt(); ++i) {
        const APIPackage::Row* row = p.getRow(i);
        if (!row) continue;
        const std::string id = column(*row, 0);
        const std::string code = column(*row, 1);
        if (!deck::isDeckToken(id) || !deck::isDeckToken(code) || byId_.contains(id)) continue;
        // The view is made before the id is recorded, so a row whose view fails leaves no id
        // behind without a copy.
        Card card = buildCard(id, code, true);
        if (!card) continue;
        byId_.insert(id, code);
        addChild(card);
        pushCardToActive(card);
    }
    reorderActiveCards();
    bringUpControls();
}

void VHDeckEx::maxArrived(const APIPackage& p) {
    // Passing the value through a number leaves only digits and a sign for display, and a missing
    // limit shows as 0.
    maxActiveCards = std::to_string(textToIntTruncated(p.getParam("max").value_or("0")));
    recountActiveCards();
}

// Works in three passes over one answer: the ids go into byId_, repeated ids are dropped, and then
// the records are made stack by stack. Views are left for the moment a copy reaches a page.
void VHDeckEx::reservePageArrived(const APIPackage& p) {
    if (totalReserveCollectionCount == -1 && p.totalCollectionCount() >= 0) {
        totalReserveCollectionCount = p.totalCollectionCount();
    }
    if (!reserveCards) {
        if (auto loading = childByName("LOADING_RESERVE_CARDS")) loading->setVisible(false);
        reserveCards.emplace();
        reserveRowsSeen_ = 0;
    }
    // Without card views no copy could ever be shown: the rows are dropped
    // as a view that cannot be made drops its row.
    const std::shared_ptr<CardViewServices> services =
        parentVorhast ? parentVorhast->cardViews() : nullptr;
    // Bounded by the rows that came, never by a total the server states.
    if (services) {
        byId_.reserve(byId_.size() + static_cast<size_t>(p.getRowCnt()));
        // Opens the batch that appendRow fills and endRows closes; repeats within the batch may
        // come to light only at the end.
        byId_.beginRows();
    }
    // The parse read the reply's megabytes long before, so a row's texts
    // come from memory, and so does the id's bit of the batch (or its slot
    // among the thousands of earlier pages): both are asked for rows ahead
    // (the texts twice as far), so that they are at hand when their row's
    // turn comes.
    constexpr int kAhead = 8;
    constexpr int kRing = 2 * kAhead;
    // Each hash is stored 8 rows before it is read, so at most 9 are in use at once and 16 slots
    // never clash. Row 20 is written to slot 4 while row 12 is handled, long after row 4 was read
    // from it.
    std::array<uint32_t, kRing> hashes{};
    const auto idOf = [&p](int i) -> const std::string_view* {
        const APIPackage::Row* row = p.getRow(i);
        return row && row->size() >= 2 ? &(*row)[0] : nullptr;
    };
    const auto ask = [&](int i) {
        // A missing or short row leaves an old hash in its slot, which does no harm because the
        // main loop skips such rows before reading it.
        if (const std::string_view* id = idOf(i)) {
            const uint32_t hash = deck::IdIndex::hashOf(*id);
            hashes[static_cast<size_t>(i % kRing)] = hash;
            byId_.fetchSlot(hash);
        }
    };
    // The id and the 'new' mark, the first and last text a row is read
    // for, may stand in two lines of memory.
    const auto fetchTexts = [&p](int i) {
        // Near the end of the main loop this is called with numbers past the last row, so getRow
        // has to answer null for those.
        const APIPackage::Row* row = p.getRow(i);
        if (!row || row->empty()) return;
        __builtin_prefetch((*row)[0].data());
        __builtin_prefetch((*row)[std::min<size_t>(3, row->size() - 1)].data());
    };
    const int rows = p.getRowCnt();
    // Fills the lead for the first rows: 16 rows of text and 8 hashes. From then on each step of
    // the main loop adds one of each.
    for (int i = 0; i < std::min(2 * kAhead, rows); ++i) fetchTexts(i);
    for (int i = 0; i < std::min(kAhead, rows); ++i) ask(i);
    // Each kept row's code number, its 'new' mark in the top bit. The
    // records are made once every id went into the table: by then each
    // stack's count from this reply is known, so its block is sized once
    // and its copies are written one after the other, and the ids are read
    // back from the table's buffer, a few kilobytes in order, instead of the
    // reply's scattered rows.
    constexpr uint32_t kNewMark = 1u << 31;
    // Number and mark share one value: code number 5 with the mark is stored as 0x80000005, and
    // masking the top bit gives 5 back. Code numbers must therefore stay below 2 to the power of
    // 31.
    std::vector<uint32_t> kept;
    kept.reserve(services ? static_cast<size_t>(std::max(rows, 0)) : 0);
    std::vector<uint32_t> countOfCode;
    // The bag comes from the first kept row that names a fit one; a row
    // whose id may repeat an earlier one is kept or not only once all are
    // in, so the rows that may name it are noted until one that surely
    // stays does: (its place among the kept, its row).
    std::vector<std::pair<size_t, int>> bagRows;
    bool bagFound = reserverBagId.has_value();
    // The place in byId_ where this answer's ids begin. Once repeats are gone from both lists,
    // entry firstEntry + k belongs to kept[k]; the third pass depends on that match.
    const size_t firstEntry = byId_.size();
    for (int i = 0; i < rows; ++i) {
        fetchTexts(i + 2 * kAhead);
        if (i + kAhead < rows) ask(i + kAhead);
        const APIPackage::Row* row = p.getRow(i);
        if (!row) continue;
        // Counted before the row is judged, because the stated total is compared with this number:
        // if unusable rows were left out, the total would never be reached and the reserve never
        // laid out.
        ++reserveRowsSeen_;
        if (!services || row->size() < 2) continue;
        const std::string_view id = (*row)[0];
        const std::string_view code = (*row)[1];
        // Plain tokens hold none of a request's separators; the ids are
        // checked again, in full, when a move names them.
        if (!isPlainToken(id) || !isPlainToken(code)) continue;
        bool doubtful = false;
        const uint32_t codeNo =
            byId_.appendRow(id, hashes[static_cast<size_t>(i % kRing)], code, &doubtful);
        // Surely a repeat, so it takes no place in kept and needs no clearing up afterwards.
        if (codeNo == deck::IdIndex::kRepeated) continue;
        const bool isNew = row->size() > 3 && (*row)[3] == "1";
        if (!bagFound && row->size() > 2) {
            bagRows.emplace_back(kept.size(), i);
            // Collecting stops only at a row that surely stays and names a fit bag. A doubtful row
            // is noted, but the search goes on in case it is dropped later.
            bagFound = !doubtful && deck::isDeckToken((*row)[2]);
        }
        kept.push_back(codeNo | (isNew ? kNewMark : 0));
        // A code number met for the first time may lie past the end; the new places start at 0.
        if (codeNo >= countOfCode.size()) countOfCode.resize(codeNo + 1, 0);
        ++countOfCode[codeNo];
    }
    if (services) {
        // The rows whose id an earlier one of the reply had: the first
        // copy of an id is the one kept.
        const std::vector<uint32_t> repeated = byId_.endRows();
        // The numbers in repeated are places in kept as it stands now, so the counts must be
        // corrected before the list is closed up.
        for (const uint32_t k : repeated) --countOfCode[kept[k] & ~kNewMark];
        size_t next = 0;
        size_t to = 0;
        // Walks both lists side by side, which needs repeated in rising order: with A, B, C, D
        // kept and places 1 and 3 repeated, A and C remain in their order.
        for (size_t k = 0; k < kept.size(); ++k) {
            if (next < repeated.size() && repeated[next] == k) {
                ++next;
                continue;
            }
            kept[to++] = kept[k];
        }
        kept.resize(to);
        // The places noted in bagRows are those from before the closing up, hence the test against
        // repeated. The first surviving row with a fit name wins.
        for (const auto& [k, i] : bagRows) {
            if (reserverBagId) break;
            if (std::binary_search(repeated.begin(), repeated.end(), k)) continue;
            reserverBagId = bagOf(std::string((*p.getRow(i))[2]));
        }
    }
    // The stacks found so far by their code's number: a reply holds many
    // copies of few definitions.
    std::vector<Row::Stack*> stackOfCode(countOfCode.size(), nullptr);
    // Without card views nothing was kept, so this loop does not run and the services used inside
    // it are present whenever it does.
    for (size_t k = 0; k < kept.size(); ++k) {
        const uint32_t codeNo = kept[k] & ~kNewMark;
        // A record only: its view is made when the copy reaches a page.
        const std::string_view id = byId_.idAt(firstEntry + k);
        const bool isNew = (kept[k] & kNewMark) != 0;
        if (isNew) newCards.emplace(id, id);
        // Further copies of a definition go straight onto the remembered stack, with no search by
        // code.
        if (Row::Stack* stack = stackOfCode[codeNo]) {
            reserveCards->emplaceOnto(*stack, isNew, std::string(id), nullptr);
            continue;
        }
        const std::string& code = byId_.codeOf(codeNo);
        Row::Stack& stack = reserveCards->pushOf(
            DeckCard{std::string(id), nullptr}, code, [&] { return kindOfCode(*services, code); },
            isNew);
        // One less than the count because pushOf has already added the first copy: 40 copies need
        // room for 39 more.
        stack.cards.reserveMore(countOfCode[codeNo] - 1);
        // The pointer is used while later codes add stacks to the same row, so a stack must keep
        // its address when the row grows.
        stackOfCode[codeNo] = &stack;
    }
    // With a total of 250 and pages of 100, the layout waits for the third page. If no total was
    // given, each answer lays out the reserve, since none can be known as the last.
    if (totalReserveCollectionCount == -1 || reserveRowsSeen_ >= totalReserveCollectionCount) {
        reorderReserveCards();
    }
    bringUpControls();
    recountReserveCards();
    // Set from the first page on; until then onTouch treats a release as blocked.
    allowClicks = true;
}

// Hands over the move that an answer belongs to and removes it from the list. Nothing is returned
// for a serial that checkLostMoves has dropped, so a late answer changes nothing. The wait dialog
// closes with the last open move.
std::optional<VHDeckEx::PendingMove> VHDeckEx::takePending(uint64_t serial) {
    auto found = std::find_if(pending_.begin(), pending_.end(),
                              [serial](const PendingMove& m) { return m.serial == serial; });
    if (found == pending_.end()) return std::nullopt;
    PendingMove move = std::move(*found);
    pending_.erase(found);
    refreshLastMoveCards();
    if (pending_.empty()) closeDialogWait();
    return move;
}

// Rebuilt whole from pending_, so the two lists cannot drift apart.
void VHDeckEx::refreshLastMoveCards() {
    lastMoveCards.clear();
    for (const auto& m : pending_) {
        lastMoveCards.insert(lastMoveCards.end(), m.cards.begin(), m.cards.end());
    }
}

void VHDeckEx::layOutBoth() {
    reorderActiveCards();
    reorderReserveCards();
}

// Applies the answer to a move. Each card's present row decides which way it goes, not the stored
// direction, and a card found in neither row is passed over.
void VHDeckEx::moveAnswered(uint64_t serial, const APIPackage& p) {
    auto move = takePending(serial);
    if (!move) return;
    if (!p.rc()) {
        const std::string error = p.getParam("error").value_or("");
        std::optional<std::string> message;
        if (error == "BAG_ERROR_MAXRUNES_EXCEEDED") {
            message = text(move->toActive ? "VHDeck.BAG_ERROR_MAXRUNES_EXCEEDED_ACT"
                                          : "VHDeck.BAG_ERROR_MAXRUNES_EXCEEDED");
        } else if (error == "ERROR_NOTENOUGHT_SKILLS") {
            const auto skills = p.getParam("skill");
            const auto codes = deck::skillCodes(skills.value_or(""));
            const bool plain = std::all_of(codes.begin(), codes.end(), [](const std::string& c) {
                return deck::isDeckToken(c);
            });
            // The codes go into a request, so each must be a plain token. Select mode gets only
            // the message, because skillLearnt can repeat the move for a single remembered card,
            // not for a selection.
            if (skills && !isSelectMode && !codes.empty() && plain) {
                // Kept as received; the cost answer and each learning step split it again.
                lastSkillsChunk = *skills;
                parentVorhast->ask("player.learnskillcostmultiple", deck::skillCostParams(codes),
                                   self<VHDeckEx>(), &VHDeckEx::skillCostArrived);
            } else {
                message = text("VHDeck.ERROR_NOTENOUGHT_SKILLS3");
            }
        } else {
            message = text("VHDeck." + error);
        }
        if (!isInZoomMode) layOutBoth();
        // There is no message when the cost was asked for: that answer shows its own dialog.
        if (message) showDialogInfo(*message);
        return;
    }
    size_t toReserve = 0;
    Card lastToReserve;
    int lastPosition = -1;
    for (const Card& card : move->cards) {
        // The removal doubles as the test: it succeeds only for a card that was in the reserve,
        // which is thus on its way to the active row.
        if (removeCopyOf(reserveCards, card)) {
            // Closes the zoom with null because the view lives on in the other row; saleAnswered
            // passes the card itself when it is gone.
            if (isInZoomMode) finishDestroy(nullptr);
            std::erase(reserveShown_, card);
            // The view may still be a bare record, and the active row needs it complete.
            showLight(card);
            card->setWidth(static_cast<float>(cardsW));
            card->setHeight(static_cast<float>(cardsH));
            pushCardToActive(card);
            if (!card->parent()) addChild(card);
            setActiveCardFocused(card, true);
            card->setIsSelected(false);
        } else if (copyOf(activeCards, card)) {
            // The position has to be read before the removal, after which the card is no longer in
            // the list.
            const auto before = activeViews();
            const auto at = std::find(before.begin(), before.end(), card);
            lastPosition = static_cast<int>(at - before.begin());
            removeCopyOf(activeCards, card);
            // The focus must not stay on a card that has left the active row.
            if (lastActiveCardFocused == card) lastActiveCardFocused.reset();
            if (isInZoomMode) finishDestroy(nullptr);
            pushCardToReserve(card);
            card->setIsSelected(false);
            ++toReserve;
            lastToReserve = card;
        }
    }
    layOutBoth();
    recountActiveCards();
    recountReserveCards();
    btnCancelClicked();
    // A new focus is chosen only when exactly one card went to the reserve; after a group there is
    // no single neighbour to go to.
    if (toReserve != 1 || !activeCards) return;
    const std::string code = lastToReserve->definitionCode.value_or("");
    if (activeCards->copies(code) > 0) {
        setActiveCardFocusedByDefinition(code, true);
    } else if (lastPosition > 0 && !activeCards->empty()) {
        const auto now = activeViews();
        // The card before the one that left gets the focus: leaving from position 3 focuses
        // position 2. The upper bound keeps the index inside the shortened list, and a card that
        // left from position 0 sets no focus.
        const size_t at = std::min(static_cast<size_t>(lastPosition - 1), now.size() - 1);
        setActiveCardFocused(now[at], true);
    }
}

// Handles album transfers as well as sales. A failure keeps the cards and only brings the rows
// back in order.
void VHDeckEx::saleAnswered(uint64_t serial, const APIPackage& p) {
    auto move = takePending(serial);
    if (!move) return;
    if (!p.rc()) {
        showDialogInfo(text("VHDeck." + p.getParam("error").value_or("")));
        if (!isInZoomMode) layOutBoth();
        return;
    }
    for (const Card& card : move->cards) {
        // A card that is no longer in the reserve is left alone, so its view is not disposed of
        // here.
        if (!removeCopyOf(reserveCards, card)) continue;
        forgetCard(card);
        std::erase(reserveShown_, card);
        // The zoomed card is still on display, so it goes through finishDestroy, which gets the
        // card to end along with the zoom; the others are disposed of directly.
        if (isInZoomMode && card == lastZoomedCard) {
            finishDestroy(card);
        } else {
            disposeCardView(card);
        }
    }
    reorderReserveCards();
    recountReserveCards();
    btnCancelClicked();
    // The gold label is renewed in playerInfoArrived, and only a sale, not an album transfer, asks
    // for the player info again.
    if (move->kind == MoveKind::Sale) fetchPlayerInfo();
}

void VHDeckEx::skillCostArrived(const APIPackage& p) {
    closeDialogWait();
    Vorhast& app = *parentVorhast;
    if (!p.rc()) {
        showDialogInfo(text("VHDeck.ERROR_NOTENOUGHT_SKILLS2"));
        return;
    }
    std::string names;
    for (const auto& code : deck::skillCodes(lastSkillsChunk)) {
        if (!names.empty()) names += ", ";
        names += text(code + "_mname");
    }
    const int cost = textToIntTruncated(p.getParam("totalcost").value_or("0"));
    // Having exactly the cost is enough: 5 points pay for a cost of 5. A missing cost counts as 0.
    const bool enough = app.globalPlayerLearnPoints >= cost;
    std::string message = text("VHDeck.ERROR_NOTENOUGHT_SKILLS");
    parts::replaceFirst(message, "%1", names);
    parts::replaceFirst(message, "%2", std::to_string(app.globalPlayerLearnPoints));
    parts::replaceFirst(message, "%3", std::to_string(cost));
    parts::replaceFirst(message, "%4",
                        text(enough ? "VHDeck.ERROR_NOTENOUGHT_SKILLS_ENO"
                                    : "VHDeck.ERROR_NOTENOUGHT_SKILLS_NOTENO"));
    if (!enough) {
        // With too few points there is nothing to confirm, so the message is plain information and
        // clicks work again at once.
        allowClicks = true;
        showDialogInfo(message);
        return;
    }
    // Tells dialogOptionClosed that the open question is the one about learning. Clicks stay
    // blocked until it is answered and the learning has ended.
    currentOption = 1;
    allowClicks = false;
    showDialogOption(message);
}

void VHDeckEx::dialogOptionClosed(bool confirmed) {
    VHScreenEx::dialogOptionClosed(confirmed);
    const int option = currentOption;
    // Cleared before acting on the answer, so the next dialog does not inherit this question. The
    // value -1 means no learning question was open, which leaves a confirmed deck deletion.
    currentOption = -1;
    if (option == -1 && confirmed && deckToDelete && parentVorhast) {
        parentVorhast->ask("rune.deletedeckconfig", "name=" + *deckToDelete, self<VHDeckEx>(),
                           &VHDeckEx::deckDeleted);
        // Forgotten once asked for, so a later confirmation cannot delete the same deck again.
        deckToDelete.reset();
        return;
    }
    if (option != 1) return;
    if (!confirmed) {
        allowClicks = true;
        return;
    }
    showDialogWait(text("VHDeck.LEARNING_SKILL_WAIT"), true);
    // Skills are learnt one after the other: learnNextSkill asks for the one at this index and
    // skillLearnt moves the index on.
    currentSkillIndex = 0;
    learnNextSkill();
}

void VHDeckEx::learnNextSkill() {
    const auto codes = deck::skillCodes(lastSkillsChunk);
    if (currentSkillIndex < 0 || static_cast<size_t>(currentSkillIndex) >= codes.size()) return;
    parentVorhast->ask("player.learnskill", "code=" + codes[static_cast<size_t>(currentSkillIndex)],
                       self<VHDeckEx>(), &VHDeckEx::skillLearnt);
}

void VHDeckEx::skillLearnt(const APIPackage& p) {
    const std::string error = p.getParam("error").value_or("");
    // A skill the player already has counts as learnt, so the chain goes on. With three codes the
    // index runs 0, 1, 2, and at 3 the chain is finished.
    if (p.rc() || error == "ERROR_OBJECT_ALREADY_EXISTS") {
        ++currentSkillIndex;
        if (static_cast<size_t>(currentSkillIndex) < deck::skillCodes(lastSkillsChunk).size()) {
            learnNextSkill();
            return;
        }
        closeDialogWait();
        allowClicks = true;
        // The card is taken out before the retry, so a second failure does not find it here and
        // repeat without end. It is activated only if it is still in the reserve.
        if (Card card = std::move(lastCardIdToActivate)) {
            lastCardIdToActivate.reset();
            if (isReserveCard(card)) activateCard(card);
        }
        return;
    }
    // Any other error ends the chain: the remaining skills are not asked for and clicks are
    // released.
    closeDialogWait();
    allowClicks = true;
    if (error == "ERROR_NOT_ENOUGTH_LEVEL") {
        std::string message = text("VHDeck.ERROR_NOT_ENOUGTH_LEVEL");
        parts::replaceFirst(message, "%1", text(p.getParam("req_def").value_or("") + "_mname"));
        parts::replaceFirst(
            message, "%2",
            std::to_string(textToIntTruncated(p.getParam("req_level").value_or(""))));
        showDialogInfo(message);
        return;
    }
    showDialogInfo(text("VHDeck.LEARNING_SKILL_PROBLEM"));
}

void VHDeckEx::askRuneInfo(const Card& card) {
    if (!parentVorhast || !card || !card->objectId || !deck::isDeckToken(*card->objectId)) return;
    parentVorhast->ask("rune.getruneinfo", "id=" + *card->objectId, self<VHDeckEx>(),
                       &VHDeckEx::runeInfoArrived);
}

void VHDeckEx::runeInfoArrived(const APIPackage& p) {
    // The answer may come after the zoom was closed or its info panel hidden, and then there is
    // nowhere to show it.
    if (!p.rc() || !isInZoomMode || !lastZoomedCard || !cardInfo || !cardInfo->visible()) return;
    // Another card may be zoomed by now, so the answer must name the one on display; an answer
    // without an id is dropped too.
    if (!lastZoomedCard->objectId || p.getParam("id") != lastZoomedCard->objectId) return;
    if (!cardInfo->txtInfoDescExt2) return;
    // Numbers only: the line is markup, and the server's text is not.
    const std::string age = std::to_string(textToIntTruncated(p.getParam("AGE").value_or("")));
    const std::string duels = std::to_string(textToIntTruncated(p.getParam("DUELS").value_or("")));
    cardInfo->txtInfoDescExt2->setHtmlText(
        VHCardInfo::labelFormated(text("AGE") + ": ") + age + " Days" + "      " +
        VHCardInfo::labelFormated(text("DUELS") + ": ") + duels + "<br>");
}

// Throws away both rows and loads them again from the bag onwards. Emptying the optionals makes
// bagArrived treat its next answer as the first, so it asks for the limit and the reserve too.
void VHDeckEx::reloadRows() {
    for (auto* row : {&activeCards, &reserveCards}) {
        // A reserve copy may never have been given a view, so disposeCardView is also called with
        // null here.
        if (*row) (*row)->forEach([this](const DeckCard& c) { disposeCardView(c.view); });
        row->reset();
    }
    // Needed before the reload: bagArrived skips known ids, so old entries would keep the same
    // cards from coming back.
    byId_.clear();
    reserveShown_.clear();
    keptFaces_.clear();
    // These point to views that were just disposed of and would otherwise keep them in use.
    lastActiveCardFocused.reset();
    lastCardClicked.reset();
    lastCardIdToActivate.reset();
    cleanActiveCounters();
    dropReserveMarks(true);
    newBannesPos.clear();
    activeReserveIdx = 0;
    askBag();
}

// Looks for moves whose answer is no longer awaited. One such move is enough to drop them all and
// reload, because without its answer it is unknown which cards changed place.
void VHDeckEx::checkLostMoves() {
    if (pending_.empty() || !parentVorhast) return;
    const auto& answers = parentVorhast->answers();
    const std::weak_ptr<const void> me = weak_from_this();
    const bool lost = std::any_of(pending_.begin(), pending_.end(), [&](const PendingMove& m) {
        return !answers.isAwaiting(m.rule, me);
    });
    if (!lost) return;
    // Emptied first, so answers that still arrive find no serial and leave the reloaded rows
    // alone.
    pending_.clear();
    refreshLastMoveCards();
    closeDialogWait();
    // Has to come before the reload, since leaving select mode clears the ticks on the views that
    // the reload disposes of.
    if (isSelectMode) btnCancelClicked();
    reloadRows();
}

}  // namespace vh
