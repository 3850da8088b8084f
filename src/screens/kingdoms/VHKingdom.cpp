/*
 * Shows the player's own kingdom: its name, owner, gold and resources, its emblem and a paged list
 * of members to act on. startLoad builds the controls empty, then sends separate requests whose
 * replies fill them in whatever order they arrive. A tapped row hands its nick to the screen,
 * which keeps it as the selection for the member buttons. One change request runs at a time,
 * guarded by pending_ and a timer; one sub-window stands at a time, guarded by sub_ and
 * allowClicks. Both guards must be released on every path, or the buttons stay dead.
 */
#include "screens/kingdoms/VHKingdom.h"

#include <charconv>

#include "core/OwnerCallback.h"
#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHBitmap.h"
#include "platform/classic/Bitmap.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/ScreenParts.h"
#include "screens/kingdoms/KingdomInfo.h"
#include "screens/kingdoms/KingdomParts.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

// The box, the dimmers of its pop-ups and its rows, in design units.
constexpr float kBoxW = 480;
constexpr float kBoxH = 285;
constexpr float kRowX = 40;
constexpr float kRowY = 138;
constexpr float kRowW = 400;
constexpr float kRowH = 18;
constexpr float kRowStep = 20;
// Derived from the page size and the step, so a change to either also reaches the page arrows,
// which are placed by this height.
constexpr float kRowsH = VHKingdom::kPerPage * kRowStep;
constexpr float kSelectW = 66;

// The member a row's tap may act for: linked, loaded and taking taps.
std::shared_ptr<VHKingdom> actingKingdom(const std::weak_ptr<VHKingdom>& parent) {
    // The row holds a weak link; the shared pointer returned here keeps the kingdom alive while
    // the tap is handled.
    auto k = parent.lock();
    if (!k || !k->parentVorhast || k->isUnloaded || !k->allowClicks) return nullptr;
    return k;
}

// Reads the digits at the start: "90" gives 90 and "90x" gives 90 too. Empty text, text without
// leading digits, a negative number or one too large for an int gives 0.
int minutesOf(const std::string& text) {
    int minutes = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), minutes);
    return r.ec == std::errc() && minutes > 0 ? minutes : 0;
}

}  // namespace

// ----- a row

std::shared_ptr<VHPlayerKingdomSlot> VHPlayerKingdomSlot::create(Vorhast& app) {
    std::shared_ptr<VHPlayerKingdomSlot> slot(new VHPlayerKingdomSlot(app));
    // Kept out of the constructor because build calls shared_from_this, which needs a shared_ptr
    // that already owns the row.
    slot->build();
    return slot;
}

void VHPlayerKingdomSlot::build() {
    Vorhast& app = *app_;
    txtName_ = parts::label(app, *this, app.veryLittleFormat, "",
                            {.name = "txtName", .x = 40, .y = 2, .width = 220, .color = 0x000000});
    txtTime_ = parts::label(app, *this, app.veryLittleFormat, "",
                            {.name = "txtTime", .x = 264, .y = 2, .width = 60, .color = 0x000000});
    const kingdoms::TextButton b = kingdoms::textButton(
        app, *this, "btnSelect", "SELECT", app.diminuteCenterFormat,
        {.x = kRowW - kSelectW - 4, .y = 1, .width = kSelectW, .height = kRowH - 2});
    select_ = b.button;
    selectText_ = b.text;
    // The mark takes the button's place on the selected row, so both share a centre: the button
    // starts at 400 - 66 - 4 = 330 and is centred at 363, the mark starts at 354, is 18 wide and
    // is centred at 363 too.
    mark_ = app.placePicture(*this, "btnEndTurnImgNormal",
                             {.name = "selIcon",
                              .x = kRowW - kSelectW / 2 - kRowH / 2 - 4,
                              .y = 0,
                              .width = kRowH,
                              .height = kRowH});
    if (mark_) mark_->setVisible(false);
    auto me = std::static_pointer_cast<VHPlayerKingdomSlot>(shared_from_this());
    parts::onClick(*select_, me, [](VHPlayerKingdomSlot& s) { s.btnSelectClicked(); });
}

