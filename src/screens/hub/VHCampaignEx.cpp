/*
 * Shows one campaign map and keeps its steps, stars and pop-up in order. startAnim puts up the
 * loading text and the Back button and asks for the quests; questsArrived keeps the reply, chooses
 * the map and requests its picture. When the picture arrives, imageExLoaded lays out the map, then
 * the steps with full stars, and last empties stars from the kept replies. Placed objects are
 * found again by names built from the quest code. While the step pop-up is open, acceptClicks_
 * holds back the map's own controls.
 */
#include "screens/hub/VHCampaignEx.h"

#include <charconv>

#include "core/OwnerCallback.h"
#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/GpuParts.h"
#include "screens/hub/VHCampaignStepEx.h"

namespace vh {

namespace {

constexpr float kStepW = 33;
constexpr float kStepH = 40;
constexpr float kStar = 10;
constexpr float kDoneMark = 25;
constexpr float kArrow = 35;
constexpr float kExit = 40;
constexpr float kExitX = 10;
// Suffixes to the quest code, in the order stars are placed; removeStar walks them backwards.
constexpr const char* kStarNames[] = {".star1", ".star2", ".star3"};
// Added after the star's suffix, so an emptied third star is named with ".star3notdone" and is
// never taken for a full one.
constexpr const char* kEmptied = "notdone";

// Unreadable text gives 0, and reading stops at the first character that is not part of a whole
// number, so "12.5" gives 12.
float numberOf(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<float>(value);
}

}  // namespace

VHCampaignEx::~VHCampaignEx() = default;

void VHCampaignEx::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName(kName);
}

void VHCampaignEx::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    loading = parts::gpuLabel(app, app.getNlsString("LOADING") + "...", 25, 300, 40);
    loading->setName("loading");
    loading->setPosition(app.stageW / 2 - app.scaleVNumber(150),
                         app.stageH / 2 - app.scaleVNumber(20));
    addChild(loading);

    btnExit = parts::gpuContentButton(app, "ext/btn_exit.png");
    btnExit->setName("btnExit");
    btnExit->setWidth(kExit);
    btnExit->setHeight(kExit);
    app.scaleButton(*btnExit);
    btnExit->setPosition(app.scaleVNumber(kExitX), app.scaleVNumber(3));
    btnExit->addListener(EventType::Triggered, self<VHCampaignEx>(),
                         [](VHCampaignEx& map, Event&) { map.btnExitClicked(); });
    addChild(btnExit);
    // Centred under the button, as wide as the corner allows, on one line.
    txtExit = parts::gpuLabel(app, app.getNlsString("BACK"), 15, 2 * (kExitX + kExit / 2), 20);
    txtExit->setWordWrap(false);
    txtExit->setName("txtExit");
    txtExit->setPosition(0, app.scaleVNumber(3 + kExit - 4));
    addChild(txtExit);

    app.ask("player.getplayerquests", "vh=1&filter=QUEST-VH-CAMPAIGN", self<VHCampaignEx>(),
            &VHCampaignEx::questsArrived);
}

void VHCampaignEx::questsArrived(const APIPackage& package) {
    if (!parentVorhast) return;
    // Kept before anything else, since the stars it may empty do not exist until the picture has
    // loaded.
    questsStatusVector.push_back(package);
    activeQuestStep = CampaignSteps::activeStepOf(package);
    // No active step means that every step is won, which also belongs to the second map.
    if (activeQuestStep.empty() || activeQuestStep.find("-MAP2-") != std::string::npos) {
        activeMap = CampaignSteps::kSecondMap;
    } else {
        activeMap = CampaignSteps::kFirstMap;
        // Records the player's progress, not the map shown, so a map forced below does not change
        // it. That is how the first map knows whether to offer the way forward.
        isInFirstPhase = true;
    }
    // Only the client's two names ever reach the picture's address.
    if (forceMap.get() == CampaignSteps::kFirstMap || forceMap.get() == CampaignSteps::kSecondMap)
        activeMap = forceMap;
    // One picture per screen: a further reply joins the kept ones but requests nothing.
    if (backImage) return;
    auto media = parentVorhast->screenMedia();
    // Without a media layer no picture ever comes: the screen stays loading.
    if (!media) return;
    backImage = VHImageEx::create(
        media, "campaign/" + *activeMap,
        std::static_pointer_cast<IVHImageExListener>(self<VHCampaignEx>()), false);
}

