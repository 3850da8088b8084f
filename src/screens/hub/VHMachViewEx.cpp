/*
 * Draws a live tournament or siege bracket and keeps it in step with the server. The constructor
 * takes the match id and registers handlers for pushes; startAnim builds the fixed frame, and
 * initializeInfo adds the bracket and sends the first requests. The match info reply sets the
 * state and counters and then asks for the rounds, whose row count decides whether the semifinal
 * boxes, the final boxes or just a player count is filled. Later pushes adjust the same counters
 * and boxes, found through the round ids remembered at filling. Replies and pushes that name
 * another match are dropped before they reach this shared state.
 */
#include "screens/hub/VHMachViewEx.h"

#include <algorithm>
#include <utility>

#include "core/DuelScreen.h"
#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "downloaders/layer/MediaLayer.h"
#include "locale/VHLocale.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/GpuParts.h"
#include "screens/common/Openers.h"
#include "screens/common/PagedLists.h"
#include "screens/hub/ListParts.h"
#include "screens/hub/VHDuels.h"
#include "screens/hub/VHMatches.h"
#include "screens/hub/VHRooms.h"
#include "utils/RequestText.h"
#include "utils/gpufonts/GpuFonts.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

using duels::column;
using matches::MatchRow;

// The bracket in design units.
constexpr float kBoxW = 56;
constexpr float kBoxH = 62;
// The nick under a box, before a long one is set smaller.
constexpr float kNameSize = 11;
constexpr float kLowerY = 192;
constexpr float kUpperY = 100;
constexpr float kCentre = 250;
// A full life bar is narrower than its box: (56 - 40) / 2 leaves 8 design units free on either
// side.
constexpr float kBarFull = 40;
constexpr float kBarH = 5;
constexpr float kFlyW = 380;
constexpr float kFlyH = 31;
constexpr const char* kWinStep = "MATCH_WIN_ROUND";
constexpr const char* kLooseStep = "MATCH_LOOSE_ROUND";

// A missing parameter and an empty one look the same here. Callers for which absence means
// something, such as the match state or the siege mark, ask getParam or hasParam directly.
std::string param(const APIPackage& p, std::string_view key) {
    return p.getParam(key).value_or("");
}

}  // namespace

// The class-wide openOnMatch is emptied as it is read, so the id serves one bracket and a later
// one does not inherit it. The handlers registered here are reached through dataReceived, which
// has already checked the application pointer and the match id; that is why they use both without
// checking again.
VHMachViewEx::VHMachViewEx(Vorhast* parent) : VHScreenEx(parent) {
    if (openOnMatch) matchId = *std::exchange(openOnMatch.get(), std::nullopt);
    using P = const APIPackage&;
    using F = ReplyTable::Form;
    // A pushed round is asked for with semis false, so its answer counts as the current round and
    // may change the counters, the status and the strip.
    replies.on(
        "match.evt.fetchround", [this](P p) { askRounds(param(p, "round"), false); }, F::Pushed);
    replies.on(
        "match.evt.refreshmathround", [this](P p) { resultPushed(p); }, F::Pushed);
    replies.on(
        "match.evt.refreshplayerslife", [this](P p) { updatePlayerLife(p); }, F::Pushed);
    replies.on(
        "match.evt.calculatinground", [this](P p) { roundCalculating(p); }, F::Pushed);
    replies.on(
        "match.evt.playerjoined", [this](P p) { playerJoined(p); }, F::Pushed);
    replies.on(
        "match.evt.cancelmatch", [this](P) { matchEnded("MATCH_S_CANCELLED", nullptr); },
        F::Pushed);
    replies.on(
        "match.evt.end.matchended", [this](P p) { matchEnded("MATCH_S_ENDED", &p); }, F::Pushed);
}

VHMachViewEx::~VHMachViewEx() = default;

// ----- pieces

std::shared_ptr<GpuImage> VHMachViewEx::content(const std::string& picture, const std::string& name,
                                                float x, float y, float w, float h) {
    Vorhast& app = *parentVorhast;
    auto image = parts::gpuContentImage(app, picture);
    image->setName(name);
    image->setPosition(app.scaleVNumber(x), app.scaleVNumber(y));
    parts::sizeTo(app, *image, w, h);
    image->setTouchable(false);
    addChild(image);
    return image;
}

std::shared_ptr<BitmapTextField> VHMachViewEx::text(const std::string& name, float x, float y,
                                                    float w, float h, float size, uint32_t color) {
    Vorhast& app = *parentVorhast;
    auto field = parts::gpuLabel(app, "", size, w, h, color);
    field->setName(name);
    field->setPosition(app.scaleVNumber(x), app.scaleVNumber(y));
    addChild(field);
    return field;
}

// The labels are null until their part of the screen is built and again after unLoad, so an answer
// that arrives outside that span changes nothing.
void VHMachViewEx::setLabel(const std::shared_ptr<BitmapTextField>& label,
                            const std::string& value) {
    if (label) label->setText(value);
}

// Looks the child up by name at each call. A packaged picture that could not be made was never
// added, and then there is simply nothing to show or hide.
void VHMachViewEx::setShown(std::string_view name, bool shown) {
    if (auto o = childByName(name)) o->setVisible(shown);
}

void VHMachViewEx::setStatus(const std::string& value) {
    setLabel(statusLabel_, value);
}

// The cast is sound because this method is not const itself, so the boxes it reaches are
// modifiable. It keeps the search in one place.
VHMachViewEx::Box* VHMachViewEx::boxOf(int number) {
    return const_cast<Box*>(box(number));
}

// Number 0 marks a slot that buildBox has not used yet. A number without a box gives null, which
// is the answer for every real box number before the bracket is built.
const VHMachViewEx::Box* VHMachViewEx::box(int number) const {
    for (const Box& b : boxes_) {
        if (b.number == number) return &b;
    }
    return nullptr;
}

