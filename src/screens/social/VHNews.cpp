/*
 * Builds a scrolled text window, fills it with a loading line and replaces that line when one HTTP
 * request ends. startLoad runs build before getNews, because both outcomes write into the label
 * that build makes. The request's handler holds the screen weakly and leaves a closed one alone.
 * download_ keeps the id of the running request so that unLoad can cancel it, and 0 means there is
 * none. Closing by the button tells the opener, while a bare unLoad drops the callback without
 * running it.
 */
#include "screens/social/VHNews.h"

#include <utility>

#include "controls/tapscroller/TapScroller.h"
#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "platform/classic/Sprite.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/ScreenTweens.h"
#include "screens/social/NewsText.h"

namespace vh {

namespace {

// The window's corner in the box, below the title plate.
constexpr float kWindowX = (VHNews::kBackW - VHNews::kWindowW) / 2 + 12;
constexpr float kWindowY = 40;

}  // namespace

void VHNews::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHNews");
    build();
    getNews();
}

void VHNews::build() {
    Vorhast& app = *parentVorhast;
    auto close = parts::dialogFrame(app, *this,
                                    {.width = kBackW, .height = kBackH, .titleKey = "LAST_NEWS"});
    parts::onClick(*close, self<VHNews>(), [](VHNews& n) { n.btnCloseClicked(); });

    holder_ = std::make_shared<Sprite>();
    txtNews_ = parts::label(
        app, *holder_, app.littleFormat, app.getNlsString("LOADING_NEWS"),
        {.name = "txtNews", .width = kTextW, .height = kTextH, .color = 0x000000, .wrap = true});
    // The classic layer has no clock of its own; the scroller settles on
    // this screen's, which ends with it.
    frames_ = std::make_shared<ScreenTweens>(app.timers(), app.clock());
    // This pointer shares ownership of the whole ScreenTweens while pointing at its clock, so the
    // clock lives as long as something holds either.
    std::shared_ptr<AnimClock> frames(frames_, &frames_->clock());
    scroller_ = TapScroller::create(holder_, app.scaleVNumber(kWindowW), app.scaleVNumber(kWindowH),
                                    frames);
    scroller_->useHorizontal = false;
    scroller_->useVertical = true;
    scroller_->setName("newsScroller");
    scroller_->setPosition(app.scaleVNumber(kWindowX), app.scaleVNumber(kWindowY));
    addChild(scroller_);
}

void VHNews::getNews() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Seen once shown, whatever the download does: the hub's badge stays
    // away from here on.
    if (app.newsPending && app.newsVersion) {
        app.setPreference("so.data.nversion", *app.newsVersion);
        app.newsPending = false;
    }
    // The time keeps any cache from answering for an earlier opening.
    std::string url = app.baseURL;
    url += "news_";
    url += VHLocale::currentLanguage;
    url += ".txt?";
    url += app.appVersion;
    url += "&";
    url += std::to_string(app.clock().epochMs());
    HttpClient::Handlers handlers;
    // A strong pointer here would keep a closed pop-up alive until the reply came.
    std::weak_ptr<VHNews> weak = self<VHNews>();
    handlers.onComplete = [weak](const HttpResult& result) {
        auto news = weak.lock();
        if (!news || news->isUnloaded) return;
        // The request is over, so unLoad must no longer try to cancel its id.
        news->download_ = 0;
        if (result.ok()) {
            news->newsArrived(result.body);
        } else {
            news->newsLoaderError();
        }
    };
    download_ = app.http().get(url, std::move(handlers));
}

// fittingStart gets a probe with the label's format, width and wrapping, so the text is cut where
// it would pass 1200 units in the real field.
void VHNews::newsArrived(const std::string& text) {
    if (!parentVorhast || !txtNews_) return;
    // Measured unscaled, as the field was laid out.
    auto probe = parentVorhast->kit().label(parentVorhast->littleFormat);
    probe->setWordWrap(true);
    probe->setBoxSize(kTextW, kTextH);
    txtNews_->setText(fittingStart(*probe, text, kTextH));
}

void VHNews::newsLoaderError() {
    if (!parentVorhast || !txtNews_) return;
    txtNews_->setText(parentVorhast->getNlsString("NEWS_NOT_LOADED"));
}

std::string VHNews::shownText() const {
    return txtNews_ ? txtNews_->text() : std::string();
}

void VHNews::btnCloseClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    // Has to come before unLoad, which empties onClosed.
    tellOpener();
    parentVorhast->classicScreens().removeChild(this);
    unLoad();
}

// The callback is moved out before it runs, so a close from inside it finds nothing to call.
void VHNews::tellOpener() {
    // Once only: the hub hears of one closing.
    if (auto closed = std::exchange(onClosed, nullptr)) closed();
}

void VHNews::unLoad() {
    if (isUnloaded) return;
    // Holds the screen alive to the end of the method, since removing children may drop the last
    // other reference.
    auto keep = self();
    if (parentVorhast && download_ != 0) parentVorhast->http().cancel(download_);
    download_ = 0;
    onClosed = nullptr;
    scroller_.reset();
    holder_.reset();
    txtNews_.reset();
    frames_.reset();
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