void VHCampaignEx::imageExLoaded(VHImageEx& image) {
    // Drops a picture that arrives after unloading or is not the one this screen holds.
    if (isUnloaded || !parentVorhast || &image != backImage.get()) return;
    // The map is placed once, while the calls below may run again because they skip what is
    // already there.
    if (!backgroundLoaded) {
        backgroundLoaded = true;
        placeMap();
    }
    const bool firstMap = activeMap == CampaignSteps::kFirstMap;
    // A player still on the first map gets no arrow to look ahead; the second map always offers
    // the way back.
    if (firstMap && !isInFirstPhase) addArrow(btnArrowR, "rArrow", true);
    if (!firstMap) addArrow(btnArrowL, "lArrow", false);
    // The steps must come first, because emptying a star needs its step and a full star already on
    // the map.
    placeSteps();
    processPendingQuest();
}

void VHCampaignEx::placeMap() {
    Vorhast& app = *parentVorhast;
    if (loading) loading->removeFromParent(true);
    loading.reset();
    backImage->setName("backImage");
    backImage->setWidth(static_cast<float>(Vorhast::originalW));
    backImage->setHeight(static_cast<float>(Vorhast::originalH));
    app.scaleObject(*backImage);
    backImage->setTouchable(false);
    // Centres the picture vertically on the stage: 400 high on a stage of 320 gives y = -40,
    // cutting 40 from the top and bottom alike.
    backImage->setPosition(0, -(backImage->height() - app.stageH) / 2);
    // Index 0 keeps the picture behind the Back button, which is already on the screen.
    addChildAt(backImage, 0);
}

void VHCampaignEx::addArrow(std::shared_ptr<GpuButton>& arrow, const char* picture, bool right) {
    // The reference is to the member for this arrow, so a filled one means it is already placed.
    if (arrow) return;
    Vorhast& app = *parentVorhast;
    arrow = parts::gpuPackagedButton(app, picture);
    arrow->setName(right ? "btnArrowR" : "btnArrowL");
    arrow->setWidth(kArrow);
    arrow->setHeight(kArrow);
    app.scaleButton(*arrow);
    // The arrow's width is read after scaling and is in stage units, so the margin has to be
    // scaled as well.
    const float margin = app.scaleVNumber(5);
    arrow->setPosition(right ? app.stageW - arrow->width() - margin : margin,
                       (app.stageH - arrow->height()) / 2);
    arrow->addListener(EventType::Triggered, self<VHCampaignEx>(),
                       [](VHCampaignEx& map, Event&) { map.btnArrowClicked(); });
    addChild(arrow);
}

// Relies on questSteps being in playing order. With the third step of this map active, the first
// two get a done mark and stars, the third gets stars only, and the later ones get the disabled
// picture. If the active step is not met on this map, all of its steps count as done.
void VHCampaignEx::placeSteps() {
    const bool secondMap = activeMap == CampaignSteps::kSecondMap;
    bool passedActive = false;
    for (std::string_view step : CampaignSteps::questSteps) {
        const auto entry = CampaignSteps::split(step);
        const std::string& code = entry[CampaignSteps::Quest];
        if (CampaignSteps::onSecondMap(code) != secondMap) continue;
        auto button = std::dynamic_pointer_cast<GpuButton>(placed(code));
        if (!button) {
            button = makeStepButton(code, passedActive, numberOf(entry[CampaignSteps::X]),
                                    numberOf(entry[CampaignSteps::Y]));
        }
        // Set after the button is made, so the active step still gets the enabled picture, and
        // before the done mark, so it gets none.
        if (code == activeQuestStep) passedActive = true;
        if (!passedActive) addDoneMark(*button, code);
        if (!passedActive || code == activeQuestStep) addStars(code);
    }
}

