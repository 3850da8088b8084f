#include <gtest/gtest.h>

#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/display/Event.h"
#include "platform/gpu/GpuImage.h"
#include "screens/ScreenTable.h"
#include "screens/collection/VHDeckConfigName.h"
#include "screens/collection/VHDeckEx.h"
#include "standin/Scenario.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"

namespace vh {
namespace {

// The whole client with its media and card views, in the world as Wren.
struct DeckClient : test::CardClientRig {
    DeckClient(const test::PictureDevice& d, const char* language) : CardClientRig(d.w, d.h) {
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        loop.addClock(anim);
        p.gpuClock = anim;
        addAllScreens(p.screens);
        startCards(std::move(p));
        enterWorld();
        app->globalPlayer = "Wren";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 6;
            r.globalPlayerGold = 760;
        });
        deck = std::dynamic_pointer_cast<VHDeckEx>(app->transitionToEx("VHLogin", "VHDeckEx"));
        settle();
    }
    ~DeckClient() { deck.reset(); }
    void send(const std::string& message) {
        tcp->last()->pushData(message);
        settle();
    }
    // Wren's information naming the active saved deck, then the duel deck
    // rows, their maximum and the reserve rows, each counted as given.
    void load(const char* config, const std::vector<std::vector<std::string>>& active,
              const std::vector<std::vector<std::string>>& reserve) {
        send(standin::answerMessage("player.getplayerinfo",
                                    "rc=true&nick=Wren&default_vh_bag=B45&default_vh_r_bag=B46&"
                                    "default_vh_bag_deck_config=" +
                                        std::string(config) + "&"));
        send(standin::collectionMessage("rune.getbagrunes", static_cast<int>(active.size()),
                                        active));
        send(standin::answerMessage("rune.getmaxbagunits", "rc=true&max=40&"));
        send(standin::collectionMessage("rune.getallreserverunes", static_cast<int>(reserve.size()),
                                        reserve));
    }
    std::shared_ptr<AnimClock> anim = std::make_shared<AnimClock>();
    std::shared_ptr<VHDeckEx> deck;
};

std::vector<std::vector<std::string>> rowsOf(const std::string& prefix, const std::string& code,
                                             int n, const char* more = nullptr) {
    std::vector<std::vector<std::string>> out;
    for (int i = 1; i <= n; ++i) {
        out.push_back({prefix + std::to_string(i), code});
        if (more) {
            out.back().push_back("B46");
            out.back().push_back(more);
        }
    }
    return out;
}

// Three wolves in the duel deck and three in the reserve, under the active
// saved deck `active`, then the saved decks' choice showing `decks`.
void showSavedDecks(DeckClient& c, const char* active,
                    const std::vector<std::vector<std::string>>& decks) {
    c.load(active, rowsOf("C", "CRE-WOLF", 3), rowsOf("R", "CRE-WOLF2", 3, "0"));
    c.deck->btnDecksClicked();
    c.send(
        standin::collectionMessage("rune.getdeckconfigs", static_cast<int>(decks.size()), decks));
}

template <class T>
void append(std::vector<T>& to, std::vector<T> more) {
    to.insert(to.end(), more.begin(), more.end());
}

// A full duel deck of nine stacks with their counters, a reserve page with
// counters and a 'new' ribbon, and a reserve card dragged up under way;
// saved at a phone's and a desktop's size in both languages.
TEST(DeckPicture, AFullDeckWithCountersABannerAndADrag) {
    test::forEachPicture([&](const test::PictureDevice& d, const char* language,
                             const std::string& suffix) {
        DeckClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        ASSERT_TRUE(c.deck);
        std::vector<std::vector<std::string>> active;
        append(active, rowsOf("A", "POW-SPARKBOLT", 4));
        append(active, rowsOf("B", "POW-STONESKIN", 3));
        append(active, rowsOf("C", "CRE-WOLF", 8));
        append(active, rowsOf("D", "CRE-GREYWOLF", 6));
        append(active, rowsOf("E", "CRE-ASHENWARDEN", 5));
        append(active, rowsOf("F", "CRE-BRIARARCHER", 4));
        append(active, rowsOf("G", "OBJ-IRONTOTEM", 4));
        append(active, rowsOf("H", "OBJ-FROSTLANTERN", 4));
        append(active, rowsOf("I", "POW-GREENMEND", 2));
        std::vector<std::vector<std::string>> reserve;
        append(reserve, rowsOf("R", "CRE-WOLF2", 3, "0"));
        append(reserve, rowsOf("S", "POW-STARFALL", 2, "0"));
        append(reserve, rowsOf("T", "OBJ-CROWNOFAGES", 1, "0"));
        append(reserve, rowsOf("U", "CRE-MARSHSIREN", 2, "0"));
        append(reserve, rowsOf("V", "CRE-THORNQUEEN", 1, "0"));
        // Last in, the new card's stack heads the creatures: the second place.
        append(reserve, rowsOf("N", "CRE-EMBERDRAKE", 1, "1"));
        c.load("DEFAULT", active, reserve);
        EXPECT_EQ(c.deck->activeCards->size(), 40u);
        EXPECT_TRUE(c.deck->childByName("newImage1"));
        EXPECT_TRUE(c.deck->childByName("cntactivetxt.CRE-WOLF"));
        // A reserve card dragged half way up.
        auto dragged = c.deck->cardById("R3");
        ASSERT_TRUE(dragged);
        const float x = dragged->x() + dragged->width() / 2;
        const float y = dragged->y() + dragged->height() / 2;
        for (auto [phase, dy] :
             {std::pair{TouchPhase::Began, 0.f}, std::pair{TouchPhase::Moved, -0.3f}}) {
            Event e(EventType::Touch, true);
            e.phase = phase;
            e.stagePoint = {x + static_cast<float>(c.w) * 0.05f, y + static_cast<float>(c.h) * dy};
            e.target = dragged;
            c.deck->onTouch(e);
        }
        EXPECT_TRUE(c.deck->isDraggin);
        c.settle();
        EXPECT_EQ(c.media->pendingImagesEx(), 0) << "a content picture is missing";
        c.draw("deck_full" + suffix);
    });
}

