// Every kind of card view and the face-down card, in each of their looks, at
// the sizes the screens draw them, drawn by the whole client with the
// build's art and fonts; saved to be looked at.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "cards/CardDefinition.h"
#include "client/ClientAssembly.h"
#include "core/VHScreenEx.h"
#include "core/Vorhast.h"
#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/CardPictureImage.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/kit/ClassicScreenKit.h"
#include "downloaders/client/VorhastMediaHost.h"
#include "downloaders/layer/MediaLayer.h"
#include "locale/VHLocale.h"
#include "platform/classic/ClassicLayer.h"
#include "platform/classic/ClassicPresenter.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Sleeper.h"
#include "platform/storage/DiskFileStore.h"
#include "support/CardClientRig.h"
#include "support/ContentTree.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

constexpr uint32_t kBackdrop = 0x2F5E3A;

// A GPU screen of one colour for the cards to lie on.
class TableEx : public VHScreenEx {
  public:
    using VHScreenEx::VHScreenEx;
    void startLoad() override {
        addChild(
            std::make_shared<GpuQuad>(parentVorhast->stageW, parentVorhast->stageH, kBackdrop));
    }
};

// The whole client on a window of the sheet's size.
struct CardClient : test::CardClientRig {
    CardClient(int w, int h) : CardClientRig(w, h) {
        VorhastScreenPlatform p;
        p.screens.addGpu<TableEx>("VHShopEx");
        startCards(std::move(p));
    }
};

// The first card of the catalogue of a type.
std::string firstOfType(const CardTable& table, const char* type) {
    for (const auto& [code, card] : table)
        if (code != "default" && card->value("TYPE") == type) return code;
    return {};
}

// A creature, two powers, an object, the face-down card and the face-down
// card with a back.
constexpr int kKinds = 6;

struct Look {
    const char* name;
    void (*apply)(VHCardInstanceEx&);
};

const Look kLooks[] = {
    {"plain", [](VHCardInstanceEx&) {}},
    {"greyed", [](VHCardInstanceEx& c) { c.setUnknownCardName(); }},
    {"forbidden", [](VHCardInstanceEx& c) { c.setIsForbiden(); }},
    {"hidden own",
     [](VHCardInstanceEx& c) {
         c.ownerName = "Ana";
         c.setIsHidden(true);
     }},
    {"hidden other",
     [](VHCardInstanceEx& c) {
         c.ownerName = "Bea";
         c.setIsHidden(true);
     }},
    {"frozen",
     [](VHCardInstanceEx& c) {
         c.isFreezed = true;
         c.showIsFreezed();
     }},
    {"petrified",
     [](VHCardInstanceEx& c) {
         c.isFreezed = c.isPetrified = true;
         c.showIsFreezed();
     }},
    {"stunned",
     [](VHCardInstanceEx& c) {
         c.isFreezed = c.isStuned = true;
         c.showIsFreezed();
     }},
    {"used", [](VHCardInstanceEx& c) { c.setIsUsed(true); }},
    {"dizzy", [](VHCardInstanceEx& c) { c.setDizzed(); }},
    {"ticked", [](VHCardInstanceEx& c) { c.setIsSelected(true); }},
    {"crossed", [](VHCardInstanceEx& c) { c.setIsSelectedCross(true); }},
};

struct Stage {
    const char* name;
    float w, h;
    bool low;
};
const Stage kStages[] = {{"phone", 480, 320, true}, {"desktop", 1280, 800, false}};

struct Size {
    const char* name;
    float factor;
};
const Size kSizes[] = {{"big", 1.0f},    {"medium", 0.78f}, {"small", 0.65f}, {"verysmall", 0.55f},
                       {"market", 0.7f}, {"offers", 0.5f},  {"zoom", 2.2f}};

