/*
 * Turns a spinner in the middle of the stage, driven by a timer. startAnim stores the centre, size
 * and start time that each tick reads, and unLoad drops the timer before the base clean-up.
 */
#include "core/VHLoading.h"

#include <cmath>
#include <numbers>

#include "core/Vorhast.h"

namespace vh {

void VHLoading::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    spinner_ = app.placePicture(*this, "loadingImage",
                                {.name = "loadingImage", .width = 40, .height = 40});
    size_ = spinner_->width();
    centreX_ = app.stageW / 2;
    centreY_ = app.stageH / 2;
    spinner_->setPosition(centreX_ - size_ / 2, centreY_ - size_ / 2);
    startMs_ = app.clock().nowMs();
    timer_ = std::make_unique<Timer>(app.timers(), kTickMs);
    // The screen owns the timer, so a strong pointer in its callback would form a cycle and keep
    // both alive.
    std::weak_ptr<VHLoading> weak = self<VHLoading>();
    timer_->onTick([weak] {
        if (auto s = weak.lock()) s->timeTurnTimeActions();
    });
    timer_->start();
}

void VHLoading::timeTurnTimeActions() {
    if (!parentVorhast || !spinner_) return;
    // Turn about the spinner's centre: the top-left corner moves on a
    // circle round it.
    angle_ = std::fmod(angle_ + kDegreesPerTick, 360.0f);
    // The corner's offset from the centre is (-half, -half) turned by the angle. With a size of
    // 40, 90 degrees gives (20, -20).
    double rad = angle_ * std::numbers::pi / 180;
    double half = size_ / 2;
    double cx = -half * std::cos(rad) + half * std::sin(rad);
    double cy = -half * std::sin(rad) - half * std::cos(rad);
    spinner_->setRotation(angle_);
    spinner_->setPosition(static_cast<float>(centreX_ + cx), static_cast<float>(centreY_ + cy));
    if (parentVorhast->clock().nowMs() - startMs_ > kMaxShownMs)
        parentVorhast->unloadPreviousVHScreen("VHLoading");
}

void VHLoading::unLoad() {
    timer_.reset();
    VHScreen::unLoad();
}

}  // namespace vh