// Must run before setInfo when a row is reused: setInfo adds new icons without taking the old ones
// off, and they would pile up on the row.
void VHPlayerKingdomSlot::cleanUp() {
    txtName_->setText("");
    txtTime_->setText("");
    for (auto* icon : {&roleIcon_, &professionIcon_}) {
        if (*icon) (*icon)->removeFromParent();
        icon->reset();
    }
}

// Fills the row for one member. A member Ana of level 12 reads as her role's word, a space and
// "Ana(12)"; with an unknown role the word and the space both fall away. It also stores the nick
// that setSelected compares with the player's own.
void VHPlayerKingdomSlot::setInfo(const std::string& member, const std::string& level,
                                  const std::string& minutes, const std::string& profession,
                                  const std::string& role) {
    Vorhast& app = *app_;
    nick = member;
    select_->setVisible(true);
    selectText_->setVisible(true);
    const std::string level_ = std::string("(") + level + ")";
    std::string name = kingdoms::roleWord(app, role);
    if (!name.empty()) name += " ";
    name += member;
    name += level_;
    parts::fitText(*txtName_, name, 220, level_);
    txtTime_->setText(Vorhast::getTimeStringInMinutesSingle(minutesOf(minutes)));
    const auto icon = [&](std::shared_ptr<DisplayObject> picture, const char* tag, float x) {
        // No picture for this role or profession leaves the pointer null, which cleanUp skips.
        if (!picture) return picture;
        picture->setName(tag);
        picture->setPosition(app.scaleVNumber(x), app.scaleVNumber(1));
        picture->setWidth(app.scaleVNumber(kRowH - 2));
        picture->setHeight(app.scaleVNumber(kRowH - 2));
        picture->setTouchable(false);
        addChild(picture);
        return picture;
    };
    roleIcon_ = icon(app.getClanRolBitMap(role), "roleIcon", 2);
    professionIcon_ = icon(app.getProfessionBitMap(profession), "professionIcon", 20);
}

// Call it after setInfo: that method shows the select button unconditionally and sets the nick
// tested here, so in the other order the player could get a button on his own row.
void VHPlayerKingdomSlot::setSelected(bool selected) {
    isSelected = selected;
    if (mark_) mark_->setVisible(selected);
    // No player chooses himself, selected or not.
    const bool own = app_->globalPlayer && *app_->globalPlayer == nick;
    select_->setVisible(!selected && !own);
    selectText_->setVisible(!selected && !own);
}

void VHPlayerKingdomSlot::unload() {
    if (select_) select_->removeListeners(EventType::Click);
}

void VHPlayerKingdomSlot::btnSelectClicked() {
    auto k = actingKingdom(parentMatches);
    if (!k) return;
    k->parentVorhast->playSound("btnLPressed");
    // The row passes on its duelId, which showMatches sets to the member's nick.
    k->slotSelected(duelId);
}

// ----- the screen

VHKingdom::~VHKingdom() = default;

// Gives an empty string when there is no app, no kingdom or an id that is no plain token. The id
// goes unescaped into request parameters, so callers take empty to mean that nothing is sent.
std::string VHKingdom::kingdomId() const {
    const auto& id = parentVorhast ? parentVorhast->globalKingdomId : std::nullopt;
    return id && isPlainToken(*id) ? *id : std::string();
}

void VHKingdom::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHKingdom");
    // Read before build, which adds the update button for an emperor alone; a role that changes
    // later does not add or remove that button while the screen stands.
    emperor_ = app.globalKingdomRole == 32;
    build();
    fetchInfo();
    if (const std::string id = kingdomId(); !id.empty()) {
        app.sendRequest("clan.rupdatelastaccessdate", std::string("clanid=") + id);
    }
    fetchMembers();
    if (const std::string id = kingdomId(); !id.empty()) {
        if (auto media = app.screenMedia()) {
            // The emblem comes back through imageLoaded; until then the placeholder picture from
            // build is what shows.
            media->emblems().fetchImage(
                id, std::weak_ptr<IVHClanLogoLoaderCaller>(self<VHKingdom>()), id);
        }
    }
}

