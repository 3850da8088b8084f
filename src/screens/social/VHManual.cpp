#include "screens/social/VHManual.h"

#include <algorithm>

#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "downloaders/files/PictureNames.h"
#include "downloaders/layer/MediaLayer.h"
#include "locale/VHLocale.h"
#include "platform/classic/Bitmap.h"
#include "platform/classic/ClassicEffects.h"
#include "screens/common/ScreenParts.h"

namespace vh {

namespace {

constexpr float kArrow = 40;
constexpr float kClose = 35;
// The counter at the top left, the caption between it and the close
// button.
constexpr float kCounterX = 8;
constexpr float kCounterW = 112;
constexpr float kCaptionX = kCounterX + kCounterW + 2;
constexpr float kCaptionW = VHManual::kStageW - kClose - 8 - kCaptionX;

void shadowed(KitLabel& label, const Vorhast& app) {
    if (auto* fx = dynamic_cast<ClassicEffects*>(&label))
        fx->setDropShadow(app.filterDefaultShadow);
}

}  // namespace

size_t VHManual::startPosition(const std::optional<std::string>& key) {
    if (!key) return 0;
    auto it = std::find(slides.begin(), slides.end(), *key);
    return it == slides.end() ? 0 : static_cast<size_t>(it - slides.begin());
}

std::string VHManual::pictureName(size_t position) {
    // The text table names the Spanish pictures; in English the key is the
    // name.
    return VHLocale::getNlsString(slides.at(position)) + ".jpg";
}

float VHManual::screenH() const {
    if (!parentVorhast || parentVorhast->rescaleRatio <= 0) return kStageH;
    return parentVorhast->stageH / parentVorhast->rescaleRatio;
}

float VHManual::stageTop() const {
    return (screenH() - kStageH) / 2;
}

float VHManual::viewTop() const {
    return std::max(0.f, stageTop());
}

float VHManual::viewBottom() const {
    return std::min(screenH(), stageTop() + kStageH);
}

void VHManual::startAnim() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHManual");
    build();
    idx = startPosition(ManualSeam::startSlide.get());
    loadActiveSlide();
}

void VHManual::build() {
    Vorhast& app = *parentVorhast;
    // A screen wider than the stage cuts the backing's top and bottom; the
    // controls keep to what shows.
    app.placePicture(
        *this, "manualBackIMG",
        {.name = "manbackground", .y = stageTop(), .width = kStageW, .height = kStageH});
    const float top = viewTop();
    const float bottom = viewBottom();
    btnLeft_ = app.placeButton(
        *this, "lArrow", "lArrowMO",
        {.name = "btnLeft", .x = 4, .y = bottom - kArrow - 4, .width = kArrow, .height = kArrow});
    parts::onClick(*btnLeft_, self<VHManual>(), [](VHManual& m) { m.lClicked(); });
    btnRight_ = app.placeButton(*this, "rArrow", "rArrowMO",
                                {.name = "btnRight",
                                 .x = kStageW - kArrow - 4,
                                 .y = bottom - kArrow - 4,
                                 .width = kArrow,
                                 .height = kArrow});
    parts::onClick(*btnRight_, self<VHManual>(), [](VHManual& m) { m.rClicked(); });
    auto close = app.placeButton(*this, "btnCloseImgNormal", "btnCloseImgMo",
                                 {.name = "btnClose",
                                  .x = kStageW - kClose - 4,
                                  .y = top + 4,
                                  .width = kClose,
                                  .height = kClose});
    parts::onClick(*close, self<VHManual>(), [](VHManual& m) { m.btnCloseClicked(); });
    setCaption("");
    pageLabel_ = parts::label(
        app, *this, app.normalFormat, "",
        {.name = "pageLabel", .x = kCounterX, .y = top + 12, .width = kCounterW, .height = 22});
    shadowed(*pageLabel_, app);
}

