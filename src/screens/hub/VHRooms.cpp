/*
 * Builds the hub in two stages: startLoad sets the connection flags, the animation clock and the
 * city picture, then startAnim adds the controls, sends the entry's requests and reopens what the
 * class-wide return flags ask for. Replies mostly update the app's global fields, and the hub
 * redraws from those. Controls are looked up by name each time, so code that shows, hides or fills
 * one skips it when it is absent. Pop-ups pass through openPopUp, which hides the bars and dims
 * the city until subWindowClosed restores both.
 */
#include "screens/hub/VHRooms.h"

#include "core/ChatPanels.h"
#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "downloaders/widgets/VHBitmap.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/Openers.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/ScreenTweens.h"
#include "screens/hub/HubLayout.h"
#include "screens/hub/HubPopUps.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

// How long the entry's mail check and the ranking request stay fresh.
constexpr int64_t kMailThrottleMs = 120000;
constexpr int64_t kTopsThrottleMs = 300000;
// The welcome lines' colour in the chat panel.
constexpr uint32_t kAdminBlue = 0x3A3EEF;

// Due when there is no earlier time, or when strictly more than freshMs has passed: with a last
// time of 1000 and a window of 120000, 121000 is still fresh and 121001 is due.
bool dueAgain(const std::optional<int64_t>& last, int64_t now, int64_t freshMs) {
    return !last || now - *last > freshMs;
}

}  // namespace

// Defined here because the header only forward-declares ScreenTweens, and destroying the
// unique_ptr needs the complete type.
VHRooms::~VHRooms() = default;

// Null before startLoad and again after unLoad, so callers must test it.
AnimClock* VHRooms::tweens() {
    return tweens_ ? &tweens_->clock() : nullptr;
}

// Converts the stage's width to design units by dividing by rescaleRatio; zero once the hub has no
// app.
float VHRooms::usableW() const {
    return parentVorhast ? parentVorhast->stageW / parentVorhast->rescaleRatio : 0;
}

float VHRooms::usableH() const {
    return parentVorhast ? parentVorhast->stageH / parentVorhast->rescaleRatio : 0;
}

// Negative when the usable height is smaller than the picture: 100 units too few give -50, so top
// and bottom lose the same amount.
float VHRooms::picTop() const {
    // The city is scaled to the stage's width and centred on its height.
    return (usableH() - static_cast<float>(Vorhast::originalH)) / 2;
}

VHRooms::VHRooms(Vorhast* app) : VHScreen(app) {
    // The core asked and has set the attack flags; the alert follows them.
    replies.on("player.getplayerliveevents", [this](const APIPackage& p) {
        if (p.hasParam("isonlyattacks")) checkIfHasAttacks();
    });
}

void VHRooms::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playMusic(Vorhast::AMBIENT_GENERIC);
    // Asked for only while the app does not hold the list yet, so later entries skip the request.
    if (!app.globalForbidenSkills) {
        app.sendRequest("player.getforbidenskills", "", {weak_from_this(), "skills"});
    }
    // From here a failed write reconnects to the world and logs in again.
    app.notifyOnError = false;
    app.tryReconnectRetried = false;
    app.tryReconnect = true;
    setName("VHRooms");
    tweens_ = std::make_unique<ScreenTweens>(app.timers(), app.clock());
    // Both qualities are laid out at the same design size, so positions on the city do not depend
    // on which one is used.
    app.placePicture(*this, app.useLowQuality ? "roomLandscape_low" : "roomLandscape",
                     {.name = "background2",
                      .y = picTop(),
                      .width = Vorhast::originalW,
                      .height = Vorhast::originalH});
}