// The pair comes in the order in which fillPair filled the boxes: first player, then second. An
// empty id is refused at once, since it would otherwise equal a stored round id that is itself
// empty and send a result to the wrong boxes.
std::optional<std::pair<int, int>> VHMachViewEx::boxesOfRound(const std::string& roundId) const {
    if (roundId.empty()) return std::nullopt;
    if (roundId == matchRoundId1) return std::pair{1, 2};
    if (roundId == matchRoundId2) return std::pair{3, 4};
    if (roundId == matchRoundId3) return std::pair{10, 20};
    return std::nullopt;
}

// Unlike content and text, this takes x and y already in stage pixels, while size is in design
// units and is scaled by scaleButton. Passing an unscaled position would misplace the button at
// any scale other than 1.
void VHMachViewEx::placeButton(const std::shared_ptr<GpuButton>& button, const std::string& name,
                               float size, float x, float y, void (VHMachViewEx::*clicked)()) {
    Vorhast& app = *parentVorhast;
    button->setName(name);
    button->setWidth(size);
    button->setHeight(size);
    app.scaleButton(*button);
    button->setPosition(x, y);
    button->addListener(EventType::Triggered, self<VHMachViewEx>(),
                        [clicked](VHMachViewEx& b, Event&) { (b.*clicked)(); });
    addChild(button);
}

void VHMachViewEx::coverStage() {
    Vorhast& app = *parentVorhast;
    auto cover = parts::gpuPackagedImage(app, "backDisabled");
    // An image without a texture stands in when the packaged one is missing, so there is still a
    // child named kCover for subWindowClosed to find and remove.
    if (!cover) cover = std::make_shared<GpuImage>(nullptr);
    cover->setName(kCover);
    cover->setWidth(app.stageW);
    cover->setHeight(app.stageH);
    addChild(cover);
}

namespace {
// Reads as empty while the label does not exist, so the getters below can be called before the
// build and after the release.
std::string textOf(const std::shared_ptr<BitmapTextField>& label) {
    return label ? label->text() : "";
}
}  // namespace

std::string VHMachViewEx::statusText() const {
    return textOf(statusLabel_);
}
std::string VHMachViewEx::titleText() const {
    return textOf(titleLabel_);
}
std::string VHMachViewEx::winnerText() const {
    return textOf(winnerName_);
}
std::string VHMachViewEx::playersText() const {
    return textOf(infoPlayers_);
}
std::string VHMachViewEx::duelsText() const {
    return textOf(infoDuels_);
}
std::string VHMachViewEx::stripText() const {
    return textOf(playerButtomCnt_);
}

// The id goes into a request string made of key=value pairs joined by &, so separators inside it
// are taken out to keep it from starting another parameter.
std::string VHMachViewEx::matchParam() const {
    return withoutRequestSeparators(matchId);
}

// With a handler, the answer is bound to this screen and runs only if it is not for another match.
// Without one, the request is merely tagged with a weak reference, which does not keep the screen
// alive.
void VHMachViewEx::send(const std::string& rule, const std::string& params, Answered answered) {
    if (!parentVorhast) return;
    if (!answered) {
        parentVorhast->sendRequest(rule, params, {weak_from_this()});
        return;
    }
    parentVorhast->ask(rule, params, self<VHMachViewEx>(),
                       [answered](VHMachViewEx& s, const APIPackage& p) {
                           if (!s.foreign(p)) answered(s, p);
                       });
}

// A package without a matchid counts as this screen's own, since not every answer repeats the id.
// Only one that carries a different id is turned away.
bool VHMachViewEx::foreign(const APIPackage& p) const {
    // The pushes of the player's own tournament also reach a bracket of
    // another match.
    const auto id = p.getParam("matchid");
    return id && *id != matchId;
}

// ----- build

void VHMachViewEx::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName(kName);
}

void VHMachViewEx::startAnim() {
    if (!parentVorhast) return;
    buildFrame();
}

// Builds what does not depend on the match. The ground is added first so that everything later
// lies above it, and parts whose place depends on the stage size are moved after content or text
// has set their design position.
void VHMachViewEx::buildFrame() {
    Vorhast& app = *parentVorhast;
    auto ground = std::make_shared<GpuQuad>(app.stageW, app.stageH, 0xF1D28E);
    ground->setName("background");
    ground->setTouchable(false);
    addChild(ground);
    auto header = content("ext/header.png", "header", 0, 0, 500, 40);
    header->setWidth(app.stageW);
    auto footer = content("ext/footer.png", "footer", 0, 345, 500, 30);
    footer->setWidth(app.stageW);
    // Replaces the design position of 345: the footer's own scaled height is subtracted from the
    // stage height, so it touches the bottom edge on a taller stage too. It must follow the
    // sizing, which fixes that height.
    footer->setY(app.stageH - footer->height());
    if (auto plate = parts::gpuPackagedImage(app, "dialogHeaderMed")) {
        plate->setName("titlePlate");
        plate->setPosition(app.stageW / 2 - app.scaleVNumber(90), app.scaleVNumber(3));
        parts::sizeTo(app, *plate, 180, 30);
        plate->setTouchable(false);
        addChild(plate);
    }
    titleLabel_ = text("titleLabel", 0, 8, 180, 22, 18, 0xFFFFFF);
    titleLabel_->setX(app.stageW / 2 - app.scaleVNumber(90));
    titleLabel_->setText(app.getNlsString("TOURNAMENT"));
    statusLabel_ = text("statusLabel", 0, 352, 400, 20, 14, 0xFFFFFF);
    statusLabel_->setX(app.stageW / 2 - app.scaleVNumber(200));
    statusLabel_->setY(app.stageH - app.scaleVNumber(22));

    content("ext/match_backinfo.png", "backInfoPlayers", 8, 56, 100, 110);
    auto playersTitle = text("backInfoPlayersIconTitle", 8, 58, 100, 16, 12);
    playersTitle->setText(app.getNlsString("PLAYERS"));
    infoPlayers_ = text("infoPlayers", 12, 78, 92, 84, 10);
    infoPlayers_->setWordWrap(true);
    setShown("backInfoPlayers", false);
    infoPlayers_->setVisible(false);

    content("ext/match_backinfo.png", "backInfoDuels", 392, 56, 100, 110);
    auto duelsTitle = text("backInfoDuelsIconTitle", 392, 58, 100, 16, 12);
    duelsTitle->setText(app.getNlsString("DUELS"));
    infoDuels_ = text("infoDuels", 396, 78, 92, 84, 10);
    infoDuels_->setWordWrap(true);
    // Both panels stand at their side of the stage, whatever its shape.
    for (const char* n : {"backInfoDuels", "backInfoDuelsIconTitle", "infoDuels"}) {
        // Adds the width by which the stage exceeds the 500-unit design. At scale 1 on a stage 600
        // wide, x goes from 392 to 492, and the 100-wide panel still ends 8 short of the right
        // edge.
        if (auto o = childByName(n)) o->setX(o->x() + app.stageW - app.scaleVNumber(500));
    }

    placeButton(parts::gpuContentButton(app, "ext/btn_exit.png"), "btnExit", 36,
                app.scaleVNumber(8), app.scaleVNumber(2), &VHMachViewEx::btnExitClicked);
    text("txtExit", 0, 38, 52, 14, 10, 0xFFFFFF)->setText(app.getNlsString("BACK"));

    placeButton(parts::gpuPackagedButton(app, VHMatches::prizes), "btnPrizes", 30,
                app.scaleVNumber(66), app.scaleVNumber(4), &VHMachViewEx::btnPrizesClicked);
    text("txtPrizes", 55, 38, 52, 14, 10, 0xFFFFFF)->setText(app.getNlsString("PRIZES"));
    // The prizes button stays hidden until the match info shows that this is not a siege;
    // matchInfoArrived then reveals it together with its caption.
    setShown("btnPrizes", false);
    setShown("txtPrizes", false);
}

