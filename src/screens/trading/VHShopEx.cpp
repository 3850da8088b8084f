/*
 * Runs a shop of one carousel at a time, filled from server replies. The build asks for the
 * player's data, and the first answer, with no section shown yet, asks for the packs. Each list
 * reply goes through one routine that replaces the carousel and keeps the records of its items. A
 * touch on a cell picks its record by the cell's name, and Buy sends that record's code under the
 * rule of the active section. Each purchase outcome first ends the wait; a board or card back is
 * then marked as owned and its list asked for again, while a pack opens on its own screen.
 */
#include "screens/trading/VHShopEx.h"

#include <algorithm>
#include <cmath>

#include "core/OwnerCallback.h"
#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/GpuItemList.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/GpuParts.h"
#include "screens/common/Openers.h"
#include "screens/common/ScreenParts.h"
#include "screens/trading/TradingParts.h"
#include "screens/trading/VHShopPackBuyEx.h"
#include "utils/RequestText.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

using shop::Section;

// The item cell, in design units: the card-sized picture under a name
// label, a transparent back 30 larger each way.
constexpr float kPictureW = 95;
constexpr float kPictureH = 122;
constexpr float kNameH = 30;
constexpr float kBackW = 125;
constexpr float kBackH = 152;
// The selection frame stands out by this much on each side: 95 by 122 becomes 109 by 136, placed
// at 8, 23 in the cell.
constexpr float kFrame = 7;
constexpr float kSealH = 69;
// Counted from the picture's top edge, so the seal runs from 30 + 23 = 53 down to 122 in the cell.
constexpr float kSealTop = 23;
constexpr float kPriceH = 20;
constexpr float kGoldW = 17;
// Below the title plate, whose lower edge the names would otherwise
// cross; the pictures still end at the line under the carousel.
constexpr float kCarouselY = 38;
// Lets the picture show through the seal of a chosen board or card back; unselectPacks sets it to
// 1 again.
constexpr float kSelectedSealAlpha = 0.3f;

// Takes design units and scales them. Where a position comes from the stage's width it is already
// scaled, so callers pass 0 here and set x or the whole position afterwards; passing it in would
// scale it twice.
void place(Vorhast& app, DisplayObject& o, float x, float y, float w, float h) {
    o.setWidth(app.scaleVNumber(w));
    o.setHeight(app.scaleVNumber(h));
    o.setPosition(app.scaleVNumber(x), app.scaleVNumber(y));
}

}  // namespace

VHShopEx::VHShopEx(Vorhast* parent) : VHScreenEx(parent) {}
VHShopEx::~VHShopEx() = default;

// Without a parent the key itself is the text.
std::string VHShopEx::text(std::string_view key) const {
    return parentVorhast ? parentVorhast->getNlsString(key) : std::string(key);
}

void VHShopEx::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHShopEx");
}

// Uses parentVorhast unchecked, so callers test it first. The sizes go in as design units, and the
// name is what childByName later finds.
std::shared_ptr<BitmapTextField> VHShopEx::label(const std::string& name, const std::string& t,
                                                 float size, float w, float h, uint32_t color) {
    auto l = parts::gpuLabel(*parentVorhast, t, size, w, h, color);
    l->setName(name);
    return l;
}

std::shared_ptr<GpuButton> VHShopEx::button(const std::string& pictureName, const std::string& name,
                                            float w, float h, float x, float y,
                                            void (VHShopEx::*handler)()) {
    return trading::addButton(*this, pictureName, name, w, h, x, y, handler);
}

