/*
 * Runs a pop-up centred on the stage that shows the step chosen on the campaign map and starts its
 * duel. startAnim lays out the frame with a LOADING text, showDetails names the opponent and asks
 * for the picture, and pictureArrived swaps LOADING for the picture, the quest and possibly FIGHT.
 * A press on FIGHT asks the server for a duel and ends in createAnswered or timedOut, with
 * creating_ letting just one of them act. The step is not stored here: each stage reads it again
 * through the weak link to the map, so gotoDuel must read it before dropping that link.
 */
#include "screens/hub/VHCampaignStepEx.h"

#include <utility>

#include "core/DuelScreen.h"
#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "downloaders/files/PictureNames.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/GpuParts.h"
#include "screens/hub/CampaignSteps.h"
#include "screens/hub/DuelRows.h"
#include "screens/hub/VHCampaignEx.h"
#include "screens/hub/VHRooms.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

// The panel and its parts, in design units from the panel's corner.
constexpr float kPanelW = 400;
constexpr float kPanelH = 245;
constexpr float kPicture = 120;
constexpr float kPictureX = 20;
constexpr float kPictureY = 45;
constexpr float kFight = 40;

// Texts on the panel's parchment are black; the title on its plate white.
constexpr uint32_t kInk = 0x000000;

// The duel of a campaign step: open only to the step's trainers, at any
// level, by the one builder of a new duel's text.
std::string createParams(const std::string& trainer) {
    return duels::createDuelParams({.level = 3,
                                    .trainers = true,
                                    .broadcast = false,
                                    .pattern = trainer,
                                    .minLevel = "0",
                                    .maxLevel = "200"});
}

}  // namespace

VHCampaignStepEx::VHCampaignStepEx(Vorhast* parent) : VHScreenEx(parent) {
    replies.listen();
}

VHCampaignStepEx::~VHCampaignStepEx() = default;

void VHCampaignStepEx::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName(kName);
}

// Half of what the scaled panel leaves free: a stage 1000 wide with a panel scaled to 400 gives
// 300. The stage size is already in stage units, so only the panel's size is scaled.
float VHCampaignStepEx::panelX() const {
    return (parentVorhast->stageW - parentVorhast->scaleVNumber(kPanelW)) / 2;
}

float VHCampaignStepEx::panelY() const {
    return (parentVorhast->stageH - parentVorhast->scaleVNumber(kPanelH)) / 2;
}

void VHCampaignStepEx::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const float px = panelX();
    const float py = panelY();
    const auto at = [&](float designX, float designY) {
        return std::pair{px + app.scaleVNumber(designX), py + app.scaleVNumber(designY)};
    };
    back = parts::gpuPackagedImage(app, app.useLowQuality ? "dialogBackBigLow" : "dialogBackBig");
    if (back) {
        back->setName("back");
        parts::sizeTo(app, *back, kPanelW, kPanelH);
        back->setPosition(px, py);
        addChild(back);
    }
    if (auto header = parts::gpuPackagedImage(app, "dialogHeaderMed")) {
        header->setName("header");
        parts::sizeTo(app, *header, 280, 42);
        auto [hx, hy] = at((kPanelW - 280) / 2, -14);
        header->setPosition(hx, hy);
        header->setTouchable(false);
        addChild(header);
    }
    title = parts::gpuLabel(app, "", 15, 260, 24);
    title->setName("title");
    {
        auto [tx, ty] = at((kPanelW - 260) / 2, -5);
        title->setPosition(tx, ty);
    }
    addChild(title);
    loading = parts::gpuLabel(app, app.getNlsString("LOADING") + "...", 20, kPanelW, 30, kInk);
    loading->setName("loading");
    {
        auto [lx, ly] = at(0, (kPanelH - 30) / 2);
        loading->setPosition(lx, ly);
    }
    addChild(loading);
    btnClose = parts::gpuPackagedButton(app, "btnCloseImgNormal", "btnCloseImgMo");
    btnClose->setName("btnClose");
    parts::sizeTo(app, *btnClose, 30, 30);
    {
        auto [cx, cy] = at(kPanelW - 36, 6);
        btnClose->setPosition(cx, cy);
    }
    btnClose->addListener(EventType::Triggered, self<VHCampaignStepEx>(),
                          [](VHCampaignStepEx& step, Event&) { step.btnCloseClicked(); });
    addChild(btnClose);
}

