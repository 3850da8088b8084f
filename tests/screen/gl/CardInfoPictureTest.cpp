// The card information panel beside a zoomed card of each kind, the zoom
// pop-up over a classic screen and an album page of thumbnails, drawn by
// the whole client with the build's art and fonts; saved to be looked at.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "cards/CardDefinition.h"
#include "core/VHScreen.h"
#include "core/VHScreenEx.h"
#include "core/cardtypes/CardKinds.h"
#include "locale/VHLocale.h"
#include "platform/classic/TextField.h"
#include "platform/gpu/GpuQuad.h"
#include "screens/cards/VHZoom3DCardEx.h"
#include "screens/common/ICardInfoOwner.h"
#include "screens/common/VHCardInfo.h"
#include "screens/common/VHCardThumbEx.h"
#include "support/CardClientRig.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {
namespace {

// The colour splits into red 0x2F, green 0x5E and blue 0x3A. isBackdrop spells those three bytes
// out again, so a change here has to be made there too.
constexpr uint32_t kBackdrop = 0x2F5E3A;

// A GPU screen of one colour that zooms a card with the panel beside it,
// as the album does.
class AlbumTableEx : public VHScreenEx, public ICardInfoOwner {
  public:
    using VHScreenEx::VHScreenEx;
    void startLoad() override {
        addChild(
            std::make_shared<GpuQuad>(parentVorhast->stageW, parentVorhast->stageH, kBackdrop));
    }
    ZoomOutWay zoomOutWay() const override { return ZoomOutWay::LastCardClicked; }
    // The panel is taken down before the base class unloads the screen it was shown on.
    void unLoad() override {
        removeCardInfo();
        VHScreenEx::unLoad();
    }
    // The screen passes itself both as owner and as the place to show the panel. After this call
    // the test reads the panel through cardInfo.
    void zoom(const std::shared_ptr<VHCardInstanceEx>& card) { showCardInfo(*this, card); }
};

// A classic screen standing for the production list under the zoom: a box
// with a line of text on it.
class ListStandIn : public VHScreen {
  public:
    using VHScreen::VHScreen;
    void startLoad() override {
        Vorhast& app = *parentVorhast;
        // By these numbers the box spans 40 to 460 across and 40 to 300 down.
        // ZoomOverAClassicScreen samples the point (50, 200), which must stay inside the box and
        // clear of the label, so check that point when moving either.
        app.placePicture(*this, "dialogBackBig",
                         {.name = "box", .x = 40, .y = 40, .width = 420, .height = 260});
        auto label = app.kit().label(app.mediumCenterFormat);
        label->setBoxSize(380, 30);
        label->setText(app.getNlsString("COLLECTION"));
        app.scaleLabel(*label);
        label->setPosition(app.scaleVNumber(60), app.scaleVNumber(70));
        addChild(label);
    }
};

// The whole client on a window of that size, with the album's stand-in,
// the pop-up and a classic list to lay it over.
struct CardInfoClient : test::CardClientRig {
    CardInfoClient(int w, int h) : CardClientRig(w, h) {
        VorhastScreenPlatform p;
        p.screens.addGpu<AlbumTableEx>("VHAlbumEx");
        p.screens.addGpu<VHZoom3DCardEx>("VHZoom3DCardEx");
        p.screens.addClassic<ListStandIn>("VHProduction");
        startCards(std::move(p));
    }
    // Reads one pixel as red, green and blue, leaving out the fourth byte. Coordinates are cut to
    // whole pixels and not checked, so x must lie in 0 to w - 1 and y in 0 to h - 1. In a window
    // 480 wide, (50, 200) starts at byte (200 * 480 + 50) * 4 = 384200.
    std::array<int, 3> at(const std::vector<uint8_t>& rgba, float x, float y) const {
        const uint8_t* px = &rgba[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
        return {px[0], px[1], px[2]};
    }
};

struct Stage {
    const char* name;
    int w, h;
};
const Stage kStages[] = {{"phone", 480, 320}, {"desktop", 1280, 800}};

// Each channel may be off by at most 5 and all three must fit: red 0x2F is 47, so 42 to 52 passes.
bool isBackdrop(const std::array<int, 3>& px) {
    return std::abs(px[0] - 0x2F) < 6 && std::abs(px[1] - 0x5E) < 6 && std::abs(px[2] - 0x3A) < 6;
}

TEST(CardInfoPicture, PanelBesideAZoomedCardOfEachKind) {
    const struct {
        const char* kind;
        const char* code;
    } cards[] = {
        {"creature", "CRE-MARSHSIREN"}, {"power", "POW-EVERFLAME"}, {"object", "OBJ-FROSTLANTERN"}};
    for (const Stage& stage : kStages) {
        for (const char* language : {"en", "es"}) {
            for (const auto& c : cards) {
                SCOPED_TRACE(std::string(stage.name) + " " + language + " " + c.kind);
                CardInfoClient client(stage.w, stage.h);
                ASSERT_TRUE(client.gl.ok()) << SDL_GetError();
                ASSERT_TRUE(client.catalogue.count(c.code));
                // This is a static value that outlives the client, so it is set again on every
                // pass and put back to "en" after the loops for the tests that follow.
                VHLocale::currentLanguage = language;
                auto album = std::dynamic_pointer_cast<AlbumTableEx>(
                    client.app->transitionToEx(std::nullopt, "VHAlbumEx"));
                ASSERT_TRUE(album);
                Vorhast& app = *client.app;
                // The album zooms a card to 1.8 times its size, 10 units in
                // and 20 down.
                auto card = makeCardView(client.services, c.code);
                card->contructCard(c.code);
                GpuHelper::scaleObject(&app, card.get());
                // width() and height() return what scaleObject left, so the 1.8 multiplies the
                // scaled size: 100 becomes 180. The fonts are fitted further down, once the size
                // is final.
                card->setWidth(card->width() * 1.8f);
                card->setHeight(card->height() * 1.8f);
                card->setPosition(app.scaleVNumber(10), app.scaleVNumber(20));
                album->addChild(card);
                card->fixFontSizes();
                card->loadCardTexture();
                album->zoom(card);
                // The panel exists only once zoom has run, so its second text can't be filled any
                // earlier.
                album->cardInfo->txtInfoDescExt2->setHtmlText(
                    VHCardInfo::labelFormated(app.getNlsString("LEVEL") + ": ") + "7");
                client.settle();
                auto rgba = client.draw(std::string("cardinfo_") + stage.name + "_" + c.kind + "_" +
                                        language + ".png");
                auto& panel = *album->cardInfo;
                // The panel's background is drawn over the table, and the
                // card beside it.
                EXPECT_FALSE(isBackdrop(
                    client.at(rgba, panel.x() + panel.myW / 2.0f, panel.y() + panel.myH * 0.6f)));
                EXPECT_FALSE(isBackdrop(client.at(rgba, card->x() + card->width() / 2,
                                                  card->y() + card->height() / 3)));
                // An empty or one-line description fails here; the text has to run to at least two
                // lines.
                EXPECT_GT(panel.txtInfoDescExt->numLines(), 1);
                card->disposeCard();
            }
        }
    }
    VHLocale::currentLanguage = "en";
}

TEST(CardInfoPicture, ZoomOverAClassicScreen) {
    for (const Stage& stage : kStages) {
        for (const char* language : {"en", "es"}) {
            SCOPED_TRACE(std::string(stage.name) + " " + language);
            CardInfoClient client(stage.w, stage.h);
            ASSERT_TRUE(client.gl.ok()) << SDL_GetError();
            VHLocale::currentLanguage = language;
            client.app->transitionToEx(std::nullopt, "VHAlbumEx");
            client.app->transitionTo(std::nullopt, "VHProduction");
            client.settle();
            // This frame is the baseline for both later checks: the open zoom must be darker at
            // the sampled point, and the closed one must match it.
            auto before =
                client.draw(std::string("zoom_under_") + stage.name + "_" + language + ".png");
            auto zoom = std::dynamic_pointer_cast<VHZoom3DCardEx>(
                client.app->transitionToEx(std::nullopt, "VHZoom3DCardEx"));
            ASSERT_TRUE(zoom);
            // showCard takes no argument; the code of the card to show is handed over in this
            // static member, so it has to be set first.
            VHZoom3DCardEx::definitionCode = "CRE-EMBERDRAKE";
            zoom->showCard();
            client.settle();
            auto rgba = client.draw(std::string("zoom_") + stage.name + "_" + language + ".png");
            // The card in the middle, the picture of the list dimmed beside
            // it: darker than the list itself was.
            auto& card = *zoom->cardInstance;
            EXPECT_TRUE(card.visible());
            EXPECT_FALSE(isBackdrop(
                client.at(rgba, card.x() + card.width() / 2, card.y() + card.height() / 3)));
            const float bx = client.app->scaleVNumber(50), by = client.app->scaleVNumber(200);
            auto was = client.at(before, bx, by), now = client.at(rgba, bx, by);
            // The sums are compared strictly, so the sampled spot needs some light in the
            // baseline. With a black pixel the sum is 0 and nothing could be lower.
            EXPECT_LT(now[0] + now[1] + now[2], was[0] + was[1] + was[2]);
            // Closed: the list is back as it was.
            zoom->unLoad();
            // The screen is unloaded while still attached and then detached. The local pointer
            // keeps it alive through both steps.
            zoom->removeFromParent();
            client.settle();
            auto after =
                client.draw(std::string("zoom_closed_") + stage.name + "_" + language + ".png");
            // There is no tolerance here: a trace of dimming that shifts one channel by 1 fails
            // the test.
            EXPECT_EQ(client.at(after, bx, by), was);
        }
    }
    VHLocale::currentLanguage = "en";
}

TEST(CardInfoPicture, AlbumPageOfGreyAndColouredThumbnails) {
    for (const Stage& stage : kStages) {
        SCOPED_TRACE(stage.name);
        CardInfoClient client(stage.w, stage.h);
        ASSERT_TRUE(client.gl.ok()) << SDL_GetError();
        auto album = client.app->transitionToEx(std::nullopt, "VHAlbumEx");
        ASSERT_TRUE(album);
        Vorhast& app = *client.app;
        std::vector<std::shared_ptr<VHCardThumbEx>> thumbs;
        // Counts only the thumbnails placed, so skipping "default" leaves no gap in the grid.
        int i = 0;
        for (const auto& [code, card] : client.catalogue) {
            if (code == "default") continue;
            auto thumb = std::make_shared<VHCardThumbEx>(code, app);
            thumb->setName("tt_" + code);
            // Six to a row, 24 units apart, with rows 32 apart. The whole-number division gives
            // the row: i = 7 lands in column 1, row 1, at (44, 52).
            thumb->setPosition(app.scaleVNumber(20 + (i % 6) * 24.0f),
                               app.scaleVNumber(20 + (i / 6) * 32.0f));
            album->addChild(thumb);
            thumbs.push_back(thumb);
            ++i;
        }
        client.settle();
        // Every second definition is owned.
        for (size_t n = 0; n < thumbs.size(); n += 2) thumbs[n]->loadTexture();
        client.settle();
        auto rgba = client.draw(std::string("thumbs_") + stage.name + ".png");
        int grey = 0, colour = 0;
        for (size_t n = 0; n < thumbs.size(); ++n) {
            ASSERT_TRUE(thumbs[n]->image) << thumbs[n]->definitionCode;
            auto px = client.at(rgba, thumbs[n]->x() + thumbs[n]->width() / 2,
                                thumbs[n]->y() + thumbs[n]->height() / 2);
            // Neighbouring channels within 3 of each other count as grey: 120, 122, 121 is flat,
            // 120, 90, 60 is not. Odd indexes, which never got loadTexture, score when flat, and
            // even ones when not.
            bool flat = std::abs(px[0] - px[1]) < 4 && std::abs(px[1] - px[2]) < 4;
            (n % 2 ? grey : colour) += (n % 2 ? flat : !flat) ? 1 : 0;
        }
        // Every odd index must be grey; 13 thumbnails have 6 of them.
        EXPECT_EQ(grey, int(thumbs.size() / 2));
        // Looser than the grey check, since a coloured picture can have a greyish middle pixel.
        // With 13 thumbnails, 4 of the 7 loaded ones are enough.
        EXPECT_GT(colour, int(thumbs.size() / 4));
    }
}

}  // namespace
}  // namespace vh
