// Bytes become the server's side of a visit to the album, through the real
// client on a small catalogue: the first byte chooses the tab, whether the
// bytes come as they are framed or as the rows of the reply the album asked
// for, and what the player does between the two halves (zoom a card and
// reserve, sell fast, disenchant or forge a copy, page, leave). Nothing may
// crash, the owned map never holds an empty code nor a count below 0, the zoomed page never
// holds more than six cards and every id kept may go into a request.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ScreenRun.h"
#include "core/ReplyWait.h"
#include "core/cardtypes/CardViewServices.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "screens/collection/AlbumRules.h"
#include "screens/collection/VHAlbumEx.h"

namespace {

vh::CardTable makeCatalogue() {
    vh::CardTable table;
    const char* types[] = {"2", "3", "4"};
    for (int i = 0; i < 30; ++i) {
        const std::string code = "K" + std::to_string(i);
        table[code] = std::make_shared<const vh::CardDefinition>(
            vh::CardDefinition::Items{{"DEFINITION_CODE", code},
                                      {"TYPE", types[i % 3]},
                                      {"LEVEL", std::to_string(1 + (i * 7) % 60)},
                                      {"PECULIARITY", std::to_string(1 + i % 9)}});
    }
    return table;
}

vh::VorhastScreenPlatform platformWithCards() {
    static vh::CardTable table = makeCatalogue();
    vh::VorhastScreenPlatform p;
    auto services = std::make_shared<vh::ClientCardViewServices>(
        std::weak_ptr<const vh::Vorhast>(), std::weak_ptr<vh::MediaLayer>(),
        [](std::string_view code) -> vh::CardPtr {
            auto it = table.find(code);
            return it == table.end() ? nullptr : it->second;
        });
    services->setTable([] { return &table; });
    p.cardViews = services;
    return p;
}

struct AlbumClient {
    vh::fuzz::ClientLoop run;
    vh::fuzz::SharedClient client{run, platformWithCards()};
};

void expectSound(const vh::VHAlbumEx& album) {
    album.definitionsCnt.forEach([](std::string_view code, int count) {
        if (code.empty() || count < 0) std::abort();
    });
    if (album.zoomedCards.size() > static_cast<size_t>(vh::album::kZoomedPerPage)) std::abort();
    for (const auto& id : album.lastIds) {
        if (!vh::album::isUsableId(id)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static AlbumClient shared;
    auto& c = shared.client;
    auto& app = c.app;
    auto& clock = shared.run.clock;
    const auto frame = [&] { c.frame(); };
    vh::fuzz::ScreenRun in(c, data, size);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    const auto feed = [&](std::string_view part, int frames = 4) { in.feed(part, frames); };
    const auto feedAs = [&](const char* rule, std::string_view part) {
        in.feedAs(mode & 8, rule, part);
    };

    auto album = app->transitionToEx<vh::VHAlbumEx>(std::nullopt, "VHAlbumEx");
    if (!album) std::abort();
    feed("rc,player.getplayerinfo,0,0,\"rc=true&nick=Hero&default_vh_r_bag=R1&\"");
    album->tabClicked(vh::album::kTabs[mode % 6]);
    feedAs("album.getdefinitions", in.part(0, 2));
    if (!album->isUnloaded) {
        expectSound(*album);
        if (!album->definitionsFoundMirror.empty() && (mode & 16)) {
            album->btnSelectClicked(
                album->definitionsFoundMirror.front()->value("DEFINITION_CODE"));
            for (int i = 0; i < 30; ++i) frame();
            if (!album->zoomedCards.empty()) {
                album->lastCardClicked = album->zoomedCards.front();
                album->zoomCard(album->zoomedCards.front());
                for (int i = 0; i < 30; ++i) frame();
                feedAs("album.getdefinitionids", in.part(1, 2));
                switch ((mode >> 5) % 6) {
                    case 0:
                        album->btnActivateClicked();
                        break;
                    case 1:
                        album->btnSellFastClicked();
                        break;
                    case 2:
                        album->backAlchemyClicked();
                        album->backDestroyCardAlcClicked();
                        break;
                    case 3:
                        album->backAlchemyClicked();
                        album->backCreateCardAlcClicked();
                        break;
                    case 4:
                        album->zoomOutCard();
                        album->arrowClicked(true);
                        break;
                    default:
                        album->removeCardFromCounter(
                            album->zoomedCards.front()->definitionCode.value_or(""));
                        break;
                }
            }
        } else {
            album->arrowClicked(true);
        }
    }
    feed(in.part(1, 2), 40);
    if (!album->isUnloaded) expectSound(*album);
    clock.advance(vh::kReplyWaitMs + 1);
    frame();
    app->unloadAllScreens();
    return 0;
}
