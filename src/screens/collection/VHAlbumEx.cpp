/*
 * Draws the album of card definitions for a range of levels, a page of thumbnails at a time, and
 * marks the ones the player has. A tab picks the range and control runs from tabClicked through
 * showCards to renderCards, which shows the definitions already known locally, while a request for
 * the player's counts goes out and a cover hides the page until countsArrived. The arrows then
 * turn pages within that range without a new request, since the found definitions, the place
 * reached in them and the counts are kept as members. The controls must be built before the first
 * tab is opened, as they also set up the grid that paging depends on.
 */
#include "screens/collection/VHAlbumEx.h"

#include <algorithm>

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "screens/common/GpuParts.h"
#include "screens/common/Openers.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/VHCardInfo.h"
#include "screens/common/VHCardThumbEx.h"
#include "utils/TextNumbers.h"

namespace vh {

namespace {

// Shared by the page's background and the loading cover, so that the covered part looks like an
// empty page.
constexpr uint32_t kPageColour = 0xF1D28E;
// Both are in design units. The header picture and the loading cover's edges are worked out from
// them, so a change here moves the cover too.
constexpr float kHeaderY = 11;
constexpr float kBarH = 15;

}  // namespace

VHAlbumEx::~VHAlbumEx() = default;

// Without an application the key itself comes back, so a caller gets a readable text rather than
// an error.
std::string VHAlbumEx::text(std::string_view key) const {
    return parentVorhast ? parentVorhast->getNlsString(key) : std::string(key);
}

// Turns screen units back into design units, the opposite of scaleVNumber. buildControls measures
// the stage with it, so that its sums are made in one unit and scaled once, when a thing is
// placed.
float VHAlbumEx::design(float screen) const {
    return parentVorhast ? parentVorhast->scaleVNumberDown(screen) : screen;
}

// Takes design units and scales the position here, while the font size and the box go to gpuLabel
// as they are. Needs parentVorhast, which it dereferences without a test; the callers test it
// first.
std::shared_ptr<BitmapTextField> VHAlbumEx::label(const std::string& name, const std::string& t,
                                                  float size, float x, float y, float w, float h,
                                                  uint32_t colour) {
    Vorhast& app = *parentVorhast;
    auto l = parts::gpuLabel(app, t, size, w, h, colour);
    l->setName(name);
    l->setPosition(app.scaleVNumber(x), app.scaleVNumber(y));
    addChild(l);
    return l;
}

std::shared_ptr<GpuImage> VHAlbumEx::picture(const std::string& name, const std::string& file,
                                             float x, float y, float w, float h) {
    Vorhast& app = *parentVorhast;
    auto image = parts::gpuContentImage(app, file);
    image->setName(name);
    // Touches pass the picture by, so it may lie over or under a control, as the crystal's picture
    // does under its button.
    image->setTouchable(false);
    image->setPosition(app.scaleVNumber(x), app.scaleVNumber(y));
    image->setWidth(app.scaleVNumber(w));
    image->setHeight(app.scaleVNumber(h));
    addChild(image);
    return image;
}

// A null onTap leaves the button without a listener, for callers that add their own: the arrows
// do, as their handler takes a direction. `down` matters only for a packaged picture;
// "ext/btn_exit.png" has a slash, so it becomes a content button made from `up` alone.
std::shared_ptr<GpuButton> VHAlbumEx::button(const std::string& name, const std::string& up,
                                             const std::string& down, float x, float y, float w,
                                             float h, void (VHAlbumEx::*onTap)()) {
    Vorhast& app = *parentVorhast;
    // Packaged pictures go by their table name; content pictures by file.
    auto b = up.find('/') == std::string::npos ? parts::gpuPackagedButton(app, up, down)
                                               : parts::gpuContentButton(app, up);
    b->setName(name);
    b->setPosition(app.scaleVNumber(x), app.scaleVNumber(y));
    b->setWidth(app.scaleVNumber(w));
    b->setHeight(app.scaleVNumber(h));
    if (onTap) {
        b->addListener(EventType::Triggered, self<VHAlbumEx>(),
                       [onTap](VHAlbumEx& a, Event&) { (a.*onTap)(); });
    }
    addChild(b);
    return b;
}

// ----- entry

void VHAlbumEx::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHAlbumEx");
    fetchPlayerInfo();
    // Taps on the arrows stay refused until renderCards has put up a first page and sets this
    // again.
    allowClicks = false;
}