TEST(CardViewPicture, EveryKindInEveryLookAtEverySize) {
    // A sheet per stage, language and size: each kind in its looks, in turn.
    for (const Stage& stage : kStages) {
        const float scale = stage.w / 500;
        const int baseW = static_cast<int>(std::floor(95 * scale));
        const int baseH = static_cast<int>(std::floor(122 * scale));
        for (const Size& size : kSizes) {
            const float cw = baseW * size.factor, ch = baseH * size.factor;
            const int gap = 6;
            const int looks = size.factor > 2 ? 4 : int(std::size(kLooks));
            // Landscape sheets near the stage's aspect, so the client's stage
            // is the whole window.
            const int cells = kKinds * looks;
            int cols = 1;
            while (cols < cells &&
                   (cols * (cw + gap)) / (((cells + cols - 1) / cols) * (ch + gap)) < 1.5f)
                ++cols;
            const int rows = (cells + cols - 1) / cols;
            const int sheetW = int(std::ceil(cols * (cw + gap))) + gap;
            const int sheetH =
                std::max(int(std::ceil(rows * (ch + gap))) + gap, int(std::ceil(sheetW / 1.6f)));
            for (const char* language : {"en", "es"}) {
                SCOPED_TRACE(std::string(stage.name) + " " + size.name + " " + language);
                CardClient client(sheetW, sheetH);
                ASSERT_TRUE(client.gl.ok()) << SDL_GetError();
                VHLocale::currentLanguage = language;
                client.app->useLowQuality = stage.low;
                client.app->cardsWScaled = baseW;
                client.app->cardsHScaled = baseH;
                client.app->globalPlayer = "Ana";
                auto screen = client.app->transitionToEx(std::nullopt, "VHShopEx");
                ASSERT_TRUE(screen);
                // Both looks of a power's value: the infinity sign, and a count
                // with its counters and immunity mark.
                const std::string codes[kKinds] = {
                    firstOfType(client.catalogue, "3"), "POW-EVERFLAME", "POW-GREENMEND",
                    firstOfType(client.catalogue, "4"), "NONE",          "NONE"};
                std::vector<std::shared_ptr<VHCardInstanceEx>> cards;
                for (int kind = 0; kind < kKinds; ++kind) {
                    ASSERT_TRUE(codes[kind] == "NONE" || client.catalogue.count(codes[kind]))
                        << codes[kind];
                    for (int look = 0; look < looks; ++look) {
                        const int cell = kind * looks + look;
                        const int row = cell / cols, col = cell % cols;
                        auto card = makeCardView(client.services, codes[kind]);
                        if (kind == kKinds - 1) card->useCardBack = "EMBER";
                        card->contructCard(codes[kind]);
                        card->objectId = std::to_string(cell);
                        card->initMe();
                        card->setPosition(gap + col * (cw + gap), gap + row * (ch + gap));
                        card->setWidth(cw);
                        card->setHeight(ch);
                        screen->addChild(card);
                        card->fixFontSizes();
                        if (size.factor < 0.75f) card->hideDescField();
                        card->loadCardTexture();
                        kLooks[look].apply(*card);
                        cards.push_back(card);
                    }
                }
                client.settle();
                std::string file = std::string("cardviews_") + stage.name + "_" + size.name + "_" +
                                   language + ".png";
                // A zoom's cards ask for their full pictures on the first
                // frame that draws them large and show them from the next.
                if (size.factor > 1) {
                    client.draw(file);
                    client.settle();
                }
                std::vector<uint8_t> rgba = client.draw(file);
                auto at = [&](float x, float y) {
                    const uint8_t* px =
                        &rgba[(static_cast<size_t>(y) * sheetW + static_cast<size_t>(x)) * 4];
                    return std::array<int, 3>{px[0], px[1], px[2]};
                };
                // Every card is shown: its frame's ring (or the cover over it)
                // is drawn, not the table.
                for (const auto& card : cards) {
                    EXPECT_TRUE(card->visible());
                    auto ring = at(card->x() + 2 * cw / 95, card->y() + ch / 2);
                    int off = 0;
                    for (int i = 0; i < 3; ++i)
                        off = std::max(off,
                                       std::abs(ring[i] - int((kBackdrop >> (16 - 8 * i)) & 0xFF)));
                    EXPECT_GT(off, 20) << card->objectId.value();
                }
                // A plain creature's picture is in: its middle is not the
                // frame's slate.
                auto picture = at(cards[0]->x() + cw / 2, cards[0]->y() + ch * 0.3f);
                EXPECT_FALSE(std::abs(picture[0] - 0x24) < 4 && std::abs(picture[2] - 0x49) < 4);
                for (auto& card : cards) card->disposeCard();
            }
        }
    }
    VHLocale::currentLanguage = "en";
}

