/*
 * Opens the manual at the slide given by a key and checks its caption, counter, arrows and picture
 * while a fake content host serves, delays or refuses the pictures. The host answers over frames,
 * so a test has to run some after opening or turning a page before it looks.
 * ManualSeam::startSlide is shared by all openings and outlives a manual, which is why it is reset
 * before each test. Positions in the checks run from 1 to 28, while the manual's own index starts
 * at 0.
 */
#include "SocialFixture.h"
#include "screens/social/VHManual.h"

namespace vh::test {
namespace {

// The manual on a content host that serves every slide in both languages.
class Manual : public Social {
  protected:
    // Every slide gets a picture under its plain name and one with "_es", so a test that wants a
    // missing or late picture has to replace the reply after this.
    void SetUp() override {
        Social::SetUp();
        // The start key is static and would otherwise keep what an earlier test set.
        ManualSeam::startSlide = std::nullopt;
        for (const char* key : VHManual::slides) {
            servePicture(*http, std::string(kBase) + key + ".jpg", 8, 6);
            servePicture(*http, std::string(kBase) + key + "_es.jpg", 8, 6);
        }
    }
    // Runs four frames so that a picture served at once is in place on return. A failed open is
    // reported but still returns null, so callers that use the manual should check it.
    std::shared_ptr<VHManual> open(std::optional<std::string> slide) {
        auto manual = std::dynamic_pointer_cast<VHManual>(openManual(*app, std::move(slide)));
        EXPECT_TRUE(manual);
        runFrames(4);
        return manual;
    }
    std::string counter(int position) const {
        std::string text = "(";
        text += std::to_string(position) + " " + VHLocale::getNlsString("OF") + " 28)";
        return text;
    }
    // The caption is the text found under the slide's key with "_desc" added. Positions count from
    // 1 and the slides from 0, hence the minus one; position 0 would throw.
    std::string caption(int position) const {
        std::string text = "- ";
        text += VHLocale::getNlsString(std::string(VHManual::slides.at(position - 1)) + "_desc");
        return text + " - ";
    }
    // The position shown, checked against the caption, the counter and the
    // arrows.
    void expectShowing(int position) {
        EXPECT_EQ(labelText("pageLabel"), counter(position));
        EXPECT_EQ(labelText("statusLabel"), caption(position));
        EXPECT_EQ(shown("btnLeft"), position > 1);
        EXPECT_EQ(shown("btnRight"), position < 28);
        EXPECT_TRUE(find("background2"));
    }
    // During a load the caption gives way to the loading text, the counter is blank and the old
    // picture is already gone.
    void expectLoading() {
        EXPECT_EQ(labelText("statusLabel"), VHLocale::getNlsString("LOADING") + "...");
        EXPECT_EQ(labelText("pageLabel"), "");
        EXPECT_FALSE(shown("btnLeft"));
        EXPECT_FALSE(shown("btnRight"));
        EXPECT_FALSE(find("background2"));
    }
    // Counts every slide picture asked since the host was set up, so tests compare a count taken
    // before a step with one taken after it.
    size_t slidesAsked() const {
        const auto& all = http->requests();
        return static_cast<size_t>(std::count_if(all.begin(), all.end(), [](const std::string& u) {
            return u.find("/man_") != std::string::npos;
        }));
    }
};

TEST_F(Manual, EachOpenersKeyOpensItsSlide) {
    struct Case {
        const char* opener;
        std::optional<std::string> before;
        std::optional<std::string> key;
        int position;
    };
    // No key and an unknown key both open the first slide. The last case leaves a card's key
    // behind from before and opens without one: the old key must be overwritten, or the Guide
    // would open at the card's slide, 21.
    const Case cases[] = {
        {"no key", std::nullopt, std::nullopt, 1},
        {"a key the manual lacks", std::nullopt, "man_nothing", 1},
        {"card panel, Power", std::nullopt, "man_power", 21},
        {"card panel and deck, Creature", std::nullopt, "man_creature", 22},
        {"card panel and deck, Object", std::nullopt, "man_object", 23},
        {"conquest map", std::nullopt, "man_conquering", 25},
        {"construction information, village", std::nullopt, "man_conquering_village", 27},
        {"construction information, fortress", std::nullopt, "man_conquering_fortress", 28},
        {"the hub's Guide after a card's help", "man_power", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        ManualSeam::startSlide = c.before;
        auto manual = open(c.key);
        ASSERT_TRUE(manual);
        // Position 21, for example, is index 20.
        EXPECT_EQ(manual->idx, static_cast<size_t>(c.position - 1));
        expectShowing(c.position);
        EXPECT_EQ(ManualSeam::startSlide.get(), c.key) << "the manual leaves the key as set";
        // Each case closes its manual, so the next one opens a new one and not the one still on
        // screen.
        press("btnClose");
        EXPECT_FALSE(app->getPreviousVHScreen("VHManual"));
    }
}

TEST_F(Manual, TheArrowsWalkFromTheFirstSlideToTheLastAndBack) {
    open(std::nullopt);
    expectShowing(1);
    // Walks through every position, so each caption and counter is checked, and at both ends the
    // arrow that would lead outside is hidden.
    for (int position = 2; position <= 28; ++position) {
        press("btnRight");
        runFrames(4);
        expectShowing(position);
    }
    for (int position = 27; position >= 1; --position) {
        press("btnLeft");
        runFrames(4);
        expectShowing(position);
    }
}

TEST_F(Manual, WhileASlideLoadsBothArrowsHideAndNoSecondLoadStarts) {
    open("man_duels9");
    // Replaces the next slide's picture by a reply that takes a second, which leaves the manual in
    // its loading state for the checks.
    http->setReply(std::string(kBase) + "man_duels10.jpg", {.body = "", .delayMs = 1000});
    press("btnRight");
    runFrames(2);
    expectLoading();
    const size_t asked = slidesAsked();
    auto manual = std::dynamic_pointer_cast<VHManual>(app->getPreviousVHScreen("VHManual"));
    ASSERT_TRUE(manual);
    // The arrows are hidden and cannot be pressed, so their handlers are called directly; they
    // must neither ask for a picture nor move the index.
    manual->rClicked();
    manual->lClicked();
    EXPECT_EQ(slidesAsked(), asked);
    // The index already stands on the slide being loaded: the arrow took it from 11 to 12, and the
    // two calls left it there.
    EXPECT_EQ(manual->idx, 12u);
}

// A slide whose picture cannot be had shows its caption, counter and
// arrows without it, so the slides after it stay within reach.
TEST_F(Manual, AMissingPictureShowsTheRestOfItsSlideAndTheArrowsGoOn) {
    const std::pair<const char*, HttpFailure> cases[] = {{"not found", HttpFailure::Status},
                                                         {"refused", HttpFailure::Refused}};
    for (const auto& [label, failure] : cases) {
        SCOPED_TRACE(label);
        // The second slide's picture fails, once with a 404 and once with a refused connection;
        // the first and the third still load.
        http->setFailure(std::string(kBase) + "man_city.jpg", failure, 404);
        auto manual = open(std::nullopt);
        press("btnRight");
        runFrames(10);
        EXPECT_EQ(labelText("pageLabel"), counter(2));
        EXPECT_EQ(labelText("statusLabel"), caption(2));
        EXPECT_TRUE(shown("btnLeft"));
        EXPECT_TRUE(shown("btnRight"));
        EXPECT_FALSE(find("background2"));
        press("btnRight");
        runFrames(4);
        expectShowing(3);
        // Coming back from a slide with a picture shows that the failed load does not leave the
        // neighbour's picture under this caption.
        press("btnLeft");
        runFrames(10);
        EXPECT_EQ(labelText("pageLabel"), counter(2));
        EXPECT_FALSE(find("background2")) << "the third slide's picture is gone";
        press("btnClose");
        EXPECT_FALSE(app->getPreviousVHScreen("VHManual"));
        // The test still holds the manual, so it can see that closing unloaded it and did not just
        // take it out of the app.
        EXPECT_TRUE(manual->isUnloaded);
    }
}

TEST_F(Manual, WithNoPictureAtAllEverySlideStillShowsItsCaptionAndClosing) {
    // Takes away all the pictures served in SetUp; the last slide then has to manage with its
    // texts.
    http->clearReplies();
    auto manual = open("man_conquering_fortress");
    runFrames(10);
    EXPECT_EQ(labelText("pageLabel"), counter(28));
    EXPECT_EQ(labelText("statusLabel"), caption(28));
    EXPECT_TRUE(shown("btnLeft"));
    EXPECT_FALSE(shown("btnRight"));
    press("btnClose");
    EXPECT_FALSE(app->getPreviousVHScreen("VHManual"));
    EXPECT_TRUE(manual->isUnloaded);
}

TEST_F(Manual, ClosingDuringALoadLeavesNothingForTheLatePicture) {
    http->setReply(std::string(kBase) + "man_objetive.jpg", {.body = "", .delayMs = 1000});
    servePicture(*http, "http://late.test/x.png", 8, 6);
    // Opened without the open() helper, which would run more frames and expects nothing to be
    // pending; two frames are enough to get the load under way.
    auto manual = std::dynamic_pointer_cast<VHManual>(openManual(*app, std::nullopt));
    ASSERT_TRUE(manual);
    runFrames(2);
    press("btnClose");
    // A real picture now stands at the address, so if the closed manual still went on loading,
    // there would be something to show.
    servePicture(*http, std::string(kBase) + "man_objetive.jpg", 8, 6);
    advance(2000);
    runFrames(5);
    EXPECT_FALSE(app->getPreviousVHScreen("VHManual"));
    EXPECT_FALSE(find("background2"));
    // Looks into the closed manual itself, as a late picture could be added to it without being
    // seen on screen.
    EXPECT_FALSE(manual->childByName("background2"));
}

TEST_F(Manual, ThePictureNamesAndTextsFollowTheLanguage) {
    const std::pair<const char*, const char*> cases[] = {{"en", "man_objetive.jpg"},
                                                         {"es", "man_objetive_es.jpg"}};
    for (const auto& [lang, picture] : cases) {
        SCOPED_TRACE(lang);
        // Set before opening, because the picture's name and the texts are taken from the current
        // language. English uses the bare name and Spanish adds "_es".
        VHLocale::currentLanguage = lang;
        EXPECT_EQ(VHManual::pictureName(0), picture);
        open(std::nullopt);
        expectShowing(1);
        // Compares only the start of the last address asked, so anything that follows the
        // picture's name is allowed.
        EXPECT_EQ(http->requests().back().rfind(std::string(kBase) + picture, 0), 0u);
        press("btnClose");
    }
}

TEST_F(Manual, ItNeverTakesTheListenerNorTellsItsOpener) {
    open("man_deck");
    // Keys and server answers meant for the opener keep their target: the manual leaves it as the
    // listener both while open and after closing.
    EXPECT_EQ(app->getActualListener(), opener);
    press("btnClose");
    EXPECT_EQ(app->getActualListener(), opener);
    EXPECT_EQ(sounds("btnLPressed"), 0u);
}

TEST_F(Manual, AnOpenManualHoldsNoMoreAfterManyFrames) {
    // Checks a manual at rest with its picture loaded, so whatever grows is held by drawing alone.
    open("man_duels5");
    expectFlatOverFrames();
}

}  // namespace
}  // namespace vh::test