void VHAlbumEx::startAnim() {
    if (!parentVorhast) return;
    checkPendingGold();
    // Has to come before tabClicked: the tab's page is laid out on grid_ and its look is set on
    // the bookmarks, and both are made here.
    buildControls();
    tabClicked(album::kTabs[0]);
}

void VHAlbumEx::checkPendingGold() {
    Vorhast& app = *parentVorhast;
    const int64_t now = app.clock().nowMs();
    if (!album::pendingGoldDue(now, lastPendingGoldCheck.get())) return;
    // Noted when the request goes out, not when it is answered, so a failed answer does not bring
    // the next check forward.
    lastPendingGoldCheck = now;
    app.ask("market.takependinggold", "", self<VHAlbumEx>(), &VHAlbumEx::goldArrived);
}

// Silent when the call failed or when there is no amount to tell of; a dialog appears only for
// gold that pendingGoldText gives a text for.
void VHAlbumEx::goldArrived(const APIPackage& p) {
    if (!p.rc()) return;
    const auto gold = album::pendingGoldText(p.getParam("gold"));
    if (!gold) return;
    std::string message = text("MSG_GOLD_MARKET_REC");
    parts::replaceFirst(message, "%1", *gold);
    showDialogInfo(message);
}

void VHAlbumEx::fetchPlayerInfo() {
    if (!parentVorhast) return;
    parentVorhast->ask("player.getplayerinfo", "getreserveid=1", self<VHAlbumEx>(),
                       &VHAlbumEx::playerInfoArrived);
}

// A reply without a nick is taken as the player's own. The reserve's id is left as it was when the
// reply has none, but is dropped when the reply has one that cannot be used.
void VHAlbumEx::playerInfoArrived(const APIPackage& p) {
    // The record of another player is not the album's.
    if (auto nick = p.getParam("nick");
        nick && parentVorhast->globalPlayer && *nick != *parentVorhast->globalPlayer) {
        return;
    }
    if (auto bag = p.getParam("default_vh_r_bag")) {
        const std::string id(*bag);
        // Only an id that may go into a request is kept.
        reserverBagId = album::isUsableId(id) ? std::optional<std::string>(id) : std::nullopt;
    }
    refreshCrystals();
}

void VHAlbumEx::refreshCrystals() {
    const std::string points = std::to_string(parentVorhast->globalAlchemyPoints);
    // The player's record may arrive before the controls exist. buildControls calls this again
    // once the label is made, so the number is shown whichever comes first.
    if (crystalValue_) crystalValue_->setText(points);
    setAlchemyValue("alchCrystalMainValue", points);
}

