#pragma once

#include <functional>
#include <string>

#include "KingdomFixture.h"
#include "core/NeighbourOpeners.h"
#include "platform/classic/Bitmap.h"
#include "platform/classic/InputField.h"
#include "screens/kingdoms/KingdomInfo.h"
#include "screens/kingdoms/VHInviteToKingdom.h"
#include "screens/kingdoms/VHKingdomDonate.h"
#include "screens/kingdoms/VHNewEditKingdom.h"
#include "support/RecordingPicker.h"
#include "support/TestPng.h"

namespace vh::test {

// The kingdom screens with the real form, invitation and donation, a
// recording friend picker, and the emblem addresses of a content host.
class KingdomForms : public Kingdoms {
  protected:
    static constexpr const char* kLogos = "http://content.test/clanlogos/";
    static constexpr const char* kDefault = "http://web.test/clanlogos/default_vh.png";

    bool realPopUps() const override { return true; }
    void moreScreens() override {
        factory.addClassic("VHFriends", [log = log](Vorhast& v) {
            return std::make_shared<RecordingPicker>(&v, ScreenLayer::Classic, log);
        });
    }
    void SetUp() override {
        Kingdoms::SetUp();
        app->baseURLKingdomLogos = kLogos;
        app->baseURLKingdomDefaultLogo = kDefault;
        http->setBody(kDefault, picture(4));
    }
    void TearDown() override {
        form.reset();
        Kingdoms::TearDown();
    }
    // A square PNG of that side.
    static std::string picture(int side) {
        PixelImage p;
        p.width = side;
        p.height = side;
        p.rgba.assign(static_cast<size_t>(side * side * 4), 0x80);
        return encodePng(p);
    }
    // An address with `times` fresh queries, as a pattern: the time in them
    // is the moment the form asked.
    static ::testing::Matcher<std::string> withRnd(const std::string& address, int times = 1) {
        std::string pattern;
        for (char ch : address) {
            if (std::string_view(".?+*()[]{}|^$\\").find(ch) != std::string_view::npos) {
                pattern += '\\';
            }
            pattern += ch;
        }
        for (int i = 0; i < times; ++i) pattern += "\\?rnd=[0-9]+";
        return ::testing::MatchesRegex(pattern);
    }
    // The form as the list's Create or the kingdom's Update opens it.
    std::shared_ptr<VHNewEditKingdom> openForm(std::optional<std::string> kingdom = std::nullopt) {
        KingdomSeam::updateId = kingdom;
        form = std::dynamic_pointer_cast<VHNewEditKingdom>(
            app->transitionTo(std::nullopt, "VHNewEditKingdom"));
        if (form) form->linkHub(hub);
        return form;
    }
    // A founding, its requirement read and its first preview arrived.
    std::shared_ptr<VHNewEditKingdom> openFounding() {
        openForm();
        runFrames(2);
        if (infoText()) press("VHDialogInfo");
        http->clearReplies();
        sent();
        return form;
    }
    // The side of the emblem the form shows; 0 for none.
    int emblemSide() const {
        auto b =
            form ? std::dynamic_pointer_cast<Bitmap>(form->childByName("imageEmblem")) : nullptr;
        return b && b->bitmapData() ? b->bitmapData()->width() : 0;
    }
    template <class T>
    std::shared_ptr<T> popUp(const char* name) {
        return std::dynamic_pointer_cast<T>(app->getPreviousVHScreen(name));
    }
    // The own kingdom's pop-up opened by its button.
    template <class T>
    std::shared_ptr<T> openFromKingdom(const char* button, const char* name) {
        openKingdom(8);
        runFrames(1);
        sent();
        press(kingdom->childByName(button));
        return popUp<T>(name);
    }
    static std::string allOn() {
        return "&permitinvitations_8=1&permitsiege_8=1&permitcontruction_8=1"
               "&permitcontructionext_8=1&permitinvitations=1&permitsiege=1"
               "&permitcontruction=1&permitcontructionext=1";
    }

    std::shared_ptr<VHNewEditKingdom> form;
};

}  // namespace vh::test
