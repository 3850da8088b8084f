/*
 * Draws one conquest map with its constructions and keeps it current from the server's status
 * replies. startAnim picks the map and asks for its picture; imageExLoaded then places it and
 * starts the poll, and no status is drawn before that, since each construction is positioned from
 * the picture. Every reply passes through constructionsStatusArrived and drawEntry, which create a
 * construction's parts in drawn_ on first sight and afterwards only change them. Emblems arrive
 * separately through textureLoaded and are matched again by their tag. currentMap outlives the
 * screen, so an arrow changes it and reopens the same screen.
 */
#include "screens/conquest/VHConquestMapEx.h"

#include <algorithm>
#include <cmath>

#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "locale/VHLocale.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "screens/common/GpuParts.h"
#include "screens/common/Openers.h"
#include "utils/RequestText.h"
#include "utils/TextNumbers.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

namespace {

constexpr uint32_t kSiegeRed = 0xF35959;
constexpr uint32_t kPeaceGreen = 0x00D000;
// These sizes are in design units and must be scaled once, through s(), parts::sizeTo or
// scaleButton, before they are compared with stage coordinates.
constexpr float kPlateW = 60;
constexpr float kPlateH = 12;
constexpr float kBarW = 5.5f;
constexpr float kBarH = 30;
constexpr float kIcon = 13.5f;
constexpr float kLogo = 12;
constexpr float kBannerW = 30;
constexpr float kBannerH = 60;
constexpr float kToolButton = 38;
constexpr float kArrow = 35;

// Status replies number their entries from zero and append the number to the key, so the key
// "code." with n = 2 reads the parameter "code.2".
std::string indexed(const char* key, int n) {
    return std::string(key) + std::to_string(n);
}

// Empty when the entry does not carry the key. Callers rely on that: a missing owner or a missing
// score selects a different way of drawing.
std::optional<std::string> field(const APIPackage& p, const char* key, int n) {
    return p.getParam(indexed(key, n));
}

int number(const std::optional<std::string>& text) {
    return text ? textToIntTruncated(*text) : 0;
}

// A side's share as a whole percentage, held within the bar.
int percentOf(const std::optional<std::string>& value, const std::optional<std::string>& max) {
    // A missing value, or a maximum of zero or less, gives 0, which also keeps the division below
    // from dividing by zero.
    if (!value || !max) return 0;
    const int64_t m = number(max);
    if (m <= 0) return 0;
    const int64_t v = number(value);
    // The product is taken in 64 bits, so a large score cannot overflow, and the division drops
    // the fraction: 37 of 80 gives 3700 / 80 = 46. The clamp holds 90 of 80 at 100.
    return static_cast<int>(std::clamp<int64_t>(v * 100 / m, 0, 100));
}

// Removes the part from the screen and empties the pointer. Accepts an empty pointer, so callers
// can clear parts that were never built, and the emptied pointer is what later tells the drawing
// code to build the part again.
void take(std::shared_ptr<GpuImage>& part) {
    if (part) part->removeFromParent(true);
    part.reset();
}

void take(std::shared_ptr<BitmapTextField>& part) {
    if (part) part->removeFromParent(true);
    part.reset();
}

}  // namespace

VHConquestMapEx::VHConquestMapEx(Vorhast* parent) : VHScreenEx(parent) {
    // This reply can come before startAnim has built the toolbar or the picture has loaded. The
    // methods called here check their own state for that reason. Replies without "isonlyattacks"
    // are ignored.
    replies.on("player.getplayerliveevents", [this](const APIPackage& p) {
        if (!parentVorhast || !p.hasParam("isonlyattacks")) return;
        fetchConstructionsStatus();
        checkIfHasAttacks();
    });
}

VHConquestMapEx::~VHConquestMapEx() = default;

// Turns design units into stage units; without a parent the value comes back unscaled.
float VHConquestMapEx::s(float v) const {
    return parentVorhast ? parentVorhast->scaleVNumber(v) : v;
}

// Dereferences parentVorhast without a check, so callers must test it first, as
// fetchConstructionsStatus does.
template <class Handler>
void VHConquestMapEx::ask(const std::string& rule, const std::string& params, Handler handler) {
    parentVorhast->ask(rule, params, self<VHConquestMapEx>(), handler);
}

void VHConquestMapEx::startLoad() {
    if (!parentVorhast) return;
    // The construction clicked last is carried over from an earlier screen only when
    // focusOnLastConstruction was set. Both values are cleared just below whether used or not, so
    // one request to refocus serves one opening.
    if (focusOnLastConstruction && lastStepClickedStatic.get()) {
        focusOnConstruction = lastStepClickedStatic.get();
    }
    lastStepClickedStatic = std::nullopt;
    focusOnLastConstruction = false;
    parentVorhast->playSound("popUp");
    setName(kName);
}