std::shared_ptr<GpuButton> VHCampaignEx::makeStepButton(const std::string& questCode, bool disabled,
                                                        float x, float y) {
    Vorhast& app = *parentVorhast;
    auto button = parts::gpuContentButton(
        app, disabled ? "ext/campaign_step_disabled.png" : "ext/campaign_step.png");
    button->setName(questCode);
    button->setWidth(kStepW);
    button->setHeight(kStepH);
    app.scaleButton(*button);
    // The step's coordinates count from the picture's corner, so placeMap must have run; the steps
    // then follow the picture when it is shifted to centre it.
    button->setPosition(backImage->x() + app.scaleVNumber(x), backImage->y() + app.scaleVNumber(y));
    // Steps after the active one answer too: their pop-up offers no duel.
    button->addListener(EventType::Triggered, self<VHCampaignEx>(),
                        [questCode](VHCampaignEx& map, Event&) { map.btnStepClicked(questCode); });
    addChild(button);
    keep(button);
    return button;
}

void VHCampaignEx::addDoneMark(const DisplayObject& button, const std::string& questCode) {
    const std::string name = questCode + ".done";
    // The name keeps a second pass from laying another mark over the first.
    if (placed(name)) return;
    Vorhast& app = *parentVorhast;
    auto mark = parts::gpuPackagedImage(app, "selected");
    if (!mark) return;
    mark->setName(name);
    mark->setWidth(kDoneMark);
    mark->setHeight(kDoneMark);
    app.scaleObject(*mark);
    mark->setPosition(button.x() + (button.width() - mark->width()) / 2,
                      button.y() + (button.height() - mark->height()) / 2);
    mark->setTouchable(false);
    addChild(mark);
    keep(mark);
}

void VHCampaignEx::addStars(const std::string& questCode) {
    if (!parentVorhast) return;
    // One pass over the three: placing one star per pass looked up the
    // stars before it again.
    auto button = placed(questCode);
    if (!button) return;
    for (int i = 0; i < 3 && parentVorhast; ++i) {
        const std::string name = questCode + kStarNames[i];
        if (placed(name)) continue;
        // Stars empty from the last to the first, so behind an emptied one there are no full ones
        // left to place. Without this stop, a second pass would fill again what a reply had
        // emptied.
        if (placed(name + kEmptied)) return;
        Vorhast& app = *parentVorhast;
        auto star = parts::gpuContentImage(*parentVorhast, "ext/star.png");
        star->setName(name);
        star->setWidth(kStar);
        star->setHeight(kStar);
        app.scaleObject(*star);
        // With a button 33 wide and a star of 10, the stars stand at x = -2, 11.5 and 25 from the
        // button's left edge, and 5, 9 and 5 above its top.
        const float s = star->width();
        // Left and right on the top corners, the middle one raised a little.
        const float xs[] = {button->x() - s * 0.2f, button->x() + (button->width() - s) / 2,
                            button->x() + button->width() - s * 0.8f};
        const float ys[] = {button->y() - s * 0.5f, button->y() - s * 0.9f, button->y() - s * 0.5f};
        star->setPosition(xs[i], ys[i]);
        star->setTouchable(false);
        addChild(star);
        keep(star);
    }
}

// Empties the last star that is still full. Two unfinished rows for one step empty the third star
// and then the second, leaving the first; with no full star left, nothing changes.
void VHCampaignEx::removeStar(const std::string& questCode) {
    if (!parentVorhast || !placed(questCode)) return;
    for (int i = 2; i >= 0; --i) {
        const std::string name = questCode + kStarNames[i];
        auto full = placed(name);
        if (!full) continue;
        auto empty = parts::gpuContentImage(*parentVorhast, "ext/star_empty.png");
        empty->setName(name + kEmptied);
        // Position and size come from a star that is already scaled, so the new one must not be
        // scaled again.
        empty->setPosition(full->x(), full->y());
        empty->setWidth(full->width());
        empty->setHeight(full->height());
        empty->setTouchable(false);
        // The index is asked for while the full star is still on the map, so the empty one takes
        // over its depth among the children.
        addChildAt(empty, childIndex(full.get()));
        removeChild(full, true);
        keep(empty);
        return;
    }
}

