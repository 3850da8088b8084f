/*
 * Opens the news pop-up over a recording opener and checks what it downloads, shows, stores and
 * calls back. The text comes from a fake host, so right after opening the loading text is on show,
 * and the news or the failure message follows after some frames. Closing counts up `closings`
 * through the callback handed over on opening. Long texts are measured with a probe label that has
 * to be set up just as the pop-up's own field, since the expected cut depends on it.
 */
#include "SocialFixture.h"
#include "core/Vorhast.h"
#include "screens/social/VHNews.h"

namespace vh::test {
namespace {

// The news as the hub opens them, the hub's call back counted.
class News : public Social {
  protected:
    // The callback refers to the fixture and not to the opener, so a call made after the opener is
    // gone would still be counted and noticed.
    std::shared_ptr<VHNews> open() {
        auto screen = openNews(*app, *opener, [this] { ++closings; });
        auto news = std::dynamic_pointer_cast<VHNews>(screen);
        EXPECT_TRUE(news);
        return news;
    }
    // The addresses of the news asked since the last look.
    std::vector<std::string> newsAsked() {
        std::vector<std::string> out;
        const auto& all = http->requests();
        for (size_t i = seen_; i < all.size(); ++i) {
            if (all[i].find("/news_") != std::string::npos) out.push_back(all[i]);
        }
        seen_ = all.size();
        return out;
    }
    // Registered without the query that the real requests carry after ".txt".
    void serveNews(const std::string& body, const std::string& lang = "en") {
        http->setBody(std::string(kBase) + "news_" + lang + ".txt", body);
    }
    // A probe laid out as the news field is.
    float heightOf(const std::string& text) {
        // Same format, wrapping and box size as the field; if one of them changes in the pop-up,
        // it has to change here too, or the fit is measured against another layout.
        auto probe = app->kit().label(app->littleFormat);
        probe->setWordWrap(true);
        probe->setBoxSize(VHNews::kTextW, VHNews::kTextH);
        probe->setText(text);
        return probe->textHeight();
    }
    static std::string lines(int n) {
        std::string text;
        for (int i = 1; i <= n; ++i) {
            text += "Line ";
            text += std::to_string(i) + " of the news\n";
        }
        return text;
    }
    int closings = 0;

