/*
 * Runs a paged list of constructions, each row leading to its place on the conquest map. build()
 * makes a fixed set of rows once; fetchDuels() sends the request, replyArrived() takes the answer,
 * and showMatches() refills those same rows for the page starting at duelIdx. The arrows only move
 * duelIdx and redraw from the answer already held, while refreshing asks again. The list holds
 * weak links to the screen that opened it: closing tells that screen through subWindowClosed(),
 * whereas going to a construction unloads it first.
 */
#include "screens/conquest/ConquestListScreen.h"

#include <algorithm>

#include "core/Vorhast.h"
#include "screens/common/PagedLists.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/SubWindowHost.h"
#include "screens/conquest/VHConquestMapEx.h"

namespace vh {

namespace {

constexpr float kIcon = 22;
constexpr float kTextX = 28;
constexpr float kTextW = 214;
constexpr float kBarX = 246;
constexpr float kBarY = 6.5f;
constexpr float kBarW = 80;
constexpr float kBarH = 12;
// The time starts 4 units after the track, at 246 + 80 + 4 = 330, and takes the rest of the row.
constexpr float kTimeX = kBarX + kBarW + 4;
constexpr float kTimeW = ConquestListSlot::kW - kTimeX;
constexpr uint32_t kPurple = 0x6E0091;
constexpr const char* kLoading = "loadingDuelsLabel";

// Takes the part off its parent and drops this reference; an empty slot is fine, so it can be
// called on rows never filled.
void take(std::shared_ptr<DisplayObject>& part) {
    if (part) part->removeFromParent();
    part.reset();
}

}  // namespace

// ----- a row

void ConquestListSlot::build(float goToX, float goToW) {
    // The row must already be held by a shared_ptr, as the click listener is tied to
    // shared_from_this(). The text and time labels made here outlive every refilling, and
    // showText() and showBar() rely on them being there.
    Vorhast& app = *app_;
    levelIntervalText = parts::label(
        app, *this, app.diminuteFormat, "",
        {.name = "levelIntervalText", .x = kTextX, .y = 0, .width = kTextW, .color = 0x000000});
    minutesLeft = parts::label(
        app, *this, app.veryLittleFormat, "",
        {.name = "minutesLeft", .x = kTimeX, .y = kBarY - 2, .width = kTimeW, .color = kPurple});
    btnActionButton = app.placeButton(
        *this, "blank", "blank",
        {.name = "btnActionButton", .x = goToX, .y = 0, .width = goToW, .height = kH});
    auto me = std::static_pointer_cast<ConquestListSlot>(shared_from_this());
    parts::onClick(*btnActionButton, me, [](ConquestListSlot& s) { s.btnActionClicked(); });
}

// Readies the row for another entry. The labels and the go-to button stay, but the bar, percent
// and icon are removed, because showBar() and showIcon() add new ones without taking off the old.
void ConquestListSlot::cleanUp() {
    if (levelIntervalText) levelIntervalText->setText("");
    if (minutesLeft) minutesLeft->setText("");
    if (percentDone) percentDone->removeFromParent();
    percentDone.reset();
    take(totalBar);
    take(doneBar);
    take(iconType);
}

void ConquestListSlot::showText(const std::string& text) {
    Vorhast& app = *app_;
    // Names and translations differ in length: the two lines keep their
    // height and the text is set smaller to stay inside it.
    auto fitted = parts::label(app, *this, app.diminuteFormat, text,
                               {.name = "levelIntervalText",
                                .x = kTextX,
                                .y = 0,
                                .width = kTextW,
                                .height = kH,
                                .color = 0x000000,
                                .fit = true});
    // The new label was added on top, so it is moved to the place the old one held among the
    // children. The index has to be read before the old label is removed.
    const int at = childIndex(levelIntervalText.get());
    levelIntervalText->removeFromParent();
    levelIntervalText = fitted;
    if (at >= 0) setChildIndex(fitted.get(), at);
}

void ConquestListSlot::showBar(double share, const std::string& percent, const std::string& time) {
    Vorhast& app = *app_;
    // The fill may pass the track's end but stops one unit short of the time. A share of 0.5 gives
    // 40 units; 1.2 would give 96 and is held to 330 - 1 - 246 = 83. A negative share gives 0, and
    // the fill is then hidden.
    const float fill =
        static_cast<float>(std::clamp(kBarW * share, 0.0, double{kTimeX - 1 - kBarX}));
    // The fill lies under the track, the percent over both.
    doneBar = app.placePicture(
        *this, "barLooses",
        {.name = "doneBar", .x = kBarX, .y = kBarY, .width = fill, .height = kBarH});
    doneBar->setVisible(fill > 0);
    totalBar = app.placePicture(
        *this, "barBack",
        {.name = "totalBar", .x = kBarX, .y = kBarY, .width = kBarW, .height = kBarH});
    percentDone = parts::label(
        app, *this, parts::oneLine(app, app.veryLittleCenterFormat, percent, kBarW), percent,
        {.name = "percentDone", .x = kBarX, .y = kBarY - 1, .width = kBarW, .color = 0x000000});
    minutesLeft->setText(time);
    // The go-to area stays above whatever a filling adds.
    if (btnActionButton) setChildIndex(btnActionButton.get(), numChildren() - 1);
}

// Centres the icon in its column and in the row's height, whatever its size: at 16 units x is (22
// - 16) / 2 + 2 = 5, at the full 22 it is 2.
std::shared_ptr<DisplayObject> ConquestListSlot::showIcon(const std::string& picture, float size) {
    iconType = app_->placePicture(*this, picture,
                                  {.name = "iconType",
                                   .x = (kIcon - size) / 2 + 2,
                                   .y = (kH - size) / 2,
                                   .width = size,
                                   .height = size});
    return iconType;
}

void ConquestListSlot::unload() {
    if (btnActionButton) btnActionButton->removeListeners(EventType::Click);
}

// The locked pointer keeps the list alive while gotoConstrucion() unloads it and drops its rows.
void ConquestListSlot::btnActionClicked() {
    auto list = parentMatches.lock();
    if (!list || !list->parentVorhast || list->isUnloaded) return;
    list->parentVorhast->playSound("btnLPressed");
    list->gotoConstrucion(constructionCode);
}

// ----- the list

ConquestList::~ConquestList() = default;

// Sets only the link that matches the opener's kind, since gotoConstrucion() unloads a map and a
// hub by different calls. An opener already gone leaves both links as they were.
void ConquestList::linkHub(const std::weak_ptr<ScreenBase>& hub) {
    auto opener = hub.lock();
    if (!opener) return;
    if (opener->name() == VHConquestMapEx::kName) {
        parentConquest = hub;
    } else {
        parentRooms = hub;
    }
}

// Runs once, before any page is shown: pagesText_ set here is what showMatches() takes as the sign
// that the parts exist. The rows start hidden and are only filled and shown page by page.
void ConquestList::build(const char* titleKey, const char* textHeading) {
    Vorhast& app = *parentVorhast;
    auto me = self<ConquestList>();
    auto close = parts::dialogFrame(app, *this,
                                    {.width = kBoxW,
                                     .height = kBoxH,
                                     .titleKey = titleKey,
                                     .plate = {.name = "dialogHeaderMed"}});
    parts::onClick(close, me, [](ConquestList& l) { l.btnCloseClicked(); });
    parts::onClick(parts::refreshButton(app, *this, kBoxW), me,
                   [](ConquestList& l) { l.btnRefreshClicked(); });
    pagesText_ = parts::pageLabel(app, *this, kBoxW, "pagesText");
    const auto heading = [&](const char* name, const char* key, float x, float w) {
        const std::string text = app.getNlsString(key);
        parts::label(
            app, *this, parts::oneLine(app, app.veryLittleFormat, text, w), text,
            {.name = name, .x = kRowX + x, .y = kRowY - 16, .width = w, .color = 0x000000});
    };
    heading("textHeading", textHeading, kTextX, kTextW);
    heading("timeHeading", "TIME", kBarX, ConquestListSlot::kW - kBarX);
    const float rowsH = kPerPage * kRowStep;
    for (float y : {kRowY - 3, kRowY + rowsH}) {
        app.placePicture(
            *this, "backOpaque",
            {.name = "separator", .x = kRowX, .y = y, .width = ConquestListSlot::kW, .height = 1});
    }
    for (size_t i = 0; i < kPerPage; ++i) {
        auto row = makeRow();
        row->setName("slot" + std::to_string(i));
        row->setVisible(false);
        addChild(row);
        duels.push_back(row);
    }
    const auto arrows = parts::pageArrows(app, *this, kBoxW, kRowY, rowsH);
    parts::onClick(arrows.left, me, [](ConquestList& l) { l.scrollerDownLClicked(); });
    parts::onClick(arrows.right, me, [](ConquestList& l) { l.scrollerDownRClicked(); });
    parts::loadingLabel(app, *this, kBoxW, kBoxH, kLoading, app.getNlsString("LOADING") + "...");
}

void ConquestList::placeCheckBox(std::shared_ptr<DisplayObject>& slot, bool ticked,
                                 const char* name, const char* labelKey, int row) {
    Vorhast& app = *parentVorhast;
    // Check boxes stack below the rows at steps of 19 units: row 0 lies 3 units under the last
    // list row, row 1 lies 22 under it.
    const float y = kRowY + kPerPage * kRowStep + 3 + static_cast<float>(row) * 19;
    // Read before the box is placed, since placing fills the slot. A later call only swaps the box
    // for its new tick; adding the label again would pile up copies.
    const bool first = !slot;
    parts::placeCheckBox(app, *this, slot, ticked, name, kRowX, y, 16);
    if (!first) return;
    const std::string text = app.getNlsString(labelKey);
    parts::label(app, *this, parts::oneLine(app, app.littleFormat, text, 300), text,
                 {.name = std::string(name) + "Text",
                  .x = kRowX + 22,
                  .y = y + 1,
                  .width = 300,
                  .color = 0x000000});
}

// An empty text keeps the words the label already has and changes only whether it shows.
void ConquestList::loadingText(const std::string& text, bool shown) {
    auto label = std::dynamic_pointer_cast<KitLabel>(childByName(kLoading));
    if (!label) return;
    if (!text.empty()) label->setText(text);
    label->setVisible(shown);
}

void ConquestList::fetchDuels() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    const auto params = requestParams();
    // Nothing can be asked: the list says it is empty rather than loading
    // for ever.
    if (!params) {
        loadingText(app.getNlsString(emptyKey()), true);
        return;
    }
    // With sayLoadingOnFetch off, the label reappears with whatever it said last.
    loadingText(sayLoadingOnFetch ? app.getNlsString("LOADING") + "..." : "", true);
    // Only the answer to the newest request fills the list.
    app.markStale(rule(), weak_from_this());
    app.ask(rule(), *params, self<ConquestList>(),
            [](ConquestList& l, const APIPackage& p) { l.replyArrived(p); });
}