void VHKingdom::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHKingdom>();
    // Ties a control's click to a method of this screen and skips a control that could not be
    // made. The method pointer is captured by value because the handler outlives build.
    const auto wire = [&](const std::shared_ptr<DisplayObject>& control, void (VHKingdom::*f)()) {
        if (control) parts::onClick(*control, me, [f](VHKingdom& k) { (k.*f)(); });
    };
    wire(parts::dialogFrame(app, *this,
                            {.width = kBoxW,
                             .height = kBoxH,
                             .titleKey = "KINGDOM",
                             .plate = {.name = "dialogHeaderMed"}}),
         &VHKingdom::btnCloseClicked);
    const auto topButton = [&](const char* name, const char* key, const std::string& up,
                               const std::string& down, float x, bool content) {
        const Vorhast::Placement at{.name = name, .x = x, .y = 6, .width = 34, .height = 34};
        auto b = content ? parts::contentButton(app, *this, up, down, at, loaders_)
                         : app.placeButton(*this, up, down, at);
        const std::string text = app.getNlsString(key);
        // The caption is wider than its button and centred under it: for x = 20 the button spans
        // 20 to 54 and the caption 7 to 67, both centred on 37.
        parts::label(app, *this, parts::fitFormat(app, app.littleCenterFormat, text, 60, 26), text,
                     {.name = std::string(name) + "Text",
                      .x = x - 13,
                      .y = 40,
                      .width = 60,
                      .height = 26,
                      .color = 0x000000,
                      .fit = true});
        return b;
    };
    wire(
        topButton("btnInvite", "INVITE", "ext/btn_friends.png", "ext/btn_friends_mo.png", 20, true),
        &VHKingdom::btnInviteClicked);
    wire(topButton("btnOthers", "OTHERS", "kingdom", "kingdom_MO", 80, false),
         &VHKingdom::btnOthersClicked);

    parts::label(app, *this, app.normalCenterFormat, "",
                 {.name = "txtKingdomName", .x = 140, .y = 21, .width = 200, .color = 0x000000});
    app.placePicture(*this, "logingBackControls",
                     {.name = "imageEmblem", .x = 140, .y = 54, .width = 44, .height = 44});
    for (auto [name, y] : {std::pair{"txtKing", 47.f}, {"txtMembers", 63.5f}}) {
        parts::label(app, *this, app.veryLittleFormat, "",
                     {.name = name, .x = 190, .y = y, .width = 190, .color = 0x000000});
    }
    // Hidden until recountPopulation has numbers to put in it.
    if (auto m = childByName("txtMembers")) m->setVisible(false);
    parts::label(app, *this, app.veryLittleFormat, "",
                 {.name = "txtGold", .x = 190, .y = 80, .width = 94, .color = 0x000000});
    const auto action = [&](const char* name, const char* key, float x, float y, float w,
                            void (VHKingdom::*f)()) {
        auto b = kingdoms::textButton(app, *this, name, key, app.veryLittleBoldCenterFormat,
                                      {.x = x, .y = y, .width = w, .height = 20});
        wire(b.button, f);
        return b;
    };
    action("btnDonate", "DONATE", 288, 79, 76, &VHKingdom::btnDonateClicked);
    action("btnLeave", "LEAVE", 14, 96, 92, &VHKingdom::btnLeaveClicked);
    if (emperor_) action("btnUpdate", "UPDATE", 14, 72, 92, &VHKingdom::btnUpdateClicked);
    // The resources the kingdom holds, each beside its icon.
    const char* resources[] = {"foodCost", "lumberCost", "stoneCost", "ironCost"};
    // The rows lie at 50, 66, 82 and 98. Their labels end in 0 to 3, and infoArrived finds them by
    // that index, so its table must keep this order of food, lumber, stone, iron.
    for (size_t i = 0; i < 4; ++i) {
        const float y = 50 + static_cast<float>(i) * 16;
        app.placePicture(*this, resources[i],
                         {.name = std::string(resources[i]) + "Icon",
                          .x = 384,
                          .y = y,
                          .width = 14,
                          .height = 14});
        parts::label(app, *this, app.diminuteFormat, "",
                     {.name = std::string("txtResource") + std::to_string(i),
                      .x = 400,
                      .y = y + 1,
                      .width = 62,
                      .color = 0x000000});
    }

    pagesText_ =
        parts::label(app, *this, app.veryLittleBoldCenterFormat, "",
                     {.name = "pagesText", .x = 130, .y = 120, .width = 220, .color = 0x000000});
    // These rows are made once and refilled for each page by showMatches, so paging creates no new
    // rows.
    duels = kingdoms::rowPool<VHPlayerKingdomSlot>(
        app, *this, "memberSlot",
        {.x = kRowX, .y = kRowY, .width = kRowW, .step = kRowStep, .count = kPerPage});
    const auto arrows = parts::pageArrows(app, *this, kBoxW, kRowY, kRowsH);
    wire(arrows.left, &VHKingdom::scrollerDownLClicked);
    wire(arrows.right, &VHKingdom::scrollerDownRClicked);
    kingdoms::textButton(app, *this, "btnUnselect", "UNSELECT", app.diminuteCenterFormat,
                         {.x = kRowX + kRowW - 80, .y = 118, .width = 80, .height = 18});
    wire(childByName("btnUnselect"), &VHKingdom::btnUnselectClicked);
    action("btnInfo", "INFO", 40, 246, 86, &VHKingdom::btnInfoClicked);
    for (auto [name, key, x, a] : {std::tuple{"btnPromote", "PROMOTE", 145.f, Action::Promote},
                                   {"btnDemote", "DEMOTE", 250.f, Action::Demote},
                                   {"btnBanish", "BANISH", 355.f, Action::Banish}}) {
        auto b = kingdoms::textButton(app, *this, name, key, app.veryLittleBoldCenterFormat,
                                      {.x = x, .y = 246, .width = 86, .height = 20});
        const Action act = a;
        parts::onClick(*b.button, me, [act](VHKingdom& k) { k.memberAction(act); });
    }
    // Has to follow the buttons it hides, since it looks them up by name: before they exist it
    // would find nothing and they would stay visible.
    setSelectionMode(false);
    parts::label(
        app, *this, app.mediumCenterFormat, app.getNlsString("LOADING") + "...",
        {.name = "loadingLabel", .x = 0, .y = kRowY + 30, .width = kBoxW, .color = 0x000000});
}