void VHConquestMapEx::startAnim() {
    if (!parentVorhast) return;
    Vorhast& a = app();
    loading_ = parts::gpuLabel(a, a.getNlsString("LOADING") + "...", 25, 300, 40);
    loading_->setName("loading");
    loading_->setPosition(a.stageW / 2 - s(150), a.stageH / 2 - s(20));
    addChild(loading_);
    buildToolbar();
    balloon_ = openChatBalloon(a, false);
    if (balloon_) balloon_->setPosition(a.stageW - balloon_->width() - s(3), s(5));

    // The map: the focused construction's, else the one shown last, else
    // the player's level band's.
    if (focusOnConstruction.get()) {
        // An opening that focuses on a construction counts as past its first reply, so the
        // connections are not opened over it even when showConnsGlobal is set.
        firstReply_ = false;
        if (auto record = conquest::getConstructionLocalInfo(*focusOnConstruction.get())) {
            currentMap = (*record)[conquest::kMap];
        }
    }
    // Replaces an absent map code and also one the local table does not know, since everything
    // below needs the map's record.
    if (!currentMap.get() || !conquest::getMapLocalInfo(*currentMap.get())) {
        currentMap = conquest::getMapForLevel(a.globalPlayerLevel);
    }
    if (!currentMap.get()) currentMap = std::string("MAPCODE1");
    mapRecord_ = conquest::getMapLocalInfo(*currentMap.get());
    // Without a record the screen stops here with its toolbar and loading text. The toolbar was
    // built first, so the exit button still works.
    if (!mapRecord_) return;
    // Read from the table once: every status reply looks up each of its
    // entries, most of them on other maps.
    for (const std::string& code : conquest::constructionsOfMap(*currentMap.get())) {
        // records_ holds only this map's constructions; drawEntry uses it as the filter that skips
        // status entries belonging to other maps.
        if (auto record = conquest::getConstructionLocalInfo(code)) records_[code] = *record;
    }
    const conquest::MapRecord& map = *mapRecord_;

    auto plate = parts::gpuPackagedImage(a, "logingBackControls");
    auto title = parts::gpuLabel(
        a,
        a.getNlsString(map[conquest::kMapCode]) + " - (" +
            VHLocale::fillMarkers(a.getNlsString("LEVEL_INTERVAL"),
                                  {map[conquest::kLowest], map[conquest::kHighest]}) +
            ")",
        9, 150, 14);
    title->setWordWrap(false);
    title->setName("title");
    title->setPosition((a.stageW - s(150)) / 2, s(3));
    // The plate is added before the title so that the text is drawn over it, and the title is
    // still shown when the plate's picture is missing.
    if (plate) {
        plate->setName("titlePlate");
        parts::sizeTo(a, *plate, 150, 14);
        plate->setPosition(title->x(), title->y());
        plate->setTouchable(false);
        addChild(plate);
    }
    addChild(title);

    auto media = a.screenMedia();
    // Without a media layer no picture ever comes: the screen stays loading.
    if (!media) return;
    backImage_ = VHImageEx::create(
        media, "conquest/" + map[conquest::kMapPicture],
        std::static_pointer_cast<IVHImageExListener>(self<VHConquestMapEx>()), false);
}

void VHConquestMapEx::buildToolbar() {
    Vorhast& a = app();
    // Width and height are set in design units and scaled by scaleButton, while x and y must
    // already be in stage units. The listener is registered against this screen and calls the
    // given member on it.
    const auto button = [&](std::shared_ptr<GpuButton> b, const char* name, float x, float y,
                            float size, void (VHConquestMapEx::*action)()) {
        b->setName(name);
        b->setWidth(size);
        b->setHeight(size);
        a.scaleButton(*b);
        b->setPosition(x, y);
        b->addListener(EventType::Triggered, self<VHConquestMapEx>(),
                       [action](VHConquestMapEx& map, Event&) { (map.*action)(); });
        addChild(b);
        return b;
    };
    button(parts::gpuContentButton(a, "ext/btn_exit.png"), "btnExit", s(10), s(3), 40,
           &VHConquestMapEx::btnExitClicked);
    auto back = parts::gpuLabel(a, a.getNlsString("BACK"), 11, 60, 16);
    back->setWordWrap(false);
    back->setName("txtExit");
    back->setPosition(0, s(38));
    addChild(back);
    btnPhantom_ = button(parts::gpuContentButton(a, "ext/btn_phantom.png"), "btnPhantom", s(12),
                         s(58), 35, &VHConquestMapEx::btnPhantomClicked);
    btnPhantom_->setVisible(false);

    const float right = a.stageW - s(kToolButton + 6);
    btnEvents_ = button(parts::gpuPackagedButton(a, "sword"), "btnEvents", right, s(60),
                        kToolButton, &VHConquestMapEx::btnEventsClicked);
    // Sits exactly over btnEvents_ and is added after it. Switching its visibility therefore makes
    // the two pictures alternate, which is the whole blinking effect of flickerStep.
    btnAlert_ = button(parts::gpuPackagedButton(a, "sword_MO"), "btnEvents2", right, s(60),
                       kToolButton, &VHConquestMapEx::btnEventsClicked);
    btnAlert_->setVisible(false);
    btnProduction_ =
        button(parts::gpuContentButton(a, "ext/btn_production.png"), "btnProduction", right, s(104),
               kToolButton, &VHConquestMapEx::btnToolbarProductionClicked);
    btnConnections_ =
        button(parts::gpuContentButton(a, "ext/btn_connections.png"), "btnConnections", right,
               s(148), kToolButton, &VHConquestMapEx::btnConnectionsClicked);
    // These act on the map, so they stay hidden until imageExLoaded shows them. Exit and help are
    // available while the picture is loading.
    for (auto* b : {&btnEvents_, &btnProduction_, &btnConnections_}) (*b)->setVisible(false);
    button(parts::gpuPackagedButton(a, "tutorialInterrogantBrown", "tutorialInterrogantBrownMO"),
           "btnHelp", a.stageW - s(80), s(3), 28, &VHConquestMapEx::btnHelpClicked);
}