// Needs the frame from buildFrame, because the answers requested here write into its labels and
// reveal its panels. The bracket is built in the same call, right after the requests are sent.
void VHMachViewEx::initializeInfo() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    {
        if (auto ballon = openChatBalloon(app, true)) {
            ballon->setPosition(app.stageW - ballon->width() - app.scaleVNumber(3),
                                app.scaleVNumber(5));
        }
    }
    // Opening the balloon runs another screen's code, so the application pointer is checked again
    // before it is used further.
    if (!parentVorhast) return;
    placeButton(parts::gpuContentButton(app, "ext/state_lupa.png"), "btnLupa", 30,
                app.stageW - app.scaleVNumber(80), app.scaleVNumber(5),
                &VHMachViewEx::btnLupaClicked);

    // A player who does not take part in the match is signed on as an observer. Only an explicit
    // "0" does this; a failed answer without isplayer reads as empty and sends nothing.
    send("match.ismatchplayer",
         "matchid=" + matchParam() +
             "&nick=" + withoutRequestSeparators(app.globalPlayer.value_or("")),
         [](VHMachViewEx& s, const APIPackage& p) {
             if (param(p, "isplayer") == "0")
                 s.send("match.joinasobserver", "matchid=" + s.matchParam());
         });
    send("match.getmatchinfo", "playercnt=1&matchid=" + matchParam(),
         [](VHMachViewEx& s, const APIPackage& p) { s.matchInfoArrived(p); });

    buildBracket();

    // Each class-wide flag is cleared as it is read, so the win or loss hint belongs to this
    // opening alone. The application pointer is tested again before the second one, because the
    // first step may have opened a message box.
    const bool win = std::exchange(showWinMsg.get(), false);
    if (win) launchTutorialStep(kWinStep);
    const bool loose = std::exchange(showLooseMsg.get(), false);
    if (loose && parentVorhast) launchTutorialStep(kLooseStep);
}

void VHMachViewEx::buildBracket() {
    Vorhast& app = *parentVorhast;
    // The bracket keeps the design's proportions, centred on a wider stage.
    const float shift = (app.stageW - app.scaleVNumber(500)) / 2 / app.scaleVNumber(1);
    auto line = [&](const char* n, float x, float y, float w) {
        if (auto l = parts::gpuPackagedImage(app, "backOpaque")) {
            l->setName(n);
            l->setPosition(app.scaleVNumber(x + shift), app.scaleVNumber(y));
            parts::sizeTo(app, *l, w, 1);
            l->setTouchable(false);
            addChild(l);
        }
    };
    line("separator3", 130, kUpperY - 14, 240);
    // Starting at -shift cancels the shift added inside line, so this separator begins at the left
    // stage edge. With a shift of 50 it is 600 units long, the full width of a stage 1200 wide at
    // scale 2.
    line("separator1", -shift, kLowerY - 14, 500 + 2 * shift);
    line("separator2", 150, 276, 200);
    content("ext/match_center_arrow.png", "centerLine", kCentre - 3 + shift, 74, 6, 200);
    content("ext/match_winnerbanner.png", "winnerImage", kCentre - 60 + shift, 44, 120, 34);
    winnerName_ = text("winnerName", kCentre - 55 + shift, 52, 110, 18, 14, 0xFFFFFF);
    const float gap = 30;
    // Without shift, the lower boxes start at x 188, 102, 256 and 342. Boxes 1 and 2 form the left
    // semifinal with a 30-unit gap between 158 and 188, and the versus picture below is centred in
    // it at 173. Boxes 3 and 4 mirror them on the right.
    buildBox(1, kCentre - 6 - kBoxW + shift, kLowerY);
    buildBox(2, kCentre - 6 - 2 * kBoxW - gap + shift, kLowerY);
    buildBox(3, kCentre + 6 + shift, kLowerY);
    buildBox(4, kCentre + 6 + kBoxW + gap + shift, kLowerY);
    // Box 10, which receives the final's first player, stands to the right of the centre at 260,
    // and box 20 to the left at 184. Code that maps players to boxes must go by number, not by
    // left and right.
    buildBox(10, kCentre + 10 + shift, kUpperY);
    buildBox(20, kCentre - 10 - kBoxW + shift, kUpperY);

    if (auto backing = parts::gpuPackagedImage(app, "backDisabledR")) {
        backing->setName("playerButtomCntBack");
        backing->setPosition(app.scaleVNumber(kCentre - 80 + shift), app.scaleVNumber(300));
        parts::sizeTo(app, *backing, 160, 22);
        backing->setTouchable(false);
        addChild(backing);
    }
    playerButtomCnt_ = text("playerButtomCnt", kCentre - 80 + shift, 302, 160, 20, 14, 0xFFFFFF);
    content("ext/match_roundup.png", "playerButtomCntArrow", kCentre - 10 + shift, 280, 20, 18);
    setStripVisibility(true);

    content("ext/match_vs.png", "vs1", kCentre - 6 - kBoxW - gap / 2 - 12 + shift,
            kLowerY + kBoxH / 2 - 12, 24, 24);
    content("ext/match_vs.png", "vs2", kCentre + 6 + kBoxW + gap / 2 - 12 + shift,
            kLowerY + kBoxH / 2 - 12, 24, 24);
    content("ext/match_vs.png", "vs3", kCentre - 10 + shift, kUpperY + kBoxH / 2 - 10, 20, 20);
}