void VHKingdom::startAnim() {
    if (!parentVorhast || !*KingdomSeam::showSuccessMsg) return;
    // Cleared before the dialog opens, so one founding is greeted once and a later visit is not.
    KingdomSeam::showSuccessMsg = false;
    showDialogInfo(parentVorhast->getNlsString("MSG_KINDOM_SUCESS_CREATION"));
}

void VHKingdom::setShown(std::string_view name, bool shown) {
    if (auto o = childByName(name)) o->setVisible(shown);
}

void VHKingdom::fetchInfo() {
    const std::string id = kingdomId();
    if (id.empty()) return;
    // The same request is sent again after a donation, so an earlier one may still be under way;
    // it is marked stale before the new one is asked.
    parentVorhast->markStale("clan.rgetclaninfo", weak_from_this());
    parentVorhast->ask("clan.rgetclaninfo", std::string("clanid=") + id, self<VHKingdom>(),
                       [](VHKingdom& k, const APIPackage& p) { k.infoArrived(p); });
}

void VHKingdom::fetchMembers() {
    const std::string id = kingdomId();
    if (id.empty()) return;
    parentVorhast->markStale("clan.rgetclanmembers", weak_from_this());
    parentVorhast->ask("clan.rgetclanmembers", std::string("clanid=") + id, self<VHKingdom>(),
                       [](VHKingdom& k, const APIPackage& p) { k.membersArrived(p); });
}