// Runs its body once. The identity test rejects any image other than the current background, and
// backgroundLoaded_ rejects a second call, which would add the arrows again and restart the poll.
void VHConquestMapEx::imageExLoaded(VHImageEx& image) {
    if (isUnloaded || !parentVorhast || &image != backImage_.get() || backgroundLoaded_) return;
    backgroundLoaded_ = true;
    for (auto* b : {&btnEvents_, &btnProduction_, &btnConnections_}) (*b)->setVisible(true);
    checkIfHasAttacks();
    placeMap();
    app().sendRequest("player.getplayerinfo", "");
    fetchConstructionsStatus();
    addArrows();
    poll_.emplace(app().timers(), kPollMs);
    // The timer holds only a weak reference, so a running poll does not keep the screen alive, and
    // a tick after its destruction does nothing.
    std::weak_ptr<VHConquestMapEx> weak = self<VHConquestMapEx>();
    poll_->onTick([weak] {
        if (auto map = weak.lock()) map->tick();
    });
    poll_->start();
}

void VHConquestMapEx::placeMap() {
    Vorhast& a = app();
    if (loading_) loading_->removeFromParent(true);
    loading_.reset();
    backImage_->setName("backImage");
    backImage_->setWidth(static_cast<float>(Vorhast::originalW));
    backImage_->setHeight(static_cast<float>(Vorhast::originalH));
    a.scaleObject(*backImage_);
    backImage_->setTouchable(false);
    // Centres the picture vertically, cutting the surplus equally at both ends: a height of 400 on
    // a stage of 360 gives y = -20, with 20 hidden above and 20 below. Constructions add this
    // offset to their own coordinates.
    backImage_->setPosition(0, -(backImage_->height() - a.stageH) / 2);
    // Index 0 puts the map beneath the toolbar and title, which were added while it was loading.
    addChildAt(backImage_, 0);
}

void VHConquestMapEx::addArrows() {
    Vorhast& a = app();
    // The side number indexes all four tables here and is passed to neighbourOf, so the order up,
    // right, down, left must be the same in each. Sides without a neighbour get no arrow.
    const char* pictures[] = {"uArrow", "rArrow", "dArrow", "lArrow"};
    const char* names[] = {"btnArrowU", "btnArrowR", "btnArrowD", "btnArrowL"};
    for (int side = 0; side < 4; ++side) {
        const auto neighbour = conquest::neighbourOf(*mapRecord_, side);
        if (!neighbour) continue;
        auto arrow = parts::gpuPackagedButton(a, pictures[side]);
        arrow->setName(names[side]);
        arrow->setWidth(kArrow);
        arrow->setHeight(kArrow);
        a.scaleButton(*arrow);
        const float w = arrow->width();
        const float xs[] = {(a.stageW - w) / 2, a.stageW - w - s(50), (a.stageW - w) / 2, s(5)};
        const float ys[] = {s(22), (a.stageH - w) / 2, a.stageH - w - s(34), (a.stageH - w) / 2};
        arrow->setPosition(xs[side], ys[side]);
        arrow->addListener(
            EventType::Triggered, self<VHConquestMapEx>(),
            [to = *neighbour](VHConquestMapEx& map, Event&) { map.btnArrowClicked(to); });
        addChild(arrow);
    }
}

// Skips the whole round while the secondary connection is down; the timer keeps running, so
// polling resumes by itself on a later tick.
void VHConquestMapEx::tick() {
    if (isUnloaded || !parentVorhast || !currentMap.get()) return;
    if (!app().connectedSecondary()) return;
    fetchConstructionsStatus();
    checkIfIsDeath();
}

// Asks for every construction of the current map in one request. It is reached from the poll, the
// live events reply and the loaded picture, so asks can overlap.
void VHConquestMapEx::fetchConstructionsStatus() {
    if (isUnloaded || !parentVorhast || !currentMap.get()) return;
    // Only the newest ask is drawn: an answer owed to an earlier one would
    // draw an older state over a newer.
    app().markStale("city.getconstructionsstatus", weak_from_this());
    ask("city.getconstructionsstatus",
        "filter=" + conquest::getConstructionsParsedForMap(*currentMap.get()),
        &VHConquestMapEx::constructionsStatusArrived);
}

// Reads the last status reply kept in serverStatus; until one has been drawn it passes a null
// pointer to the lookup.
std::optional<conquest::ConstructionStatus> VHConquestMapEx::getConstructionRemoteInfo(
    std::string_view code) const {
    return conquest::getConstructionRemoteInfo(serverStatus ? &*serverStatus : nullptr, code);
}

// The pointer leads into drawn_, which unLoad clears, so it must not be kept beyond the immediate
// use. Null means the construction has not been drawn yet.
const VHConquestMapEx::Drawn* VHConquestMapEx::drawnOf(std::string_view code) const {
    const auto it = drawn_.find(code);
    return it == drawn_.end() ? nullptr : &it->second;
}