// Adds the fixed parts from back to front. No carousel is made here: it comes with the list reply
// that follows the player's data.
void VHShopEx::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    const float w = app.stageW;
    const float h = app.stageH;

    trading::addBackdrop(app, *this);
    if (auto plate = parts::gpuPackagedImage(app, "dialogHeaderMed")) {
        plate->setName("titleBack");
        parts::sizeTo(app, *plate, 185, 40);
        // Half of the plate's 185 units, which centres it; the title below uses half of its 165 in
        // the same way.
        plate->setPosition(w / 2 - s(92.5f), 0);
        plate->setTouchable(false);
        addChild(plate);
    }
    auto title = label("titleLabel", text("SHOP"), 15, 165, 25, 0xFFFFFF);
    title->setPosition(w / 2 - s(82.5f), s(6));
    addChild(title);

    button("ext/btn_exit.png", "btnExit", 40, 40, s(4), s(1), &VHShopEx::btnExitClicked);
    auto exitLabel = label("txtExit", text("BACK"), 10, 60, 14, 0xFFFFFF);
    exitLabel->setPosition(s(-6), s(40));
    addChild(exitLabel);

    // The gold counter at the top right, whatever the stage's width.
    const float goldX = w - s(150);
    if (auto plate = parts::gpuPackagedImage(app, "logingBackControls")) {
        plate->setName("goldBack");
        plate->setTouchable(false);
        place(app, *plate, 0, 0, 80, 18);
        plate->setPosition(goldX + s(20), s(10));
        addChild(plate);
    }
    auto pile = parts::gpuContentImage(app, "ext/goldpile.png");
    pile->setName("goldPile");
    pile->setTouchable(false);
    place(app, *pile, 0, 0, 17, 20);
    pile->setPosition(goldX, s(9));
    addChild(pile);
    goldLabel_ = label("goldLabel", "", 13, 80, 18, 0xFFFFFF);
    goldLabel_->setPosition(goldX + s(20), s(10));
    addChild(goldLabel_);
    // Shows the gold known so far; playerInfoArrived writes it again when the fresh amount is in.
    showGold();

    // x is in stage pixels here, with the right fade flush with the stage's edge, so it is set
    // after place. bringUpDegrades finds both fades by these names.
    for (const auto& [file, name, x] : {std::tuple{"ext/brown_degrade_l.png", "degradeLeft", 0.f},
                                        {"ext/brown_degrade.png", "degradeRight", w - s(40)}}) {
        auto fade = parts::gpuContentImage(app, file);
        fade->setName(name);
        fade->setTouchable(false);
        place(app, *fade, 0, 25, 40, 200);
        fade->setX(x);
        addChild(fade);
    }
    if (auto line = parts::gpuPackagedImage(app, "backOpaque")) {
        line->setName("separator");
        line->setTouchable(false);
        line->setPosition(0, s(190));
        line->setWidth(w);
        // Never thinner than one pixel: at a scale of 0.5 the unit would be half a pixel, and 1 is
        // used.
        line->setHeight(std::max(1.f, s(1)));
        addChild(line);
    }
    auto plate = parts::gpuContentImage(app, "ext/backEngraje.png");
    plate->setName("descBack");
    plate->setTouchable(false);
    place(app, *plate, 0, 192, 280, 60);
    plate->setX(w / 2 - s(140));
    addChild(plate);
    description_ = label("descLabel", text("SHOP_SELECT_ITEM"), 13, 260, 40, 0xFFFFFF);
    description_->setWordWrap(true);
    description_->setPosition(w / 2 - s(130), s(196));
    addChild(description_);

    buyButton_ = button("ext/backbutton.png", "btnBuy", 80, 25, w / 2 - s(40), s(238),
                        &VHShopEx::btnBuyPackClicked);
    buyLabel_ = label("txtBuy", text("BUY_ITEM"), 13, 80, 20, 0xFFFFFF);
    buyLabel_->setPosition(w / 2 - s(40), s(240));
    addChild(buyLabel_);
    // Buy stays hidden until selectItem finds something that can be bought.
    setBuyShown(false);

    // At the widest stage the design is 312 units high: the row stands
    // partly on the footer so that it clears Buy.
    const float rowY = h - s(47);
    // With 312 units of height the row runs from 265 to 300, just under Buy, which ends at 238 +
    // 25 = 263. The x values are scaled already: they leave 20 units at either side and centre the
    // middle button.
    const struct {
        const char* key;
        const char* name;
        float x;
        void (VHShopEx::*handler)();
    } sections[] = {
        {"BOARDS", "btnBoards", s(20), &VHShopEx::btnBoardsClicked},
        {"PACKS", "btnPacks", w / 2 - s(50), &VHShopEx::btnBuyPacksClicked},
        {"BACKCARDS", "btnBackCards", w - s(120), &VHShopEx::btnBackCardClicked},
    };
    for (const auto& b : sections) {
        button("ext/backbutton_purple.png", b.name, 100, 35, b.x, rowY, b.handler);
        // Inside the button's rounded ends.
        auto l = label(std::string(b.name) + "Label", text(b.key), 15, 86, 25, 0xFFFFFF);
        GpuHelper::fitLabel(app, *l, 9);
        l->setPosition(b.x + s(7), rowY + s(5));
        addChild(l);
    }

    fetchPlayerInfo();
    // The tutorial step is launched at player level 2 only, and only while it is not marked as
    // done.
    if (app.globalPlayerLevel == 2 && VHTutorialMsg::isStepDone(kTutorialStep) < 1) {
        launchTutorialStep(kTutorialStep);
    }
}

