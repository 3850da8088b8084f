// Bytes become the server's side of a session with the own kingdom and the
// list of kingdoms, through the real client: the first byte chooses the
// player's role and what he does between the two halves (page, choose,
// promote, demote, banish, leave, refresh, enrol), the rest arrives on the
// world connection as whatever packages it frames into, or as the rows of
// the reply the screen asked for. Every row shown is then pressed. Nothing
// may crash, no page may show more rows than its pool and neither screen
// ever holds one key twice.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "ScreenRun.h"
#include "core/ReplyWait.h"
#include "screens/kingdoms/VHKingdom.h"
#include "screens/kingdoms/VHKingdoms.h"

namespace {

template <class Rows>
void expectUnique(const Rows& rows) {
    std::set<std::string> keys;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!keys.insert(rows.at(i).at(0)).second) std::abort();
    }
}

template <class Slots>
void expectPool(const Slots& slots, size_t perPage) {
    if (slots.size() != perPage) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static vh::fuzz::PlainClient shared;
    auto& app = shared.client.app;
    auto& clock = shared.run.clock;
    const auto frame = [&] { shared.client.frame(); };
    vh::fuzz::ScreenRun in(shared.client, data, size);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    const std::string& text = in.text;
    app->globalPlayer = "Rex";
    app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomId = std::string("K1"); });
    const int roles[] = {8, 16, 32, 0};
    app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomRole = roles[mode & 3]; });

    const auto feed = [&](std::string_view part) { in.feed(part); };
    // The bytes as they come, or as the rows of the list the screen asked for.
    const auto feedAs = [&](const char* rule, std::string_view part) {
        in.feedAs(mode & 4, rule, part);
    };

    auto kingdom =
        std::dynamic_pointer_cast<vh::VHKingdom>(app->transitionTo(std::nullopt, "VHKingdom"));
    if (!kingdom) std::abort();
    feedAs("clan.rgetclanmembers", in.part(0, 2));
    if (!kingdom->isUnloaded) {
        expectUnique(kingdom->serverMatches);
        for (const auto& slot : kingdom->duels) {
            if (slot->visible()) slot->btnSelectClicked();
        }
        switch ((mode >> 3) % 6) {
            case 0:
                kingdom->scrollerDownRClicked();
                break;
            case 1:
                kingdom->memberAction(vh::VHKingdom::Action::Promote);
                break;
            case 2:
                kingdom->memberAction(vh::VHKingdom::Action::Demote);
                break;
            case 3:
                kingdom->memberAction(vh::VHKingdom::Action::Banish);
                break;
            case 4:
                kingdom->btnLeaveClicked();
                kingdom->dialogOptionClosed(true);
                break;
            default:
                kingdom->btnUnselectClicked();
                kingdom->scrollerDownLClicked();
                break;
        }
        feed(in.part(1, 2));
    }
    if (!kingdom->isUnloaded) {
        expectUnique(kingdom->serverMatches);
        expectPool(kingdom->duels, vh::VHKingdom::kPerPage);
    }
    clock.advance(vh::kReplyWaitMs + 1);
    frame();
    app->unloadAllScreens();

    if (mode & 64) app->player().apply([](vh::PlayerRecord& r) { r.globalKingdomId.reset(); });
    auto list =
        std::dynamic_pointer_cast<vh::VHKingdoms>(app->transitionTo(std::nullopt, "VHKingdoms"));
    if (!list) std::abort();
    feedAs("clan.rsearchclan", text);
    if (!list->isUnloaded) {
        expectUnique(list->serverMatches);
        for (int page = 0; page < 3 && !list->isUnloaded; ++page) {
            for (const auto& slot : list->duels) {
                if (slot->visible()) slot->btnEnrolClicked();
            }
            list->scrollerDownRClicked();
        }
        if (!list->isUnloaded) {
            expectPool(list->duels, vh::VHKingdoms::kPerPage);
            if (mode & 128) list->btnRefreshClicked();
        }
    }
    feed(text);
    clock.advance(vh::kReplyWaitMs + 1);
    frame();
    app->unloadAllScreens();
    return 0;
}