// Children are drawn in the order they are added, so the page's quad goes in first and the things
// that lie on others after them. W and H are the stage in design units, and the positions are
// counted from them so that the right and bottom groups keep to their edges.
void VHAlbumEx::buildControls() {
    Vorhast& app = *parentVorhast;
    const float W = design(app.stageW);
    const float H = design(app.stageH);
    grid_ = album::thumbGrid(W, H);

    auto page = std::make_shared<GpuQuad>(app.stageW, app.stageH, kPageColour);
    page->setName("pageBack");
    page->setTouchable(false);
    addChild(page);
    // Header, footer and the ornament stop at the stage's edges: nothing of
    // the album is drawn where a wider screen's margin begins.
    picture("header", "ext/header.png", 0, kHeaderY, W, kBarH);
    picture("footer", "ext/footer.png", 0, H - kBarH - 2, W, kBarH);
    picture("decoration", "ext/testdragon.png", 0, 75, 34, 180);

    const float titleX = (W - 185) / 2;
    // The plate is optional: without its picture the title is still written, in the same place.
    if (auto plate = parts::gpuPackagedImage(app, "dialogHeaderMed")) {
        plate->setName("titleBack");
        plate->setTouchable(false);
        parts::sizeTo(app, *plate, 185, 32);
        plate->setPosition(app.scaleVNumber(titleX), 0);
        addChild(plate);
    }
    title_ = label("txtTitle", "", 15, titleX + 5, 5, 175, 22);
    totals_ = label("txtTotals", "", 11, titleX - 20, 33, 225, 14, 0x000000);

    // Three tabs on either side of the title, 40 wide each, mirrored about the middle: with W =
    // 500 they cover 30 to 150 and 350 to 470. The loop below reads this by the index in kTabs, so
    // kTabs may have no more entries than stand here.
    const float tabX[] = {30, 70, 110, W - 150, W - 110, W - 70};
    for (size_t i = 0; i < album::kTabs.size(); ++i) {
        const int tab = album::kTabs[i];
        auto b = parts::gpuPackagedButton(app, "bookmark");
        b->setName("bookmark" + std::to_string(tab));
        b->setPosition(app.scaleVNumber(tabX[i]), 0);
        b->setWidth(app.scaleVNumber(40));
        b->setHeight(app.scaleVNumber(40));
        b->addListener(EventType::Triggered, self<VHAlbumEx>(),
                       [tab](VHAlbumEx& a, Event&) { a.tabClicked(tab); });
        addChild(b);
        // bookMarks keeps the order of kTabs, which tabClicked relies on when it compares the two
        // by index.
        bookMarks.push_back(b);
        auto l = label("txtBookmark" + std::to_string(tab), std::to_string(tab), 12, tabX[i], 12,
                       40, 16);
        bookMarksTxt.push_back(l);
    }

    arrowL_ = button("arrowLeft", "scrollerImageNormalL", "scrollerImageMOL", 6, (H - 120) / 2, 30,
                     120, nullptr);
    arrowL_->addListener(EventType::Triggered, self<VHAlbumEx>(),
                         [](VHAlbumEx& a, Event&) { a.arrowClicked(false); });
    arrowR_ = button("arrowRight", "scrollerImageNormalR", "scrollerImageMOR", W - 36,
                     (H - 120) / 2, 30, 120, nullptr);
    arrowR_->addListener(EventType::Triggered, self<VHAlbumEx>(),
                         [](VHAlbumEx& a, Event&) { a.arrowClicked(true); });
    // Hidden until renderCards knows whether there is a page before or after the one shown.
    arrowL_->setVisible(false);
    arrowR_->setVisible(false);

    // The two labels share a line: their buttons stand far enough apart that
    // the longer words ("Volver", "A la Venta") never read as one phrase.
    back_ = button("btnBack", "ext/btn_exit.png", "", 45, H - 57, 40, 40, &VHAlbumEx::backClicked);
    label("txtBack", text("BACK"), 11, 35, H - 19, 60, 14, 0x000000);
    inMarket_ =
        button("btnInMarket", "sell", "sellMO", 118, H - 55, 35, 35, &VHAlbumEx::inMarketClicked);
    inMarket_->setVisible(canShowOwnOffers(app));
    label("txtInMarket", text("IN_MARKET"), 11, 98, H - 19, 75, 14, 0x000000)
        ->setVisible(canShowOwnOffers(app));

    // The left edge of the 45-wide crystal, which leaves 80 free to its right for the value plate:
    // with W = 500 it is 375, and the plate runs from 410 to 465.
    const float cx = W - 80 - 45;
    crystal_ = picture("alchCrystal", "ext/alch_crystal.png", cx, H - 66, 45, 47);
    if (auto plate = parts::gpuPackagedImage(app, "backTextWithBlackAndBorder")) {
        plate->setName("crystalPlate");
        plate->setTouchable(false);
        parts::sizeTo(app, *plate, 55, 15);
        plate->setPosition(app.scaleVNumber(cx + 35), app.scaleVNumber(H - 44));
        addChild(plate);
        crystalPlate_ = plate;
    }
    crystalValue_ = label("txtCrystals", "", 13, cx + 35, H - 44, 55, 15);
    // Lies over the crystal's picture with the same rectangle and takes the taps that the picture
    // lets through, so the two must be moved together.
    crystalBtn_ = button("btnCrystal", "blank", "", cx, H - 66, 45, 47, &VHAlbumEx::crystalClicked);
    refreshCrystals();

    addListener(EventType::Touch, self<VHAlbumEx>(), [](VHAlbumEx& a, Event& e) { a.onTouch(e); });
}

// Puts the lower controls back on top after thumbnails or a cover were added. They are listed from
// bottom to top: the crystal, its plate, its value, and last the button that has to receive the
// taps.
void VHAlbumEx::bringUpControls() {
    const std::initializer_list<std::shared_ptr<DisplayObject>> up{
        back_,    childByName("txtBack"), inMarket_,     childByName("txtInMarket"),
        crystal_, crystalPlate_,          crystalValue_, crystalBtn_};
    std::vector<const DisplayObject*> listed;
    for (const auto& o : up) listed.push_back(o.get());
    raiseChildren(listed);
}

