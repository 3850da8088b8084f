/*
 * Renders the news and three manual slides with a full client and saves the pictures, checking on
 * the way that content arrived and texts fit. forEachPicture calls the body with a device, a
 * language and a file suffix, and a fresh SocialClient is built for each call. The client serves
 * local files over its HTTP table, so settle() has to run after a screen opens before its content
 * can be checked.
 */
#include <gtest/gtest.h>

#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "screens/ScreenTable.h"
#include "screens/hub/VHRooms.h"
#include "screens/social/VHManual.h"
#include "screens/social/VHNews.h"
#include "support/DeviceSizes.h"
#include "support/MediaClientRig.h"

namespace vh {
namespace {

using Device = test::PictureDevice;
constexpr Device kDevices[] = {{"phone", 960, 540, true}, {"desktop", 1920, 1080, false}};

// The whole client on the build's files, the hub of a player at level 4,
// and a content host serving the news and the build's slides.
struct SocialClient : test::MediaClientRig {
    SocialClient(const Device& d, const char* language)
        : MediaClientRig(d.w, d.h, "socialpicture") {
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        // The screens go into the platform before it is moved into startMedia; p is not used after
        // that.
        addAllScreens(p.screens);
        startMedia(std::move(p));
        VHRooms::campaignEnabledMessage = true;
        enterWorld();
        app->globalPlayer = "Mirabel";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerProfession = "PRF-WIZARD";
            r.globalPlayerLevel = 4;
        });
        // The pending news, its version and the served files are all in place before the hub opens
        // below, so the first settle() already finds them.
        app->newsPending = true;
        app->newsVersion = std::string("7");
        app->friends().replace({});
        const std::string lang = language;
        http->setFile(app->baseURL + "news_" + lang + ".txt",
                      std::string(VH_SOURCE_DIR) + "/tools/standin/content/news_" + lang + ".txt");
        for (const char* key : VHManual::slides) {
            // Both name forms of a slide are served whatever the language, so a key K gives K.jpg
            // and K_es.jpg.
            for (const char* suffix : {"", "_es"}) {
                const std::string name = std::string(key) + suffix + ".jpg";
                http->setFile(app->baseURL + name, std::string(VH_CONTENT_DIR) + "/" + name);
            }
        }
        hub = std::dynamic_pointer_cast<VHRooms>(app->transitionTo(std::nullopt, "VHRooms"));
        settle();
    }
    // This body runs before the base rig is destroyed, so the hub is let go while the rig still
    // stands.
    ~SocialClient() { hub.reset(); }
    std::shared_ptr<VHRooms> hub;
};

// The object of that name at any depth below `root`.
std::shared_ptr<DisplayObject> below(const DisplayObject& root, std::string_view name) {
    auto c = dynamic_cast<const Container*>(&root);
    if (!c) return nullptr;
    for (const auto& child : c->children()) {
        if (child->name() == name) return child;
        if (auto found = below(*child, name)) return found;
    }
    return nullptr;
}

// The label's text fits its box in width: nothing is cut.
void expectWhole(const std::shared_ptr<DisplayObject>& object) {
    auto label = std::dynamic_pointer_cast<KitLabel>(object);
    ASSERT_TRUE(label);
    // textWidth() is compared in the label's own units, so the scale is divided out of the width:
    // a label 200 wide at scale 0.5 has room for 400. The half unit allows for rounding.
    EXPECT_LE(label->textWidth(), label->width() / label->scaleX() + 0.5f) << label->text();
}

// The news over the hub, and the manual's first, twelfth and last slides,
// at a phone's and a desktop's size in both languages, saved to be looked
// at.
TEST(SocialPicture, TheNewsOverTheHubAndThreeSlidesOfTheManual) {
    test::forEachPicture(
        kDevices, [&](const auto& d, const char* language, const std::string& suffix) {
            SocialClient c(d, language);
            // A failed ASSERT inside the lambda ends this one picture; the other devices and
            // languages still run.
            ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
            ASSERT_TRUE(c.hub);
            c.hub->btnNewsClicked();
            c.settle();
            auto news = c.app->getPreviousVHScreen("VHNews");
            ASSERT_TRUE(news);
            auto text = std::dynamic_pointer_cast<KitLabel>(below(*news, "txtNews"));
            ASSERT_TRUE(text);
            EXPECT_NE(text->text().find('\n'), std::string::npos) << "the news arrived";
            EXPECT_LE(text->textHeight(), VHNews::kTextH);
            c.draw(std::string("news").append(suffix));
            std::static_pointer_cast<VHNews>(news)->btnCloseClicked();
            c.settle();
            // Positions count from 1 as a reader would, while the slides are indexed from 0, so 28
            // opens slides.at(27).
            for (int position : {1, 12, 28}) {
                SCOPED_TRACE(position);
                auto manual = std::static_pointer_cast<VHManual>(
                    openManual(*c.app, std::string(VHManual::slides.at(position - 1))));
                ASSERT_TRUE(manual);
                c.settle();
                EXPECT_FALSE(manual->loading()) << "the slide arrived";
                auto caption = manual->childByName("statusLabel");
                auto counter = manual->childByName("pageLabel");
                expectWhole(caption);
                expectWhole(counter);
                // The counter ends left of where the centred caption starts.
                auto captionText = std::static_pointer_cast<KitLabel>(caption);
                auto counterText = std::static_pointer_cast<KitLabel>(counter);
                const float ratio = c.app->rescaleRatio;
                // The text is centred in its box, so half the unused width lies to its left. A box
                // at 100 that is 400 wide with 300 of scaled text starts its text at 150.
                const float captionLeft =
                    caption->x() + (caption->width() - captionText->textWidth() * ratio) / 2;
                EXPECT_LT(counter->x() + counterText->textWidth() * ratio, captionLeft);
                c.draw(std::string("manual_").append(std::to_string(position)).append(suffix));
                manual->btnCloseClicked();
            }
        });
}

}  // namespace
}  // namespace vh