// An answer that takeReply() refuses leaves the rows and the loading label as they are. An
// accepted one is shown from the current duelIdx, so a refresh stays on the same page.
void ConquestList::replyArrived(const APIPackage& p) {
    if (isUnloaded || !takeReply(p)) return;
    replied_ = true;
    showMatches(duelIdx);
}

// Does nothing until the list is built and a first answer has been accepted, so an arrow tapped
// early draws no empty page.
void ConquestList::showMatches(size_t first) {
    if (!parentVorhast || !pagesText_ || !replied_) return;
    Vorhast& app = *parentVorhast;
    duelIdx = first;
    const size_t count = rowCount();
    if (emptyReply()) {
        loadingText(app.getNlsString(emptyKey()), true);
    } else {
        loadingText(app.getNlsString("LOADING") + "...", false);
    }
    // A page the rows no longer reach keeps its number: the left arrow
    // leads back.
    const size_t pages = std::max<size_t>((count + kPerPage - 1) / kPerPage, 1);
    parts::showPage(app, *this, *pagesText_,
                    {.number = first / kPerPage + 1,
                     .pages = pages,
                     .left = first > 0,
                     .right = first + kPerPage < count});
    for (size_t i = 0; i < duels.size(); ++i) {
        ConquestListSlot& row = *duels[i];
        row.setVisible(false);
        row.setAlpha(1);
        row.parentMatches = self<ConquestList>();
        row.setPosition(app.scaleVNumber(kRowX),
                        app.scaleVNumber(kRowY + static_cast<float>(i) * kRowStep));
        // Rows past the last entry stay hidden; what they held is cleared only when they are next
        // filled.
        if (first + i >= count) continue;
        row.cleanUp();
        fillRow(row, first + i);
        row.setVisible(true);
    }
}

