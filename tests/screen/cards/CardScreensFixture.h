#pragma once

#include <memory>
#include <string>

#include "core/VHScreenEx.h"
#include "core/cardtypes/CardKinds.h"
#include "core/sound/SoundNames.h"
#include "locale/VHLocale.h"
#include "screens/ScreenTable.h"
#include "screens/common/ICardInfoOwner.h"
#include "screens/common/VHCardInfo.h"
#include "support/ScreenFixture.h"
#include "unit/cardtypes/FakeCardServices.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh::test {

// A rectangle as "x, y, w, h".
inline std::string rectText(const Rect& r) {
    auto n = [](float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return n(r.x) + ", " + n(r.y) + ", " + n(r.width) + ", " + n(r.height);
}

// A screen that shows the information panel as its owners do, zooming a
// card it lays at a fixed place, and records what the panel calls.
class RecordingOwner : public VHScreenEx, public ICardInfoOwner {
  public:
    RecordingOwner(Vorhast* app, ZoomOutWay way, std::shared_ptr<CallLog> log)
        : VHScreenEx(app), way_(way), log_(std::move(log)) {}

    ZoomOutWay zoomOutWay() const override { return way_; }
    void setLastCardClicked(std::shared_ptr<VHCardInstanceEx> card) override {
        note("setLastCardClicked(" + card->getCardName() + ")");
        lastCardClicked = std::move(card);
    }
    void zoomOutCard() override {
        note("zoomOutCard(" + (lastCardClicked ? lastCardClicked->getCardName() : "") + ")");
        hideCardInfo();
    }
    void zoomOut() override {
        note("zoomOut");
        hideCardInfo();
    }
    void unLoad() override {
        removeCardInfo();
        VHScreenEx::unLoad();
    }
    // Lays the card on the screen 10 units in and 40 down and zooms it.
    void zoom(const std::shared_ptr<VHCardInstanceEx>& card) {
        card->setPosition(parentVorhast->scaleVNumber(10), parentVorhast->scaleVNumber(40));
        addChild(card);
        showCardInfo(*this, card);
    }

    std::shared_ptr<VHCardInstanceEx> lastCardClicked;

  private:
    void note(const std::string& what) { log_->push_back(name() + "." + what); }
    ZoomOutWay way_;
    std::shared_ptr<CallLog> log_;
};

// The screen fixture with card views on a fake texture cache, a few cards
// of each kind and the recording owners under the names of the six.
class CardScreensFixture : public ScreenFixture {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        owner("VHAlbumEx", ICardInfoOwner::ZoomOutWay::LastCardClicked);
        owner("VHInMarketEx", ICardInfoOwner::ZoomOutWay::LastCardClicked);
        owner("VHDeckEx", ICardInfoOwner::ZoomOutWay::ZoomOutCard);
        owner("VHDuelEx", ICardInfoOwner::ZoomOutWay::ZoomOut);
        addRecordingEx("VHShopEx");
        addRecording("VHManual");
        cards->add("CRE", {{"TYPE", "3"},
                           {"LEVEL", "2"},
                           {"IMGNAME", "card-clp-cre.jpg"},
                           {"NAME.en", "Ember Wolf"},
                           {"NAME.es", "Lobo de brasa"}});
        cards->add("POW", {{"TYPE", "2"}, {"IMGNAME", "card-clp-pow.jpg"}, {"NAME.en", "Spark"}});
        cards->add("OBJ", {{"TYPE", "4"}, {"IMGNAME", "card-clp-obj.jpg"}, {"NAME.en", "Lantern"}});
        cardViews = cards;
    }
    void owner(const char* name, ICardInfoOwner::ZoomOutWay way) {
        factory.addGpu(name, [log = log, way](Vorhast& v) {
            return std::make_shared<RecordingOwner>(&v, way, log);
        });
    }
    // A client on a 1000 x 625 stage (scale 2), at its first context.
    void start() {
        startClient(1000, 625);
        reachFirstContext();
        log->clear();
        audio->clearEffects();
    }
    // The owner of that name, opened as a full screen.
    std::shared_ptr<RecordingOwner> open(const char* name) {
        auto s = std::dynamic_pointer_cast<RecordingOwner>(app->transitionToEx("VHLogin", name));
        runFrames(3);
        log->clear();
        audio->clearEffects();
        return s;
    }
    // A built card view of a code, at the size the client scales cards to.
    std::shared_ptr<VHCardInstanceEx> card(const std::string& code) {
        auto view = makeCardView(cards, code);
        view->contructCard(code);
        GpuHelper::scaleObject(app.get(), view.get());
        view->fixFontSizes();
        return view;
    }
    static std::string sound(const char* call) {
        return std::string(embeddedSoundFor(call).value_or("?"));
    }

    std::shared_ptr<FakeCardServices> cards = std::make_shared<FakeCardServices>();
};

}  // namespace vh::test