// The name is the key, so it must be set before this call. Weak references leave ownership with
// the map's children.
void VHCampaignEx::keep(const std::shared_ptr<DisplayObject>& mark) {
    placed_.insert_or_assign(mark->name(), std::weak_ptr<DisplayObject>(mark));
}

std::shared_ptr<DisplayObject> VHCampaignEx::placed(std::string_view name) const {
    const auto it = placed_.find(name);
    if (it == placed_.end()) return nullptr;
    auto mark = it->second.lock();
    // An entry is not erased when its object leaves the map; these checks make it read as absent.
    // That is how removeStar skips a star it has already replaced.
    if (!mark || mark->parent().get() != this || mark->name() != name) return nullptr;
    return mark;
}

void VHCampaignEx::processPendingQuest() {
    for (const auto& reply : questsStatusVector) {
        for (const auto& step : CampaignSteps::unfinishedSteps(reply)) removeStar(step);
    }
    // Cleared so that a later call cannot empty a second star for the same row.
    questsStatusVector.clear();
}

std::optional<CampaignSteps::Entry> VHCampaignEx::getLastSelectedStep() const {
    return CampaignSteps::entryOf(lastStepClicked);
}

void VHCampaignEx::btnArrowClicked() {
    if (!parentVorhast || !acceptClicks_) return;
    parentVorhast->playSound("btnLPressed");
    // Shared by the whole class, so the choice outlives this screen and is read by the next one in
    // questsArrived.
    forceMap = activeMap == CampaignSteps::kFirstMap ? CampaignSteps::kSecondMap
                                                     : CampaignSteps::kFirstMap;
    // Holds this screen alive until the call returns, since the transition may release the last
    // other reference to it.
    auto keep = self();
    parentVorhast->transitionToEx(kName, kName);
}

void VHCampaignEx::btnStepClicked(const std::string& questCode) {
    if (!parentVorhast || !acceptClicks_) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    // Tested before the cover and the lock, so a pop-up that cannot be made leaves the map usable.
    if (!app.screenFactory().hasGpu(VHCampaignStepEx::kName)) return;
    lastStepClicked = questCode;
    if (!childByName(kCover)) {
        auto cover = parts::gpuPackagedImage(app, "backDisabled");
        // Without the picture an empty image of the stage's size still serves as the cover.
        if (!cover) cover = std::make_shared<GpuImage>(nullptr);
        cover->setName(kCover);
        cover->setPosition(0, 0);
        cover->setWidth(app.stageW);
        cover->setHeight(app.stageH);
        addChild(cover);
    }
    acceptClicks_ = false;
    auto keep = self();
    auto step = app.transitionToEx<VHCampaignStepEx>(std::nullopt, VHCampaignStepEx::kName);
    if (!step) return;
    step->parentVHScreenEx = self<VHCampaignEx>();
    // Set before showDetails, so a close during that call is heard too. The lambda holds a bare
    // this, which is why it is tied to the map's lifetime.
    step->onClosed = whileOwnerLives(*this, std::function<void()>([this] { subWindowClosed(); }));
    step->showDetails();
}

void VHCampaignEx::btnExitClicked() {
    if (!parentVorhast || !acceptClicks_) return;
    parentVorhast->playSound("btnLPressed");
    // The next entry then chooses its map by the player's progress again.
    forceMap->reset();
    auto keep = self();
    parentVorhast->transitionTo(kName, "VHRooms");
}

// A second call finds no cover and sets the same flag again, so repeating it does no harm.
void VHCampaignEx::subWindowClosed() {
    if (!parentVorhast || isUnloaded) return;
    if (auto cover = childByName(kCover)) removeChild(cover, true);
    acceptClicks_ = true;
}

void VHCampaignEx::unLoad() {
    // With the picture dropped, a late load no longer matches backImage and imageExLoaded ignores
    // it.
    if (backImage) {
        backImage->removeFromParent(true);
        backImage.reset();
    }
    VHScreenEx::unLoad();
}

}  // namespace vh