void VHManual::setCaption(const std::string& text) {
    Vorhast& app = *parentVorhast;
    // The captions differ in length by language: each is set on one line,
    // smaller when it needs to be.
    if (statusLabel_) removeChild(statusLabel_);
    statusLabel_ =
        parts::label(app, *this, parts::oneLine(app, app.normalCenterFormat, text, kCaptionW), text,
                     {.name = "statusLabel",
                      .x = kCaptionX,
                      .y = viewTop() + 12,
                      .width = kCaptionW,
                      .height = 22});
    shadowed(*statusLabel_, app);
}

void VHManual::loadActiveSlide() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    loading_ = true;
    btnLeft_->setVisible(false);
    btnRight_->setVisible(false);
    if (auto previous = childByName("background2")) removeChild(previous);
    setCaption(app.getNlsString("LOADING") + "...");
    pageLabel_->setText("");
    const std::string name = pictureName(idx);
    auto media = app.screenMedia();
    // A name the loader would refuse is a missing picture.
    if (!media || !PictureNames::acceptsFileName(name)) {
        showSlide(nullptr);
        return;
    }
    media->pictures().fetchImage(name, std::weak_ptr<IVHCardLoaderCaller>(self<VHManual>()));
}

void VHManual::imageLoaded(const std::shared_ptr<const BitmapData>& data) {
    if (data) showSlide(data);
}

void VHManual::imageFailed() {
    // A slide without its picture still tells where the player is and lets
    // them go on: one missing file does not end the guide.
    showSlide(nullptr);
}

void VHManual::showSlide(const std::shared_ptr<const BitmapData>& data) {
    // Only the slide being loaded is shown, and nothing once closed.
    if (!parentVorhast || isUnloaded || !loading_) return;
    Vorhast& app = *parentVorhast;
    loading_ = false;
    btnLeft_->setVisible(idx > 0);
    btnRight_->setVisible(idx + 1 < slides.size());
    std::string caption = "- ";
    caption += app.getNlsString(std::string(slides[idx]) + "_desc");
    caption += " - ";
    setCaption(caption);
    std::string counter = "(";
    counter += std::to_string(idx + 1);
    counter += " ";
    counter += app.getNlsString("OF");
    counter += " ";
    counter += std::to_string(slides.size());
    counter += ")";
    pageLabel_->setText(counter);
    if (!data) return;
    auto slide = std::make_shared<Bitmap>(data, true);
    slide->setName("background2");
    // The stage less the margins, smaller on a screen too low for it, so
    // the caption and the arrows stay clear of it.
    const float room = viewBottom() - viewTop();
    float h = kStageH - 2 * kSlideMargin;
    float w = kStageW - 2 * kSlideMargin;
    if (h > room - 2 * kSlideMargin) {
        const float fit = std::max(0.f, room - 2 * kSlideMargin) / h;
        h *= fit;
        w *= fit;
    }
    slide->setWidth(app.scaleVNumber(w));
    slide->setHeight(app.scaleVNumber(h));
    slide->setPosition(app.scaleVNumber((kStageW - w) / 2),
                       app.scaleVNumber(viewTop() + (room - h) / 2));
    // Just above the background, below every control.
    addChildAt(slide, 1);
}

void VHManual::rClicked() {
    if (loading_ || idx + 1 >= slides.size()) return;
    ++idx;
    loadActiveSlide();
}

void VHManual::lClicked() {
    if (loading_ || idx == 0) return;
    --idx;
    loadActiveSlide();
}

void VHManual::btnCloseClicked() {
    if (!parentVorhast) return;
    auto keep = self();
    parentVorhast->unloadScreen("VHManual");
    // A picture arriving later finds the manual ended.
    unLoad();
}

void VHManual::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    btnLeft_.reset();
    btnRight_.reset();
    statusLabel_.reset();
    pageLabel_.reset();
    VHScreen::unLoad();
}

}  // namespace vh