// A reserve card zoomed beside its information panel with its age line and
// the three buttons under it; saved at a phone's and a desktop's size in
// both languages.
TEST(DeckPicture, AZoomedCardWithItsPanel) {
    test::forEachPicture(
        [&](const test::PictureDevice& d, const char* language, const std::string& suffix) {
            DeckClient c(d, language);
            ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
            ASSERT_TRUE(c.deck);
            std::vector<std::vector<std::string>> active;
            append(active, rowsOf("A", "POW-SPARKBOLT", 2));
            append(active, rowsOf("C", "CRE-WOLF", 3));
            append(active, rowsOf("G", "OBJ-IRONTOTEM", 1));
            std::vector<std::vector<std::string>> reserve;
            append(reserve, rowsOf("R", "CRE-WOLF2", 3, "0"));
            append(reserve, rowsOf("S", "POW-STARFALL", 2, "0"));
            append(reserve, rowsOf("U", "CRE-MARSHSIREN", 2, "0"));
            c.load("DEFAULT", active, reserve);
            // The top copy of its stack, the one a touch reaches.
            auto zoomed = c.deck->cardById("U2");
            ASSERT_TRUE(zoomed);
            c.deck->zoomCard(zoomed);
            // Past the zoom's half second.
            for (int i = 0; i < 30; ++i) {
                c.clock.advance(33);
                c.loop.step();
            }
            ASSERT_TRUE(c.deck->isInZoomMode);
            ASSERT_TRUE(c.deck->allowClicks) << "the zoom has ended its growth";
            c.send(standin::answerMessage("rune.getruneinfo", "rc=true&id=U2&AGE=12&DUELS=7&"));
            EXPECT_EQ(c.media->pendingImagesEx(), 0) << "a content picture is missing";
            c.draw("deck_zoom" + suffix);
        });
}

// The saved decks' five slots over the duel deck row, the active one
// framed; saved at a phone's and a desktop's size in both languages.
TEST(DeckPicture, TheSavedDecksSlots) {
    test::forEachPicture(
        [&](const test::PictureDevice& d, const char* language, const std::string& suffix) {
            DeckClient c(d, language);
            ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
            ASSERT_TRUE(c.deck);
            showSavedDecks(c, "Attack",
                           {{"K1", "DEFAULT"},
                            {"K2", "Attack"},
                            {"K3", "Defence"},
                            {"K4", "Swarm"},
                            {"K5", "Wall"}});
            ASSERT_TRUE(c.deck->checkDeck);
            EXPECT_TRUE(c.deck->checkDeck->visible());
            EXPECT_EQ(c.media->pendingImagesEx(), 0) << "a content picture is missing";
            c.draw("deck_configs" + suffix);
        });
}

// The dialog naming a copy of a saved deck over the dimmed slots, a name
// of the longest length typed; saved at a phone's and a desktop's size in
// both languages.
TEST(DeckPicture, TheCopyDialogOverTheSlots) {
    test::forEachPicture(
        [&](const test::PictureDevice& d, const char* language, const std::string& suffix) {
            DeckClient c(d, language);
            ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
            ASSERT_TRUE(c.deck);
            showSavedDecks(c, "DEFAULT", {{"K1", "DEFAULT"}, {"K2", "Attack"}, {"K3", "Wall"}});
            c.deck->copyBtnClicked(1);
            auto dialog = std::dynamic_pointer_cast<VHDeckConfigName>(
                c.app->getPreviousVHScreen("VHDeckConfigName"));
            ASSERT_TRUE(dialog);
            dialog->typeName("Wölfe im Moor");
            c.settle();
            EXPECT_TRUE(c.deck->childByName("backDisableDeck"));
            EXPECT_EQ(c.media->pendingImagesEx(), 0) << "a content picture is missing";
            c.draw("deck_copy" + suffix);
        });
}

}  // namespace
}  // namespace vh