void VHRooms::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Entries that find the chat already initialized skip this block, which keeps the welcome
    // lines from being added again on a return to the hub.
    if (!app.isChatInitialized) {
        app.initializeChat();
        const std::string first = app.getNlsString("CHAT_WELCOME1");
        const std::string second = app.getNlsString("CHAT_WELCOME2");
        if (auto compact = app.getSimpleChat()) {
            compact->addText("ADMIN", first, 0);
            compact->addText("ADMIN", second, 0);
        }
        if (auto panel = app.globalVHChat) {
            panel->createNormalMsgVisual("ADMIN", first, kAdminBlue);
            panel->createNormalMsgVisual("ADMIN", second, kAdminBlue);
            panel->rearrangeMsgs();
            panel->setRedBallon();
        }
    }
    checkTournamentBallon();
    if (app.screenFactory().hasClassic("VHChatBallon")) {
        // The balloon is a screen of its own, placed in stage coordinates with scaled margins,
        // unlike the hub's children, which use design units.
        if (auto ballon = app.transitionTo(std::nullopt, "VHChatBallon")) {
            ballon->setPosition(app.stageW - ballon->width() - app.scaleVNumber(3),
                                app.scaleVNumber(5));
        }
    }
    // Tested again after other screens were opened, because contentButton and contentPicture use
    // the pointer without a test.
    if (!parentVorhast) return;
    buildTopBar();
    buildHotspots();
    for (Spot s : {Spot::Kingdoms, Spot::Duels, Spot::Rankings, Spot::Home, Spot::Market}) {
        buildSubButtons(s);
    }
    buildBottomBar();
    buildNewsBallon();
    buildPlayerFrame();
    fetchPlayerInfo();
    if (!app.friends().known())
        app.sendRequest("player.getfriends", "", {weak_from_this(), "friends"});
    const int64_t now = app.clock().nowMs();
    // The time is class-wide, so leaving and re-entering within two minutes sends no second check.
    // It is stamped when the request goes out, so a failed one waits as long as an answered one.
    if (dueAgain(lastMsgUpdate, now, kMailThrottleMs)) {
        fetchHasNewMessages();
        lastMsgUpdate = now;
    }
    // Must run before checkQuestsDone(true): it clears the PARAM flags that would hold the mission
    // notice back, and sets the reopened flags which that call reads.
    applyReturnTo();
    if (!parentVorhast) return;
    fetchPlayerTops();
    checkQuestsDone(true);
    checkIfHasAttacks();
    // Works from the kingdom id known so far; playerInfoArrived applies the rule again once the
    // player's data is in.
    applyKingdomRule();
    resumeTutorial();
}

// Reopens lists only above level 2. Tournaments win over duels even if their list could not be
// opened, and a chat request also rules duels out: with all three flags set, the chat and the
// tournament list are tried and the duel list is not.
void VHRooms::applyReturnTo() {
    Vorhast& app = *parentVorhast;
    if (app.globalPlayerLevel > 2) {
        if (PARAM_showChat) {
            app.showChat();
            reopenedChat = app.globalVHChat != nullptr;
        }
        if (PARAM_showTournaments) {
            reopenedTournaments = openMatchList();
            PARAM_showDuels = false;
        }
        if (PARAM_showDuels && !PARAM_showChat && parentVorhast) reopenedDuels = openDuelList();
    }
    // Cleared at every level, even when nothing was reopened, so that an old request cannot take
    // effect on a later entry.
    PARAM_showDuels = false;
    PARAM_showChat = false;
    PARAM_showTournaments = false;
}

void VHRooms::unLoad() {
    if (isUnloaded) return;
    // Holds a reference to the hub for the whole call, so dropping other owners along the way
    // cannot destroy it before the base class has finished.
    auto keep = self();
    if (Vorhast* app = parentVorhast) {
        app->unloadPreviousVHScreen("VHChatBallon");
        app->unloadPreviousVHScreen("VHMatchPop");
    }
    // The subscription and the animations end before the children go, so neither works on controls
    // that are being removed.
    playerChanged_.reset();
    tweens_.reset();
    loaders_.clear();
    removeChildren();
    VHScreen::unLoad();
}

// Runs when the reply to fetchPlayerInfo is in, and finishes the parts of the entry that need the
// player's level, news and kingdom.
void VHRooms::playerInfoArrived() {
    Vorhast& app = *parentVorhast;
    checkIfIsDeath();
    if (app.globalPlayerLevel == 1) launchTutorialStep("WELCOME");
    if (!parentVorhast) return;
    if (app.globalPlayerLevel > 2) {
        // News gives way to a chat or duel list reopened by this entry; the reset message is then
        // checked instead. At most one of the two is started here.
        if (app.newsPending && !reopenedChat && !reopenedDuels) {
            openNewsPopUp();
        } else {
            checkPlayerResetMessage();
        }
    }
    applyKingdomRule();
    if (app.globalKingdomId) {
        app.sendRequest("clan.rupdatelastaccessdate",
                        "clanid=" + withoutRequestSeparators(*app.globalKingdomId),
                        {weak_from_this(), "access"});
    }
}

// Can run at any time while the app is set: a label that is not built yet, or is of another type,
// is passed over.
void VHRooms::showPlayerRecord() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (auto l = std::dynamic_pointer_cast<KitLabel>(childByName("txtLevel"))) {
        l->setText(app.getNlsString("LEVEL") + " " + std::to_string(app.globalPlayerLevel));
    }
    if (auto g = std::dynamic_pointer_cast<KitLabel>(childByName("txtGold"))) {
        g->setText(std::to_string(app.globalPlayerGold));
    }
    if (auto lp = std::dynamic_pointer_cast<KitLabel>(childByName("txtSkillPoints"))) {
        lp->setText(std::to_string(app.globalPlayerLearnPoints));
    }
    updateTopControls();
}