void VHShopEx::showGold() {
    if (goldLabel_ && parentVorhast) {
        goldLabel_->setText(std::to_string(parentVorhast->globalPlayerGold));
    }
}

// Button and label are separate children, so they must change together. The checks cover calls
// made before both exist, as well as those after unLoad has let them go.
void VHShopEx::setBuyShown(bool shown) {
    if (buyButton_) buyButton_->setVisible(shown);
    if (buyLabel_) buyLabel_->setVisible(shown);
}

void VHShopEx::showText(const std::string& t) {
    if (!description_ || !parentVorhast) return;
    // Back to full size before fitting: a long description may have shrunk the label, and the next
    // short one would stay small.
    description_->setFontSize(13);
    description_->setText(t);
    GpuHelper::fitLabel(*parentVorhast, *description_, 8);
}

void VHShopEx::showPrompt(const std::string& key) {
    showText(text(key));
}

// ----- requests and replies

void VHShopEx::fetchPlayerInfo() {
    if (!parentVorhast || isUnloaded) return;
    // The answer carries the owned boards and card backs, against which buildCell and selectItem
    // check each code. It is asked for again after a board or card back is bought and when the
    // pack opening closes.
    parentVorhast->ask("player.getplayerinfo", "getreserveid=1&getboards=1&getcardbacks=1",
                       self<VHShopEx>(), &VHShopEx::playerInfoArrived);
}

void VHShopEx::requestList(Section section) {
    if (!parentVorhast || isUnloaded) return;
    const shop::SectionRules& r = shop::rulesOf(section);
    // The section travels with the request, so the reply is built as what was asked for, even if
    // another section is active when it arrives.
    parentVorhast->ask(r.listRule, "", self<VHShopEx>(),
                       [section](VHShopEx& s, const APIPackage& p) { s.listArrived(section, p); });
}

void VHShopEx::requestPacks() {
    requestList(Section::Packs);
}
void VHShopEx::requestBoards() {
    requestList(Section::Boards);
}
void VHShopEx::requestCardBacks() {
    requestList(Section::CardBacks);
}

void VHShopEx::playerInfoArrived(const APIPackage& p) {
    // The global step has just written the gold of this answer.
    showGold();
    // A list missing from the answer leaves the one held as it was.
    if (auto boards = p.getParam("boards")) currentBoards = *boards;
    if (auto backs = p.getParam("cardbacks")) currentCardBacks = *backs;
    // activeSection is empty only until the first list has been loaded. Later answers, such as the
    // one after a purchase, therefore refresh gold and ownership without throwing the player back
    // to the packs.
    if (!activeSection) requestPacks();
}

void VHShopEx::listArrived(Section section, const APIPackage& p) {
    switch (section) {
        case Section::Packs:
            loadPacks(p);
            break;
        case Section::Boards:
            loadBoards(p);
            break;
        case Section::CardBacks:
            loadBackCards(p);
            break;
    }
}

// ----- sections

void VHShopEx::loadPacks(const APIPackage& reply) {
    loadSection(Section::Packs, reply);
}
void VHShopEx::loadBoards(const APIPackage& reply) {
    loadSection(Section::Boards, reply);
}
void VHShopEx::loadBackCards(const APIPackage& reply) {
    loadSection(Section::CardBacks, reply);
}

