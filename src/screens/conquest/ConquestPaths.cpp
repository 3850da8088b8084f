// The connection view (particles shuttling along each connection of the
// map, badges on the unprotected entries) and the ball that marks a change.
#include "core/Vorhast.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "screens/common/GpuParts.h"
#include "screens/conquest/VHConquestMapEx.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

// One particle system shuttling between two constructions. Both ends are kept in the system's own
// coordinates, not the map's, so they can be given to its emitter directly. The flag picks the end
// of the current leg and is flipped by legEnded.
struct VHConquestMapEx::Emitter {
    std::shared_ptr<ParticleSystem> system;
    float from[2] = {0, 0};
    float to[2] = {0, 0};
    bool headingToTarget = true;
};

namespace {

// The time of one way; there and back takes 1.8 seconds.
constexpr double kLegSeconds = 0.9;

struct Centre {
    float x;
    float y;
};

// The result is in the coordinates of the object's parent, so two centres compare only under the
// same parent: x 100 with width 40 gives 120.
Centre centreOf(const DisplayObject& o) {
    return {o.x() + o.width() / 2, o.y() + o.height() / 2};
}

}  // namespace

// Gives null without a host or its clock. Callers must cope with that, since no completion
// callback will then run: an emitter stands still, and an effect picture has to be removed on the
// spot.
std::shared_ptr<Tween> VHConquestMapEx::tween(const std::shared_ptr<Tweenable>& target,
                                              double seconds, double (*ease)(double)) {
    AnimClock* c = parentVorhast ? parentVorhast->gpuAnimClock().get() : nullptr;
    if (!c) return nullptr;
    return c->tween(target, seconds, ease);
}

void VHConquestMapEx::btnConnectionsClicked() {
    if (isUnloaded || !parentVorhast || !allowClicks) return;
    if (showingConns) {
        hideConnections();
    } else {
        showConnections();
    }
    // Copied from the outcome rather than from the tap, because showConnections may return with
    // nothing shown, as when there is no current map.
    showConnsGobal = showingConns;
}

void VHConquestMapEx::showConnections() {
    // A second call while the view is shown would add every badge and path again.
    if (showingConns || !parentVorhast || !currentMap.get()) return;
    showingConns = true;
    killConns = false;
    Vorhast& a = app();
    for (const std::string& code : conquest::constructionsOfMap(*currentMap.get())) {
        const auto record = conquest::getConstructionLocalInfo(code);
        const Drawn* d = drawnOf(code);
        // A construction without a local record, or not drawn on this map, gets neither badge nor
        // paths.
        if (!record || !d) continue;
        const auto& b = *d->button;
        if ((*record)[conquest::kEntry] == "ENTRY") {
            auto badge = parts::gpuContentButton(a, "ext/conquer_entry.png");
            badge->setName(code + ".entry");
            // The badge is centred over the button, with its lower edge 22 scaled units above the
            // button's top.
            parts::sizeTo(a, *badge, 66, 12);
            badge->setPosition(b.x() + (b.width() - badge->width()) / 2,
                               b.y() - s(12 + 2 + 8) - badge->height());
            auto label = parts::gpuLabel(a, a.getNlsString("UNPROTECTED"), 8, 66, 12, 0x000000);
            label->setWordWrap(false);
            label->setName(code + ".entrylabel");
            label->setPosition(badge->x(), badge->y());
            // The label goes in after the badge so that it lies over it. Both are kept in
            // `badges_`, from which hideConnections removes them.
            addChild(badge);
            addChild(label);
            badges_.push_back(badge);
            badges_.push_back(label);
        }
        std::string_view links = (*record)[conquest::kConnections];
        // Takes the codes apart at '@': "A@B" yields A, then B. At the last code `at` is npos, so
        // substr takes the whole rest and `links` becomes empty, which ends the loop. "NONE" and
        // codes not drawn here are passed over.
        while (!links.empty()) {
            const size_t at = links.find('@');
            const std::string other(links.substr(0, at));
            links = at == std::string_view::npos ? std::string_view() : links.substr(at + 1);
            const Drawn* target = other == "NONE" ? nullptr : drawnOf(other);
            if (!target) continue;
            auto system = GpuParticles::getParticleInstance(
                GpuParticles::conConfig, GpuParticles::conParticle, a, 0.1f, 0.08f);
            if (!system) continue;
            auto e = std::make_shared<Emitter>();
            e->system = system;
            const Centre c1 = centreOf(b);
            const Centre c2 = centreOf(*target->button);
            e->from[0] = GpuParticles::getTraslatedX(c1.x, *system);
            e->from[1] = GpuParticles::getTraslatedY(c1.y, *system);
            e->to[0] = GpuParticles::getTraslatedX(c2.x, *system);
            e->to[1] = GpuParticles::getTraslatedY(c2.y, *system);
            system->setName(code + ".path");
            system->setTouchable(false);
            system->setAlpha(0.5f);
            // The emitter starts at `from` because the first leg heads for `to`.
            system->setEmitterX(e->from[0]);
            system->setEmitterY(e->from[1]);
            addChild(system);
            system->start();
            if (AnimClock* clock = a.gpuAnimClock().get()) clock->attach(system);
            emitters_.push_back(e);
            startLeg(e);
        }
    }
    // Added again last, so that the pointer stays above the new badges and paths.
    if (pointer_) addChild(pointer_);
}

