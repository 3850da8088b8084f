/*
 * Shows the kingdoms found by a search, one page at a time, and lets a player without a kingdom
 * ask to join one. The answer is merged into serverMatches, and showMatches fills a fixed pool of
 * rows from the page that starts at duelIdx. A row passes a click on its button up to the list,
 * which sends one entry request at a time. Each row asks for its own logo and checks on arrival
 * that it still belongs there. Further buttons repeat the search, close the list or replace it
 * with another kingdom screen.
 */
#include "screens/kingdoms/VHKingdoms.h"

#include "core/OwnerCallback.h"
#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHBitmap.h"
#include "platform/classic/Bitmap.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/SubWindowHost.h"
#include "screens/kingdoms/KingdomInfo.h"
#include "screens/kingdoms/KingdomParts.h"
#include "screens/kingdoms/VHKingdom.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

// The box and its rows, in design units.
constexpr float kBoxW = 480;
constexpr float kBoxH = 285;
constexpr float kRowX = 34;
constexpr float kRowY = 66;
constexpr float kRowW = 412;
constexpr float kRowH = 24;
constexpr float kRowStep = 27;
// Rows are 24 high at a step of 27, which leaves 3 units between them; this height includes the
// gap after the last row.
constexpr float kRowsH = VHKingdoms::kPerPage * kRowStep;
constexpr float kEnrolW = 70;
// The emperor value that stands for a kingdom without one; setInfo shows a translated text in its
// place.
constexpr const char* kNoOwner = "NOOWNER";

}  // namespace

// ----- a row

std::shared_ptr<VHKingdomSlot> VHKingdomSlot::create(Vorhast& app) {
    std::shared_ptr<VHKingdomSlot> slot(new VHKingdomSlot(app));
    // build() calls shared_from_this, which needs an owning shared_ptr, so it runs here and not in
    // the constructor.
    slot->build();
    return slot;
}

void VHKingdomSlot::build() {
    Vorhast& app = *app_;
    app.placePicture(*this, "backTextLong", {.name = "rowBack", .width = kRowW, .height = kRowH});
    const auto text = [&](const char* name, float x, float w) {
        return parts::label(app, *this, app.veryLittleFormat, "",
                            {.name = name, .x = x, .y = 5, .width = w, .color = 0x000000});
    };
    txtName_ = text("txtName", 30, 150);
    txtKing_ = text("txtKing", 186, 110);
    txtMembers_ = text("txtMembers", 300, 36);
    // The button starts at 412 - 70 - 3 = 339, just right of the member count, which ends at 336.
    const kingdoms::TextButton b = kingdoms::textButton(
        app, *this, "btnEnrol", "ENROL", app.veryLittleBoldCenterFormat,
        {.x = kRowW - kEnrolW - 3, .y = 2, .width = kEnrolW, .height = kRowH - 4});
    enrol_ = b.button;
    enrolText_ = b.text;
    auto me = std::static_pointer_cast<VHKingdomSlot>(shared_from_this());
    parts::onClick(*enrol_, me, [](VHKingdomSlot& s) { s.btnEnrolClicked(); });
}

// Empties the row before it is filled again. Resetting clanId makes imageLoaded drop a logo still
// under way; duelId is left alone because showMatches sets it just before this call.
void VHKingdomSlot::cleanUp() {
    clanId.reset();
    for (auto* l : {&txtName_, &txtKing_, &txtMembers_}) (*l)->setText("");
    if (logo_) logo_->removeFromParent();
    logo_.reset();
}

void VHKingdomSlot::setInfo(const std::string& name, const std::string& emperor,
                            const std::string& members, const std::string& id) {
    Vorhast& app = *app_;
    // Read at each filling: a player who already belongs to a kingdom gets rows without the enrol
    // button.
    const bool member = app.globalKingdomId.has_value();
    enrol_->setVisible(!member);
    enrolText_->setVisible(!member);
    // The limits of 150 and 110 repeat the column widths given in build and must change with them.
    parts::fitText(*txtName_, name, 150);
    parts::fitText(*txtKing_, emperor == kNoOwner ? app.getNlsString("NOOWNER") : emperor, 110);
    txtMembers_->setText(std::string("(") + members + ")");
    // Set before the logo is requested, because imageLoaded discards a logo that finds clanId
    // empty or different from its tag.
    clanId = id;
    if (!isPlainToken(id)) return;
    if (auto media = app.screenMedia()) {
        media->emblems().fetchImage(
            id,
            std::weak_ptr<IVHClanLogoLoaderCaller>(
                std::static_pointer_cast<VHKingdomSlot>(shared_from_this())),
            id);
    }
}