// The counterpart of the attach in loadSection: the scroller leaves the clock while the list can
// still name it. Does nothing harmful when no list is there, as on the first load. The last choice
// is not cleared here.
void VHShopEx::unloadList() {
    if (list && parentVorhast) {
        if (AnimClock* clock = parentVorhast->gpuAnimClock().get()) {
            clock->remove(list->scroller().get());
        }
    }
    if (itemsHold) itemsHold->removeFromParent(true);
    list.reset();
    itemsHold.reset();
}

// The carousel is added after the fades and would cover them; adding them again puts them in
// front.
void VHShopEx::bringUpDegrades() {
    for (const char* n : {"degradeLeft", "degradeRight"}) {
        if (auto o = childByName(n)) addChild(o);
    }
}

// Replaces the carousel with the items of one reply. An empty reply still makes the section
// active, with an empty list and the prompt.
void VHShopEx::loadSection(Section section, const APIPackage& reply) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    const shop::SectionRules& rules = shop::rulesOf(section);
    activeSection = rules.code;
    unloadList();
    // lastPackClickedString outlives the list it came from, so hiding Buy is what keeps an item of
    // the former section from being sent.
    setBuyShown(false);
    showPrompt("SHOP_SELECT_ITEM");
    // The two vectors run in parallel: selectItem finds an index in packTypes and reads
    // packTypesDesc with it. They must be cleared and filled together.
    packTypes.clear();
    packTypesDesc.clear();

    itemsHold = std::make_shared<Container>();
    itemsHold->setName("itemsHold");
    itemsHold->setY(app.scaleVNumber(kCarouselY));
    list = GpuItemList::create();
    list->setName("list");
    itemsHold->addChild(list);
    addChild(itemsHold);

    const std::vector<shop::Item> items = shop::itemsOf(reply);
    std::shared_ptr<DisplayObject> only;
    for (const shop::Item& item : items) {
        packTypes.push_back(item.record);
        packTypesDesc.push_back(item.code + "@" + item.description);
        auto cell = buildCell(section, item);
        // The step equals the width of a cell's back, 125, so cells touch and their 95 wide
        // pictures stand 30 apart.
        list->addItem(cell, app.scaleVNumber(kCellW));
        only = cell;
    }
    // A lone pack is chosen for the player. This has to follow the prompt and the hiding of Buy
    // above, which would otherwise undo what the selection shows. With several items nothing is
    // chosen.
    if (section == Section::Packs && items.size() == 1) setSelectedPack(only);

    if (AnimClock* clock = app.gpuAnimClock().get()) clock->attach(list->scroller());
    itemsHold->setX(app.stageW / 2 - app.scaleVNumber(kPictureW) / 4);
    // Starts in the middle unless itemBought saved a position; -1 means none is saved. A saved 0.8
    // brings the boards back at 0.8 once, and the next load starts at 0.5 again. A value that is
    // not finite becomes 0.5, and others are held within 0 and 1. Packs neither use nor clear the
    // saved position.
    float at = 0.5f;
    if (section != Section::Packs && currentXPerc != -1) {
        at = std::clamp(std::isfinite(currentXPerc) ? currentXPerc : 0.5f, 0.f, 1.f);
        currentXPerc = -1;
    }
    list->scroller()->setPercent(at, true);
    bringUpDegrades();

    // The success message waits for the reloaded list, so the bought item already shows as owned
    // behind it. The flag is cleared first, so one purchase gives one message.
    if (section != Section::Packs && showSucessBuy) {
        showSucessBuy = false;
        showDialogInfo(text("ITEM_BUYED_SUCCESS"));
    }
}