// The box with the crystal text is opened here only where the screen factory has the message
// screen, and it is set 25 units right of the middle. The step goes on to the base class in either
// case.
void VHAlbumEx::launchTutorialStep(const std::string& code) {
    if (parentVorhast && code == "INFO_CRYSTALS" &&
        parentVorhast->screenFactory().hasClassic("VHTutorialMsg")) {
        Vorhast& app = *parentVorhast;
        if (auto box = app.transitionTo<VHTutorialMsg>(std::nullopt, "VHTutorialMsg")) {
            box->msgW = 220;
            box->msgH = 150;
            box->showOk = true;
            box->showSkip = false;
            box->msgText = text("INFO_CRYSTALS");
            box->owner = self();
            box->setStepCode(code);
            box->showTutorial();
            box->setPosition((app.stageW - box->getMsgW()) / 2 + app.scaleVNumber(25),
                             (app.stageH - box->getMsgH()) / 2);
        }
    }
    VHScreenEx::launchTutorialStep(code);
}

void VHAlbumEx::crystalClicked() {
    launchTutorialStep("INFO_CRYSTALS");
}

// ----- tabs and thumbnails

void VHAlbumEx::tabClicked(int tab) {
    // Tabs are dead while the zoomed pages are up, since those pages show the same found
    // definitions that a new range would replace.
    if (!parentVorhast || isUnloaded || isInZoomedCardsMode) return;
    for (size_t i = 0; i < bookMarks.size(); ++i) {
        const bool on = album::kTabs[i] == tab;
        if (auto look = parts::gpuPackagedImage(*parentVorhast, on ? "bookmarkMo" : "bookmark")) {
            bookMarks[i]->setUpTexture(look->texture());
        }
    }
    // Dropped before the new page is drawn, or its thumbnails and totals would be filled in from
    // the last range's counts.
    definitionsCnt.clear();
    const auto range = album::tabRange(tab);
    showCards(range.min, range.max);
}

// Works in two steps: the range's definitions are shown at once from the local index, with what
// counts there are, then the counts are asked for under a cover. The range is remembered so that
// the page can be loaded again after an offer is withdrawn.
void VHAlbumEx::showCards(int minLevel, int maxLevel) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    lastMinLevel = minLevel;
    lastMaxLevel = maxLevel;
    if (title_) {
        std::string t = text("ALBUM_TITLE");
        parts::replaceFirst(t, "%1", std::to_string(minLevel));
        parts::replaceFirst(t, "%2", std::to_string(maxLevel));
        title_->setText(t);
    }
    if (arrowL_) arrowL_->setVisible(false);
    // A new range starts at its first page; an index kept from a longer range could lie beyond the
    // end of this one.
    definitionsFoundMirrorIdx = 0;
    index_.update(app.cardViews() ? app.cardViews()->cardDefinitions() : nullptr);
    definitionsCnt.useIndex(index_.cards());
    definitionsFoundMirror = index_.range({minLevel, maxLevel});
    renderCards();
    // Counts of a range left before they came are not this range's.
    const uint64_t stamp = ++rangeStamp_;
    app.ask("album.getdefinitions",
            "minlevel=" + std::to_string(minLevel) + "&maxlevel=" + std::to_string(maxLevel),
            self<VHAlbumEx>(),
            [stamp](VHAlbumEx& a, const APIPackage& p) { a.countsArrived(p, stamp); });
    showLoadingCards();
}

// With dispose false the page's elements are taken off but the kept thumbnails are left alone;
// with true those are disposed of as well.
void VHAlbumEx::clearThumbPage(bool dispose) {
    removeListed(elementsToClean, dispose);
    elementsToClean.clear();
    if (dispose) {
        for (auto& o : keptThumbs_) o->removeFromParent(true);
        keptThumbs_.clear();
    }
}