void VHKingdomSlot::imageLoaded(const std::shared_ptr<const BitmapData>& emblem,
                                const std::string& tag) {
    // A logo asked for by an earlier filling of the row is not this one's.
    if (!emblem || !clanId || *clanId != tag) return;
    Vorhast& app = *app_;
    if (logo_) logo_->removeFromParent();
    auto logo = std::make_shared<Bitmap>(emblem, true);
    logo->setName("clanLogo");
    // The logo is a square of 24 - 2 = 22 units starting at x 3, so it ends at 25, before the name
    // at 30.
    logo->setPosition(app.scaleVNumber(3), app.scaleVNumber(1));
    logo->setWidth(app.scaleVNumber(kRowH - 2));
    logo->setHeight(app.scaleVNumber(kRowH - 2));
    logo->setTouchable(false);
    addChild(logo);
    logo_ = logo;
}

void VHKingdomSlot::unload() {
    if (enrol_) enrol_->removeListeners(EventType::Click);
}

void VHKingdomSlot::btnEnrolClicked() {
    // The row holds its list weakly, so a click after the list is gone does nothing; allowClicks
    // lets the list refuse clicks from its rows.
    auto list = parentMatches.lock();
    if (!list || !list->parentVorhast || list->isUnloaded || !list->allowClicks) return;
    list->parentVorhast->playSound("btnLPressed");
    list->enrolClicked(duelId);
}

// ----- the list

VHKingdoms::~VHKingdoms() = default;

void VHKingdoms::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHKingdoms");
    // The controls must exist before search runs, since it hides some of them by name.
    build();
    search();
}

void VHKingdoms::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHKingdoms>();
    const auto wire = [&](const std::shared_ptr<DisplayObject>& control, void (VHKingdoms::*f)()) {
        if (control) parts::onClick(*control, me, [f](VHKingdoms& k) { (k.*f)(); });
    };
    wire(parts::dialogFrame(app, *this,
                            {.width = kBoxW,
                             .height = kBoxH,
                             .titleKey = "KINGDOMS",
                             .plate = {.name = "dialogHeaderMed"}}),
         &VHKingdoms::btnCloseClicked);
    wire(app.placeButton(
             *this, "btnRefreshImgNormal", "btnRefreshImgMo",
             {.name = "btnRefresh", .x = kBoxW - 62, .y = -9, .width = 35, .height = 35}),
         &VHKingdoms::btnRefreshClicked);
    pagesText_ = parts::label(
        app, *this, app.littleCenterFormat, "",
        {.name = "pagesText", .x = (kBoxW - 200) / 2, .y = 22, .width = 200, .color = 0x000000});
    // Titles stand over the row columns: a row starts at 34 and its name at 30 within it, which
    // puts that title at 64. The members title starts 10 units left of its column.
    for (auto [name, key, x] : {std::tuple{"titleKingdom", "KINGDOM", kRowX + 30.f},
                                {"titleKing", "KING", kRowX + 186.f},
                                {"titleMembers", "MEMBERS", kRowX + 290.f}}) {
        const std::string text = app.getNlsString(key);
        parts::label(app, *this, parts::oneLine(app, app.veryLittleFormat, text, 100), text,
                     {.name = name, .x = x, .y = 46, .width = 100, .color = 0x000000});
    }
    // The rows are created once; turning a page refills them and creates none.
    duels = kingdoms::rowPool<VHKingdomSlot>(
        app, *this, "kingdomSlot",
        {.x = kRowX, .y = kRowY, .width = kRowW, .step = kRowStep, .count = kPerPage});
    const auto arrows = parts::pageArrows(app, *this, kBoxW, kRowY, kRowsH);
    wire(arrows.left, &VHKingdoms::scrollerDownLClicked);
    wire(arrows.right, &VHKingdoms::scrollerDownRClicked);
    // Follows kPerPage through kRowsH, so another page size moves the bottom buttons while the box
    // height stays 285.
    const float bottom = kRowY + kRowsH + 6;
    const auto bottomButton = [&](const char* name, const char* key, const std::string& up,
                                  const std::string& down, float x) {
        auto b = parts::contentButton(
            app, *this, up, down, {.name = name, .x = x, .y = bottom, .width = 34, .height = 34},
            loaders_);
        const std::string text = app.getNlsString(key);
        parts::label(app, *this, parts::oneLine(app, app.mediumCenterFormat, text, 150), text,
                     {.name = std::string(name) + "Text",
                      .x = x + 36,
                      .y = bottom + 9,
                      .width = 150,
                      .color = 0x000000});
        return b;
    };
    wire(bottomButton("btnCreate", "NEW_KINGDOM", "ext/btn_preferences.png",
                      "ext/btn_preferences_mo.png", 50),
         &VHKingdoms::btnCreateClicked);
    wire(bottomButton("btnMyKingdom", "MY_KINGDOM", "ext/state_lupa.png", "ext/state_lupa_mo.png",
                      260),
         &VHKingdoms::btnMyKingdomClicked);
    parts::label(
        app, *this, app.mediumCenterFormat, app.getNlsString("LOADING") + "...",
        {.name = "loadingLabel", .x = 0, .y = kBoxH / 2 - 10, .width = kBoxW, .color = 0x000000});
}