void VHCampaignStepEx::showDetails() {
    if (!parentVorhast || isUnloaded) return;
    auto map = parentVHScreenEx.lock();
    auto step = map ? map->getLastSelectedStep() : std::nullopt;
    // No step to show: nothing to fight; Close still works.
    if (!step) return;
    Vorhast& app = *parentVorhast;
    // The name is set before the picture is looked at, so the player sees the opponent even when
    // no picture can be asked for.
    if (title) title->setText(app.getNlsString("DEFEAT_TO") + " " + (*step)[CampaignSteps::Hero]);
    const std::string& picture = (*step)[CampaignSteps::Picture];
    // The file name becomes the tail of a URL, so a name that acceptsFileName refuses is not
    // requested and LOADING stays.
    auto media = app.screenMedia();
    if (!media || !PictureNames::acceptsFileName(picture)) return;
    // The download gets a weak link: it does not keep a closed pop-up alive, and an answer that
    // finds it gone is dropped.
    std::weak_ptr<VHCampaignStepEx> weak = self<VHCampaignStepEx>();
    media->fetchUncached(app.baseURL + "campaign/" + picture,
                         [weak](std::optional<PixelImage> pixels) {
                             if (auto s = weak.lock()) s->pictureArrived(std::move(pixels));
                         });
}

// Runs to its end at most once: imgquest is set on the way, and a second picture then turns back
// at the first check.
void VHCampaignStepEx::pictureArrived(std::optional<PixelImage> pixels) {
    // A picture that does not come keeps LOADING and offers nothing.
    if (!pixels || !parentVorhast || isUnloaded || imgquest) return;
    Vorhast& app = *parentVorhast;
    GpuLayer* layer = app.gpuLayer();
    auto map = parentVHScreenEx.lock();
    auto step = map ? map->getLastSelectedStep() : std::nullopt;
    // Without a ready GPU context no texture can be made, and without a step there is no quest to
    // show; either way LOADING stays and no FIGHT appears.
    if (!layer || !layer->contextReady() || !step) return;
    picture_ = layer->textures().fromPixels(*pixels);
    if (loading) loading->removeFromParent(true);
    loading.reset();
    const float px = panelX();
    const float py = panelY();
    imgquest = std::make_shared<GpuImage>(picture_);
    imgquest->setName("imgquest");
    parts::sizeTo(app, *imgquest, kPicture, kPicture);
    imgquest->setPosition(px + app.scaleVNumber(kPictureX), py + app.scaleVNumber(kPictureY));
    imgquest->setTouchable(false);
    addChild(imgquest);

    const std::string& quest = (*step)[CampaignSteps::Quest];
    // The quest code doubles as the key of its text. The width is 400 - 120 - 3 * 20 = 220:
    // margins left of the picture, between picture and text, and right of the text. Starting at
    // 160, the text ends at 380.
    txtQuest = parts::gpuLabel(
        app, '\n' + app.getNlsString(quest) + " \n\n" + app.getNlsString("CAMPAIGN_NEXT_STEP"), 12,
        kPanelW - kPicture - 3 * kPictureX, kPanelH - kPictureY - 15, kInk);
    txtQuest->setName("txtQuest");
    txtQuest->setHAlign(HAlign::Left);
    txtQuest->setVAlign(VAlign::Top);
    txtQuest->setWordWrap(true);
    txtQuest->setPosition(px + app.scaleVNumber(kPicture + 2 * kPictureX),
                          py + app.scaleVNumber(kPictureY - 10));
    addChild(txtQuest);

    // FIGHT is offered for the map's active quest, or for one whose done mark is on the map: quest
    // "Q7" looks for a child named "Q7.done". For other steps the pop-up ends with picture and
    // text. map cannot be null here, because step was read through it.
    if (quest != map->activeQuestStep && !map->childByName(quest + ".done")) return;
    btnFight = parts::gpuContentButton(app, "ext/btn_createduel.png");
    btnFight->setName("btnFight");
    parts::sizeTo(app, *btnFight, kFight, kFight);
    btnFight->setPosition(px + app.scaleVNumber(kPictureX + 10),
                          py + app.scaleVNumber(kPictureY + kPicture + 4));
    btnFight->addListener(EventType::Triggered, self<VHCampaignStepEx>(),
                          [](VHCampaignStepEx& s, Event&) { s.btnFightClicked(); });
    addChild(btnFight);
    txtFight = parts::gpuLabel(app, app.getNlsString("FIGHT"), 15, 70, 20, kInk);
    txtFight->setName("txtFight");
    txtFight->setHAlign(HAlign::Left);
    txtFight->setPosition(px + app.scaleVNumber(kPictureX + 14 + kFight),
                          py + app.scaleVNumber(kPictureY + kPicture + 14));
    addChild(txtFight);
}

