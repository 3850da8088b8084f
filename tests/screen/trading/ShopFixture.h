#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../hub/HubFixture.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "locale/VHLocale.h"
#include "platform/gpu/GpuItemList.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/ScreenTable.h"
#include "screens/common/Openers.h"
#include "screens/trading/VHShopEx.h"
#include "screens/trading/VHShopPackBuyEx.h"
#include "support/ScreenFixture.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {

// The real shop and pack opening over a recording hub, with card views of
// one card of each kind and one of no kind, a world connection and a player
// Ann with 500 gold.
class Shop : public ScreenFixture {
  protected:
    void SetUp() override {
        VHLocale::currentLanguage = "en";
        addAllScreens(factory);
        addRecording("VHLogin");
        addRecording("VHRooms");
        cards->add("CRE", {{"TYPE", "3"}, {"IMGNAME", "card-cre.jpg"}, {"NAME.en", "Ember Wolf"}});
        cards->add("POW", {{"TYPE", "2"}, {"IMGNAME", "card-pow.jpg"}, {"NAME.en", "Spark"}});
        cards->add("OBJ", {{"TYPE", "4"}, {"IMGNAME", "card-obj.jpg"}, {"NAME.en", "Lantern"}});
        cards->add("ODD", {{"TYPE", "7"}, {"IMGNAME", "card-odd.jpg"}, {"NAME.en", "Odd"}});
        cardViews = cards;
        startClient(1024, 768);
        reachFirstContext();
        app->globalPlayer = "Ann";
        app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerGold = 500; });
        connectWorld("W");
        requests();
    }
    void TearDown() override {
        shop.reset();
        ScreenFixture::TearDown();
    }

    // The shop as the hub opens it; what it sent is taken.
    std::shared_ptr<VHShopEx> open() {
        shop = app->transitionToEx<VHShopEx>(std::nullopt, "VHShopEx");
        runFrames(1);
        return shop;
    }
    // Opens the shop and answers its first player information and the
    // packs it then asks for.
    void openWithPacks(const std::vector<std::string>& packs, const std::string& info = "") {
        ASSERT_TRUE(open());
        answer("player.getplayerinfo", "rc=true&nick=Ann&gold=500&" + info);
        deliver(collection("shop.getpacks", packs));
        runFrames(10);
        sent();
    }
    void answer(const std::string& rule, const std::string& params) {
        deliver("rc," + rule + ",0,0,\"" + params + "\"");
        runFrames(1);
    }
    std::vector<std::string> sent() { return ruleAndParams(requests()); }

    std::shared_ptr<Container> cell(const std::string& code) const {
        if (!shop || !shop->list) return nullptr;
        for (const auto& c : shop->list->items()) {
            if (c->name() == code) return std::dynamic_pointer_cast<Container>(c);
        }
        return nullptr;
    }
    bool shown(const std::shared_ptr<Container>& c, const char* part) const {
        auto o = c ? c->childByName(part) : nullptr;
        return o && o->visible();
    }
    std::string gpuText(const std::string& name) const {
        auto l =
            shop ? std::dynamic_pointer_cast<BitmapTextField>(shop->childByName(name)) : nullptr;
        return l ? l->text() : "<none>";
    }
    bool buyShown() const {
        auto b = shop ? shop->childByName("btnBuy") : nullptr;
        return b && b->visible();
    }
    void tapCell(const std::string& code) {
        auto c = cell(code);
        ASSERT_TRUE(c) << code;
        press(c->childByName("back"));
        runFrames(1);
    }

    // The pack opening over the shop after a purchase of these cards
    // (id,code,bag rows), run to its deal.
    std::shared_ptr<VHShopPackBuyEx> buyPack(const std::vector<std::string>& cardRows) {
        press("btnBuy");
        runFrames(1);
        deliver(collection("shop.buypack", cardRows));
        runFrames(1);
        return shop ? shop->packOpening() : nullptr;
    }

    std::shared_ptr<FakeCardServices> cards = std::make_shared<FakeCardServices>();
    std::shared_ptr<VHShopEx> shop;
};

}  // namespace vh::test