void VHKingdom::infoArrived(const APIPackage& p) {
    Vorhast& app = *parentVorhast;
    const KingdomInfo info = KingdomInfo::of(p);
    // Kept for the other kingdom screens, which share it through KingdomSeam; each new reply
    // replaces it.
    KingdomSeam::lastInfo = info;
    const auto text = [&](const char* name, const std::string& t) {
        if (auto l = std::dynamic_pointer_cast<KitLabel>(childByName(name))) l->setText(t);
    };
    text("txtKingdomName", std::string(" - ") + info.name + " - ");
    text("txtGold", app.getNlsString("GOLD") + ": " + info.gold);
    // KingdomInfo leaves the owner empty for a kingdom without one, and the NOOWNER text stands in
    // for the name.
    text("txtKing", app.getNlsString("KING") + ": " +
                        (info.owner.empty() ? app.getNlsString("NOOWNER") : info.owner));
    const std::string* held[][2] = {{&info.food, &info.maxFood},
                                    {&info.lumber, &info.maxLumber},
                                    {&info.stone, &info.maxStone},
                                    {&info.iron, &info.maxIron}};
    // Each label shows the amount held and the limit as received, such as "120/500".
    for (size_t i = 0; i < 4; ++i) {
        text((std::string("txtResource") + std::to_string(i)).c_str(),
             *held[i][0] + "/" + *held[i][1]);
    }
}

void VHKingdom::membersArrived(const APIPackage& p) {
    setShown("loadingLabel", false);
    serverMatches.merge(parts::rowsOf(p));
    // Starts from the current index, so a reload stays on the page the player was reading if it
    // still exists.
    showMatches(duelIdx);
}

// Refills the row pool with the page that holds `first`, then updates the page line, the arrows
// and the member counts. Rows, arrows and duelIdx all follow the page that listPageAt settles on,
// not the index asked for.
void VHKingdom::showMatches(size_t first) {
    if (!parentVorhast || !pagesText_) return;
    Vorhast& app = *parentVorhast;
    // A reload that took the last page's rows away shows the page before.
    const parts::ListPage page = parts::listPageAt(serverMatches.size(), first, kPerPage);
    duelIdx = page.first;
    pagesText_->setText(std::string(" - ") + app.getNlsString("MEMBERS") + " - " +
                        app.getNlsString("PAGE") + " " + std::to_string(page.number) + "/" +
                        std::to_string(page.pages) + " -");
    for (size_t i = 0; i < duels.size(); ++i) {
        VHPlayerKingdomSlot& slot = *duels[i];
        slot.setVisible(false);
        slot.setAlpha(1);
        slot.parentMatches = self<VHKingdom>();
        // Rows past the end of a short page stay hidden, as they were set just above.
        if (i >= page.count) continue;
        const auto& row = serverMatches.at(page.first + i);
        slot.duelId = parts::columnOf(row, 0);
        slot.cleanUp();
        // The columns used are 0 for the nick, 2 for the level, 7 for the minutes, 5 for the
        // profession and 1 for the role. The nick doubles as the row's duelId.
        slot.setInfo(parts::columnOf(row, 0), parts::columnOf(row, 2), parts::columnOf(row, 7),
                     parts::columnOf(row, 5), parts::columnOf(row, 1));
        // The selection is matched by nick, so it reappears when the player pages away and back,
        // even if the member now sits in another row.
        slot.setSelected(lastIdSelected && *lastIdSelected == slot.duelId);
        slot.setVisible(true);
    }
    setShown("scrollerDownR", page.right);
    setShown("scrollerDownL", page.left);
    recountPopulation();
}

// Counts over the whole list, not just the page shown. Roles 32, 16, 8 and 8 give one prince and
// two soldiers; the emperor's 32 falls in neither count.
void VHKingdom::recountPopulation() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    princessCnt = 0;
    soldierCnt = 0;
    for (size_t i = 0; i < serverMatches.size(); ++i) {
        const std::string& role = parts::columnOf(serverMatches.at(i), 1);
        if (role == "16") ++princessCnt;
        if (role == "8") ++soldierCnt;
    }
    if (auto l = std::dynamic_pointer_cast<KitLabel>(childByName("txtMembers"))) {
        l->setText(app.getNlsString("MEMBERS") + ": " + std::to_string(princessCnt) + " " +
                   app.getNlsString("PRINCES") + " - " + std::to_string(soldierCnt) + " " +
                   app.getNlsString("SOLDIERS"));
        l->setVisible(true);
    }
}

