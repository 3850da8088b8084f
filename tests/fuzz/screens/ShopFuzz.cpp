// Bytes become the server's side of a visit to the shop, through the real
// client: the first byte chooses the section, whether each half arrives as
// the server framed it or as the rows of the reply the shop asked for, and
// what the player does in the pack opening; the first half answers the
// section's list, the second the purchase and the card moves. Every item
// shown is touched and bought. Nothing may crash, every cell of the carousel
// stands for one item record, and a pack opening ends with the shop told.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ScreenRun.h"
#include "core/ReplyWait.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuItemList.h"
#include "screens/trading/VHShopEx.h"
#include "screens/trading/VHShopPackBuyEx.h"

namespace {

// The client, built once, its GPU animations on a clock of the loop.
struct ShopClient {
    static vh::VorhastScreenPlatform platform(vh::fuzz::ClientLoop& run,
                                              const std::shared_ptr<vh::AnimClock>& anim) {
        vh::VorhastScreenPlatform p;
        run.loop.addClock(anim);
        p.gpuClock = anim;
        return p;
    }
    vh::fuzz::ClientLoop run;
    std::shared_ptr<vh::AnimClock> anim = std::make_shared<vh::AnimClock>();
    vh::fuzz::SharedClient client{run, platform(run, anim)};
};

void expectCellsMatchRecords(const vh::VHShopEx& shop) {
    if (!shop.list) return;
    const auto& items = shop.list->items();
    if (items.size() != shop.packTypes.size() || items.size() != shop.packTypesDesc.size()) {
        std::abort();
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->name() != vh::shop::recordField(shop.packTypes[i], 0)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static ShopClient shared;
    auto& c = shared.client;
    auto& app = c.app;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) c.frame();
    };
    vh::fuzz::ScreenRun in(c, data, size);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = (mode & 128) ? 2 : 5; });
    const auto feed = [&](std::string_view part) { in.feed(part); };
    const auto feedAs = [&](bool asRows, const char* rule, std::string_view part) {
        in.feedAs(asRows, rule, part);
    };

    auto shop = app->transitionToEx<vh::VHShopEx>(std::nullopt, "VHShopEx");
    if (!shop) std::abort();
    frames(1);
    feed("rc,player.getplayerinfo,0,0,\"rc=true&nick=Hero&boards=B1,B12&cardbacks=K1&\"");
    const vh::shop::Section sections[] = {vh::shop::Section::Packs, vh::shop::Section::Boards,
                                          vh::shop::Section::CardBacks, vh::shop::Section::Packs};
    const vh::shop::Section section = sections[mode & 3];
    if (section == vh::shop::Section::Boards) shop->btnBoardsClicked();
    if (section == vh::shop::Section::CardBacks) shop->btnBackCardClicked();
    feedAs(mode & 4, vh::shop::rulesOf(section).listRule, in.part(0, 2));
    if (shop->isUnloaded) return 0;
    expectCellsMatchRecords(*shop);
    if (shop->list) {
        for (const auto& cell : shop->list->items()) {
            shop->onListItemTouch(cell);
            if (shop->activeSection != "PACKS") shop->onBoardTouch(cell);
        }
    }
    shop->btnBuyPackClicked();
    feedAs(mode & 8, vh::shop::rulesOf(section).buyRule, in.part(1, 2));
    if (auto opening = shop->packOpening()) {
        frames(80);
        if (mode & 16) opening->btnMarkClicked();
        for (const auto& card : opening->activeCards) opening->cardInstanceClicked(card);
        if (mode & 32) {
            opening->backToAlbumClicked();
        } else {
            opening->backFastClicked();
        }
        frames(25);
        feed(in.part(1, 2));
        if (mode & 64) opening->btnLupaClicked();
        frames(20);
        opening->btnExitClicked();
        if (!opening->isUnloaded) std::abort();
    }
    if (!shop->isUnloaded) expectCellsMatchRecords(*shop);
    c.frame(vh::kReplyWaitMs + 1);
    app->unloadAllScreens();
    return 0;
}
