#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/NeighbourOpeners.h"
#include "locale/VHLocale.h"
#include "screens/ScreenTable.h"
#include "screens/common/Openers.h"
#include "support/PlaceholderMedia.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// The client with every registered screen on a media layer whose content
// host is the headless HTTP table, a recording screen "VHRooms" standing in
// for the opener and holding the reply listener.
class Social : public ScreenFixture {
  protected:
    static constexpr const char* kBase = "http://content.test/vh/";

    void SetUp() override {
        VHLocale::currentLanguage = "en";
        addAllScreens(factory);
        addRecording("VHRooms");
        content = placeholderMedia(loop, clock, http);
        media = content.layer;
        startAt(1024, 768);
    }
    void TearDown() override {
        opener.reset();
        ScreenFixture::TearDown();
        VHLocale::currentLanguage = "en";
    }
    void startAt(float w, float h) {
        startClient(w, h);
        // The content host needs the client that startClient has just made, so this cannot move
        // above it.
        content.host->attach(app, *content.layer);
        reachFirstContext();
        app->unloadPreviousVHScreen("VHLogin");
        opener = app->transitionTo(std::nullopt, "VHRooms");
        app->setActualListener(opener);
        // Sounds made while starting are dropped, so sounds() counts what the test itself caused.
        audio->clearEffects();
    }
    std::string labelText(std::string_view name) const {
        auto l = std::dynamic_pointer_cast<KitLabel>(find(name));
        // The marker tells a missing label from one whose text is empty.
        return l ? l->text() : "<none>";
    }
    bool shown(std::string_view name) const {
        auto o = find(name);
        return o && o->visible();
    }
    size_t sounds(const std::string& name) const {
        const auto& played = audio->effects();
        return static_cast<size_t>(std::count(played.begin(), played.end(), name));
    }

    PlaceholderMedia content;
    std::shared_ptr<ScreenBase> opener;
};

}  // namespace vh::test