void VHKingdom::imageLoaded(const std::shared_ptr<const BitmapData>& emblem, const std::string&) {
    // Without an emblem the placeholder simply stays.
    if (!parentVorhast || isUnloaded || !emblem) return;
    Vorhast& app = *parentVorhast;
    // Takes off an emblem set earlier, so a repeated delivery replaces the picture and does not
    // stack a second one.
    if (auto old = childByName("imageEmblem2")) removeChild(old);
    auto logo = std::make_shared<Bitmap>(emblem, true);
    logo->setName("imageEmblem2");
    // Laid over the placeholder at its position and with the same size of 44, so the two cover
    // each other.
    if (auto at = childByName("imageEmblem")) logo->setPosition(at->x(), at->y());
    logo->setWidth(app.scaleVNumber(44));
    logo->setHeight(app.scaleVNumber(44));
    logo->setTouchable(false);
    addChild(logo);
}

// ----- selection

void VHKingdom::slotSelected(const std::string& nick) {
    // Visits all rows, which also takes the mark off the one chosen before.
    for (auto& slot : duels) slot->setSelected(slot->duelId == nick);
    lastIdSelected = nick;
    setSelectionMode(true);
}

void VHKingdom::setSelectionMode(bool selected) {
    // The role is read anew at each change of selection. Info and unselect are open to every
    // member, while promote, demote and banish need a role of at least 32.
    const bool emperor = parentVorhast && parentVorhast->globalKingdomRole >= 32;
    for (const char* name : {"btnInfo", "btnUnselect"}) {
        setShown(name, selected);
        // The caption is an object of its own beside the button, so both must be switched or the
        // text would be left hanging.
        setShown(std::string(name) + "Text", selected);
    }
    for (const char* name : {"btnPromote", "btnDemote", "btnBanish"}) {
        setShown(name, selected && emperor);
        setShown(std::string(name) + "Text", selected && emperor);
    }
}

void VHKingdom::btnUnselectClicked() {
    setSelectionMode(false);
    // Clears the marks on the rows shown; dropping lastIdSelected keeps the other pages from
    // marking the member again.
    for (auto& slot : duels) slot->setSelected(false);
    lastIdSelected.reset();
}

// ----- member actions and leaving

void VHKingdom::send(Pending what, const std::string& rule, const std::string& params) {
    // Set before asking, because both answer handlers drop a reply that does not match pending_.
    // The same value blocks another change until an answer or the timer clears it.
    pending_ = what;
    if (what == Pending::Leave) {
        parentVorhast->ask(rule, params, self<VHKingdom>(),
                           [](VHKingdom& k, const APIPackage& p) { k.leaveAnswered(p); });
    } else {
        parentVorhast->ask(rule, params, self<VHKingdom>(),
                           [](VHKingdom& k, const APIPackage& p) { k.actionAnswered(p); });
    }
    wait_ = replyWait(parentVorhast->timers(), self<VHKingdom>(), &VHKingdom::answerLate);
}

void VHKingdom::memberAction(Action action) {
    if (!parentVorhast || isUnloaded || pending_ || !lastIdSelected) return;
    const std::string id = kingdomId();
    // The nick is joined into the parameters as plain text, where a separator inside it would
    // start another parameter.
    const std::string nick = withoutRequestSeparators(*lastIdSelected);
    if (id.empty() || nick.empty()) return;
    switch (action) {
        case Action::Promote:
            send(Pending::Member, "clan.rpromoteplayer",
                 std::string("clanid=") + id + "&nickto=" + nick);
            break;
        case Action::Demote:
            send(Pending::Member, "clan.rdemoteplayer",
                 std::string("clanid=") + id + "&nickto=" + nick);
            break;
        case Action::Banish:
            // Banishing names the member in excludenick, whereas promoting and demoting use
            // nickto.
            send(Pending::Member, "clan.rexcludeplayer",
                 std::string("clanid=") + id + "&excludenick=" + nick);
            break;
    }
}

void VHKingdom::actionAnswered(const APIPackage& p) {
    // Drops a reply that comes after the timer gave up, or while a leave request is the one
    // waiting.
    if (pending_ != Pending::Member) return;
    pending_.reset();
    wait_.reset();
    if (!p.rc()) {
        // The server's error serves as the key of the text shown. The selection is kept, so the
        // player can try again at once.
        showDialogInfo(parentVorhast->getNlsString(p.getParam("error").value_or("")));
        return;
    }
    setSelectionMode(false);
    lastIdSelected.reset();
    // Emptied before the fetch, so the next reply fills a blank list and a banished member cannot
    // linger from the old one.
    serverMatches.clear();
    fetchMembers();
}

