// The server's target selectors: the prompt at the foot of the board that
// asks the player to pick cards for an effect, kept in step with the
// server's list.

#include <algorithm>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "locale/VHLocale.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "screens/duel/VHDuelEx.h"
#include "utils/TextNumbers.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

namespace {

// These are the names childByName looks up, and removeSelectorControls tears the prompt down by
// walking this list. A part added to initializeSelectorControls under a name missing here would
// stay on the board after the prompt closes.
constexpr std::array<const char*, 5> kPromptParts = {"selectorsBack", "selectorsBackWhiteIns",
                                                     "selectorParticle", "selectorDescription",
                                                     "selectorsClose"};

}  // namespace

// Shows the first listed selector the player hasn't closed. An empty list closes the prompt, and a
// list with no usable row left also tells the server to drop its selectors. Of the columns, 0 is
// the id, 1 the type, 2 the effect and 4 the count.
void VHDuelEx::processSelectorRefresh(const APIPackage& p) {
    const int rows = p.isCollection() ? p.getRowCnt() : 0;
    if (rows == 0) {
        // Must be cleared before the close call: with -1 btnCloseSelectorsClicked only takes the
        // prompt down. With an id still set it would record it as discarded and ask for the list
        // again.
        selectedSelector = -1;
        btnCloseSelectorsClicked();
        return;
    }
    const APIPackage::Row* open = nullptr;
    for (int i = 0; i < rows && !open; ++i) {
        const auto* row = p.getRow(i);
        if (!row || row->empty()) continue;
        const int id = textToIntTruncated((*row)[0]);
        if (std::find(discartedSelectors.begin(), discartedSelectors.end(), id) ==
            discartedSelectors.end()) {
            open = row;
        }
    }
    if (!open) {
        selectedSelector = -1;
        sendDuelRequest("duel.advduel.removeselectors", idParam() + "norefresh=1");
        btnCloseSelectorsClicked();
        return;
    }
    // A short row yields empty strings for its missing columns instead of reading past the end.
    const auto col = [open](size_t c) {
        return c < open->size() ? std::string((*open)[c]) : std::string();
    };
    const int id = textToIntTruncated(col(0));
    // A different id rebuilds the prompt, the old parts losing their names first so that lookups
    // find the new ones. The same id keeps the prompt on screen and only refreshes its text,
    // unless the description is gone because the prompt was closed.
    if (id != selectedSelector) {
        removeSelectorControls();
        initializeSelectorControls();
    } else if (!childByName("selectorDescription")) {
        initializeSelectorControls();
    }
    selectedSelector = id;
    lastSelectorType = col(1);
    lastSelectorCnt = col(4);
    lastSelectorEffect = col(2);
    // Reads the three lastSelector fields and the description control, so both have to be in place
    // by now.
    refreshSelectorDesc();
    hideSelectors();
}

void VHDuelEx::refreshSelectorDesc() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    auto description =
        std::dynamic_pointer_cast<BitmapTextField>(childByName("selectorDescription"));
    if (!description) throw std::runtime_error("no selector prompt");
    // For these two effects %FACTION becomes the enemy word plus a space. For the others it
    // becomes nothing, and the space goes with it, so no gap is left in the sentence.
    const bool enemy =
        lastSelectorEffect == "SKILL-O-SENTTORESERVE" || lastSelectorEffect == "SKILL-O-SENTTOHAND";
    // The kind and the count come from the server: filled in one pass, so
    // neither can take a marker's place.
    description->setText(VHLocale::fillNamedMarkers(
        app.getNlsString(lastSelectorEffect + "_ddesc"),
        {{"%TYPE", app.getNlsString(lastSelectorType)},
         {"%1", lastSelectorCnt},
         {"%FACTION", enemy ? app.getNlsString("ENEMYFACTION") + " " : ""}}));
}