// The cell is named after the item's code, by which selectItem finds the record, and its parts are
// later looked up by name. Renaming any of them breaks the selection or the owned look. Needs
// parentVorhast, which loadSection has checked.
std::shared_ptr<DisplayObject> VHShopEx::buildCell(Section section, const shop::Item& item) {
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    auto cell = std::make_shared<Container>();
    cell->setName(item.code);
    // The picture's offset inside a cell, 15 and 30 units, the same for each cell.
    // selectedPicturePlace adds it to the cell's place.
    xDiff = s((kBackW - kPictureW) / 2);
    yDiff = s(kNameH);

    if (auto back = parts::gpuPackagedImage(app, "backTrans")) {
        back->setName("back");
        place(app, *back, 0, 0, kBackW, kBackH);
        cell->addChild(back);
    }
    // Added before the shadow and the picture, so they lie over its inside. It stays hidden until
    // the cell is chosen.
    if (auto frame = parts::gpuPackagedImage(app, "selectedUnit")) {
        frame->setName("selected");
        frame->setTouchable(false);
        place(app, *frame, (kBackW - kPictureW) / 2 - kFrame, kNameH - kFrame,
              kPictureW + 2 * kFrame, kPictureH + 2 * kFrame);
        frame->setVisible(false);
        cell->addChild(frame);
    }
    auto shadow = parts::gpuContentImage(app, "ext/card_shadow2.png");
    shadow->setName("shadow");
    shadow->setTouchable(false);
    place(app, *shadow, (kBackW - kPictureW) / 2, kNameH, 104, 131);
    cell->addChild(shadow);

    std::optional<std::string> pictureName;
    // Packs bring the name of their picture with them; for boards and card backs it is formed from
    // the code, with a folder and an ending for each section.
    switch (section) {
        case Section::Packs:
            pictureName = shop::contentPicture("ext/", item.picture);
            break;
        case Section::Boards:
            pictureName = shop::contentPicture("ext/boards/", item.code, "_item.jpg");
            break;
        case Section::CardBacks:
            pictureName = shop::contentPicture("ext/cardbacks/", item.code, "_d.png");
            break;
    }
    auto pack = trading::pictureOrPlaceholder(app, pictureName);
    pack->setName("pack");
    pack->setTouchable(false);
    place(app, *pack, (kBackW - kPictureW) / 2, kNameH, kPictureW, kPictureH);
    cell->addChild(pack);

    // The frame around the picture reaches into the label's lower part.
    auto name = label("name", item.name, 13, kPictureW, kNameH - kFrame, 0x000000);
    GpuHelper::fitLabel(app, *name, 8);
    name->setPosition(xDiff, 0);
    cell->addChild(name);

    const bool packs = section == Section::Packs;
    auto seal = trading::pictureOrPlaceholder(app, shop::contentPicture("ext/", item.seal));
    seal->setName("seal");
    seal->setTouchable(false);
    // Packs get a seal from 16 to 110, ending with the picture's right edge. The others get one
    // from 12 to 112, slightly wider than the picture, which spans 15 to 110.
    const float sealX = (kBackW - kPictureW) / 2 + (packs ? 1 : -3);
    place(app, *seal, sealX, kNameH + kSealTop, packs ? 94 : 100, kSealH);
    cell->addChild(seal);

    auto price = label("price", item.price, 13, kPictureW, kPriceH, 0xFFFFFF);
    GpuHelper::fitLabel(app, *price, 8);
    // Measured after the fitting, which can change the text's width.
    const Rect bounds = price->textBounds();
    const float textW = std::min(kPictureW, bounds.width);
    // The plate is sized to the text, with 30 more for the pile and the margins, and centred in
    // the cell. A text 40 wide gives a plate of 70, from 27.5 to 97.5.
    const float plateW = textW + 30;
    const float plateX = kBackW / 2 - plateW / 2;
    // 30 + 122 - 20 - 6 = 126, so the plate ends 6 units above the picture's lower edge.
    const float priceY = kNameH + kPictureH - kPriceH - 6;
    if (auto plate = parts::gpuPackagedImage(app, "logingBackControls")) {
        plate->setName("priceBack");
        plate->setTouchable(false);
        place(app, *plate, plateX, priceY, plateW, kPriceH);
        cell->addChild(plate);
    }
    auto gold = parts::gpuContentImage(app, "ext/goldpile.png");
    gold->setName("priceGold");
    gold->setTouchable(false);
    place(app, *gold, plateX, priceY, kGoldW, kPriceH);
    cell->addChild(gold);
    // Shifted right by half the pile's width. In the example above the label's middle falls at 71,
    // which is the middle of the plate's free part, from 44.5 to 97.5.
    price->setPosition(xDiff + s(kGoldW / 2), s(priceY));
    cell->addChild(price);

    const std::string& owned = section == Section::Boards ? currentBoards : currentCardBacks;
    // Packs can be bought again and again, so they are never checked. An owned item loses its seal
    // and its price.
    if (!packs && shop::isOwned(owned, item.code)) {
        // Visibility is also the mark that later code reads: selectItem and unselectPacks change
        // the alpha of visible seals only, so this one does not come back.
        seal->setVisible(false);
        seal->setAlpha(0);
        for (const char* n : {"priceBack", "priceGold", "price"}) {
            if (auto o = cell->childByName(n)) o->setVisible(false);
        }
    }

    // The listener belongs to the cell, so it holds the cell weakly; a shared pointer would make
    // the cell keep itself alive. Only a touch that ends without being cancelled chooses.
    cell->addListener(EventType::Touch, self<VHShopEx>(),
                      [weak = std::weak_ptr<DisplayObject>(cell)](VHShopEx& shop, Event& e) {
                          if (e.phase != TouchPhase::Ended || e.cancelled) return;
                          if (auto c = weak.lock()) shop.cellTouched(c);
                      });
    return cell;
}