// Needs parentVorhast to be set, which the callers here test first. btnEvents2 is only ever hidden
// by this rule; for a member it keeps the state it had.
void VHRooms::applyKingdomRule() {
    const bool member = parentVorhast->globalKingdomId.has_value();
    setShown("btnProduction", member);
    setShown("btnEvents", member);
    if (!member) setShown("btnEvents2", false);
}

// Needs a matching subWindowClosed, or the bars and these buildings stay hidden.
void VHRooms::subWindowOpened() {
    subWindowOpnenedFlag = true;
    for (const hub::BarButton& b : hub::barButtons()) {
        setShown(b.field, false);
        setShown(b.text, false);
    }
    for (Spot s : {Spot::Duels, Spot::Home, Spot::Tournaments})
        setShown(hub::hotspot(s).field, false);
    setShown(hub::hotspot(Spot::Tournaments).text, false);
    hideFloatingButtons();
}

void VHRooms::subWindowClosed() {
    // A pop-up may report its closing after the hub has gone; nothing is touched then.
    if (!parentVorhast || isUnloaded) return;
    applyKingdomRule();
    checkIfHasAttacks();
    subWindowOpnenedFlag = false;
    parts::undim(*this, "backDisable");
    for (const hub::BarButton& b : hub::barButtons()) {
        setShown(b.field, true);
        setShown(b.text, true);
    }
    for (Spot s : {Spot::Duels, Spot::Home, Spot::Tournaments}) {
        setShown(hub::hotspot(s).field, true);
        setShown(hub::hotspot(s).text, true);
    }
    // Called without duringEntry, so lists reopened at the entry no longer hold back the mission
    // notice.
    checkQuestsDone();
    checkPlayerResetMessage();
}

void VHRooms::hideFloatingButtons() {
    for (const hub::SubButton& b : hub::subButtons()) {
        for (const char* n : {b.field, b.text, b.banner}) setShown(n, false);
    }
    // The sub-buttons take the place of these buildings' labels, so the labels return when the
    // buttons go.
    for (Spot s : hub::kFoldedLabels) setSpotLabelShown(s, true);
}

void VHRooms::setSpotLabelShown(Spot spot, bool shown) {
    const hub::Hotspot& h = hub::hotspot(spot);
    setShown(h.banner, shown);
    setShown(h.text, shown);
}

// An unknown name is ignored, which lets callers name controls that this entry has not built.
void VHRooms::setShown(std::string_view name, bool shown) {
    if (auto o = childByName(name)) o->setVisible(shown);
}

// A control that does not exist counts as hidden.
bool VHRooms::isShown(std::string_view name) const {
    auto o = childByName(name);
    return o && o->visible();
}

void VHRooms::fetchPlayerInfo() {
    if (!parentVorhast || isUnloaded) return;
    // The reply's own content is not read here; playerInfoArrived works from the app's global
    // fields.
    parentVorhast->ask("player.getplayerinfo", "getboards=1&getcardbacks=1", self<VHRooms>(),
                       [](VHRooms& s, const APIPackage&) { s.playerInfoArrived(); });
}

void VHRooms::fetchHasNewMessages() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->ask("message.rhasnew", "", self<VHRooms>(), [](VHRooms& s, const APIPackage& p) {
        // The mark follows the mere presence of "hasnew", whatever its value, and is hidden when
        // the reply lacks it.
        s.setShown("newMessage", p.hasParam("hasnew"));
    });
}

void VHRooms::fetchPlayerTops() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const int64_t now = app.clock().nowMs();
    if (!dueAgain(lastTopUpdate, now, kTopsThrottleMs)) return;
    // The positions reach the bar through the player's record.
    const std::string nick = withoutRequestSeparators(app.globalPlayer.value_or(""));
    // Parameters travel as one text joined by '&', which is why the nick goes through
    // withoutRequestSeparators first.
    app.sendRequest("top.rgetmypos", "player=" + nick + "&season=current&top_code=GLOBAL",
                    {weak_from_this(), "tops"});
    app.sendRequest("top.rgetmypos", "player=" + nick + "&season=0&top_code=GLOBAL_T",
                    {weak_from_this(), "tops"});
    // One time covers both requests, so they are always due together.
    lastTopUpdate = now;
}

// The points decide, not the position: position "12" with 340 points shows "12.", while with 0
// points the unranked text appears.
void VHRooms::updateTopControls() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    auto show = [&](std::string_view name, const std::string& pos, int points) {
        if (auto l = std::dynamic_pointer_cast<KitLabel>(childByName(name))) {
            l->setText(points > 0 ? pos + "." : app.getNlsString("NOT_RANKED"));
        }
    };
    show("topPosSeaTxt", app.globalSeasonTop, app.globalSeasonTopPoints);
    show("topPosGblTxt", app.globalTotalTop, app.globalTotalTopPoints);
}