// Builds the parts invisible and starts their fade-in. The panel and its white backing appear over
// one second; the description and the close button stay at alpha 0 until completeShowSelectors
// raises them.
void VHDuelEx::initializeSelectorControls() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    app.playSound("fushOut");
    // The moment the prompt appeared, which hideSelectorsTappedBeforePrompt compares with the last
    // card click.
    selectorPromptSinceMs = static_cast<double>(app.clock().nowMs());
    // Centres the prompt in the stage to the right of a 90-unit strip. With a scale of 1 and a
    // stage 1000 wide, that is 90 + 910 / 2 = 545.
    const float middle = s(90) + (app.stageW - s(90)) / 2;
    auto white = embedded("selectorBackWhite", "selectorsBackWhiteIns", 340, 80);
    auto panel = embedded("selectorBack", "selectorsBack", 300, 50);
    panel->setPosition(middle - panel->width() / 2, app.stageH - panel->height());
    // The backing shares the panel's centre. At 340 by 80 against 300 by 50 it stands out 20 units
    // at each side and 15 above and below, so its lower edge runs past the bottom of the stage.
    white->setPosition(middle - white->width() / 2,
                       panel->y() + panel->height() / 2 - white->height() / 2);
    // The backing is larger than the panel, so it must let taps through to what lies around the
    // prompt.
    white->setTouchable(false);
    const float cx = middle;
    const float cy = panel->y() + panel->height() / 2;
    auto particles =
        startParticlesAt(GpuParticles::SelectorConfig, GpuParticles::SelectorParticle, cx, cy);
    if (particles) particles->setName("selectorParticle");
    auto description = label("selectorDescription", 225, 35, 12, 0xFFFFFF, "");
    description->setPosition(cx - description->width() / 2, cy - description->height() / 2);
    auto close = embedded("selectorClose", "selectorsClose", 35, 35, true);
    close->setPosition(panel->x(), cy - close->height() / 2);
    wire(close, &VHDuelEx::btnCloseSelectorsClicked);
    for (const auto& part : std::initializer_list<std::shared_ptr<DisplayObject>>{
             white, panel, particles, description, close}) {
        if (!part) continue;
        if (AnimClock* c = clock()) c->removeTweens(part.get());
        part->setAlpha(0);
    }
    duelTween(panel, 1, easing::linear)->animate(TweenProp::Alpha, 1);
    duelTween(white, 1, easing::linear)->animate(TweenProp::Alpha, 1);
    // The second stage has to run even when no particle system was started. It hangs on the
    // particles' fade if there is one and on a plain wait otherwise, half a second in both cases.
    const auto shown = guarded([](VHDuelEx& d) { d.completeShowSelectors(); });
    if (particles) {
        duelTween(particles, 0.5, easing::linear)->animate(TweenProp::Alpha, 1).onComplete(shown);
    } else {
        duelWait(0.5, shown);
    }
    if (!isPaneDown) commitPaneMove(false, false);
}

// Second stage of the prompt, half a second after the build. The prompt may have been closed in
// between, which blanks the names of its parts, so a failed lookup ends the stage here.
void VHDuelEx::completeShowSelectors() {
    if (!parentVorhast) return;
    auto description = childByName("selectorDescription");
    if (!description || !childByName("selectorsBackWhiteIns")) return;
    Vorhast& app = *parentVorhast;
    if (!isPaneDown) commitPaneMove(false, false);
    hideSelectorsTappedBeforePrompt();
    app.playSound("fushIn");
    duelTween(description, 0.8, easing::linear)->animate(TweenProp::Alpha, 1);
    const float cx = description->x() + description->width() / 2;
    const float cy = description->y() + description->height() / 2;
    // Two particle sweeps leave the centre of the text, one 145 units to the right and one as far
    // to the left. The left one finishes through completeSelectorPrimaryEffect, which also checks
    // the pane; both end in the same fade.
    for (const int side : {1, -1}) {
        auto sweep = startParticlesAt(GpuParticles::conConfig, GpuParticles::conParticle, cx, cy);
        if (!sweep) continue;
        // The callback holds a weak pointer, so it does not keep the sweep alive and does nothing
        // if the sweep is already gone.
        std::weak_ptr<ParticleSystem> weak = sweep;
        duelTween(sweep, 1, easing::easeInOut)
            ->animate(TweenProp::X, sweep->x() + static_cast<float>(side) * app.scaleVNumber(145))
            .onComplete(guarded([weak, side](VHDuelEx& d) {
                auto s = weak.lock();
                if (!s) return;
                if (side < 0) {
                    d.completeSelectorPrimaryEffect(s);
                } else {
                    d.completeEffectRemoveWithFade(s);
                }
            }));
    }
    // The close button comes last: 0.5 seconds for the first stage, 1 of delay and 0.4 of fade
    // make it fully visible about 1.9 seconds after the build.
    if (auto close = childByName("selectorsClose")) {
        duelTween(close, 0.4, easing::linear)
            ->animate(TweenProp::Alpha, 1)
            .setDelay(1)
            .onComplete(guarded([](VHDuelEx& d) {
                if (!d.isPaneDown) d.commitPaneMove(false, false);
                d.hideSelectorsTappedBeforePrompt();
            }));
    }
}

void VHDuelEx::hideSelectorsTappedBeforePrompt() {
    // A card clicked since the prompt appeared is left alone. With the prompt at 5000 ms, a click
    // at 5200 returns here, while one at 4800, or no selected unit at all, goes on to
    // hideSelectors.
    if (lastSelectedUnit && lastClickCardTime >= selectorPromptSinceMs) return;
    hideSelectors();
}