void VHKingdoms::setShown(std::string_view name, bool shown) {
    if (auto o = childByName(name)) o->setVisible(shown);
}

// Hides the buttons that lead to other screens until searchArrived shows them again.
void VHKingdoms::search() {
    for (const char* name : {"btnCreate", "btnCreateText", "btnMyKingdom", "btnMyKingdomText"}) {
        setShown(name, false);
    }
    // Only the answer to the latest search fills the list.
    parentVorhast->markStale("clan.rsearchclan", weak_from_this());
    parentVorhast->ask("clan.rsearchclan", "", self<VHKingdoms>(),
                       [](VHKingdoms& k, const APIPackage& p) { k.searchArrived(p); });
}

void VHKingdoms::searchArrived(const APIPackage& p) {
    for (const char* name : {"btnCreate", "btnCreateText", "btnMyKingdom", "btnMyKingdomText"}) {
        setShown(name, true);
    }
    setShown("loadingLabel", false);
    serverMatches.merge(parts::rowsOf(p));
    // Passing duelIdx asks for the current page again; after a refresh it is 0, the first page.
    showMatches(duelIdx);
}

void VHKingdoms::showMatches(size_t first) {
    if (!parentVorhast || !pagesText_) return;
    Vorhast& app = *parentVorhast;
    const parts::ListPage page = parts::listPageAt(serverMatches.size(), first, kPerPage);
    // The start that the page helper returns, not the one asked for, becomes the position the
    // arrows count from.
    duelIdx = page.first;
    pagesText_->setText(parts::pageLine(app, page.number, page.pages));
    setShown("scrollerDownR", page.right);
    setShown("scrollerDownL", page.left);
    for (size_t i = 0; i < duels.size(); ++i) {
        VHKingdomSlot& slot = *duels[i];
        // Each row is hidden first and only those with data are shown again, so a last page with
        // two kingdoms leaves the other rows hidden.
        slot.setVisible(false);
        slot.setAlpha(1);
        slot.parentMatches = self<VHKingdoms>();
        if (i >= page.count) continue;
        const auto& row = serverMatches.at(page.first + i);
        slot.duelId = parts::columnOf(row, 0);
        // cleanUp must come before setInfo: the other way round it would wipe the new texts and
        // the id the logo is matched against.
        slot.cleanUp();
        // The columns used are 0 for the id, 1 for the name, 2 for the members and 4 for the
        // emperor, which is not the order of the parameters.
        slot.setInfo(parts::columnOf(row, 1), parts::columnOf(row, 4), parts::columnOf(row, 2),
                     parts::columnOf(row, 0));
        slot.setVisible(true);
    }
}