  private:
    size_t seen_ = 0;
};

TEST_F(News, OpeningMarksPendingNewsSeenBeforeTheDownloadWhateverItsOutcome) {
    struct Case {
        const char* name;
        bool pending;
        bool downloadFails;
        std::optional<std::string> stored;
    };
    // The version is stored as soon as the pop-up opens, even if the text then fails to come. With
    // nothing pending it is not stored, though the app knows version 42.
    const Case cases[] = {
        {"pending, the text comes", true, false, "42"},
        {"pending, the download fails", true, true, "42"},
        {"nothing pending", false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before stored, or the last case would find its 42 and fail.
        app->setPreference("so.data.nversion", "");
        app->newsPending = c.pending;
        app->newsVersion = std::string("42");
        if (c.downloadFails) {
            http->setFailure(std::string(kBase) + "news_en.txt", HttpFailure::Status, 500);
        } else {
            serveNews("Fresh news");
        }
        // No frame runs between opening and reading the preference, so the download cannot have
        // been answered yet.
        auto news = open();
        // Stored before any answer could come.
        const auto stored = app->getPreference("so.data.nversion");
        // An empty preference counts as none, because that is how the loop resets it.
        EXPECT_EQ(stored && !stored->empty() ? stored : std::nullopt, c.stored);
        EXPECT_FALSE(app->newsPending);
        runFrames(2);
        EXPECT_EQ(news->shownText(),
                  c.downloadFails ? VHLocale::getNlsString("NEWS_NOT_LOADED") : "Fresh news");
        press("btnClose");
    }
}

// The player learns the news are not coming instead of waiting on the
// loading text, and can still close the pop-up.
TEST_F(News, AFailedDownloadSaysSoAndClosingStillCallsTheHubBack) {
    const std::pair<const char*, HttpFailure> cases[] = {{"server error", HttpFailure::Status},
                                                         {"refused", HttpFailure::Refused},
                                                         {"timed out", HttpFailure::Timeout}};
    for (const auto& [label, failure] : cases) {
        SCOPED_TRACE(label);
        http->setFailure(std::string(kBase) + "news_en.txt", failure, 500);
        auto news = open();
        EXPECT_EQ(news->shownText(), VHLocale::getNlsString("LOADING_NEWS"));
        runFrames(2);
        EXPECT_EQ(news->shownText(), VHLocale::getNlsString("NEWS_NOT_LOADED"));
        // The count goes on over the cases, so each one checks that it grew by one.
        const int before = closings;
        press("btnClose");
        EXPECT_EQ(closings, before + 1);
        EXPECT_FALSE(app->getPreviousVHScreen("VHNews"));
    }
}

TEST_F(News, TheAddressFollowsTheLanguageAndEveryOpeningCarriesANewTime) {
    for (const char* lang : {"en", "es"}) {
        SCOPED_TRACE(lang);
        VHLocale::currentLanguage = lang;
        open();
        // Moves the clock between the two openings; the address carries the time, and without this
        // step both could be the same.
        advance(5);
        press("btnClose");
        open();
        press("btnClose");
        const auto asked = newsAsked();
        ASSERT_EQ(asked.size(), 2u);
        // The address is the file for the language, then "?", the app's version, "&" and the time.
        // The checks ask for this start, for something after it, and for two addresses that
        // differ.
        const std::string start =
            std::string(kBase) + "news_" + lang + ".txt?" + Vorhast::appVersion + "&";
        for (const auto& url : asked) {
            EXPECT_EQ(url.rfind(start, 0), 0u) << url;
            EXPECT_FALSE(url.substr(start.size()).empty()) << url;
        }
        EXPECT_NE(asked[0], asked[1]);
    }
}

TEST_F(News, TheTextShowsAsWrittenNeverAsMarkup) {
    // Tags and entities must come out letter for letter: "&amp;" stays five characters and is not
    // turned into "&", and blank lines are kept.
    const std::pair<const char*, const char*> cases[] = {
        {"empty", ""},
        {"markup and entities", "<b>Big</b> news &amp; <font color='#f00'>more</font>"},
        {"line breaks", "First\n\nThird line"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        serveNews(text);
        auto news = open();
        EXPECT_EQ(news->shownText(), VHLocale::getNlsString("LOADING_NEWS"));
        runFrames(2);
        EXPECT_EQ(news->shownText(), text);
        press("btnClose");
    }
}

TEST_F(News, OnlyWhatFillsTheFieldIsShownHoweverLongTheText) {
    // The first text is cut between many short lines; the second is a single word of 1,048,576
    // letters with no place to break, so the cut has to fall inside a word.
    const std::pair<const char*, std::string> cases[] = {
        {"taller than the field", lines(400)},
        {"one megabyte", std::string(1 << 20, 'w') + lines(10)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        serveNews(text);
        auto news = open();
        runFrames(2);
        const std::string shown = news->shownText();
        // Asserted and not just expected, because the last check takes one character more than is
        // shown and needs the text to have it.
        ASSERT_LT(shown.size(), text.size());
        EXPECT_EQ(text.rfind(shown, 0), 0u) << "a start of the text";
        // Together with the check below this pins the cut exactly: what is shown fits the field,
        // and it is the longest start that does.
        EXPECT_LE(heightOf(shown), VHNews::kTextH);
        // One character more would not fit.
        EXPECT_GT(heightOf(text.substr(0, shown.size() + 1)), VHNews::kTextH);
        press("btnClose");
    }
}

TEST_F(News, ACutNeverSplitsACharacter) {
    std::string text;
    // Ñ, á and ú take two bytes each in UTF-8, so a cut made by counting bytes could land inside
    // one of them.
    for (int i = 0; i < 3000; ++i) text += "Ñandú ";
    serveNews(text);
    auto news = open();
    runFrames(2);
    const std::string shown = news->shownText();
    // Both asserts are needed: without a real cut there is no next byte to look at, and the check
    // below would prove nothing.
    ASSERT_FALSE(shown.empty());
    ASSERT_LT(shown.size(), text.size());
    // In UTF-8 the bytes inside a character have the top bits 10. Ñ is C3 91: a next byte of 91
    // gives 80 under the mask and means a split character, while C3 gives C0 and starts a new one.
    const auto next = static_cast<unsigned char>(text[shown.size()]);
    EXPECT_NE(next & 0xC0, 0x80) << "the cut falls between two characters";
}

TEST_F(News, CloseCallsTheHubBackOnceAndTakesThePopUpAway) {
    serveNews("News");
    auto news = open();
    EXPECT_EQ(sounds("popUp"), 1u);
    EXPECT_TRUE(shown("txtNews"));
    press("btnClose");
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(sounds("btnLPressed"), 1u);
    EXPECT_FALSE(app->getPreviousVHScreen("VHNews"));
    EXPECT_TRUE(news->isUnloaded);
    // The button is gone with the pop-up, so its handler is called directly; a second close must
    // not reach the hub again.
    news->btnCloseClicked();
    EXPECT_EQ(closings, 1);
}

TEST_F(News, ACompletionAfterCloseChangesNothing) {
    // Half a second of delay keeps the download open while the pop-up is closed.
    http->setReply(std::string(kBase) + "news_en.txt", {.body = "Late", .delayMs = 500});
    auto news = open();
    press("btnClose");
    EXPECT_EQ(http->activeCount(), 0u) << "the download is let go";
    advance(1000);
    runFrames(2);
    // The closed pop-up has no text and takes in none, even after the time at which the answer
    // would have come.
    EXPECT_EQ(news->shownText(), "");
    EXPECT_FALSE(find("txtNews"));
    EXPECT_EQ(closings, 1);
}

TEST_F(News, AnOpenerGoneBeforeCloseIsNotCalled) {
    serveNews("News");
    auto news = open();
    app->unloadPreviousVHScreen("VHRooms");
    // The app has let go of its screen, and this drops the fixture's own reference as well, so no
    // strong one is left here to keep the opener alive.
    opener.reset();
    press("btnClose");
    EXPECT_EQ(closings, 0);
}

TEST_F(News, ThePopUpNeverTakesTheListener) {
    serveNews("News");
    open();
    runFrames(2);
    // The listener is checked after the text has arrived and again after closing, so neither the
    // download nor the close may move it.
    EXPECT_EQ(app->getActualListener(), opener);
    press("btnClose");
    EXPECT_EQ(app->getActualListener(), opener);
}

TEST_F(News, TheTextScrollsByDragsOnlyAndStartsAtTheTop) {
    serveNews(lines(400));
    open();
    runFrames(2);
    auto text = find("txtNews");
    ASSERT_TRUE(text);
    const Point top = text->localToGlobal({0, 0});
    auto window = find("newsScroller");
    ASSERT_TRUE(window);
    const Point corner = window->localToGlobal({0, 0});
    // Up by 150 pixels with the finger: the text follows and stays.
    const Point from{corner.x + app->scaleVNumber(VHNews::kWindowW) / 2,
                     corner.y + app->scaleVNumber(VHNews::kWindowH) - 10};
    dragFinger(from, {from.x, from.y - 150}, 10);
    // Lets the text come to rest; a text that sprang back after the finger was lifted would fail
    // the next check.
    runFrames(60);
    // Asks for 100 of the 150 pixels, which leaves room for the part of the drag that passes
    // before scrolling starts.
    EXPECT_LT(text->localToGlobal({0, 0}).y, top.y - 100);
    EXPECT_NEAR(text->localToGlobal({0, 0}).x, top.x, 0.5) << "never sideways";
}

TEST_F(News, OpenNewsHoldNoMoreAfterManyFrames) {
    // A text far taller than the field, so the cut text and its scrolling window are part of what
    // is drawn and counted.
    serveNews(lines(400));
    open();
    expectFlatOverFrames();
}

}  // namespace
}  // namespace vh::test