// Starts the one duel request the pop-up may have open; creating_ turns away further presses until
// an answer or the time limit clears it, after which FIGHT can be tried again.
void VHCampaignStepEx::btnFightClicked() {
    if (!parentVorhast || isUnloaded || creating_) return;
    auto map = parentVHScreenEx.lock();
    auto step = map ? map->getLastSelectedStep() : std::nullopt;
    if (!step) return;
    Vorhast& app = *parentVorhast;
    showDialogWait(app.getNlsString("CREATING_DUEL"), true);
    creating_ = true;
    const std::string& room = (*step)[CampaignSteps::Room];
    // The room switch goes out ahead of the duel request and is left out when the player is
    // already in the step's room.
    if (room != app.globalLastRoom)
        app.sendRequest("cityroom.switchprincipalroom", "room_code=" + room + "&");
    app.ask("duel.createduel", createParams((*step)[CampaignSteps::Trainer]),
            self<VHCampaignStepEx>(), &VHCampaignStepEx::createAnswered);
    // Whichever comes first, answer or limit, clears creating_, and the other then returns without
    // doing anything.
    createTimeout_ = replyWait(app.timers(), self<VHCampaignStepEx>(), &VHCampaignStepEx::timedOut);
}

void VHCampaignStepEx::createAnswered(const APIPackage& package) {
    if (!parentVorhast || !creating_) return;
    creating_ = false;
    createTimeout_.reset();
    closeDialogWait();
    const auto duelId = package.getParam("duelid");
    if (!package.rc() || !duelId || duelId->empty()) {
        createFailed(package.getParam("error"));
        return;
    }
    auto map = parentVHScreenEx.lock();
    auto step = map ? map->getLastSelectedStep() : std::nullopt;
    if (!step) return;
    const std::string id = withoutRequestSeparators(*duelId);
    const std::string& trainer = (*step)[CampaignSteps::Trainer];
    // A pattern "abc" yields challenges to abc0 up to abc5, the same pattern createParams opened
    // the duel to.
    for (int i = 0; i < kTrainers; ++i) {
        parentVorhast->sendRequest("cityroom.sendchallenge",
                                   "duelid=" + id + "&to=" + trainer + std::to_string(i));
    }
    gotoDuel(id);
}

void VHCampaignStepEx::createFailed(const std::optional<std::string>& error) {
    if (error) {
        showDialogInfo(parentVorhast->getNlsString("VHDuels." + *error));
    } else {
        showDialogInfo(std::nullopt);
    }
}

void VHCampaignStepEx::timedOut() {
    if (!parentVorhast || isUnloaded || !creating_) return;
    creating_ = false;
    // The answer, should it still come, is no longer awaited.
    parentVorhast->markStale("duel.createduel", weak_from_this());
    closeDialogWait();
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHCampaignStepEx::gotoDuel(const std::string& duelId) {
    if (!parentVorhast) return;
    auto map = parentVHScreenEx.lock();
    auto step = map ? map->getLastSelectedStep() : std::nullopt;
    if (!step) return;
    Vorhast& app = *parentVorhast;
    auto keep = self();
    // These statics are how the result box later learns which quest to report; they are set before
    // the duel screen is made.
    DuelScreen::campaignHero = (*step)[CampaignSteps::Hero];
    DuelScreen::campaignHeroQuest = (*step)[CampaignSteps::Quest];
    VHRooms::PARAM_showDuels = true;
    VHRooms::PARAM_showChat = false;
    app.unloadPreviousVHScreen("VHRooms");
    // Link and callback go first, then the local strong reference, so that the pop-up neither
    // reports back to a map being unloaded nor keeps that map alive.
    parentVHScreenEx.reset();
    onClosed = nullptr;
    map.reset();
    app.unloadPreviousVHScreenEx(VHCampaignEx::kName);
    app.transitionToEx<DuelScreen>(kName, "VHDuelEx", true,
                                   [duelId](DuelScreen& duel) { duel.duelId = duelId; });
}

void VHCampaignStepEx::btnCloseClicked() {
    if (!parentVorhast || isUnloaded) return;
    auto keep = self();
    parentVorhast->unloadPreviousVHScreenEx(kName);
    // exchange empties onClosed before the call, so the callback runs once whether this method or
    // unLoad gets to it first.
    if (auto closed = std::exchange(onClosed, nullptr)) closed();
}

void VHCampaignStepEx::unLoad() {
    createTimeout_.reset();
    creating_ = false;
    // The image goes before its texture, so that nothing on the stage still draws from a disposed
    // texture.
    if (imgquest) imgquest->removeFromParent(true);
    imgquest.reset();
    if (picture_) picture_->dispose();
    picture_.reset();
    if (auto closed = std::exchange(onClosed, nullptr)) closed();
    VHScreenEx::unLoad();
}

}  // namespace vh