void VHKingdoms::enrolClicked(const std::string& id) {
    // While entering_ is set, a click on any row is dropped. The id is checked because it goes
    // into the parameter string as it is.
    if (!parentVorhast || isUnloaded || entering_ || !isPlainToken(id)) return;
    entering_ = true;
    parentVorhast->ask("clan.rrequestclanentry", std::string("clanid=") + id, self<VHKingdoms>(),
                       [](VHKingdoms& k, const APIPackage& p) { k.entryAnswered(p); });
    wait_ = replyWait(parentVorhast->timers(), self<VHKingdoms>(), &VHKingdoms::entryLate);
}

void VHKingdoms::entryAnswered(const APIPackage& p) {
    // entryLate also clears entering_, so a reply after the timeout is not reported a second time.
    if (!entering_) return;
    entering_ = false;
    wait_.reset();
    Vorhast& app = *parentVorhast;
    // Success means that the request was sent, not that the player has joined: globalKingdomId is
    // not touched here.
    showDialogInfo(
        p.rc() ? app.getNlsString("KINGDOM_REQUEST_SENT")
               : app.getNlsString(std::string("VHKingdoms.") + p.getParam("error").value_or("")));
}

void VHKingdoms::entryLate() {
    if (!entering_ || !parentVorhast) return;
    // Marked stale before entering_ is cleared, so that a late reply cannot pass for the answer to
    // the next request.
    parentVorhast->markStale("clan.rrequestclanentry", weak_from_this());
    entering_ = false;
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHKingdoms::btnRefreshClicked() {
    if (!parentVorhast || isUnloaded) return;
    setShown("loadingLabel", true);
    duelIdx = 0;
    parentVorhast->playSound("btnLPressed");
    for (auto& slot : duels) slot->setVisible(false);
    // Emptied because searchArrived merges into the rows already held instead of replacing them.
    serverMatches.clear();
    search();
}

void VHKingdoms::replaceBy(const char* name) {
    Vorhast& app = *parentVorhast;
    // Checked first, so that the list stays open when the client cannot build the other screen.
    if (!app.screenFactory().hasClassic(name)) return;
    // A copy, because openKingdomScreen takes the hub by reference while this screen, with its
    // parentRooms, is being replaced.
    const std::weak_ptr<ScreenBase> hub = parentRooms;
    openKingdomScreen(app, "VHKingdoms", name, hub);
}

void VHKingdoms::btnCreateClicked() {
    if (!parentVorhast || isUnloaded) return;
    if (parentVorhast->globalKingdomId) {
        showDialogInfo(parentVorhast->getNlsString("MSG_ALREADY_INKINGDOM"));
        return;
    }
    // updateId is shared beyond this screen, so a value set earlier would still be there when the
    // next screen opens.
    KingdomSeam::updateId = std::nullopt;
    replaceBy("VHNewEditKingdom");
}

void VHKingdoms::btnMyKingdomClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    if (!parentVorhast->globalKingdomId) {
        showDialogInfo(parentVorhast->getNlsString("NO_CLAN_YET"));
        return;
    }
    replaceBy("VHKingdom");
}

void VHKingdoms::btnCloseClicked() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    auto keep = self();
    kingdoms::tellClosed(parentRooms);
    // Telling the hub may lead to this screen being unloaded, so the link is checked again before
    // use; `keep` holds the object alive until the end.
    if (!parentVorhast) return;
    app.unloadScreen("VHKingdoms");
    unLoad();
}

void VHKingdoms::scrollerDownLClicked() {
    // Positions are unsigned, so the subtraction is guarded: from a start of 0 it would wrap to a
    // huge number instead of staying on the first page.
    showMatches(duelIdx >= kPerPage ? duelIdx - kPerPage : 0);
}

void VHKingdoms::scrollerDownRClicked() {
    // Moves on only if the next page has a first row: when the last page is full, the sum equals
    // size() and nothing happens.
    if (duelIdx + kPerPage < serverMatches.size()) showMatches(duelIdx + kPerPage);
}

void VHKingdoms::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    wait_.reset();
    if (parentVorhast) {
        // Logos are downloaded again at the next opening.
        if (auto media = parentVorhast->screenMedia()) media->emblems().flushImages();
    }
    // The click listeners come off while the rows still exist; only then does the list let go of
    // them, and the base class unloads last.
    for (auto& slot : duels) slot->unload();
    duels.clear();
    pagesText_.reset();
    loaders_.clear();
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