// Starts a single leg. Its completion calls legEnded, which turns the emitter round and calls this
// again, so the shuttling lasts only as long as each leg starts the next.
void VHConquestMapEx::startLeg(const std::shared_ptr<Emitter>& e) {
    const float* end = e->headingToTarget ? e->to : e->from;
    // A construction connected to itself has no way to go: its emitter
    // stays on its centre until the view ends.
    if (e->from[0] == e->to[0] && e->from[1] == e->to[1]) return;
    // The emitter moves, in the system's own (scaled) space where its ends
    // are: the system itself stays where it was put.
    auto leg = tween(e->system->emitter(), kLegSeconds, easing::easeInOut);
    if (!leg) return;
    // Weak, so that a leg under way keeps neither the map nor the emitter alive; if either is
    // gone, the callback does nothing.
    std::weak_ptr<VHConquestMapEx> weak = self<VHConquestMapEx>();
    std::weak_ptr<Emitter> shuttle = e;
    leg->animate(TweenProp::X, end[0]).animate(TweenProp::Y, end[1]).onComplete([weak, shuttle] {
        auto map = weak.lock();
        auto running = shuttle.lock();
        if (map && running) map->legEnded(running);
    });
}

// Either sends the emitter back or takes its path away. A moving path is removed here and not in
// hideConnections, so it can outlast the hiding by up to one leg. `e` is the callback's own
// pointer, not the element of `emitters_`, and so survives the erase.
void VHConquestMapEx::legEnded(const std::shared_ptr<Emitter>& e) {
    if (!isUnloaded && parentVorhast && !killConns) {
        e->headingToTarget = !e->headingToTarget;
        startLeg(e);
        return;
    }
    e->system->stop(true);
    e->system->removeFromParent(true);
    std::erase(emitters_, e);
}

void VHConquestMapEx::hideConnections() {
    for (const auto& badge : badges_) badge->removeFromParent(true);
    badges_.clear();
    showingConns = false;
    // Moving emitters are left to finish their leg; legEnded sees the flag and removes them. The
    // badges above go at once.
    killConns = true;
    // Emitters that stand still have no leg to end on.
    std::erase_if(emitters_, [](const std::shared_ptr<Emitter>& e) {
        if (e->from[0] != e->to[0] || e->from[1] != e->to[1]) return false;
        e->system->stop(true);
        e->system->removeFromParent(true);
        return true;
    });
}