// Draws the page that begins at definitionsFoundMirrorIdx, giving the last page's thumbnails new
// definitions instead of making them anew. With a capacity of 12, 30 definitions and the index at
// 24, thumbnailCnt is 6: six of twelve old thumbnails are reused and six disposed of, the right
// arrow is hidden (24 + 12 is not below 30) and the left one shown.
void VHAlbumEx::renderCards() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    // The last page's thumbnails show this page's definitions, in their
    // order; the rest of that page goes as it always went.
    std::vector<std::shared_ptr<VHCardThumbEx>> reused;
    std::vector<std::shared_ptr<DisplayObject>> leaving;
    for (auto& o : elementsToClean) {
        auto thumb = std::dynamic_pointer_cast<VHCardThumbEx>(o);
        if (thumb && !thumb->disposed()) {
            reused.push_back(std::move(thumb));
        } else {
            leaving.push_back(std::move(o));
        }
    }
    // The thumbnails to be reused are out of the list by now, so the clearing that follows
    // disposes only of the rest, such as the select buttons.
    elementsToClean = std::move(leaving);
    clearThumbPage(true);
    cardsPerPage = grid_.capacity();
    const int total = static_cast<int>(definitionsFoundMirror.size());
    // An index past the end gives 0 rather than a negative count, and the page comes out empty.
    thumbnailCnt = std::clamp(total - definitionsFoundMirrorIdx, 0, cardsPerPage);
    if (reused.size() > static_cast<size_t>(thumbnailCnt)) {
        elementsToClean.assign(reused.begin() + thumbnailCnt, reused.end());
        reused.resize(static_cast<size_t>(thumbnailCnt));
        clearThumbPage(true);
    }
    for (int i = 0; i < thumbnailCnt; ++i) {
        const std::string code(definitionsFoundMirror.code(definitionsFoundMirrorIdx + i));
        const album::ThumbPlace at = album::thumbPlace(grid_, i);
        // One select button serves a whole group of thumbnails and carries the code of the group's
        // first. It is 73 by 70 units, begins 4 left of and 4 above that thumbnail, and is added
        // before it so as to lie underneath.
        if (at.firstOfGroup) {
            auto select = parts::gpuContentButton(app, "ext/album_select.png");
            select->setName(code);
            select->setPosition(app.scaleVNumber(at.x - 4), app.scaleVNumber(at.y - 4));
            select->setWidth(app.scaleVNumber(3 * 19 + 3 * 2 + 10));
            select->setHeight(app.scaleVNumber(2 * 26 + 2 * 5 + 8));
            select->addListener(EventType::Triggered, self<VHAlbumEx>(),
                                [code](VHAlbumEx& a, Event&) { a.btnSelectClicked(code); });
            addChild(select);
            elementsToClean.push_back(select);
        }
        const CardPtr& card = definitionsFoundMirror[definitionsFoundMirrorIdx + i];
        std::shared_ptr<VHCardThumbEx> thumb;
        if (static_cast<size_t>(i) < reused.size()) {
            thumb = reused[static_cast<size_t>(i)];
            thumb->showDefinition(code, card);
        } else {
            thumb = std::make_shared<VHCardThumbEx>(code, app, card);
        }
        thumb->setName("tt_" + code);
        thumb->setPosition(app.scaleVNumber(at.x), app.scaleVNumber(at.y));
        // A reused thumbnail is normally still a child here; adding is for new ones and for those
        // that were taken off.
        if (thumb->parent().get() != this) addChild(thumb);
        elementsToClean.push_back(thumb);
    }
    // Reused thumbnails keep their old place in the drawing order while the new select buttons
    // were added above them, so without this the buttons would cover the cards.
    if (!reused.empty()) {
        // Where adding each in turn puts them.
        std::vector<const DisplayObject*> page;
        page.reserve(elementsToClean.size());
        for (const auto& o : elementsToClean) page.push_back(o.get());
        raiseChildren(page);
    }
    if (arrowR_) arrowR_->setVisible(definitionsFoundMirrorIdx + cardsPerPage < total);
    if (arrowL_) arrowL_->setVisible(definitionsFoundMirrorIdx > 0);
    refreshThumbsWithDefinitions();
    allowClicks = true;
    // Last, because the page's elements have just been put on top of the controls.
    bringUpControls();
}

// Asks whether there is a count for the code, not how large it is. Until the counts arrive the
// answer is no for the whole range.
bool VHAlbumEx::hasDefinition(const std::string& code) const {
    return definitionsCnt.countOf(code).has_value();
}

bool VHAlbumEx::cardOwned(const std::string& code) const {
    return hasDefinition(code);
}