void VHKingdom::btnLeaveClicked() {
    // Asks first; the request itself goes out from dialogOptionClosed once the player confirms.
    if (!parentVorhast || isUnloaded || pending_) return;
    showDialogOption(parentVorhast->getNlsString("SURE_TO_LEAVE_KINGDOM"));
}

void VHKingdom::dialogOptionClosed(bool confirmed) {
    VHScreen::dialogOptionClosed(confirmed);
    // Tested again because the screen may have unloaded or another request may have started while
    // the question stood open.
    if (!confirmed || !parentVorhast || isUnloaded || pending_) return;
    const std::string id = kingdomId();
    if (!id.empty()) send(Pending::Leave, "clan.rleaveclan", std::string("clanid=") + id);
}

void VHKingdom::leaveAnswered(const APIPackage& p) {
    if (pending_ != Pending::Leave) return;
    pending_.reset();
    wait_.reset();
    if (!p.rc()) {
        showDialogInfo(parentVorhast->getNlsString(p.getParam("error").value_or("")));
        return;
    }
    // The global step reads the player's record anew: no kingdom any more.
    parentVorhast->sendRequest("player.getplayerinfo", "");
    close();
}

void VHKingdom::answerLate() {
    if (!pending_ || !parentVorhast) return;
    // Pending::Member does not tell which of the three member requests was sent, so all the rules
    // that send can carry are marked.
    for (const char* rule :
         {"clan.rpromoteplayer", "clan.rdemoteplayer", "clan.rexcludeplayer", "clan.rleaveclan"}) {
        parentVorhast->markStale(rule, weak_from_this());
    }
    pending_.reset();
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

// ----- sub-windows

void VHKingdom::btnInfoClicked() {
    if (!parentVorhast || isUnloaded || !allowClicks || !lastIdSelected) return;
    Vorhast& app = *parentVorhast;
    // Without a sheet nothing may be dimmed: nothing would lift it.
    if (!app.screenFactory().hasClassic("VHPJView")) return;
    parts::dim(app, *this, "backDisablePINFO");
    // Set before the sheet opens, so that if it fails playerInfoClosed finds a matching sub_ and
    // lifts the dimmer again.
    sub_ = Sub::Sheet;
    allowClicks = false;
    if (!openCharacterSheet(app, *this, *lastIdSelected)) playerInfoClosed();
}

void VHKingdom::btnInviteClicked() {
    openSub(Sub::Invite, "VHInviteToKingdom", "backDisableInvite");
}

void VHKingdom::btnDonateClicked() {
    openSub(Sub::Donate, "VHKingdomDonate", "backDisableDonate");
}

// Opens a pop-up over a dimmed kingdom and blocks further taps until it reports back. An
// unregistered screen is refused before anything is dimmed.
void VHKingdom::openSub(Sub sub, const char* name, const char* dimmer) {
    if (!parentVorhast || isUnloaded || !allowClicks) return;
    Vorhast& app = *parentVorhast;
    if (!app.screenFactory().hasClassic(name)) return;
    parts::dim(app, *this, dimmer);
    sub_ = sub;
    allowClicks = false;
    auto popUp = app.transitionTo(std::nullopt, name);
    if (auto* linked = dynamic_cast<HubPopUp*>(popUp.get())) {
        linked->linkHub(self());
    } else {
        // A pop-up that did not open, or that cannot be linked, would never report its closing;
        // the dimmer and the tap block are undone right away.
        closeSub(sub, dimmer);
    }
}

// The report does not say which sub-window closed, so sub_ decides; with none open it is ignored.
void VHKingdom::subWindowClosed() {
    switch (sub_) {
        case Sub::Sheet:
            playerInfoClosed();
            break;
        case Sub::Invite:
            inviteClosed();
            break;
        case Sub::Donate:
            donateClosed();
            break;
        case Sub::None:
            break;
    }
}

void VHKingdom::closeSub(Sub sub, const char* dimmer) {
    // Lets just the sub-window that is open release the block; a repeated or stray report changes
    // nothing.
    if (isUnloaded || sub_ != sub) return;
    sub_ = Sub::None;
    parts::undim(*this, dimmer);
    allowClicks = true;
}

void VHKingdom::playerInfoClosed() {
    closeSub(Sub::Sheet, "backDisablePINFO");
}

void VHKingdom::inviteClosed() {
    closeSub(Sub::Invite, "backDisableInvite");
}

void VHKingdom::donateClosed() {
    // Repeats closeSub's test because that method returns nothing: without it a stray report would
    // still fetch the information again.
    if (isUnloaded || sub_ != Sub::Donate) return;
    closeSub(Sub::Donate, "backDisableDonate");
    // Shown anew whether or not gold was given.
    fetchInfo();
}

// ----- ways out

void VHKingdom::replaceBy(const char* name) {
    if (!parentVorhast || isUnloaded || !allowClicks) return;
    Vorhast& app = *parentVorhast;
    if (!app.screenFactory().hasClassic(name)) return;
    // Copied first, as the transition away from this screen may unload it while the next one still
    // needs the link to the hub.
    const std::weak_ptr<ScreenBase> hub = parentRooms;
    openKingdomScreen(app, "VHKingdom", name, hub);
}

void VHKingdom::btnUpdateClicked() {
    if (!emperor_) return;
    // Tells the form which kingdom it edits, and must be set before the form opens: with no id the
    // form founds a new kingdom.
    KingdomSeam::updateId = parentVorhast ? parentVorhast->globalKingdomId : std::nullopt;
    replaceBy("VHNewEditKingdom");
}

void VHKingdom::btnOthersClicked() {
    replaceBy("VHKingdoms");
}

void VHKingdom::btnCloseClicked() {
    if (!parentVorhast || isUnloaded || !allowClicks) return;
    parentVorhast->playSound("btnLPressed");
    close();
}

void VHKingdom::close() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    // Telling the hub and unloading may drop the last outside reference, so the screen holds
    // itself until the method ends.
    auto keep = self();
    kingdoms::tellClosed(parentRooms);
    // The told screen may have detached this one already, in which case there is nothing left to
    // unload here.
    if (!parentVorhast) return;
    app.unloadScreen("VHKingdoms");
    app.unloadScreen("VHKingdom");
    unLoad();
}