// ----- selection

void VHShopEx::cellTouched(const std::shared_ptr<DisplayObject>& cell) {
    // activeSection holds the section's code as text; with none set, or one without rules, the
    // touch is ignored.
    const shop::SectionRules* r = activeSection ? shop::rulesOf(*activeSection) : nullptr;
    if (!r) return;
    switch (r->section) {
        case Section::Packs:
            onListItemTouch(cell);
            break;
        case Section::Boards:
            onBoardTouch(cell);
            break;
        case Section::CardBacks:
            onCardBackTouch(cell);
            break;
    }
}

void VHShopEx::onListItemTouch(const std::shared_ptr<DisplayObject>& cell) {
    setSelectedPack(cell);
}

void VHShopEx::onBoardTouch(const std::shared_ptr<DisplayObject>& cell) {
    selectItem(cell, false);
}

void VHShopEx::onCardBackTouch(const std::shared_ptr<DisplayObject>& cell) {
    selectItem(cell, false);
}

void VHShopEx::setSelectedPack(const std::shared_ptr<DisplayObject>& cell) {
    selectItem(cell, true);
}

void VHShopEx::unselectObjects() {
    if (!list) return;
    for (const auto& c : list->items()) {
        if (auto* cell = dynamic_cast<Container*>(c.get())) {
            if (auto f = cell->childByName("selected")) f->setVisible(false);
        }
    }
}

// Used for boards and card backs, whose seals are dimmed by a selection. Packs never have theirs
// dimmed, so for them unselectObjects is enough.
void VHShopEx::unselectPacks() {
    unselectObjects();
    if (!list) return;
    for (const auto& c : list->items()) {
        if (auto* cell = dynamic_cast<Container*>(c.get())) {
            if (auto seal = cell->childByName("seal"); seal && seal->visible()) seal->setAlpha(1);
        }
    }
}

// Marks the cell, remembers its record for Buy and shows its description. An owned item is marked
// and remembered too, but Buy stays hidden.
void VHShopEx::selectItem(const std::shared_ptr<DisplayObject>& c, bool packs) {
    auto* cell = dynamic_cast<Container*>(c.get());
    if (!cell || isUnloaded) return;
    packs ? unselectObjects() : unselectPacks();
    if (auto f = cell->childByName("selected")) f->setVisible(true);
    lastPackClicked = c;
    const std::string& code = cell->name();
    // The size stands for "not found", which gives an empty record and an empty description below.
    // If a code occurs twice, the first record counts.
    size_t index = packTypes.size();
    for (size_t i = 0; i < packTypes.size(); ++i) {
        if (shop::recordField(packTypes[i], 0) == code) {
            index = i;
            break;
        }
    }
    lastPackClickedString = index < packTypes.size() ? packTypes[index] : std::string();
    const std::string description =
        index < packTypesDesc.size()
            ? shop::itemDescription(shop::descriptionOf(packTypesDesc[index]))
            : std::string();
    if (!packs) {
        if (auto seal = cell->childByName("seal"); seal && seal->visible()) {
            seal->setAlpha(kSelectedSealAlpha);
        }
        const std::string& owned = activeSection == std::optional<std::string>("BOARDS")
                                       ? currentBoards
                                       : currentCardBacks;
        // Leaves before the description is shown: an owned item gets the notice in its place.
        if (shop::isOwned(owned, code)) {
            setBuyShown(false);
            showPrompt("ITEM_ALREADY_AQUIRED");
            return;
        }
    }
    setBuyShown(true);
    showText(description);
}