// Claims the first unused slot; when none is left, nothing is drawn. The parts are added from back
// to front, so the skull covers the name and the win mark lies on top. The shared x and y are only
// starting values that fitComponentsToBox replaces.
void VHMachViewEx::buildBox(int number, float x, float y) {
    Box* b = nullptr;
    for (Box& slot : boxes_) {
        if (slot.number == 0) {
            b = &slot;
            break;
        }
    }
    if (!b) return;
    const std::string n = std::to_string(number);
    b->number = number;
    b->back = content("ext/match_backplayer.png", "back" + n, x, y, kBoxW, kBoxH);
    b->name = text("playerName" + n, x, y + kBoxH - 16, kBoxW, 14, kNameSize, 0xFFFFFF);
    b->skull = content("ext/match_skull.png", "playerSkull" + n, x, y, 30, 30);
    b->life = content("ext/match_life.jpg", "playerLife" + n, x, y, kBarFull, kBarH);
    b->win = content("ext/match_roundup.png", "winImage" + n, x, y, 20, 18);
    fitComponentsToBox(*b);
    b->name->setVisible(false);
    b->skull->setVisible(false);
    b->life->setVisible(false);
    b->win->setVisible(false);
}

// Lays the parts out again from the box picture's real position and size, in stage pixels, with u
// as one design unit. It has to run after each change of parts, because the profession picture and
// the emblem come later than the box and may be missing.
void VHMachViewEx::fitComponentsToBox(Box& b) {
    if (!parentVorhast || !b.back) return;
    Vorhast& app = *parentVorhast;
    const float x = b.back->x();
    const float y = b.back->y();
    const float w = b.back->width();
    const float h = b.back->height();
    const float u = app.scaleVNumber(1);
    if (b.name) b.name->setPosition(x, y + h - 16 * u);
    if (b.profession) {
        b.profession->setPosition(x + (w - b.profession->width()) / 2, y + 4 * u);
    }
    if (b.skull)
        b.skull->setPosition(x + (w - b.skull->width()) / 2, y + (h - b.skull->height()) / 2);
    // Centres by the full bar width, not the current one, so a shortened bar keeps its left edge
    // and shrinks towards it. For box 1 at 188 the bar starts at 196 whatever its length.
    if (b.life) b.life->setPosition(x + (w - kBarFull * u) / 2, y + h + 2 * u);
    // Half the mark's height lies above the box: at 18 units high it begins 9 units over the top
    // edge.
    if (b.win) b.win->setPosition(x + (w - b.win->width()) / 2, y - b.win->height() / 2);
    if (b.clanLogo) b.clanLogo->setPosition(x + w - b.clanLogo->width(), y);
}

// ----- replies and pushes

void VHMachViewEx::dataReceived(const APIPackage& p) {
    // Pushes pass the same match check as answers do in send. The handlers rely on this line for a
    // live application pointer.
    if (!parentVorhast || isUnloaded || foreign(p)) return;
    replies.dispatch(p);
}

// A round being calculated has no duels yet, so the running count restarts at 0. The number
// reported by a later rounds answer replaces it.
void VHMachViewEx::roundCalculating(const APIPackage& p) {
    Vorhast& app = *parentVorhast;
    setDuelsInfoVisibility(true);
    currentRound = matches::numberOf(param(p, "round"));
    runningDuels = 0;
    refreshDuelsInfo();
    const std::string t =
        VHLocale::fillMarkers(app.getNlsString("MATCH_S_CALCULATING"), {param(p, "round")});
    setStatus(t);
    showFlushMessage(t);
    if (isSiege) fetchSiegeInfo();
}

void VHMachViewEx::playerJoined(const APIPackage& p) {
    if (isSiege) fetchSiegeInfo();
    // The total is counted up locally instead of being requested again; the next match info answer
    // overwrites it.
    ++totalPlayers;
    refreshPlayersInfo();
    showFlushMessage(
        VHLocale::fillMarkers(parentVorhast->getNlsString("JOINED_MATCH"), {param(p, "nick")}));
}

// A null package means the match was cancelled: there is no winner to read, so the winner label
// and the duels panel are left as they are. The end of a match passes its package and changes
// both.
void VHMachViewEx::matchEnded(const char* statusKey, const APIPackage* ended) {
    const std::string t = parentVorhast->getNlsString(statusKey);
    setStatus(t);
    if (ended) setLabel(winnerName_, param(*ended, "winner"));
    showFlushMessage(t);
    if (ended) setDuelsInfoVisibility(false);
}