void ConquestList::btnRefreshClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    fetchDuels();
}

void ConquestList::scrollerDownLClicked() {
    // duelIdx is unsigned, so subtracting a page from a smaller value would wrap round to a huge
    // index; it stops at 0 instead.
    duelIdx = duelIdx >= kPerPage ? duelIdx - kPerPage : 0;
    showMatches(duelIdx);
}

void ConquestList::scrollerDownRClicked() {
    // Moves on only when the next page has at least one entry; otherwise the current page is drawn
    // again.
    if (duelIdx + kPerPage < rowCount()) duelIdx += kPerPage;
    showMatches(duelIdx);
}

void ConquestList::gotoConstrucion(const std::string& code) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    // Holds the list through the unloading below, which may release the last other reference to
    // it.
    auto keep = self();
    // The map beneath goes with its unload, which stops its poll, so one
    // map polls once the new one opens.
    if (auto map = parentConquest.lock()) {
        // The link is cleared before the opener is unloaded, so unLoad() finds no opener and does
        // not tell a screen that is going away to restore itself.
        parentConquest.reset();
        app.unloadPreviousVHScreenEx(map->name());
    }
    // The hub is unloaded as well as taken off, so its timers and its
    // pop-ups' links end with it.
    if (auto hub = parentRooms.lock()) {
        parentRooms.reset();
        app.unloadPreviousVHScreen(hub->name());
    }
    // Set before the transition, so the map finds its target when it opens, and before unLoad(),
    // which lets go of the row that code may refer to.
    VHConquestMapEx::focusOnConstruction = code;
    app.transitionToEx(name(), VHConquestMapEx::kName);
    if (!isUnloaded) unLoad();
}

// The links to the opener are kept here, unlike in gotoConstrucion(), so that unLoad() can tell it
// the list has closed.
void ConquestList::btnCloseClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    auto keep = self();
    parentVorhast->unloadScreen(name());
    // unloadScreen() may already have unloaded the list; this covers the case where it has not.
    if (!isUnloaded) unLoad();
}

// The opener is locked before the links are cleared and told last, once the list has let go of its
// rows and children and its base has unloaded. The check at the top keeps a repeated call from
// telling it twice.
void ConquestList::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    released();
    for (auto& row : duels) row->unload();
    duels.clear();
    pagesText_.reset();
    removeChildren();
    auto opener = parentRooms.lock();
    if (!opener) opener = parentConquest.lock();
    parentRooms.reset();
    parentConquest.reset();
    VHScreen::unLoad();
    // The cast gives null for a missing opener as well as for one that hosts no pop-ups, so opener
    // is only read when it exists.
    if (auto* host = dynamic_cast<SubWindowHost*>(opener.get()); host && !opener->isUnloaded) {
        host->subWindowClosed();
    }
}

}  // namespace vh