// Runs after a page is drawn and again when counts arrive, as either may come last: turning a page
// finds the counts there already, opening a tab does not. The select buttons in the list fail the
// cast and are passed over.
void VHAlbumEx::refreshThumbsWithDefinitions() {
    for (const auto& o : elementsToClean) {
        auto thumb = std::dynamic_pointer_cast<VHCardThumbEx>(o);
        if (thumb && hasDefinition(thumb->definitionCode)) thumb->loadTexture();
    }
    if (!totals_) return;
    std::string t = text("ALBUM_TOTALS");
    parts::replaceFirst(t, "%1", std::to_string(definitionsCnt.size()));
    parts::replaceFirst(t, "%2", std::to_string(definitionsFoundMirror.size()));
    totals_->setText(" - " + t + " - ");
}

void VHAlbumEx::countsArrived(const APIPackage& p, uint64_t range) {
    // With stamp 4 for one tab and 5 for the tab tapped next, the answer to 4 is dropped here and
    // the cover stays up until the answer to 5.
    if (range != rangeStamp_) return;
    // The views read `p`, which lives until this call returns.
    const auto rows = p.rows();
    definitionsCnt.setAll(rows.size(), [rows](size_t i) {
        const APIPackage::Row& row = rows[i];
        // A row needs a code and a count; a shorter one is handed on as a pair of empty texts, so
        // that the number of rows still agrees with the indexes asked for.
        return row.size() >= 2 ? std::pair<std::string_view, std::string_view>(row[0], row[1])
                               : std::pair<std::string_view, std::string_view>();
    });
    hideLoadingCards();
    refreshThumbsWithDefinitions();
}

void VHAlbumEx::showLoadingCards() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Takes away an earlier cover first, so that tapping through several tabs does not pile them
    // up.
    hideLoadingCards();
    // The cover runs from 46 units below the top (11 + 15 + 20) to the footer's upper edge, 17
    // above the bottom (15 + 2). On a stage too low for both its height becomes 0, not negative.
    const float top = app.scaleVNumber(kHeaderY + kBarH + 20);
    const float bottom = app.stageH - app.scaleVNumber(kBarH + 2);
    auto quad = std::make_shared<GpuQuad>(app.stageW, std::max(0.f, bottom - top), kPageColour);
    quad->setName("loadingQuad");
    quad->setPosition(0, top);
    addChild(quad);
    bringUpControls();
    auto l = label("txtloadingQuad", text("LOADING") + " ...", 18, 0, design(app.stageH) / 2 - 12,
                   design(app.stageW), 24, 0x000000);
    l->setTouchable(false);
    // The tabs stay usable above the cover.
    for (auto& b : bookMarks) setChildIndex(b.get(), numChildren() - 1);
    // The numbers go up after the bookmarks, or they would vanish behind them.
    for (auto& t : bookMarksTxt) setChildIndex(t.get(), numChildren() - 1);
}

void VHAlbumEx::hideLoadingCards() {
    unloadObject("loadingQuad");
    unloadObject("txtloadingQuad");
}

// Removes and disposes of the children of that name until none is left, so it does nothing when
// there is none.
void VHAlbumEx::unloadObject(const std::string& name) {
    while (auto o = childByName(name)) removeChild(o, true);
}

// Serves both the thumbnail pages and the zoomed pages, which keep separate places in the same
// found definitions.
void VHAlbumEx::arrowClicked(bool right) {
    if (!allowClicks || !parentVorhast) return;
    if (isInZoomedCardsMode) {
        // The left arrow's touchable state stands for both arrows: while it is off, neither
        // direction turns a zoomed page.
        if (isInZoomMode || !arrowL_->touchable()) return;
        const int next = right ? zoomedCardsIdx + album::kZoomedPerPage
                               : std::max(0, zoomedCardsIdx - album::kZoomedPerPage);
        if (right && next >= static_cast<int>(definitionsFoundMirror.size())) return;
        zoomedCardsIdx = next;
        lastWasRight = right;
        // The card last tapped belongs to the page being left, so it is forgotten before the next
        // one is drawn.
        lastCardClicked.reset();
        showSlotMarks(false);
        renderZoomedCards();
        return;
    }
    // No paging under the loading cover; a tab may still be tapped, which starts a new range.
    if (childByName("loadingQuad")) return;
    const int total = static_cast<int>(definitionsFoundMirror.size());
    if (right) {
        if (definitionsFoundMirrorIdx + cardsPerPage >= total) return;
        definitionsFoundMirrorIdx += cardsPerPage;
    } else {
        if (definitionsFoundMirrorIdx == 0) return;
        definitionsFoundMirrorIdx = std::max(0, definitionsFoundMirrorIdx - cardsPerPage);
    }
    renderCards();
}