// ----- buttons

void VHShopEx::btnBuyPacksClicked() {
    requestPacks();
    bringUpDegrades();
}

void VHShopEx::btnBoardsClicked() {
    // Blocked while the tutorial box is up. The packs button has no such check, because the
    // tutorial step ends with the purchase of a pack.
    if (!allowClicks) return;
    requestBoards();
    bringUpDegrades();
}

void VHShopEx::btnBackCardClicked() {
    if (!allowClicks) return;
    requestCardBacks();
    bringUpDegrades();
}

void VHShopEx::showBuying() {
    showDialogWait(text("BUYING_ITEM"), true);
}

void VHShopEx::btnBuyPackClicked() {
    // A hidden Buy must not send: the remembered record may be of an owned item or of a list that
    // has been replaced.
    if (!parentVorhast || isUnloaded || !buyButton_ || !buyButton_->visible()) return;
    const shop::SectionRules* r = activeSection ? shop::rulesOf(*activeSection) : nullptr;
    if (!r) return;
    Vorhast& app = *parentVorhast;
    const std::string code = shop::recordField(lastPackClickedString, 0);
    // A code that would change the request, or is no plain token, names
    // nothing the server sells.
    if (withoutRequestSeparators(code) != code || !isPlainToken(code)) return;
    app.playSound("btnLPressed");
    showBuying();
    auto me = self<VHShopEx>();
    // Kept so that purchaseLate can tell which request went unanswered.
    purchaseRule_ = r->buyRule;
    // Started before the request goes out, so that any answer finds the wait in place and can end
    // it. Started afterwards, it could outlast an answer that had already come.
    purchaseWait_ = replyWait(app.timers(), me, &VHShopEx::purchaseLate);
    switch (r->section) {
        case Section::Packs:
            // The step counts as done when Buy is pressed, whatever the server answers.
            // showButtons is static, so it can be set before the pack opening exists.
            if (activeTutorialStep == kTutorialStep) {
                tutorialStepDone(kTutorialStep);
                VHShopPackBuyEx::showButtons = false;
            }
            app.ask(r->buyRule, r->buyKey + code, me, &VHShopEx::packBought);
            break;
        case Section::Boards:
        case Section::CardBacks: {
            const Section section = r->section;
            app.ask(r->buyRule, r->buyKey + code, me,
                    [section](VHShopEx& s, const APIPackage& p) { s.itemBought(section, p); });
            break;
        }
    }
}

// Each outcome, be it an answer, a refusal or silence, passes through here first. Dropping the
// timer keeps purchaseLate from following an answer, and the waiting dialog goes before another
// one is shown.
void VHShopEx::purchaseAnswered() {
    purchaseWait_.reset();
    closeDialogWait();
}