void VHConquestMapEx::constructionsStatusArrived(const APIPackage& status) {
    // A reply can arrive before the picture, for instance after an early live event. It is
    // dropped, because constructionOf needs backImage_ for its positions; imageExLoaded asks
    // again.
    if (isUnloaded || !parentVorhast || !backgroundLoaded_) return;
    checkIfIsDeath();
    serverStatus = status;
    const int count = conquest::statusEntryCount(status);
    // parentVorhast is tested before each entry, so the loop ends if handling an entry detaches
    // the screen.
    for (int n = 0; n < count && parentVorhast; ++n) drawEntry(status, n);
    if (!parentVorhast) return;
    // Cleared even when no entry matched, so a code that is not on this map cannot move the
    // pointer on a later reply.
    focusOnConstruction = std::nullopt;
    if (firstReply_) {
        firstReply_ = false;
        if (showConnsGobal) btnConnectionsClicked();
    }
}

void VHConquestMapEx::drawEntry(const APIPackage& p, int n) {
    const std::string code = field(p, "code.", n).value_or("");
    const auto record = records_.find(code);
    // Tests the table record rather than the reply, so an unknown code, an empty one or one from
    // another map is skipped before any part is created.
    if (record == records_.end() || record->second[conquest::kMap] != *currentMap.get()) return;
    bool created = false;
    Drawn& d = constructionOf(code, record->second, created);
    if (created) {
        const auto taken = field(p, "time_last_taken.", n);
        // Smoke is tried only when the construction is first drawn. The limit is exclusive: a
        // value of 20 gives smoke, 21 does not, and an entry without the value gives none.
        if (taken && textToIntTruncated(*taken) < 21 && !d.smoke) {
            d.smoke = GpuParticles::getParticleInstance(
                GpuParticles::SmokeConfig, GpuParticles::SmokeParticle, app(), 0.4f, 0.35f);
            if (d.smoke) {
                d.smoke->setName(code + ".smoke");
                d.smoke->setTouchable(false);
                const auto& b = *d.button;
                d.smoke->setEmitterX(GpuParticles::getTraslatedX(b.x() + b.width() / 2, *d.smoke));
                d.smoke->setEmitterY(
                    GpuParticles::getTraslatedY(b.y() + b.height() / 2 + s(10), *d.smoke));
                // Inserted directly after the button in the child order, so the smoke covers the
                // button but stays under the plates and labels added after it.
                addChildAt(d.smoke, childIndex(d.button.get()) + 1);
                d.smoke->start();
                if (AnimClock* c = app().gpuAnimClock().get()) c->attach(d.smoke);
            }
        }
    }
    const auto owner = field(p, "clan_id.", n);
    drawOwner(d, code, owner);
    const auto& kingdom = app().globalKingdomId;
    // The sign needs all three: the player has a kingdom, it owns the construction, and the player
    // is its actual owner. The kingdom is tested first because two absent values compare equal,
    // which would let an unowned construction match a player without a kingdom.
    d.landlord->setVisible(kingdom && owner == kingdom &&
                           field(p, "actual_owner.", n) == app().globalPlayer);
    // Only state "3" is drawn as a siege. Any other state, or none, goes to drawPeace, which also
    // clears whatever a finished siege left behind.
    if (field(p, "state.", n) == "3") {
        drawSiege(d, code, p, n, created);
    } else {
        drawPeace(d);
    }
    if (focusOnConstruction.get() == code) {
        showPointer(code, true);
        focusOnConstruction = std::nullopt;
    }
    if (lastStepAttacked == code) siegeStartedStep(code);
}

VHConquestMapEx::Drawn& VHConquestMapEx::constructionOf(const std::string& code,
                                                        const ConstructionRecord& record,
                                                        bool& created) {
    Drawn& d = drawn_[code];
    // The button marks a construction as built. When it exists the parts are returned untouched
    // and created keeps the caller's false.
    if (d.button) return d;
    created = true;
    Vorhast& a = app();
    const float w = static_cast<float>(textToIntTruncated(record[conquest::kWidth]));
    const float h = static_cast<float>(textToIntTruncated(record[conquest::kHeight]));
    d.button = parts::gpuContentButton(a, conquest::pictureOfKind(record[conquest::kPicture]));
    d.button->setName(code);
    d.button->setWidth(w);
    d.button->setHeight(h);
    a.scaleButton(*d.button);
    // Table coordinates are relative to the map picture, so they are scaled and added to the
    // picture's position, including its vertical offset.
    d.button->setPosition(
        backImage_->x() + s(static_cast<float>(textToIntTruncated(record[conquest::kX]))),
        backImage_->y() + s(static_cast<float>(textToIntTruncated(record[conquest::kY]))));
    d.button->addListener(EventType::Triggered, self<VHConquestMapEx>(),
                          [code](VHConquestMapEx& map, Event&) {
                              if (map.allowClicks) map.selectFortress(code);
                          });
    addChild(d.button);

    const float cx = d.button->x() + d.button->width() / 2;
    d.plate = parts::gpuPackagedImage(a, "logingBackControls");
    // An empty image stands in for a missing picture here and for the landlord sign below, because
    // later drawing dereferences both without checking.
    if (!d.plate) d.plate = std::make_shared<GpuImage>(nullptr);
    d.plate->setName(code + ".backfortressnameimg");
    parts::sizeTo(a, *d.plate, kPlateW, kPlateH);
    d.plate->setPosition(cx - s(kPlateW / 2), d.button->y() - s(kPlateH + 2));
    d.plate->setTouchable(false);
    addChild(d.plate);
    d.stateLabel = parts::gpuLabel(a, a.getNlsString("INPEACE"), 8, kPlateW, kPlateH, kPeaceGreen);
    d.stateLabel->setWordWrap(false);
    d.stateLabel->setName(code + ".backfortressname");
    d.stateLabel->setPosition(d.plate->x(), d.plate->y());
    addChild(d.stateLabel);
    d.landlord = parts::gpuPackagedImage(a, "role16");
    if (!d.landlord) d.landlord = std::make_shared<GpuImage>(nullptr);
    d.landlord->setName(code + ".backfortressnameimgcor");
    parts::sizeTo(a, *d.landlord, 12, 8);
    d.landlord->setPosition(cx - s(6), d.plate->y() - s(8));
    d.landlord->setTouchable(false);
    d.landlord->setVisible(false);
    addChild(d.landlord);
    return d;
}

