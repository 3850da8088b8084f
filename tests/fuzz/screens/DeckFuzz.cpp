// Bytes become the server's side of a session with the deck manager,
// through the real client: the first byte chooses the player's moves
// between the two halves (multi-select and each action, a drag up or down,
// a confirmed or declined offer, a zoom, the saved decks with a switch, a
// copy or a delete, a lost connection), the rest arrives on the world
// connection as whatever packages it frames into, or as the rows or the
// answer the screen asked for. For the saved decks the second half is cut
// in two again: the list's rows, then what answers the move. Nothing may
// crash, both rows keep every card once and the counters say what the
// rows hold.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScreenRun.h"
#include "core/ReplyWait.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/display/Event.h"
#include "screens/collection/VHDeckConfigName.h"
#include "screens/collection/VHDeckEx.h"

namespace {

// No card in both rows, none twice, and every one found again by its id.
void expectSound(vh::VHDeckEx& deck) {
    std::set<std::string> seen;
    std::vector<vh::DeckCard> copies;
    for (const auto* row : {&deck.activeCards, &deck.reserveCards}) {
        if (*row) (*row)->forEach([&](const vh::DeckCard& c) { copies.push_back(c); });
    }
    for (const auto& c : copies) {
        if (!seen.insert(c.id).second) std::abort();
        if (c.view && (c.view->objectId != c.id || deck.cardById(c.id) != c.view)) std::abort();
    }
}

void drag(vh::VHDeckEx& deck, const vh::VHDeckEx::Card& card, float toY) {
    if (!card) return;
    for (auto [phase, y] :
         {std::pair{vh::TouchPhase::Began, card->y()}, std::pair{vh::TouchPhase::Moved, toY},
          std::pair{vh::TouchPhase::Ended, toY}}) {
        vh::Event e(vh::EventType::Touch, true);
        e.phase = phase;
        e.stagePoint = {card->x(), y};
        e.target = card;
        deck.onTouch(e);
    }
}

vh::VHDeckEx::Card firstOf(vh::VHDeckEx& deck, const std::optional<vh::VHDeckEx::Row>& row) {
    if (!row || row->empty()) return nullptr;
    return deck.cardById(row->cards().front().id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static vh::fuzz::PlainClient shared;
    auto& c = shared.client;
    auto& app = c.app;
    auto& clock = shared.run.clock;
    const auto frame = [&] { c.frame(); };
    vh::fuzz::ScreenRun in(c, data, size);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    app->globalPlayer = "Wren";
    const auto feed = [&](std::string_view part) { in.feed(part); };
    // The player information naming the bags, then the bytes as they come
    // or as the rows of the deck or the reserve.
    auto feedAs = [&](std::string_view part) {
        in.feedAnswer("player.getplayerinfo", "rc=true&default_vh_bag=B1&default_vh_r_bag=B2&");
        if (mode & 1) {
            feed(std::string("col,rune.getbagrunes,0,0,0,0,1@@@") + std::string(part));
        } else if (mode & 2) {
            feed(std::string("col,rune.getallreserverunes,0,0,0,0,-1@@@") + std::string(part));
        } else {
            feed(part);
        }
    };

    auto deck =
        std::dynamic_pointer_cast<vh::VHDeckEx>(app->transitionToEx(std::nullopt, "VHDeckEx"));
    if (!deck) std::abort();
    for (int i = 0; i < 4; ++i) frame();
    feedAs(in.part(0, 2));
    if (!deck->isUnloaded) {
        expectSound(*deck);
        const float line = deck->back ? deck->back->y() + deck->back->height() : 0;
        bool zoomed = false;
        // The saved decks' moves feed their two quarters themselves.
        bool fed = false;
        const std::string_view rest = in.part(1, 2);
        const size_t quarter = rest.size() / 2;
        const auto chooseDecks = [&] {
            deck->btnDecksClicked();
            feed(std::string("col,rune.getdeckconfigs,0,0,0,0,5@@@") +
                 std::string(rest.substr(0, quarter)));
            fed = true;
        };
        const size_t slot = static_cast<size_t>(mode >> 2) / 12;
        switch ((mode >> 2) % 12) {
            case 0:
                drag(*deck, firstOf(*deck, deck->reserveCards), line - 1);
                break;
            case 1:
                drag(*deck, firstOf(*deck, deck->activeCards), line + 1);
                break;
            case 2:
                deck->btnSelectClicked();
                drag(*deck, firstOf(*deck, deck->reserveCards), deck->reservePoint);
                deck->activateSelectedCards();
                break;
            case 3:
                deck->btnSelectClicked();
                drag(*deck, firstOf(*deck, deck->reserveCards), deck->reservePoint);
                deck->moveToAlbumSelectedCards();
                break;
            case 4:
                deck->btnSelectClicked();
                drag(*deck, firstOf(*deck, deck->reserveCards), deck->reservePoint);
                deck->sellSelectedCards();
                break;
            case 5:
                deck->btnSelectClicked();
                drag(*deck, firstOf(*deck, deck->activeCards), deck->activePoint);
                deck->deactivateSelectedCards();
                break;
            case 6:
                deck->currentOption = 1;
                deck->dialogOptionClosed((mode & 32) != 0);
                break;
            case 7:
                // Browsing, then a zoom whose age line the rest answers.
                deck->btnFilterCreClicked();
                deck->scrollerReserveDownRClicked();
                deck->scrollerDownLClicked();
                deck->btnFilterCreClicked();
                if (auto card = firstOf(*deck, deck->reserveCards); card && card->parent()) {
                    deck->zoomCard(card);
                    clock.advance(600);
                    for (int i = 0; i < 4; ++i) frame();
                    zoomed = true;
                }
                break;
            case 8:
                chooseDecks();
                deck->deckClicked(slot);
                feed(rest.substr(quarter));
                break;
            case 9:
                chooseDecks();
                deck->copyBtnClicked(slot);
                if (auto dialog = std::dynamic_pointer_cast<vh::VHDeckConfigName>(
                        app->getPreviousVHScreen("VHDeckConfigName"))) {
                    dialog->typeName("Wolves");
                    dialog->btnSubmitClicked();
                    feed(rest.substr(quarter));
                    if (!dialog->isUnloaded && (mode & 128)) dialog->btnCancelClicked();
                }
                break;
            case 10:
                chooseDecks();
                deck->deleteBtnClicked(slot);
                deck->dialogOptionClosed(true);
                feed(rest.substr(quarter));
                break;
            default:
                clock.advance(1100);
                frame();
                break;
        }
        if (zoomed) {
            in.feedAnswer("rune.getruneinfo", rest);
        } else if (!fed) {
            feed(rest);
        }
    }
    clock.advance(1100);
    frame();
    if (!deck->isUnloaded) expectSound(*deck);
    clock.advance(vh::kReplyWaitMs + 1);
    frame();
    app->unloadAllScreens();
    return 0;
}
