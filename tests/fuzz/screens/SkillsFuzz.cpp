// Bytes become the server's side of a session with the training camp,
// through the real client: the first byte chooses the player's level and
// whether the bytes come as they are or as the rows of the list shown; the
// rest arrives on the world connection in eight slices, and after each the
// player taps what the slice's first byte names (a row, Learn, +1, +5,
// Reallocate and its answer, a list, a scroll, a drag). Nothing may crash,
// every row keeps exactly one sphere and the list shown keeps its rows.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ScreenRun.h"
#include "core/ReplyWait.h"
#include "screens/progress/VHSkillSlot.h"
#include "screens/progress/VHSkills.h"

namespace {

const char* const kLists[] = {"skill.getplayerskillsvalues", "player.getskillwisdom"};

void tap(vh::VHSkills& s, uint8_t move) {
    const size_t rows = s.skills.size();
    switch (move % 12) {
        case 0:
        case 1:
            if (rows > 0) s.zoomSlot(s.skills[(move >> 4) % rows]);
            break;
        case 2:
            s.btnLearnSkillClicked();
            break;
        case 3:
            s.plus1Clicked();
            break;
        case 4:
            s.plus5Clicked();
            break;
        case 5:
            s.btnResetClicked();
            break;
        case 6:
            s.dialogOptionClosed((move & 16) != 0);
            break;
        case 7:
            s.btnPowerClicked();
            break;
        case 8:
            s.btnObjectClicked();
            break;
        case 9:
            s.btnAvatarClicked();
            break;
        case 10:
            if (move & 16) {
                s.scrollerDownRClicked();
            } else {
                s.scrollerDownLClicked();
            }
            break;
        default:
            if (rows > 0) s.slotClicked(s.skills[(move >> 4) % rows]);
            s.mouseIsDown(100);
            s.mouseIsUp(100.0f + static_cast<float>(static_cast<int8_t>(move)));
            break;
    }
}

void check(const vh::VHSkills& s) {
    const size_t expected = vh::skills::codesOf(s.shownList()).size();
    if (s.skills.size() != expected) std::abort();
    for (const auto& row : s.skills) {
        int spheres = 0;
        for (const auto& c : row->children()) spheres += c->name() == "stateBack";
        if (spheres != 1) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static vh::fuzz::PlainClient shared;
    auto& c = shared.client;
    auto& app = c.app;
    auto& clock = shared.run.clock;
    vh::fuzz::ScreenRun in(c, data, size);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = 1 + mode % 4; });
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLearnPoints = 10; });
    app->player().apply([](vh::PlayerRecord& r) {
        r.globalForbidenSkills.emplace();
        (*r.globalForbidenSkills)["SKILL-A-MULLIGAN"] = "1";
    });

    auto screen =
        std::dynamic_pointer_cast<vh::VHSkills>(app->transitionTo(std::nullopt, "VHSkills"));
    if (!screen) std::abort();
    const std::string& text = in.text;
    const size_t slice = text.size() / 8 + 1;
    for (size_t at = 0; at < text.size() && !screen->isUnloaded; at += slice) {
        const std::string part = text.substr(at, slice);
        in.feedAs(mode & 8, kLists[(mode >> 4) & 1], part, 3);
        // A reallocation's fresh screen takes this one's place.
        if (screen->isUnloaded) {
            screen = std::dynamic_pointer_cast<vh::VHSkills>(
                app->classicScreens().childByName("VHSkills"));
            if (!screen) break;
        }
        check(*screen);
        tap(*screen, static_cast<uint8_t>(part.empty() ? 0 : part[0]));
        check(*screen);
    }
    // The ball lands, the bursts fade and unanswered actions give up.
    clock.advance(vh::kReplyWaitMs + 1);
    for (int i = 0; i < 3; ++i) c.frame();
    app->unloadAllScreens();
    return 0;
}
