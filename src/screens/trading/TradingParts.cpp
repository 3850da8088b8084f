/*
 * Shared building blocks of the trading screens: pictures with a fallback, the backdrop, and the
 * flight and zoom of a card. CardZoom runs as a cycle of grow, landed, shrink and settle, with
 * stop as the way out at any point; the screen calls landed and settle itself from the callbacks
 * it passes in. Both flights go through flyCard, and `flying_` names the card under way.
 */
#include "screens/trading/TradingParts.h"

#include "core/OwnerCallback.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/anim/AnimClock.h"
#include "platform/anim/Tween.h"
#include "platform/gpu/GpuQuad.h"

namespace vh::trading {

std::shared_ptr<GpuImage> pictureOrPlaceholder(Vorhast& app,
                                               const std::optional<std::string>& name) {
    if (name) return parts::gpuContentImage(app, *name);
    if (auto p = parts::gpuPackagedImage(app, MediaLayer::kPlaceholder)) return p;
    return parts::gpuContentImage(app, "");
}

void addBackdrop(Vorhast& app, Container& screen) {
    constexpr uint32_t kBackground = 0x2A1C12;
    const float w = app.stageW;
    const float h = app.stageH;
    auto back = std::make_shared<GpuQuad>(w, h, kBackground);
    back->setName("background");
    screen.addChild(back);
    const float stripH = app.scaleVNumber(15);
    for (const auto& [file, name, y] :
         {std::tuple{"ext/header.png", "header", 0.f}, {"ext/footer.png", "footer", h - stripH}}) {
        auto strip = parts::gpuContentImage(app, file);
        strip->setName(name);
        strip->setTouchable(false);
        strip->setPosition(0, y);
        strip->setWidth(w);
        strip->setHeight(stripH);
        screen.addChild(strip);
    }
}

void flyCard(Vorhast& app, ScreenBase& screen, const std::shared_ptr<DisplayObject>& card,
             const Rect& to, std::function<void()> landed) {
    constexpr double kFlight = 0.5;
    // The callback is tied to the screen here, once, so each of the three ways to finish below can
    // run it without testing the screen again.
    auto done = whileOwnerLives(screen, std::move(landed));
    AnimClock* clock = app.gpuAnimClock().get();
    if (card && !clock) {
        card->setPosition(to.x, to.y);
        card->setWidth(to.width);
        card->setHeight(to.height);
    }
    // Without a clock the callback runs before flyCard returns, so callers must have their own
    // state set before the call.
    if (!clock) {
        if (done) done();
        return;
    }
    if (!card) {
        clock->wait(kFlight, [done] {
            if (done) done();
        });
        return;
    }
    clock->tween(card, kFlight, easing::easeInOut)
        ->animate(TweenProp::X, to.x)
        .animate(TweenProp::Y, to.y)
        .animate(TweenProp::Width, to.width)
        .animate(TweenProp::Height, to.height)
        .onComplete([done] {
            if (done) done();
        });
}

void stopFlight(Vorhast& app, const DisplayObject& card) {
    if (AnimClock* clock = app.gpuAnimClock().get()) clock->removeTweens(&card);
}

void CardZoom::grow(Vorhast& app, ScreenBase& screen, const std::shared_ptr<VHCardInstanceEx>& card,
                    float times, std::function<void()> landed) {
    if (!card) return;
    // The box is read before anything moves the card, because shrink flies back to it.
    from = {card->x(), card->y(), card->width(), card->height()};
    screen.addChild(card);
    card->hideDescField();
    // Set before flyCard: without a clock the callback clears `flying_` during that call, and
    // setting it afterwards would leave it set.
    flying_ = card;
    flyCard(app, screen, card,
            {app.scaleVNumber(10), app.scaleVNumber(20), from.width * times, from.height * times},
            [this, landed = std::move(landed)] {
                // Cleared before the caller's callback, so that one already sees no card in
                // flight.
                flying_.reset();
                if (landed) landed();
            });
}

void CardZoom::landed(Vorhast& app, Container& screen, VHCardInstanceEx& card) {
    card.showDescField();
    card.fixFontSizes();
    card.setForbidenVisibility(false);
    removeDimmer();
    auto dimmer = parts::gpuPackagedImage(app, "backDisabled");
    if (!dimmer) return;
    dimmer->setName("backDisable");
    // The dimmer reaches 50 design units past each stage edge, hence 100 more in width and height.
    dimmer->setPosition(-app.scaleVNumber(50), -app.scaleVNumber(50));
    dimmer->setWidth(app.stageW + app.scaleVNumber(100));
    dimmer->setHeight(app.stageH + app.scaleVNumber(100));
    // Taking the card's own index puts the dimmer right below it and above what was under the
    // card.
    screen.addChildAt(dimmer, std::max(0, screen.childIndex(&card)));
    dimmer_ = dimmer;
}

void CardZoom::shrink(Vorhast& app, ScreenBase& screen,
                      const std::shared_ptr<VHCardInstanceEx>& card, std::function<void()> back) {
    removeDimmer();
    if (card) card->hideDescField();
    flying_ = card;
    flyCard(app, screen, card, from, std::move(back));
}

// Undoes what shrink and landed hid, but does not move the card. The result is null when no card
// flew, as after stop or a shrink without a card.
std::shared_ptr<VHCardInstanceEx> CardZoom::settle() {
    auto card = std::move(flying_);
    flying_.reset();
    if (card) {
        card->showDescField();
        card->fixFontSizes();
        card->setForbidenVisibility(true);
    }
    return card;
}

void CardZoom::stop(Vorhast& app) {
    // The flight is stopped while `flying_` still names the card whose tweens have to go.
    if (flying_) stopFlight(app, *flying_);
    flying_.reset();
    removeDimmer();
}

void CardZoom::removeDimmer() {
    if (dimmer_) dimmer_->removeFromParent(true);
    dimmer_.reset();
}

}  // namespace vh::trading