void VHConquestMapEx::drawOwner(Drawn& d, const std::string& code,
                                const std::optional<std::string>& owner) {
    if (!owner) {
        // Without an owner the emblem and its pole go, and the remembered id with them; an emblem
        // still on its way then fails the comparison in textureLoaded.
        take(d.logo);
        take(d.pole);
        d.ownerAsked.reset();
        return;
    }
    // Nothing to do only when the same owner's emblem is already standing. If it was asked for but
    // has not arrived, the next status reply asks again.
    if (d.ownerAsked == owner && d.logo) return;
    // A standing emblem at this point belongs to a former owner, so the change is shown with an
    // effect on the button before the old emblem is removed.
    if (d.logo) {
        processMagicEvent(d.button, d.button);
        take(d.logo);
        take(d.pole);
    }
    d.ownerAsked = owner;
    askEmblem(*owner, code);
}

void VHConquestMapEx::askEmblem(const std::string& kingdom, const std::string& tag) {
    // Only a plain id reaches the emblems' address.
    if (!isPlainToken(kingdom)) return;
    auto media = app().screenMedia();
    if (!media) return;
    // The tag travels with the ask and is the only link back to the construction. It carries the
    // kingdom too, so an answer can be checked against the one still wanted.
    media->emblems().fetchTexture(kingdom,
                                  std::weak_ptr<IVHClanLogoLoaderCaller>(self<VHConquestMapEx>()),
                                  tag + "@" + kingdom);
}

void VHConquestMapEx::textureLoaded(const std::shared_ptr<Texture>& texture,
                                    const std::string& tag) {
    if (isUnloaded || !parentVorhast) return;
    // Splits the tag at its last '@'. For "V7-clan2@42" the kingdom is "42", the suffix marks the
    // attacker, and dropping its six characters leaves the construction "V7".
    const size_t at = tag.rfind('@');
    if (at == std::string::npos) return;
    const std::string kingdom = tag.substr(at + 1);
    std::string code = tag.substr(0, at);
    const bool attacker = code.ends_with("-clan2");
    if (attacker) code.resize(code.size() - 6);
    const auto it = drawn_.find(code);
    if (it == drawn_.end()) return;
    Drawn& d = it->second;
    Vorhast& a = app();
    if (!attacker) {
        // An owner that changed since the ask keeps its own emblem coming.
        if (d.ownerAsked != kingdom || d.logo) return;
        placeOwnerLogo(d, texture);
        return;
    }
    // A siege may have ended, or its emblem been placed, while the texture was loading. drawPeace
    // removes the banner and clears attackerAsked, so a late answer is dropped instead of leaving
    // an emblem without a siege.
    if (d.attackerAsked != kingdom || !d.banner || d.attackerLogo) return;
    d.attackerLogo = std::make_shared<GpuImage>(texture);
    d.attackerLogo->setName(code + "-clan2.clanlogo2");
    parts::sizeTo(a, *d.attackerLogo, kLogo, kLogo);
    d.attackerLogo->setPosition(d.banner->x() + (d.banner->width() - d.attackerLogo->width()) / 2,
                                d.banner->y() - s(9));
    d.attackerLogo->setTouchable(false);
    addChild(d.attackerLogo);
}

void VHConquestMapEx::placeOwnerLogo(Drawn& d, const std::shared_ptr<Texture>& texture) {
    Vorhast& a = app();
    const auto& b = *d.button;
    d.logo = std::make_shared<GpuImage>(texture);
    d.logo->setName(b.name() + ".clanlogo");
    parts::sizeTo(a, *d.logo, kLogo, kLogo);
    d.logo->setPosition(b.x() + b.width() + s(5), b.y() + b.height() / 2 - s(15) - s(kLogo / 2));
    d.logo->setTouchable(false);
    d.pole = parts::gpuContentImage(a, "ext/conquer_stick.png");
    d.pole->setName(b.name() + ".clanlogostick");
    parts::sizeTo(a, *d.pole, 6, 28);
    d.pole->setPosition(d.logo->x() - s(4), d.logo->y() - s(4));
    d.pole->setTouchable(false);
    // The pole goes in first so that the emblem is drawn over it.
    addChild(d.pole);
    addChild(d.logo);
}

