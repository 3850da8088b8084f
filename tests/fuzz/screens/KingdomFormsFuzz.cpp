// Bytes become the server's side of a session with the kingdom form, the
// invitation and the donation, through the real client: the first byte
// chooses the screen (a founding, an edit, the invitation or the
// donation), whether the rest arrives as framed packages or as the rows of
// the reply asked for, and the player's moves; a third of the rest is the
// body the content host gives every emblem preview, the rest arrives on the
// world connection. Nothing may crash, a form waiting for its answer never
// shows Submit, a donation's amount never falls below one and the amount
// kept is plain digits.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ScreenRun.h"
#include "core/ReplyWait.h"
#include "screens/kingdoms/KingdomInfo.h"
#include "screens/kingdoms/VHInviteToKingdom.h"
#include "screens/kingdoms/VHKingdom.h"
#include "screens/kingdoms/VHKingdomDonate.h"
#include "screens/kingdoms/VHNewEditKingdom.h"

namespace {

constexpr const char* kLogos = "http://content.test/clanlogos/";
constexpr const char* kDefault = "http://content.test/clanlogos/default_vh.png";

bool digitsOnly(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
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
    app->globalPlayer = "Rex";
    app->baseURLKingdomLogos = kLogos;
    app->baseURLKingdomDefaultLogo = kDefault;
    app->player().apply([&](vh::PlayerRecord& r) {
        r.globalKingdomId = std::string("K1");
        r.globalKingdomRole = 32;
    });

    const std::string& rest = in.text;
    const size_t third = rest.size() / 3;
    const std::string picture = rest.substr(0, third);
    const std::string text = rest.substr(third);
    shared.run.http->setBody(kDefault, picture);
    shared.run.http->setBody(std::string(kLogos) + "K1", picture);
    const auto feedAs = [&](const char* rule, std::string_view part) {
        (mode & 4) ? in.feedAnswer(rule, part) : in.feed(part);
    };
    const size_t half = text.size() / 2;
    const std::string_view first = std::string_view(text).substr(0, half);
    const std::string_view second = std::string_view(text).substr(half);

    switch (mode & 3) {
        case 0:
        case 1: {
            const bool editing = (mode & 3) == 1;
            vh::KingdomSeam::updateId =
                editing ? std::optional<std::string>("K1") : std::optional<std::string>();
            auto form = std::dynamic_pointer_cast<vh::VHNewEditKingdom>(
                app->transitionTo(std::nullopt, "VHNewEditKingdom"));
            if (!form) std::abort();
            if (editing) feedAs("clan.rgetclaninfo", first);
            for (int i = 0; i < 4; ++i) frame();
            if (!form->isUnloaded) {
                form->typeName("Newhold");
                if (mode & 8) form->permissionClicked(mode >> 5);
                form->btnSubmitClicked();
                if (mode & 16) form->btnPreviewClicked(true);
                feedAs(editing ? "clan.rupdateclan" : "clan.rcreateclan", second);
            }
            if (!form->isUnloaded && !form->allowClicks) {
                auto submit = form->childByName("btnSubmit");
                if (submit && submit->visible()) std::abort();
            }
            break;
        }
        case 2: {
            auto kingdom = std::dynamic_pointer_cast<vh::VHKingdom>(
                app->transitionTo(std::nullopt, "VHKingdom"));
            if (!kingdom) std::abort();
            kingdom->btnInviteClicked();
            auto invite = std::dynamic_pointer_cast<vh::VHInviteToKingdom>(
                app->getPreviousVHScreen("VHInviteToKingdom"));
            if (!invite) std::abort();
            invite->typeNick(std::string(first.substr(0, mode >> 4)));
            invite->btnSubmitClicked();
            feedAs("clan.rsendinvitation", second);
            if (!invite->isUnloaded && (mode & 8)) invite->btnCancelClicked();
            break;
        }
        default: {
            auto kingdom = std::dynamic_pointer_cast<vh::VHKingdom>(
                app->transitionTo(std::nullopt, "VHKingdom"));
            if (!kingdom) std::abort();
            kingdom->btnDonateClicked();
            auto donate = std::dynamic_pointer_cast<vh::VHKingdomDonate>(
                app->getPreviousVHScreen("VHKingdomDonate"));
            if (!donate) std::abort();
            (mode & 8) ? donate->arrowDownClickedDown() : donate->arrowUpClickedDown();
            clock.advance((mode >> 4) * vh::VHKingdomDonate::kStepMs);
            frame();
            donate->arrowUpClickedUp();
            donate->btnSubmitClicked();
            feedAs("player.givegoldtoclan", text);
            if (!donate->isUnloaded && donate->amount() < 1) std::abort();
            if (!digitsOnly(*vh::VHKingdomDonate::lastPrice)) std::abort();
            break;
        }
    }
    clock.advance(vh::kReplyWaitMs + 1);
    frame();
    app->unloadAllScreens();
    return 0;
}