void VHMachViewEx::matchInfoArrived(const APIPackage& p) {
    Vorhast& app = *parentVorhast;
    // The mere presence of the parameter makes the match a siege, whatever its value. A siege
    // shows clan figures where a tournament shows the players panel, so the panel is hidden and
    // the prizes controls are not revealed.
    if (p.hasParam("issiegematch")) {
        setPlayerInfoVisibility(false);
        isSiege = true;
        fetchSiegeInfo();
        setLabel(titleLabel_, app.getNlsString("SIEGE"));
    } else {
        setPlayerInfoVisibility(true);
        setShown("btnPrizes", true);
        setShown("txtPrizes", true);
        setLabel(titleLabel_, app.getNlsString("TOURNAMENT"));
    }
    const auto state = p.getParam("state");
    currentState = state.value_or("");
    totalPlayers = matches::numberOf(param(p, "players"));
    // When the reply leaves out the count of remaining players, the last known number is kept
    // rather than dropping to 0.
    if (p.hasParam("ac_players")) {
        playersAlive = matches::numberOf(param(p, "ac_players"));
        refreshPlayersInfo();
    }
    currentRound = matches::numberOf(param(p, "round"));
    // A match still waiting for its start has no rounds to draw, so this branch returns before the
    // request at the end of the method.
    if (currentState == matches::kOpen) {
        setStatus(VHLocale::fillMarkers(app.getNlsString("MATCH_S_WAITING"),
                                        {param(p, "time_to_start")}));
        setDuelsInfoVisibility(false);
        setPlayerInfoVisibility(!isSiege);
        refreshPlayersInfo();
        return;
    }
    if (currentState == matches::kStarted) {
        setStatus(app.getNlsString("MATCH_S_WIP"));
    } else if (currentState == matches::kCancelled) {
        setStatus(app.getNlsString("MATCH_S_CANCELLED"));
        setDuelsInfoVisibility(false);
    } else {
        setPlayerInfoVisibility(!isSiege);
        setDuelsInfoVisibility(false);
        setStatus(app.getNlsString("MATCH_S_ENDED"));
        setLabel(winnerName_, param(p, "winner"));
        refreshPlayersInfo();
    }
    // Without a state the reply says nothing about the match (a failure):
    // there is no round to ask for.
    if (state) askRounds(param(p, "round"), false);
}

// The answer itself does not tell whether it was requested as the current round or as the
// semifinals behind a final. That is settled here by the choice of handler, which passes the
// matching flag to roundsArrived.
void VHMachViewEx::askRounds(const std::string& round, bool semis) {
    const Answered arrived =
        semis ? [](VHMachViewEx& s, const APIPackage& p) { s.roundsArrived(p, true); }
              : [](VHMachViewEx& s, const APIPackage& p) { s.roundsArrived(p, false); };
    send("match.getmatchduelrounds",
         "round=" + withoutRequestSeparators(round) + "&matchid=" + matchParam(), arrived);
}

// The number of rows tells the stage of the match: more than two means an early round with only a
// player count, two are the semifinals, one is the final. An answer without rows leaves the screen
// unchanged.
void VHMachViewEx::roundsArrived(const APIPackage& p, bool followUp) {
    const auto rows = parts::rowsOf(p);
    if (rows.empty()) return;
    // The semifinals asked for behind the final are over: they only fill
    // their boxes, and the counters and the status stay the final's.
    if (followUp) {
        if (rows.size() == 2) fillSemifinalsInfo(rows[0], rows[1]);
        return;
    }
    Vorhast& app = *parentVorhast;
    runningDuels = 0;
    for (const MatchRow& row : rows) {
        if (column(row, matches::kOver) == "0") ++runningDuels;
    }
    if (currentState == matches::kStarted) {
        // No running duel while more than one player is alive means the next round is being set
        // up. With 4 players left and 0 duels running the status says so; with 1 player left it
        // stays on the running text.
        setStatus(app.getNlsString(runningDuels == 0 && playersAlive > 1 ? "MATCH_S_PREPARING_ROUND"
                                                                         : "MATCH_S_WIP"));
    }
    refreshDuelsInfo();
    if (isSiege) fetchSiegeInfo();
    if (rows.size() > 2) {
        setStripVisibility(true);
        setLabel(playerButtomCnt_,
                 std::to_string(playersAlive) + " " + app.getNlsString("PLAYERS_PLAYING"));
    } else if (rows.size() == 2) {
        fillSemifinalsInfo(rows[0], rows[1]);
        setStripVisibility(false);
    } else {
        setStripVisibility(false);
        fillFinalsInfo(rows[0]);
        const int round = matches::numberOf(column(rows[0], matches::kRoundNumber));
        // A final in round 3 makes the screen ask for round 2 to fill the lower boxes. A final in
        // round 1 has no semifinals before it, and boxes already filled need no request.
        if (!isSemiFilled && round > 1) {
            // Asked once: a second final's reply does not ask again.
            isSemiFilled = true;
            askRounds(std::to_string(round - 1), true);
        }
    }
}

// The round ids are stored so that later life and result pushes can find these boxes. Only the
// second semifinal may lack an opponent; an empty second nick there makes fillPair treat the first
// player as having no duel to settle.
void VHMachViewEx::fillSemifinalsInfo(const MatchRow& first, const MatchRow& second) {
    matchRoundId1 = column(first, matches::kRoundId);
    matchRoundId2 = column(second, matches::kRoundId);
    fillPair(1, 2, first, false);
    fillPair(3, 4, second, column(second, matches::kNick2).empty());
    isSemiFilled = true;
}

void VHMachViewEx::fillFinalsInfo(const MatchRow& final) {
    matchRoundId3 = column(final, matches::kRoundId);
    fillPair(10, 20, final, false);
}