void VHKingdom::scrollerDownLClicked() {
    if (!allowClicks) return;
    // Stops at 0, since showMatches takes an unsigned index and a difference below zero would wrap
    // round to a huge one.
    showMatches(duelIdx >= kPerPage ? duelIdx - kPerPage : 0);
}

void VHKingdom::scrollerDownRClicked() {
    // On the last page the next start would reach or pass the end of the list, so the tap does
    // nothing.
    if (!allowClicks || duelIdx + kPerPage >= serverMatches.size()) return;
    showMatches(duelIdx + kPerPage);
}

void VHKingdom::unLoad() {
    // Runs once; the hub would otherwise be asked to fetch the player's record again at each
    // further call.
    if (isUnloaded) return;
    auto keep = self();
    wait_.reset();
    // The rows' click listeners go before the rows are released.
    for (auto& slot : duels) slot->unload();
    duels.clear();
    pagesText_.reset();
    loaders_.clear();
    removeChildren();
    // The hub shows the player's record as the kingdom left it.
    callOwner(parentRooms, [](ScreenBase& s) {
        if (auto* host = dynamic_cast<PlayerInfoHost*>(&s)) host->fetchPlayerInfo();
    });
    VHScreen::unLoad();
}

std::shared_ptr<ScreenBase> openKingdomScreen(Vorhast& app, std::optional<std::string_view> from,
                                              const std::string& name,
                                              const std::weak_ptr<ScreenBase>& hub) {
    auto screen = app.transitionTo(from, name, false);
    // Links the new screen to the hub so that it can report its closing there. If no screen
    // opened, the cast of null gives null and the caller gets the null screen back.
    if (auto* linked = dynamic_cast<HubPopUp*>(screen.get())) linked->linkHub(hub);
    return screen;
}

}  // namespace vh