// Draws a siege in one of two phases. Without "clan_points." for the entry it shows player counts
// and a countdown; with it, the fight's scores and bars. Side 0 is the one reported under the
// "clan_" keys, beside the button, and side 1 the "enemy_clan_" one, beside the banner.
void VHConquestMapEx::drawSiege(Drawn& d, const std::string& code, const APIPackage& p, int n,
                                bool created) {
    Vorhast& a = app();
    d.stateLabel->setText(a.getNlsString("UNDERSIEGE"));
    d.stateLabel->setColor(kSiegeRed);
    const bool fighting = p.hasParam(indexed("clan_points.", n));
    if (fighting) d.fighting = true;
    const auto& b = *d.button;
    // The banner stands for the whole set of siege parts: they are built together here and removed
    // together by drawPeace, so the code below may use the bars, icons and counters unchecked.
    if (!d.banner) {
        d.banner = parts::gpuContentImage(a, "ext/conquer_emblem.png");
        d.banner->setName(code + ".emblem");
        parts::sizeTo(a, *d.banner, kBannerW, kBannerH);
        // Leaves room for side 0's bar between banner and button. The banner ends 4 + 5.5 + 4 =
        // 13.5 units left of the button, and the bar occupies 7.5 to 2 units left of it.
        d.banner->setPosition(b.x() - s(4 + kBarW + 4) - d.banner->width(),
                              b.y() + b.height() / 2 - d.banner->height() / 2);
        d.banner->setTouchable(false);
        addChild(d.banner);
        for (int side = 0; side < 2; ++side) {
            const std::string suffix = std::to_string(side + 1);
            const float x = side == 0 ? b.x() - s(kBarW + 2) : d.banner->x() - s(kBarW + 1);
            // Low enough that the counter above it clears the countdown.
            const float y = side == 0 ? b.y() + b.height() - s(kBarH - 10) : d.banner->y() + s(20);
            d.barBack[side] = parts::gpuContentImage(a, "ext/conquer_lifeback2.png");
            d.barBack[side]->setName(code + ".lifeback" + suffix);
            parts::sizeTo(a, *d.barBack[side], kBarW, kBarH);
            d.barBack[side]->setPosition(x, y);
            d.barBack[side]->setTouchable(false);
            addChild(d.barBack[side]);
            d.barValue[side] = parts::gpuContentImage(a, "ext/conquer_lifebar2.png");
            d.barValue[side]->setName(code + ".lifebackvalue" + suffix);
            parts::sizeTo(a, *d.barValue[side], kBarW, kBarH);
            d.barValue[side]->setPosition(x, y);
            d.barValue[side]->setTouchable(false);
            addChild(d.barValue[side]);
            // Matches the full height the bar was just given, and also keeps the first real value
            // from counting as a change in the effect test below.
            d.percent[side] = 100;
            d.playersIcon[side] = parts::gpuContentImage(a, "ext/conquer_players.png");
            d.playersIcon[side]->setName(code + ".counterimage" + suffix);
            parts::sizeTo(a, *d.playersIcon[side], kIcon, kIcon);
            d.playersIcon[side]->setPosition(x - s(4), y - s(kIcon + 1));
            d.playersIcon[side]->setTouchable(false);
            addChild(d.playersIcon[side]);
            d.counter[side] = parts::gpuLabel(a, "0", 8, 22, kIcon);
            d.counter[side]->setWordWrap(false);
            d.counter[side]->setName(code + ".countervalue" + suffix);
            d.counter[side]->setPosition(x - s(4) + s(kIcon) - s(2), y - s(kIcon + 1));
            addChild(d.counter[side]);
        }
    }
    if (!fighting) {
        d.counter[0]->setText(field(p, "clan_players.", n).value_or("0"));
        d.counter[1]->setText(field(p, "enemy_clan_players.", n).value_or("0"));
        const std::string mins = field(p, "siege_mins.", n).value_or("");
        if (!d.timePlate) {
            d.timePlate = parts::gpuPackagedImage(a, "logingBackControls");
            if (!d.timePlate) d.timePlate = std::make_shared<GpuImage>(nullptr);
            d.timePlate->setName(code + ".backtime");
            parts::sizeTo(a, *d.timePlate, kPlateW + 14, 10);
            d.timePlate->setPosition(d.plate->x() - s(7), d.plate->y() + s(kPlateH));
            d.timePlate->setTouchable(false);
            // Under the counters and the emblem, which stand where it ends.
            addChildAt(d.timePlate, childIndex(d.button.get()) + 1);
            d.timeText = parts::gpuLabel(a, "", 7, kPlateW + 14, 10);
            d.timeText->setWordWrap(false);
            d.timeText->setName(code + ".vstime");
            d.timeText->setPosition(d.timePlate->x(), d.timePlate->y());
            // Above the owner's emblem, which may reach under its end.
            addChild(d.timeText);
        }
        d.timePlate->setVisible(true);
        d.timeText->setVisible(true);
        // Zero or less reads "< 1m."; 5 reads "5m.".
        const int minutes = textToIntTruncated(mins);
        d.timeText->setText(a.getNlsString("STARTS_IN") + " " +
                            (minutes > 0 ? std::to_string(minutes) + "m." : std::string("< 1m.")));
        d.startMinutes = mins;
    } else {
        for (int side = 0; side < 2; ++side) {
            d.playersIcon[side]->setVisible(false);
            // The points icon is made on the first reply of the fight and takes the place of the
            // players icon, which is only hidden because its position is still read here.
            if (!d.pointsIcon[side]) {
                d.pointsIcon[side] = parts::gpuContentImage(a, "ext/conquer_points.png");
                d.pointsIcon[side]->setName(code + ".counterpooints" + std::to_string(side + 1));
                parts::sizeTo(a, *d.pointsIcon[side], kIcon, kIcon);
                d.pointsIcon[side]->setPosition(d.playersIcon[side]->x(), d.playersIcon[side]->y());
                d.pointsIcon[side]->setTouchable(false);
                addChild(d.pointsIcon[side]);
                d.counter[side]->setColor(0x000000);
                parts::sizeTo(a, *d.pointsIcon[side], kIcon, kIcon);
            }
        }
        if (d.timePlate) d.timePlate->setVisible(false);
        if (d.timeText) d.timeText->setVisible(false);
        const bool bothMax = p.hasParam(indexed("both_max_clan_points.", n));
        const auto points1 = field(p, "clan_points.", n);
        const auto points2 = field(p, "enemy_clan_points.", n);
        int percent[2];
        // With both maxima known, the bars show points against their maximum and the counters are
        // hidden. Otherwise the counters show the points and the bars the players still alive, so
        // 3 alive of 8 gives 37.
        if (bothMax) {
            percent[0] = percentOf(points1, field(p, "clan_points_max.", n));
            percent[1] = percentOf(points2, field(p, "enemy_clan_points_max.", n));
        } else {
            d.counter[0]->setText(points1.value_or("0"));
            d.counter[1]->setText(points2.value_or("0"));
            percent[0] = percentOf(field(p, "total_clan1_players_alive.", n),
                                   field(p, "total_clan1_players.", n));
            percent[1] = percentOf(field(p, "total_clan2_players_alive.", n),
                                   field(p, "total_clan2_players.", n));
        }
        for (int side = 0; side < 2; ++side) d.counter[side]->setVisible(!bothMax);
        // Crossed on purpose: each side is paired with its opponent's points, which the effect
        // test below reads.
        const int other[2] = {number(points2), number(points1)};
        for (int side = 0; side < 2; ++side) {
            const int before = d.percent[side];
            setBar(d, side, percent[side]);
            // The effect marks a bar that moved during the fight. It is skipped on the
            // construction's first drawing and when the former value was 100 or 0: a move from 80
            // to 60 plays it, one from 100 to 60 does not.
            if (created || before == percent[side] || before == 100 || before == 0) continue;
            // When the bars count living players, a change plays the effect only if the opponent
            // has scored; when they count points, the change itself is enough.
            if (!bothMax && other[side] <= 0) continue;
            if (side == 0) {
                processMagicEvent(d.banner, d.button);
            } else {
                processMagicEvent(d.button, d.banner);
            }
        }
    }
    const auto enemy = field(p, "enemy_clan_id.", n);
    // Remembering the id keeps the poll from asking for the same attacker's emblem on every reply.
    // drawPeace forgets it, so the next siege asks again.
    if (enemy && !d.attackerLogo && d.attackerAsked != enemy) {
        d.attackerAsked = enemy;
        askEmblem(*enemy, code + "-clan2");
    }
}