// Plays three steps, each started by the end of the one before: the ball flies for 0.9 seconds
// while it turns opaque, a burst grows over the target for 1.2, then it fades for 0.7.
void VHConquestMapEx::processMagicEvent(const std::shared_ptr<DisplayObject>& from,
                                        const std::shared_ptr<DisplayObject>& to) {
    if (isUnloaded || !parentVorhast || !from || !to) return;
    Vorhast& a = app();
    auto ball = parts::gpuPackagedImage(a, "effectGoodBall");
    if (!ball) return;
    ball->setName("effectBall");
    parts::sizeTo(a, *ball, 50, 50);
    const Centre start = centreOf(*from);
    const Centre end = centreOf(*to);
    // Positions are top left corners, so half the ball's size is taken off to put its centre on
    // the start.
    ball->setPosition(start.x - ball->width() / 2, start.y - ball->height() / 2);
    ball->setAlpha(0);
    ball->setTouchable(false);
    addChild(ball);
    a.playSound("ballMove");
    auto flight = tween(ball, 0.9, easing::easeIn);
    if (!flight) {
        ball->removeFromParent(true);
        return;
    }
    std::weak_ptr<VHConquestMapEx> weak = self<VHConquestMapEx>();
    std::weak_ptr<GpuImage> flying = ball;
    std::weak_ptr<DisplayObject> target = to;
    flight->animate(TweenProp::X, end.x - ball->width() / 2)
        .animate(TweenProp::Y, end.y - ball->height() / 2)
        .animate(TweenProp::Alpha, 1)
        .onComplete([weak, flying, target] {
            auto map = weak.lock();
            // The ball goes before the map is checked, so it is removed even when the map has been
            // unloaded during the flight.
            if (auto b = flying.lock()) b->removeFromParent(true);
            if (!map || map->isUnloaded || !map->parentVorhast) return;
            Vorhast& host = *map->parentVorhast;
            host.playSound(host.randomSource().next() < 0.5 ? "magicEffect1" : "magicEffect2");
            auto t = target.lock();
            // The target may have been taken off the map during the flight; its position would
            // then mean nothing here.
            if (!t || t->parent().get() != map.get()) return;
            auto burst = parts::gpuPackagedImage(host, "effectGoodEffect");
            if (!burst) return;
            // Read anew, as the target may have moved since the ball set out.
            const Centre c = centreOf(*t);
            burst->setName("effectBurst");
            burst->setTouchable(false);
            burst->setWidth(0);
            burst->setHeight(0);
            burst->setPosition(c.x, c.y);
            map->addChild(burst);
            auto grow = map->tween(burst, 1.2, easing::easeOut);
            if (!grow) {
                burst->removeFromParent(true);
                return;
            }
            std::weak_ptr<GpuImage> bursting = burst;
            // Size and position change together so that the burst grows about its centre: for a
            // target 40 wide centred on 120, x runs from 120 to 60 while the width runs from 0 to
            // 120.
            grow->animate(TweenProp::Width, t->width() * 3)
                .animate(TweenProp::Height, t->height() * 3)
                .animate(TweenProp::X, c.x - t->width() * 1.5f)
                .animate(TweenProp::Y, c.y - t->height() * 1.5f)
                .onComplete([weak, bursting] {
                    auto owner = weak.lock();
                    auto grown = bursting.lock();
                    if (!grown) return;
                    // With the map gone or unloaded, or no clock to run the fade, the burst is
                    // removed at once instead of staying at full size.
                    auto fade = owner && !owner->isUnloaded
                                    ? owner->tween(grown, 0.7, easing::easeOut)
                                    : nullptr;
                    if (!fade) {
                        grown->removeFromParent(true);
                        return;
                    }
                    fade->animate(TweenProp::Alpha, 0).onComplete([bursting] {
                        if (auto faded = bursting.lock()) faded->removeFromParent(true);
                    });
                });
        });
}

}  // namespace vh