// The table's smaller picture looks like the full one drawn as small, and a
// zoom draws the full picture itself, until the card is small again.
TEST(CardViewPicture, TheTablesSmallerPictureMatchesTheFullOneAndAZoomDrawsTheFull) {
    const int w = 960, h = 540;
    CardClient client(w, h);
    ASSERT_TRUE(client.gl.ok()) << SDL_GetError();
    client.app->cardsWScaled = 182;
    client.app->cardsHScaled = 234;
    client.app->useLowQuality = false;
    auto screen = client.app->transitionToEx(std::nullopt, "VHShopEx");
    ASSERT_TRUE(screen);
    const std::string code = firstOfType(client.catalogue, "3");
    auto card = makeCardView(client.services, code);
    card->contructCard(code);
    card->initMe();
    card->setPosition(20, 20);
    card->setWidth(91);
    card->setHeight(117);
    screen->addChild(card);
    card->hideDescField();
    card->loadCardTexture();
    client.settle();
    auto image = std::dynamic_pointer_cast<CardPictureImage>(card->childByName("cardimage"));
    ASSERT_TRUE(image);
    const std::shared_ptr<Texture> small = image->texture();
    ASSERT_TRUE(small && small->valid());
    EXPECT_LE(std::max(small->width(), small->height()), 256) << "uploaded for the table";

    // The picture's middle, inside its frame, where the art is (the stage
    // is in pixels, centred in the window).
    auto art = [&](const std::vector<uint8_t>& rgba) {
        std::vector<int> px;
        const float left = (w - client.app->stageW) / 2 + card->x();
        const float top = (h - client.app->stageH) / 2 + card->y();
        const int x0 = int(left + card->width() * 0.15f), x1 = int(left + card->width() * 0.85f);
        const int y0 = int(top + card->height() * 0.1f), y1 = int(top + card->height() * 0.5f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int k = 0; k < 3; ++k) px.push_back(rgba[(size_t(y) * w + x) * 4 + k]);
        return px;
    };
    auto meanDifference = [](const std::vector<int>& a, const std::vector<int>& b) {
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
        return sum / double(a.size());
    };
    const std::vector<int> fromSmall = art(client.draw("cardpicture_table_small.png"));
    EXPECT_FALSE(image->showsFull()) << "drawn at the table's size";

    struct Receiver : IVHCardLoaderCaller {
        void textureLoaded(const std::shared_ptr<Texture>& t) override { texture = t; }
        std::shared_ptr<Texture> texture;
    };
    auto fullAsked = std::make_shared<Receiver>();
    client.media->textures().fetchFullTexture(client.catalogue.at(code)->value("IMGNAME"),
                                              fullAsked);
    client.settle();
    ASSERT_TRUE(fullAsked->texture);
    EXPECT_GT(fullAsked->texture->height(), small->height());
    image->setTexture(fullAsked->texture);
    const std::vector<int> fromFull = art(client.draw("cardpicture_table_full.png"));
    image->setTexture(small);
    EXPECT_LT(meanDifference(fromSmall, fromFull), 6.0);
    EXPECT_GT(meanDifference(fromSmall, std::vector<int>(fromSmall.size(), 0)), 40.0)
        << "the art itself is compared, not an empty corner";

    // The duel's zoom on this stage still draws from the table's texture;
    // one as large as a desktop's zoom asks on its first frame and draws
    // the full picture from then on.
    card->setWidth(91 * 2.1f);
    card->setHeight(117 * 2.1f);
    client.draw("cardpicture_zoom_duel.png");
    EXPECT_FALSE(image->showsFull());
    card->setWidth(91 * 4);
    card->setHeight(117 * 4);
    client.draw("cardpicture_zoom_first.png");
    client.settle();
    client.draw("cardpicture_zoom.png");
    EXPECT_TRUE(image->showsFull());
    EXPECT_EQ(image->texture(), fullAsked->texture) << "the one full texture, shared";

    card->setWidth(91);
    card->setHeight(117);
    const std::vector<int> back = art(client.draw("cardpicture_table_again.png"));
    EXPECT_EQ(image->texture(), small);
    EXPECT_EQ(back, fromSmall);
    card->disposeCard();
}

}  // namespace
}  // namespace vh