// May run repeatedly for the same boxes, so the nick, font size and profession picture are
// replaced, not added to. For nicks A and B in a finished duel won by B, settle gets firstWon
// false: B receives the win mark and A the skull.
void VHMachViewEx::fillPair(int first, int second, const MatchRow& row, bool noSecond) {
    Vorhast& app = *parentVorhast;
    Box* a = boxOf(first);
    Box* b = boxOf(second);
    if (!a || !b) return;
    const std::string nicks[] = {column(row, matches::kNick1), column(row, matches::kNick2)};
    const std::string professions[] = {column(row, matches::kProfession1),
                                       column(row, matches::kProfession2)};
    const std::string kingdoms[] = {column(row, matches::kKingdom1),
                                    column(row, matches::kKingdom2)};
    Box* pair[] = {a, b};
    for (int i = 0; i < 2; ++i) {
        Box& box = *pair[i];
        // Other players' nicks are shown as the plain text they are, set
        // smaller or cut to the box.
        box.nick = nicks[i];
        box.name->setWordWrap(false);
        // The size is set back before the new nick is fitted, because an earlier long nick may
        // have left the label smaller. Fitting may then go down to 0.7 of 11, which is 7.7.
        box.name->setFontSize(kNameSize);
        GpuHelper::scaleLabel(app, *box.name);
        box.name->setText(nicks[i]);
        GpuHelper::fitLabel(app, *box.name, kNameSize * 0.7f, true);
        box.name->setVisible(true);
        if (box.profession) box.profession->removeFromParent(true);
        box.profession.reset();
        // An empty second seat has had its name cleared and its old profession picture removed by
        // now, and gets no new picture.
        if (i == 1 && noSecond) continue;
        box.profession = app.getProfessionImage(professions[i]);
        if (box.profession) {
            box.profession->setName("playerProfession" + std::to_string(box.number));
            box.profession->setWidth(30);
            box.profession->setHeight(30);
            app.scaleObject(*box.profession);
            box.profession->setTouchable(false);
            // Inserting at the name's index puts the picture directly beneath the name, which
            // therefore stays readable where they overlap.
            addChildAt(box.profession, childIndex(box.name.get()));
            box.profession->setVisible(true);
        }
    }
    if (column(row, matches::kOver) == "0") {
        a->life->setVisible(true);
        b->life->setVisible(true);
    } else if (!noSecond) {
        settle(first, second, column(row, matches::kWinner) == nicks[0]);
    } else {
        // Without an opponent nobody lost: both life bars are hidden and the first player gets
        // only the win mark, while the empty box shows no skull.
        a->life->setVisible(false);
        b->life->setVisible(false);
        if (column(row, matches::kWinner) == nicks[0]) a->win->setVisible(true);
    }
    for (int i = 0; i < 2; ++i) {
        Box& box = *pair[i];
        // Asked only while the box has no emblem, so repeated round answers do not load one that
        // is already placed.
        if (!nicks[i].empty() && !box.clanLogo && !kingdoms[i].empty()) askEmblem(box, kingdoms[i]);
    }
    fitComponentsToBox(*a);
    fitComponentsToBox(*b);
}

// Serves both a filled row and a pushed result. Life bars have no meaning once the duel is over,
// so both are hidden whoever won.
void VHMachViewEx::settle(int first, int second, bool firstWon) {
    Box* a = boxOf(first);
    Box* b = boxOf(second);
    if (!a || !b) return;
    (firstWon ? a : b)->win->setVisible(true);
    (firstWon ? b : a)->skull->setVisible(true);
    a->life->setVisible(false);
    b->life->setVisible(false);
}

// The nick travels as the tag by which textureLoaded finds the box again. The loader gets only a
// weak reference, so an unfinished load does not keep a closed bracket alive.
void VHMachViewEx::askEmblem(Box& b, const std::string& kingdom) {
    if (!isPlainToken(kingdom)) return;
    auto media = parentVorhast->screenMedia();
    if (!media) return;
    media->emblems().fetchTexture(
        kingdom,
        std::weak_ptr<IVHClanLogoLoaderCaller>(std::static_pointer_cast<VHMachViewEx>(self())),
        b.nick);
}

void VHMachViewEx::resultPushed(const APIPackage& p) {
    Vorhast& app = *parentVorhast;
    // One finished duel takes away one running duel and one living player, for example 4 and 8
    // become 3 and 7. Both stop at 0, so a repeated or late push cannot make them negative.
    runningDuels = std::max(0, runningDuels - 1);
    if (runningDuels == 0 && currentState == matches::kStarted) {
        setStatus(app.getNlsString("MATCH_S_PREPARING_ROUND"));
    }
    refreshDuelsInfo();
    playersAlive = std::max(0, playersAlive - 1);
    refreshPlayersInfo();
    setLabel(playerButtomCnt_,
             std::to_string(playersAlive) + " " + app.getNlsString("PLAYERS_PLAYING"));
    send("match.getmatchduelround",
         "roundid=" + withoutRequestSeparators(param(p, "id")) + "&matchid=" + matchParam(),
         [](VHMachViewEx& s, const APIPackage& answer) { s.refreshMatchDuelRound(answer); });
    if (isSiege) fetchSiegeInfo();
}

// The message about the loser is shown for any duel of the match, but only the semifinals and the
// final have boxes to update; other rounds end at the missing pair.
void VHMachViewEx::refreshMatchDuelRound(const APIPackage& p) {
    Vorhast& app = *parentVorhast;
    const std::string winner = param(p, "winner");
    const std::string player1 = param(p, "player1");
    const std::string loser = winner == player1 ? param(p, "player2") : player1;
    showFlushMessage(VHLocale::fillMarkers(app.getNlsString("PLAYER_ISDEATH"), {loser}));
    const auto pair = boxesOfRound(param(p, "roundid"));
    if (!pair) return;
    const auto [first, second] = *pair;
    // The winner is compared with the nick in the first box, not with player1, since the answer
    // may list the two in a different order from the row that filled the boxes.
    settle(first, second, winner == boxOf(first)->nick);
}

// The push may name the players in either order. If the first box holds A and the push says
// player1 is B, straight is false and player1percent goes to the second box. The bar width comes
// back in design units and is scaled here.
void VHMachViewEx::updatePlayerLife(const APIPackage& p) {
    const auto pair = boxesOfRound(param(p, "id"));
    if (!pair) return;
    Box* a = boxOf(pair->first);
    Box* b = boxOf(pair->second);
    const bool straight = param(p, "player1") == a->nick;
    Vorhast& app = *parentVorhast;
    auto bar = [&](Box& box, const std::string& percent) {
        box.life->setVisible(true);
        box.life->setWidth(app.scaleVNumber(matches::lifeBarWidth(percent)));
    };
    bar(straight ? *a : *b, param(p, "player1percent"));
    bar(straight ? *b : *a, param(p, "player2percent"));
}

void VHMachViewEx::fetchSiegeInfo() {
    if (isSiege) {
        send("match.getsiegeinfo", "matchid=" + matchParam(),
             [](VHMachViewEx& s, const APIPackage& p) { s.siegeInfoArrived(p); });
    }
}