// Goes back one level at a time: from the zoomed pages to the thumbnails, from the thumbnails to
// the hub. With a single card zoomed, the tap makes its sound and does nothing else.
void VHAlbumEx::backClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    if (isInZoomedCardsMode) {
        // The cover of a zoomed card lies over Back.
        if (isInZoomMode) return;
        leaveZoomedPages();
        return;
    }
    openHub(*parentVorhast, std::string_view("VHAlbumEx"));
}

void VHAlbumEx::inMarketClicked() {
    if (!parentVorhast || isUnloaded || isInZoomedCardsMode) return;
    Vorhast& app = *parentVorhast;
    if (!canShowOwnOffers(app)) return;
    if (auto cover = parts::gpuPackagedImage(app, "backDisabled")) {
        cover->setName("backDisableSub");
        cover->setWidth(app.stageW);
        cover->setHeight(app.stageH);
        addChild(cover);
    }
    OwnOffersCalls calls;
    // A withdrawn offer changes what the player holds, so the counts are dropped and the last
    // range is loaded again from its first page.
    calls.withdrawn = [this] {
        flushDefinitions();
        showCards(lastMinLevel, lastMaxLevel);
    };
    calls.closed = [this] { subWindowMainClosed(); };
    // When the window does not open, its closed call cannot be counted on to take the cover away,
    // so that is done here.
    if (!openOwnOffers(app, *this, std::move(calls))) unloadObject("backDisableSub");
}

void VHAlbumEx::subWindowMainClosed() {
    if (!parentVorhast || isUnloaded) return;
    unloadObject("backDisableSub");
    allowClicks = true;
}

void VHAlbumEx::flushDefinitions() {
    definitionsCnt.clear();
}

// Locks the album for a request about one card and starts the wait for its answer. It has to be
// paired with answerCame, which ends the wait and frees the clicks; otherwise answerLate does so
// when the wait runs out.
void VHAlbumEx::awaitAnswer(const std::string& code) {
    allowClicks = false;
    actionFor_ = code;
    actionWait_ = replyWait(parentVorhast->timers(), self<VHAlbumEx>(), &VHAlbumEx::answerLate);
}

void VHAlbumEx::answerCame() {
    actionWait_.reset();
    actionFor_.reset();
    allowClicks = true;
}

void VHAlbumEx::answerLate() {
    if (!actionFor_ || !parentVorhast) return;
    // actionFor_ holds the card's code and not which request was sent, so the four kinds are
    // marked stale together.
    for (const char* rule :
         {"rune.moverune", "rune.sellrunerarity", "alchemy.destroy", "alchemy.create"}) {
        parentVorhast->markStale(rule, weak_from_this());
    }
    closeDialogWait();
    // Unlocks before the message is shown, so the album can be used again once the dialog is gone.
    answerCame();
    showDialogInfo(text("MSG_CONNECTION_ERROR_LONG"));
}

// Covers the zoomed cards, the card information and the direct children. unLoad calls it while
// those lists are still filled; once they are cleared there would be nothing left to find the
// tweens by.
void VHAlbumEx::stopTweens() {
    AnimClock* clock = parentVorhast ? parentVorhast->gpuAnimClock().get() : nullptr;
    if (!clock) return;
    for (const auto& c : zoomedCards) clock->removeTweens(c.get());
    if (cardInfo) clock->removeTweens(cardInfo.get());
    for (const auto& o : children()) clock->removeTweens(o.get());
}

void VHAlbumEx::unLoad() {
    if (isUnloaded) return;
    // Holds the album until the end of this method, as removing children and listeners below may
    // let go of the last other reference.
    auto keep = self();
    actionWait_.reset();
    stopTweens();
    for (auto& p : particles_) {
        p->stop(true);
        p->removeFromParent(true);
    }
    particles_.clear();
    for (const auto& o : children()) {
        if (auto card = std::dynamic_pointer_cast<VHCardInstanceEx>(o)) card->disposeCard();
    }
    for (auto& c : zoomedCards) c->disposeCard();
    zoomedCards.clear();
    lastZoomedCard.reset();
    lastCardClicked.reset();
    // Kept thumbnails may be off the stage, where removeChildren does not reach them, so they are
    // disposed of by themselves.
    for (auto& o : keptThumbs_) o->dispose();
    keptThumbs_.clear();
    elementsToClean.clear();
    removeChildren(true);
    removeCardInfo();
    VHScreenEx::unLoad();
}

}  // namespace vh