void VHShopEx::purchaseLate() {
    // An empty purchaseWait_ means that the purchase has been settled already.
    if (!parentVorhast || !purchaseWait_) return;
    Vorhast& app = *parentVorhast;
    parts::dropSilentServer(app, weak_from_this(), purchaseRule_);
    purchaseAnswered();
    // The item stays chosen: Buy tries again.
    showDialogInfo(app.getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHShopEx::packBought(const APIPackage& p) {
    purchaseAnswered();
    if (!parentVorhast) return;
    // Here success is told by the reply being a collection, not by rc as in itemBought. A
    // refusal's error code completes the key of the message.
    if (!p.isCollection()) {
        showDialogInfo(text("VHBuyCards." + p.getParam("error").value_or("")));
        return;
    }
    // Stored before the opening is made, so the cards are in place from its start.
    lastPkgRcv = p;
    auto me = self<VHShopEx>();
    auto opening = openPackOpening(*parentVorhast, me);
    // Held weakly: the shop does not keep the opening alive, and packOpening gives null once it is
    // gone. The gold is asked for again in subwindowClosed.
    opening_ = opening;
}

void VHShopEx::itemBought(Section section, const APIPackage& p) {
    purchaseAnswered();
    if (!parentVorhast) return;
    if (!p.rc()) {
        showDialogInfo(text("VHBuyCards." + p.getParam("error").value_or("")));
        return;
    }
    Vorhast& app = *parentVorhast;
    showSucessBuy = true;
    app.playSound("coins");
    // Read now, while the old carousel still stands; the reply to the request below replaces it.
    currentXPerc = carouselPercent();
    // The code is appended to the owned list at once: "A,B" becomes "A,B,C". Cells check ownership
    // only when they are built, so the reloaded list must find the code there even if it arrives
    // before the fresh player data, which then overwrites the text.
    const std::string code = shop::recordField(lastPackClickedString, 0);
    (section == Section::Boards ? currentBoards : currentCardBacks) += "," + code;
    requestList(section);
    bringUpDegrades();
    fetchPlayerInfo();
}

float VHShopEx::carouselPercent() const {
    return list ? list->scroller()->percent() : 0.f;
}

// Adds up the offsets from the cell to the screen. At scale 1, a cell at 250 in content scrolled
// to -100, with itemsHold at 216.25, gives 250 - 100 + 216.25 + 15 = 381.25. The content's y is
// left out, as the list moves sideways. Without a selection or a list the result is a default
// Point.
Point VHShopEx::selectedPicturePlace() const {
    if (!lastPackClicked || !list || !itemsHold) return {};
    return {lastPackClicked->x() + list->content().x() + itemsHold->x() + xDiff,
            lastPackClicked->y() + itemsHold->y() + yDiff};
}

void VHShopEx::subwindowClosed() {
    if (!parentVorhast || isUnloaded) return;
    // A section is active by now, so the answer refreshes the gold and the owned lists and leaves
    // the carousel alone.
    fetchPlayerInfo();
}

void VHShopEx::lateCardAnswer(const APIPackage& reply) {
    // Only a refusal is reported; its texts are under the deck's keys, not those of the purchase.
    if (!parentVorhast || isUnloaded || reply.rc()) return;
    showDialogInfo(text("VHDeck." + reply.getParam("error").value_or("")));
}

void VHShopEx::btnExitClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    openHub(*parentVorhast, "VHShopEx");
}

// ----- tutorial

void VHShopEx::launchTutorialStep(const std::string& code) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (code == kTutorialStep && VHTutorialMsg::isStepDone(code) == 0 &&
        app.screenFactory().hasClassic("VHTutorialMsg")) {
        if (auto box = app.transitionTo<VHTutorialMsg>(std::nullopt, "VHTutorialMsg")) {
            box->msgW = 170;
            box->msgH = 150;
            box->showOk = false;
            box->showSkip = true;
            box->msgText = app.getNlsString(code);
            box->owner = self();
            box->setStepCode(code);
            box->showTutorial();
            box->setPosition(app.scaleVNumber(5), app.scaleVNumber(30));
            // Set only once the box exists. Without a box there would be nothing to finish or
            // skip, and the boards and card backs would stay locked.
            allowClicks = false;
        }
    }
    ScreenBase::launchTutorialStep(code);
}

// Codes of other steps are ignored. Otherwise this unlocks the sections, takes the box away and
// clears the step, so the next purchase is an ordinary one.
void VHShopEx::tutorialStepDone(const std::string& code) {
    if (code != kTutorialStep) return;
    allowClicks = true;
    if (parentVorhast) parentVorhast->unloadScreen("VHTutorialMsg");
    activeTutorialStep.reset();
}

// Skipping has to unlock the sections as well, since tutorialStepDone may then never run.
void VHShopEx::tutorialSkipped() {
    allowClicks = true;
    activeTutorialStep.reset();
    ScreenBase::tutorialSkipped();
}

void VHShopEx::unLoad() {
    if (isUnloaded) return;
    // Holds the screen until the method ends, as the steps below may let go of the last other
    // reference to it.
    auto keep = self();
    // No late purchase message may come once the screen is going.
    purchaseWait_.reset();
    // Done before the base class unloads, because taking the scroller off the clock needs
    // parentVorhast.
    unloadList();
    lastPackClicked.reset();
    description_.reset();
    goldLabel_.reset();
    buyButton_.reset();
    buyLabel_.reset();
    VHScreenEx::unLoad();
}

}  // namespace vh