void VHMachViewEx::siegeInfoArrived(const APIPackage& p) {
    Vorhast& app = *parentVorhast;
    // The clan emblems and the two text fields are made with the first answer only. This method
    // runs again after most siege events, and those later answers just replace the figures.
    if (!siegeHeaderBuilt_) {
        siegeHeaderBuilt_ = true;
        for (const auto& [key, tag] :
             {std::pair{"clanid1", "siegeClan1"}, std::pair{"clanid2", "siegeClan2"}}) {
            const std::string id = param(p, key);
            auto media = app.screenMedia();
            if (media && isPlainToken(id)) {
                media->emblems().fetchTexture(id,
                                              std::weak_ptr<IVHClanLogoLoaderCaller>(
                                                  std::static_pointer_cast<VHMachViewEx>(self())),
                                              tag);
            }
        }
        siegeClanInfo1_ = text("siegeClanInfo1", 44, 58, 90, 30, 11);
        siegeClanInfo2_ = text("siegeClanInfo2", 44, 112, 90, 30, 11);
        siegeClanInfo1_->setWordWrap(true);
        siegeClanInfo2_->setWordWrap(true);
    }
    // The counts are the server's texts: filled in one pass, a marker in
    // the first stays text.
    const std::string pattern = app.getNlsString("MATCH_SIEGE_INFO");
    siegeClanInfo1_->setText(
        VHLocale::fillMarkers(pattern, {param(p, "clanplayers1"), param(p, "clanscore1")}));
    siegeClanInfo2_->setText(
        VHLocale::fillMarkers(pattern, {param(p, "clanplayers2"), param(p, "clanscore2")}));
}

// Emblems are requested here as textures and drawn in textureLoaded, so the bitmap form of the
// answer has nothing to do.
void VHMachViewEx::imageLoaded(const std::shared_ptr<const BitmapData>&, const std::string&) {}

// The tag decides the place: the two siege tags go to the header, any other is a nick. A nick that
// no box holds any longer finds no match, and its emblem is dropped.
void VHMachViewEx::textureLoaded(const std::shared_ptr<Texture>& texture, const std::string& tag) {
    if (isUnloaded || !parentVorhast || !texture) return;
    Vorhast& app = *parentVorhast;
    auto emblem = std::make_shared<GpuImage>(texture);
    emblem->setTouchable(false);
    if (tag == "siegeClan1" || tag == "siegeClan2") {
        const bool firstClan = tag == "siegeClan1";
        emblem->setName(tag);
        emblem->setPosition(app.scaleVNumber(8), app.scaleVNumber(firstClan ? 58 : 112));
        parts::sizeTo(app, *emblem, 32, 32);
        addChild(emblem);
        // The versus text comes with the first clan's emblem and is looked up by name first, so it
        // is added once.
        if (firstClan && !childByName("siegeVs")) {
            auto vs = text("siegeVs", 8, 92, 32, 18, 14);
            vs->setText("VS");
        }
        return;
    }
    for (int number : kBoxes) {
        Box* b = boxOf(number);
        // One texture fills one box. A finalist has the same nick in a lower and an upper box;
        // each box sends its own request, and the second texture skips the box already served and
        // reaches the other.
        if (!b || b->clanLogo || b->nick != tag) continue;
        emblem->setName("clanLogo" + std::to_string(number));
        parts::sizeTo(app, *emblem, 16, 16);
        addChild(emblem);
        b->clanLogo = emblem;
        fitComponentsToBox(*b);
        return;
    }
}

// ----- panels

void VHMachViewEx::refreshPlayersInfo() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Before the start and after the end nobody is counted as alive or fallen, so the text takes
    // the total and a fixed 0.
    if (currentState == matches::kOpen || currentState == matches::kFinished) {
        setLabel(infoPlayers_, VHLocale::fillMarkers(app.getNlsString("MATCH_PLAYERS_INFO_W"),
                                                     {std::to_string(totalPlayers), "0"}));
    } else {
        // With 16 players and 5 alive the text gets 5 and 11. The subtraction is done in 64 bits
        // because both numbers come from server texts and could overflow an int.
        setLabel(infoPlayers_,
                 VHLocale::fillMarkers(app.getNlsString("MATCH_PLAYERS_INFO"),
                                       {std::to_string(playersAlive),
                                        std::to_string(int64_t{totalPlayers} - playersAlive)}));
    }
}

void VHMachViewEx::refreshDuelsInfo() {
    if (!parentVorhast) return;
    setLabel(infoDuels_,
             VHLocale::fillMarkers(parentVorhast->getNlsString("MATCH_DUELS_INFO"),
                                   {std::to_string(runningDuels), std::to_string(currentRound)}));
}

void VHMachViewEx::setPlayerInfoVisibility(bool shown) {
    for (const char* n : {"backInfoPlayers", "infoPlayers", "backInfoPlayersIconTitle"}) {
        setShown(n, shown);
    }
}

void VHMachViewEx::setDuelsInfoVisibility(bool shown) {
    for (const char* n : {"backInfoDuels", "infoDuels", "backInfoDuelsIconTitle"}) {
        setShown(n, shown);
    }
}

// The lower separator belongs to the strip and disappears with it once the semifinals or the final
// is shown.
void VHMachViewEx::setStripVisibility(bool shown) {
    for (const char* n :
         {"playerButtomCnt", "playerButtomCntBack", "playerButtomCntArrow", "separator2"}) {
        setShown(n, shown);
    }
}