// Needs both bar images of the side, so it may only run after drawSiege has built them.
void VHConquestMapEx::setBar(Drawn& d, int side, int percent) {
    d.percent[side] = percent;
    auto& back = *d.barBack[side];
    auto& value = *d.barValue[side];
    const float h = std::round(back.height() * static_cast<float>(percent) / 100.0f);
    value.setHeight(h);
    // Keeps the lower edges together so the bar empties from the top. With a back 60 high, 25
    // percent gives a height of 15 and a y 45 below the back's.
    value.setY(back.y() + back.height() - h);
}

// Runs on every reply for a construction not under siege, so it must cope with parts that do not
// exist; take accepts those.
void VHConquestMapEx::drawPeace(Drawn& d) {
    d.stateLabel->setText(app().getNlsString("INPEACE"));
    d.stateLabel->setColor(kPeaceGreen);
    d.plate->setVisible(true);
    d.stateLabel->setVisible(true);
    take(d.banner);
    take(d.attackerLogo);
    d.attackerAsked.reset();
    for (int side = 0; side < 2; ++side) {
        take(d.barBack[side]);
        take(d.barValue[side]);
        take(d.playersIcon[side]);
        take(d.pointsIcon[side]);
        take(d.counter[side]);
        // A later siege starts again from full bars, and its first values are not taken for a
        // change.
        d.percent[side] = 100;
    }
    take(d.timePlate);
    take(d.timeText);
    d.fighting = false;
}

