// The card zoom pop-up laid over a screen: its layers and sizes, its sounds,
// the replies its opener keeps, and the classic layer back after each way
// out.
#include <gtest/gtest.h>

#include <functional>

#include "CardScreensFixture.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuLayer.h"
#include "screens/cards/VHZoom3DCardEx.h"

namespace vh::test {
namespace {

class ZoomPopUp : public CardScreensFixture {
  public:
    void pressObject(const std::shared_ptr<DisplayObject>& target) { press(target); }

  protected:
    // The classic list the production list stands for, over a GPU screen,
    // and the pop-up opened from it with the creature.
    std::shared_ptr<VHZoom3DCardEx> openOverClassic() {
        start();
        app->transitionToEx("VHLogin", "VHShopEx");
        runFrames(3);
        app->setActualListenerEx(app->getPreviousVHScreenEx("VHShopEx"));
        app->transitionTo(std::nullopt, "VHManual");
        runFrames(1);
        log->clear();
        audio->clearEffects();
        return openZoom("CRE");
    }
    std::shared_ptr<VHZoom3DCardEx> openZoom(const char* code) {
        auto zoom = std::dynamic_pointer_cast<VHZoom3DCardEx>(
            app->transitionToEx(std::nullopt, "VHZoom3DCardEx"));
        if (!zoom) return nullptr;
        VHZoom3DCardEx::definitionCode = code;
        zoom->showCard();
        return zoom;
    }
};

TEST_F(ZoomPopUp, LaysTheCardOverAPictureOfTheClassicLayer) {
    auto zoom = openOverClassic();
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->name(), "VHZoom3DCardEx");
    EXPECT_EQ(audio->effects(), std::vector<std::string>{sound("popUp")});
    std::vector<std::string> layers;
    for (const auto& child : zoom->children()) layers.push_back(child->name());
    EXPECT_EQ(layers,
              (std::vector<std::string>{"backAll", "backDisableSub", "btnClose", "cardInstance"}));
    auto backAll = zoom->childByName("backAll");
    EXPECT_EQ(rectText(backAll->bounds()), "0, 0, 1000, 625");
    EXPECT_EQ(rectText(zoom->back->bounds()), "0, 0, 1000, 625");
    // A card unit is 2 x 2.2 pixels: 418 x 536.8, centred.
    auto card = zoom->cardInstance;
    ASSERT_TRUE(card);
    EXPECT_FLOAT_EQ(card->width(), 418);
    EXPECT_FLOAT_EQ(card->height(), 536.8f);
    EXPECT_FLOAT_EQ(card->x(), 500 - 209);
    EXPECT_FLOAT_EQ(card->y(), 312.5f - 268.4f);
    EXPECT_FALSE(card->touchable());
    EXPECT_EQ(cards->requestedNames().back(), "card-clp-cre.jpg");
    // No forbidden cover, even for a card of another profession.
    EXPECT_FALSE(card->forbidenBack);
    // The close button: 70 x 70, 74 from the right edge, 6 from the top.
    EXPECT_FLOAT_EQ(zoom->btnClose->width(), 70);
    EXPECT_FLOAT_EQ(zoom->btnClose->height(), 70);
    EXPECT_FLOAT_EQ(zoom->btnClose->x(), 1000 - 74);
    EXPECT_FLOAT_EQ(zoom->btnClose->y(), 6);
    EXPECT_FALSE(app->visible());
}

TEST_F(ZoomPopUp, OpenerKeepsTheReplies) {
    auto zoom = openOverClassic();
    deliver("exec,player.evt.something,rc=true");
    runFrames(1);
    EXPECT_EQ(*log, (CallLog{"VHShopEx.dataReceived(player.evt.something)"}));
}

TEST_F(ZoomPopUp, UnknownCodeShowsTheUnknownCard) {
    auto zoom = openOverClassic();
    zoom->unLoad();
    auto unknown = openZoom("NOSUCH");
    ASSERT_TRUE(unknown && unknown->cardInstance);
    EXPECT_EQ(unknown->cardInstance->getCardName(), "Unknown");
}

struct WayOut {
    const char* name;
    std::function<void(ZoomPopUp&, Vorhast&, VHZoom3DCardEx&)> leave;
};

class ZoomPopUpWayOut : public ZoomPopUp, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ZoomPopUpWayOut, ClassicLayerComesBackAndThePictureIsFreed) {
    auto zoom = openOverClassic();
    ASSERT_TRUE(zoom);
    runFrames(1);
    auto snapshot = std::dynamic_pointer_cast<GpuImage>(zoom->childByName("backAll"));
    ASSERT_TRUE(snapshot && snapshot->texture() && snapshot->texture()->valid());
    auto texture = snapshot->texture();
    ASSERT_FALSE(app->visible());
    audio->clearEffects();
    GetParam().leave(*this, *app, *zoom);
    runFrames(3);
    EXPECT_TRUE(zoom->isUnloaded);
    EXPECT_FALSE(zoom->parent());
    EXPECT_TRUE(app->visible());
    EXPECT_FALSE(texture->valid());
}

// The ways a laid-over GPU screen ends: its own button, a switch that
// rebuilds the GPU layer, every screen cleared, and an unload by name.
INSTANTIATE_TEST_SUITE_P(
    Ways, ZoomPopUpWayOut,
    ::testing::Values(
        WayOut{"Close",
               [](ZoomPopUp& f, Vorhast&, VHZoom3DCardEx& z) { f.pressObject(z.btnClose); }},
        WayOut{"GpuSwitch", [](ZoomPopUp&, Vorhast& a,
                               VHZoom3DCardEx&) { a.transitionToEx("VHShopEx", "VHDeckEx"); }},
        WayOut{"UnloadAll", [](ZoomPopUp&, Vorhast& a, VHZoom3DCardEx&) { a.unloadAllScreens(); }},
        WayOut{"UnloadByName",
               [](ZoomPopUp&, Vorhast& a, VHZoom3DCardEx&) {
                   a.unloadPreviousVHScreenEx("VHZoom3DCardEx");
               }}),
    [](const ::testing::TestParamInfo<WayOut>& p) { return std::string(p.param.name); });

TEST_F(ZoomPopUp, CloseSoundsAndLeavesTheClassicScreenAsItWas) {
    auto zoom = openOverClassic();
    auto list = app->getPreviousVHScreen("VHManual");
    runFrames(1);
    audio->clearEffects();
    press(zoom->btnClose);
    runFrames(1);
    EXPECT_EQ(audio->effects(), std::vector<std::string>{sound("btnLPressed")});
    EXPECT_EQ(app->getPreviousVHScreen("VHManual"), list);
    EXPECT_TRUE(list->visible());
    EXPECT_FALSE(list->isUnloaded);
}

// Laid over while a switch waits for its context: built once placed, and a
// pop-up dropped unplaced never hid the classic layer.
TEST_F(ZoomPopUp, WaitsForItsLayerBeforeHidingTheClassicOne) {
    start();
    app->transitionToEx("VHLogin", "VHShopEx");
    auto zoom = openZoom("CRE");
    ASSERT_TRUE(zoom);
    EXPECT_TRUE(app->visible());
    EXPECT_EQ(zoom->numChildren(), 0);
    runFrames(3);
    EXPECT_FALSE(app->visible());
    EXPECT_TRUE(zoom->cardInstance);

    app->transitionToEx("VHShopEx", "VHDeckEx");
    auto dropped = openZoom("CRE");
    app->transitionToEx("VHDeckEx", "VHAlbumEx");
    runFrames(3);
    EXPECT_TRUE(app->visible());
}

}  // namespace
}  // namespace vh::test