// The strip and the text start just left of the stage at -w, swing to the centre over 1.2, wait
// 1.2, leave to the right over 0.5 and are then removed. Both get the same tween values, so they
// move as one, with the text above because it is added second.
void VHMachViewEx::showFlushMessage(const std::string& message) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    app.playSound("invocation1");
    AnimClock* clock = app.gpuAnimClock().get();
    const float w = app.scaleVNumber(kFlyW);
    const float h = app.scaleVNumber(kFlyH);
    const float y = (app.stageH - h) / 2;
    std::vector<std::shared_ptr<DisplayObject>> parts;
    if (auto strip = parts::gpuPackagedImage(app, "backDisabledR")) {
        strip->setName("flushStrip");
        parts::sizeTo(app, *strip, kFlyW, kFlyH);
        parts.push_back(strip);
    }
    auto field = std::make_shared<BitmapTextField>(GpuFonts::registry(), kFlyW, kFlyH, message,
                                                   "FootlightHig", 28, 0xE02A15);
    field->setHAlign(HAlign::Center);
    field->setVAlign(VAlign::Top);
    field->setName("flushMessage");
    GpuHelper::scaleLabel(app, *field);
    parts.push_back(field);
    // The tween callbacks hold the screen and the parts weakly and check both again, since the
    // screen may be unloaded while a message is in flight. The clock is captured as a plain
    // pointer because the callbacks run from it.
    const std::weak_ptr<ScreenBase> weak = self();
    for (const auto& part : parts) {
        part->setTouchable(false);
        part->setPosition(-w, y);
        addChild(part);
        if (!clock) continue;
        const std::weak_ptr<DisplayObject> target = part;
        const float stageW = app.stageW;
        clock->tween(part, 1.2, easing::easeOutElastic)
            ->animate(TweenProp::X, (stageW - w) / 2)
            .onComplete([clock, weak, target, stageW] {
                auto screen = weak.lock();
                auto moving = target.lock();
                if (!screen || screen->isUnloaded || !moving) return;
                clock->tween(moving, 0.5, easing::easeInOut)
                    ->setDelay(1.2)
                    .animate(TweenProp::X, stageW)
                    .onComplete([weak, target] {
                        auto s = weak.lock();
                        auto m = target.lock();
                        if (!s || s->isUnloaded || !m) return;
                        m->removeFromParent(true);
                    });
            });
    }
}

// ----- controls

void VHMachViewEx::subWindowClosed() {
    if (!parentVorhast || isUnloaded) return;
    // Does nothing if no cover is left, so a second closing call does no harm.
    if (auto cover = childByName(kCover)) removeChild(cover, true);
}

void VHMachViewEx::btnExitClicked() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    if (!isSiege) VHRooms::PARAM_showTournaments = true;
    app.playSound("btnLPressed");
    send("match.unjoinasobserver", "matchid=" + matchParam());
    // Unloading all screens includes this one. The reference keeps the object alive to the end of
    // the method, and the siege flag is copied first, so the choice of the next screen does not
    // depend on released state.
    auto keep = self();
    const bool siege = isSiege;
    app.unloadAllScreens();
    // The conquest map is another module's: a siege whose map cannot be
    // built comes back to the hub rather than to nothing.
    if (siege && canOpenConquestMap(app)) {
        openConquestMap(app, std::nullopt, true);
    } else if (app.screenFactory().hasClassic("VHRooms")) {
        app.transitionTo(std::nullopt, "VHRooms");
    }
}

void VHMachViewEx::btnPrizesClicked() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    // Without the prizes pop-up nothing would lift the dimmer.
    if (!app.screenFactory().hasGpu("VHPrizesEx")) return;
    // The cover is laid before the pop-up opens, so a closing callback finds it even if it comes
    // at once.
    coverStage();
    auto keep = self();
    openPrizes(app, *this, {.mode = PrizesOf::Mode::Match, .id = matchId},
               [this] { subWindowClosed(); });
}

void VHMachViewEx::btnLupaClicked() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    if (!app.screenFactory().hasClassic("VHDuels")) return;
    // Set before the list opens, which then shows only the duels of this match because its id is
    // passed along as the filter.
    DuelScreen::comesFromMatch = true;
    coverStage();
    auto keep = self();
    openDuels(app, *this, {.tournament = matchId}, [this] { subWindowClosed(); });
}

// ----- tutorial

void VHMachViewEx::openTutorial(const std::string& code, float w, float h) {
    Vorhast& app = *parentVorhast;
    if (!app.screenFactory().hasClassic("VHTutorialMsg")) return;
    auto box = app.transitionTo<VHTutorialMsg>(std::nullopt, "VHTutorialMsg");
    if (!box) return;
    box->msgW = w;
    box->msgH = h;
    box->showOk = true;
    box->showSkip = false;
    box->msgText = app.getNlsString("TUTO_" + code);
    box->owner = self();
    box->setStepCode(code);
    box->showTutorial();
    box->setPosition((app.stageW - box->getMsgW()) / 2, (app.stageH - box->getMsgH()) / 2);
}

void VHMachViewEx::launchTutorialStep(const std::string& code) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const char* pref = code == kWinStep     ? "so.data.tutostepx2"
                       : code == kLooseStep ? "so.data.tutostepx3"
                                            : nullptr;
    // A hint appears only if neither the step record nor the stored preference says it was seen.
    // Codes other than the two above have no preference and go straight to the base class, which
    // is told of the step in every case.
    if (pref && VHTutorialMsg::isStepDone(code) == 0 && !app.getPreference(pref)) {
        if (code == kWinStep) {
            openTutorial(code, 230, 180);
        } else {
            openTutorial(code, 200, 130);
        }
    }
    ScreenBase::launchTutorialStep(code);
}

// Writes the preference that launchTutorialStep checks, so the hint stays away at later openings.
// Other codes store nothing.
void VHMachViewEx::tutorialStepDone(const std::string& code) {
    if (!parentVorhast) return;
    if (code == kWinStep) parentVorhast->setPreference("so.data.tutostepx2", "1");
    if (code == kLooseStep) parentVorhast->setPreference("so.data.tutostepx3", "1");
}

// ----- release

void VHMachViewEx::unLoad() {
    // A second call must not repeat the release or the request for player info. The reference
    // below keeps the object alive while it is taken off the screen and its children are removed.
    if (isUnloaded) return;
    auto keep = self();
    if (Vorhast* app = parentVorhast) {
        app->unloadPreviousVHScreen("VHChatBallon");
        app->unloadScreen("VHChatBallon");
        // Resetting a box drops its references to the pictures and empties its nick and number, so
        // a late emblem or result finds no box to change.
        for (Box& b : boxes_) b = Box{};
        titleLabel_.reset();
        statusLabel_.reset();
        infoPlayers_.reset();
        infoDuels_.reset();
        winnerName_.reset();
        playerButtomCnt_.reset();
        siegeClanInfo1_.reset();
        siegeClanInfo2_.reset();
        removeChildren(true);
        app->sendRequest("player.getplayerinfo", "getreserveid=1");
    }
    VHScreenEx::unLoad();
}

}  // namespace vh