void VHDuelEx::completeSelectorPrimaryEffect(const std::shared_ptr<ParticleSystem>& effect) {
    if (!parentVorhast || isCancelled) return;
    if (!isPaneDown) commitPaneMove(false, false);
    completeEffectRemoveWithFade(effect);
}

// Takes down whatever parts are found by name, so it can be called with no prompt on screen.
void VHDuelEx::removeSelectorControls() {
    AnimClock* c = clock();
    for (const char* name : kPromptParts) {
        auto part = childByName(name);
        if (!part) continue;
        // Nameless at once: the prompt no longer counts as shown.
        part->setName("");
        // Stops a fade-in still under way, which would otherwise work against the fade-out on the
        // same alpha.
        if (c) c->removeTweens(part.get());
        if (auto system = std::dynamic_pointer_cast<ParticleSystem>(part)) {
            completeParticle(system);
            continue;
        }
        // The part remains on stage for up to 1.2 seconds, 0.5 of delay and 0.7 of fade, while a
        // new prompt may already be using its name. The callback therefore holds the part itself,
        // weakly, and does not look it up by name.
        std::weak_ptr<DisplayObject> weak = part;
        duelTween(part, 0.7, easing::linear)
            ->animate(TweenProp::Alpha, 0)
            .setDelay(0.5)
            .onComplete(guarded([weak](VHDuelEx& d) {
                if (auto p = weak.lock()) d.completeEffectRemove(p);
            }));
    }
}

// Handles the reply to an activation. If it failed, or carries no count above zero, the whole list
// is fetched again; otherwise only the count in the shown text changes, with type and effect kept
// from the last refresh.
void VHDuelEx::processActivatedSelector(const APIPackage& p) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (p.rc()) app.playSound("wooshDefend");
    const auto count = p.getParam("selectorcnt");
    if (!p.rc() || !count || skillNumber(*count) <= 0) {
        sendDuelRequest("duel.advduel.getselectors", idParam());
        return;
    }
    lastSelectorCnt = *count;
    refreshSelectorDesc();
    auto panel = childByName("selectorsBack");
    if (!panel) return;
    app.playSound("fushIn");
    auto burst =
        startParticlesAt(GpuParticles::conConfig, GpuParticles::conParticle,
                         panel->x() + panel->width() / 2, panel->y() - app.scaleVNumber(10));
    if (!burst) return;
    std::weak_ptr<ParticleSystem> weak = burst;
    // The starting height is kept so that the burst can drop 65 units and return to exactly where
    // it began, 0.7 seconds each way, before it fades.
    const float y = burst->y();
    duelTween(burst, 0.7, easing::easeInOut)
        ->animate(TweenProp::Y, y + app.scaleVNumber(65))
        .onComplete(guarded([weak, y](VHDuelEx& d) {
            auto s = weak.lock();
            if (!s) return;
            d.duelTween(s, 0.7, easing::easeInOut)
                ->animate(TweenProp::Y, y)
                .onComplete(d.guarded([weak](VHDuelEx& later) {
                    if (auto s2 = weak.lock()) later.completeEffectRemoveWithFade(s2);
                }));
        }));
}

// Serves both the close button and processSelectorRefresh. With selectors 7 and 9 listed, closing
// 7 records it and the next reply opens 9; closing 9 leaves none open, and that reply sends
// removeselectors.
void VHDuelEx::btnCloseSelectorsClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    if (selectedSelector != -1) {
        discartedSelectors.push_back(selectedSelector);
        sendDuelRequest("duel.advduel.getselectors", idParam());
    }
    removeSelectorControls();
}

void VHDuelEx::processRemovedSelector(const APIPackage& p) {
    (void)p;
}

// Selectors.
void VHDuelEx::selectorRows() {
    using P = const APIPackage&;
    row("duel.advduel.activateselector", Form::Any,
        [](VHDuelEx& d, P p) { d.processActivatedSelector(p); });
    // The event's own data is not read. It only triggers a request, and the getselectors reply
    // below does the work.
    row("duel.evt.selectorrefresh", Form::Any,
        [](VHDuelEx& d, P) { d.sendDuelRequest("duel.advduel.getselectors", d.idParam()); });
    row("duel.advduel.getselectors", Form::Any,
        [](VHDuelEx& d, P p) { d.processSelectorRefresh(p); });
    row("duel.evt.selectorremoved", Form::Any,
        [](VHDuelEx& d, P p) { d.processRemovedSelector(p); });
}

}  // namespace vh
