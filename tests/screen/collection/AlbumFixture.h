#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../hub/HubFixture.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/collection/VHAlbumEx.h"
#include "screens/common/VHCardInfo.h"
#include "screens/common/VHCardThumbEx.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {

// The album over a recording hub, for Ann on a 1000 x 625 stage (design
// 500 x 312.5: 108 thumbnails a page), on a catalogue of a few cards the
// test adds to.
class Album : public HubList {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        addRecording("VHLogin");
        addRecording("VHRooms");
        cardViews = cards;
        startClient(1000, 625);
        reachFirstContext();
        app->globalPlayer = "Ann";
        connectWorld("W");
        app->transitionTo(std::nullopt, "VHLogin");
        requests();
        // The pending gold was asked long ago unless a test says otherwise.
        VHAlbumEx::lastPendingGoldCheck = app->clock().nowMs();
        log->clear();
    }
    void TearDown() override {
        album.reset();
        HubList::TearDown();
    }
    // A definition of a type and level.
    void card(const std::string& code, const std::string& type, int level,
              const std::string& rarity = "2") {
        cards->add(code, {{"TYPE", type},
                          {"LEVEL", std::to_string(level)},
                          {"PECULIARITY", rarity},
                          {"IMGNAME", "card-" + code + ".jpg"},
                          {"NAME.en", "Card " + code}});
    }
    // n creatures of a level, C0 ... C<n-1>.
    void creatures(int n, int level = 1, const std::string& prefix = "C") {
        for (int i = 0; i < n; ++i) card(prefix + std::to_string(1000 + i), "3", level);
    }
    // The album as the hub opens it, once in place; the requests it sent
    // are taken.
    std::shared_ptr<VHAlbumEx> open() {
        app->transitionToEx("VHLogin", "VHAlbumEx");
        runFrames(3);
        album = std::dynamic_pointer_cast<VHAlbumEx>(app->gpuRoot()->childByName("VHAlbumEx"));
        return album;
    }
    std::vector<std::string> sent() { return ruleAndParams(requests()); }
    void rows(const std::string& rule, const std::vector<std::string>& rs) {
        deliver(collection(rule, rs));
        runFrames(1);
    }
    void answered(const std::string& rule, const std::string& params) {
        answer(rule, params);
        runFrames(1);
    }
    // Opens the album, answers its entry and the counts of the first tab.
    void openWithCounts(const std::vector<std::string>& counts) {
        open();
        answered("player.getplayerinfo", "rc=true&nick=Ann&default_vh_r_bag=R1&alchemy_points=40&");
        rows("album.getdefinitions", counts);
        sent();
    }
    // The codes of the thumbnails on the page, in order.
    std::vector<std::string> thumbs() const {
        std::vector<std::string> out;
        for (const auto& o : album->elementsToClean) {
            if (o->name().rfind("tt_", 0) == 0) out.push_back(o->name().substr(3));
        }
        return out;
    }
    std::vector<std::string> zoomedCodes() const {
        std::vector<std::string> out;
        for (const auto& c : album->zoomedCards) out.push_back(c->definitionCode.value_or(""));
        return out;
    }
    bool shown(std::string_view name) const {
        auto o = album->childByName(name);
        return o && o->visible();
    }
    std::string label(std::string_view name) const {
        auto l = std::dynamic_pointer_cast<BitmapTextField>(album->childByName(name));
        return l ? l->text() : "<none>";
    }
    // Taps a select button, waits for the magnifier and the first page.
    void openZoomedAt(const std::string& code) {
        press(album->childByName(code));
        runFrames(30);
    }
    // Taps the card of a slot of the zoomed page and waits for the zoom.
    void zoomSlot(size_t slot) {
        press(album->zoomedCards.at(slot));
        runFrames(30);
    }
    void zoomOutByPanel() {
        album->setLastCardClicked(album->lastZoomedCard);
        album->zoomOutCard();
        runFrames(30);
    }

    std::shared_ptr<FakeCardServices> cards = std::make_shared<FakeCardServices>();
    std::shared_ptr<VHAlbumEx> album;
};

}  // namespace vh::test