// At most one pointer exists, so the former one goes first, even when the code has not been drawn
// and no new pointer follows.
void VHConquestMapEx::showPointer(const std::string& code, bool temporary) {
    removePointer();
    const auto it = drawn_.find(code);
    if (it == drawn_.end()) return;
    Vorhast& a = app();
    const auto& b = *it->second.button;
    pointer_ = parts::gpuContentImage(a, "ext/conquer_arrow_point.png");
    pointer_->setName("pointer");
    parts::sizeTo(a, *pointer_, 40, 32);
    pointer_->setPosition(b.x() + (b.width() - pointer_->width()) / 2, b.y() - s(43));
    pointer_->setTouchable(false);
    addChild(pointer_);
    if (!temporary) return;
    AnimClock* c = a.gpuAnimClock().get();
    // Without a clock a temporary pointer stays until removePointer is called.
    if (!c) return;
    std::weak_ptr<VHConquestMapEx> weak = self<VHConquestMapEx>();
    std::weak_ptr<GpuImage> shown = pointer_;
    c->wait(3, [weak, shown] {
        auto map = weak.lock();
        if (!map || map->isUnloaded) return;
        // Another pointer may have replaced this one during the wait. Comparing identity lets the
        // callback remove only the pointer it was set for.
        if (auto p = shown.lock(); p && p == map->pointer_) map->removePointer();
    });
}

void VHConquestMapEx::removePointer() {
    take(pointer_);
}

void VHConquestMapEx::checkIfHasAttacks() {
    if (isUnloaded || !parentVorhast || !btnAlert_) return;
    Vorhast& a = app();
    if (!a.hasActiveAttacks && !a.hasActiveAttacksOthers) {
        btnAlert_->setVisible(false);
        return;
    }
    // The player's own attacks take precedence: when both flags are set, the picture for own
    // attacks is used. alertOwn_ remembers the choice so the texture is changed only when it
    // differs.
    const bool own = a.hasActiveAttacks;
    if (own != alertOwn_) {
        alertOwn_ = own;
        auto picture = parts::gpuPackagedImage(a, own ? "sword_MO" : "sword_MO_others");
        if (picture) btnAlert_->setUpTexture(picture->texture());
    }
    // A running flicker is left alone; starting it anew on each call would keep resetting its
    // interval.
    if (flicker_ && flicker_->running()) return;
    flicker_.emplace(a.timers(), kFlickerMs);
    std::weak_ptr<VHConquestMapEx> weak = self<VHConquestMapEx>();
    flicker_->onTick([weak] {
        if (auto map = weak.lock()) map->flickerStep();
    });
    flicker_->start();
}

void VHConquestMapEx::flickerStep() {
    if (isUnloaded || !parentVorhast) return;
    Vorhast& a = app();
    if (!a.hasActiveAttacks && !a.hasActiveAttacksOthers) {
        // Hidden before the timer stops, since the blinking could otherwise end on a visible
        // alert.
        btnAlert_->setVisible(false);
        flicker_->stop();
        return;
    }
    btnAlert_->setVisible(!btnAlert_->visible());
}

void VHConquestMapEx::checkIfIsDeath() {
    if (isUnloaded || !parentVorhast || !btnPhantom_) return;
    btnPhantom_->setVisible(app().isPlayerDeath());
}

void VHConquestMapEx::btnPhantomClicked() {
    if (!parentVorhast || !allowClicks) return;
    showDialogInfo(app().getNlsString("ERROR_DEATH_BY_SIEGE_HELP"));
}

void VHConquestMapEx::btnExitClicked() {
    // Unlike the arrows and the phantom button, leaving does not depend on allowClicks, so the
    // player can go while other clicks are blocked.
    if (!parentVorhast) return;
    if (AnimClock* c = app().gpuAnimClock().get()) c->purge();
    app().playSound("btnLPressed");
    // Holds the screen alive through the transition, which may release its other owners while this
    // method is still running.
    auto keep = self();
    app().transitionTo(kName, "VHRooms");
}

void VHConquestMapEx::btnArrowClicked(const std::string& neighbour) {
    if (!parentVorhast || !allowClicks) return;
    app().playSound("btnLPressed");
    // Set before the transition because the reopened screen reads currentMap in startAnim. It also
    // ends the use of neighbour, which refers to a value held by the arrow's listener.
    currentMap = neighbour;
    if (AnimClock* c = app().gpuAnimClock().get()) c->purge();
    auto keep = self();
    app().transitionToEx(kName, kName);
}

void VHConquestMapEx::unLoad() {
    // Steps that need parentVorhast come before the base class's unLoad at the end.
    if (parentVorhast) reopenDuelsOnNextHub(false);
    killConns = true;
    // The timers go before the parts they act on, so no tick can reach a construction that has
    // been cleared.
    poll_.reset();
    flicker_.reset();
    if (parentVorhast && balloon_) {
        parentVorhast->unloadScreen("VHChatBallon");
    }
    balloon_.reset();
    emitters_.clear();
    badges_.clear();
    drawn_.clear();
    actions_.clear();
    pointer_.reset();
    if (backImage_) {
        backImage_->removeFromParent(true);
        backImage_.reset();
    }
    VHScreenEx::unLoad();
}

}  // namespace vh