void VHRooms::checkQuestsDone(bool duringEntry) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (!app.globalHasQuestDone || app.globalPlayerLevel <= 2) return;
    // A flag still set means a list is waiting to be reopened by the next entry, so the notice
    // waits too.
    if (PARAM_showDuels || PARAM_showChat || PARAM_showTournaments) return;
    if (duringEntry && (reopenedChat || reopenedTournaments || reopenedDuels)) return;
    showDialogInfo(app.getNlsString("MSG_NEW_MISSION_COMPLETED"));
    // Reached only once the dialog was asked for, so a notice held back above is not marked as
    // shown.
    app.player().questNoticeShown();
}

// Can be called repeatedly: it removes the banner when there is no tournament and never opens a
// second one.
void VHRooms::checkTournamentBallon() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (!app.hasTournamentId()) {
        app.unloadPreviousVHScreen("VHMatchPop");
        return;
    }
    if (app.getPreviousVHScreen("VHMatchPop") || !app.screenFactory().hasClassic("VHMatchPop")) {
        return;
    }
    // The cover state is given as a function, so it is read when asked for and not fixed at the
    // moment of opening.
    auto banner = openCallingBack(app, *this, "VHMatchPop",
                                  {.covered = [this] { return subWindowOpnenedFlag; }});
    if (!banner) return;
    banner->setPosition((app.stageW - banner->width()) / 2, -app.scaleVNumber(5));
}

void VHRooms::removeNewsBallon() {
    for (std::string_view n : {"newsBackground", "newsNumber"}) {
        if (auto o = childByName(n)) removeChild(o);
    }
}

void VHRooms::openNewsPopUp() {
    if (!parentVorhast) return;
    const bool opened = openPopUp("VHNews", [this] {
        return openNews(*parentVorhast, *this, [this] { subWindowClosed(); });
    });
    // The badge stays when the news could not be opened, so the player still sees that there is
    // some.
    if (opened) removeNewsBallon();
}

bool VHRooms::openPopUp(std::string_view name,
                        const std::function<std::shared_ptr<ScreenBase>()>& open) {
    if (!parentVorhast) return false;
    Vorhast& app = *parentVorhast;
    // A screen that cannot be built would leave the hub dimmed for good.
    if (!app.screenFactory().hasClassic(name)) return false;
    subWindowOpened();
    parts::dim(app, *this, "backDisable");
    auto popUp = open ? open() : app.transitionTo(std::nullopt, name);
    // An opener may still return nothing after the factory test; closing at once brings the bars
    // back and lifts the dimming.
    if (!popUp) {
        subWindowClosed();
        return false;
    }
    rememberLaidOver(popUp);
    // Only screens that implement HubPopUp are told which hub they lie over; others open without
    // the link.
    if (auto* linked = dynamic_cast<HubPopUp*>(popUp.get())) linked->linkHub(self());
    return true;
}

void VHRooms::openFullScreen(std::string_view name, bool gpu) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // A screen that cannot be built would leave the player on nothing.
    if (gpu ? !app.screenFactory().hasGpu(name) : !app.screenFactory().hasClassic(name)) return;
    if (gpu) {
        app.transitionToEx("VHRooms", name);
    } else {
        app.transitionTo("VHRooms", name);
    }
}

std::shared_ptr<DisplayObject> VHRooms::contentButton(const std::string& up,
                                                      const std::string& down,
                                                      const std::string& name, float x, float y,
                                                      float w, float h) {
    // Passing loaders_ keeps the pictures alive until they arrive; unLoad clears the list.
    return parts::contentButton(*parentVorhast, *this, up, down,
                                {.name = name, .x = x, .y = y, .width = w, .height = h}, loaders_);
}

std::shared_ptr<DisplayObject> VHRooms::contentPicture(const std::string& picture,
                                                       const std::string& name, float x, float y,
                                                       float w, float h) {
    return parts::contentPicture(*parentVorhast, *this, picture,
                                 {.name = name, .x = x, .y = y, .width = w, .height = h});
}

// A null control is accepted, so a builder's result can be passed straight in. The click handler
// receives the hub as an argument and does not capture it.
void VHRooms::wire(const std::shared_ptr<DisplayObject>& control, void (VHRooms::*handler)()) {
    if (!control) return;
    parts::onClick(*control, self<VHRooms>(), [handler](VHRooms& h) { (h.*handler)(); });
}

}  // namespace vh
