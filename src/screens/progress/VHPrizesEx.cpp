/*
 * Shows the prizes of a match or a season in a pop-up over a dimmed still picture of the classic
 * layer. openPrizes makes the pop-up, gives it its id and then calls loadInformation, which parks
 * the mode until afterStart if the pop-up has not started yet. loadInformation lays out all the
 * labels with first texts and sends the requests; the answers then fill the labels by name and add
 * the cards. currentMode decides which texts, requests and prize lists apply. unLoad undoes what
 * was done outside the pop-up: the two layers on the GPU root and the hidden classic layer.
 */
#include "screens/progress/VHPrizesEx.h"

#include "core/GpuStarter.h"
#include "core/OwnerCallback.h"
#include "core/Vorhast.h"
#include "core/cardtypes/CardKinds.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/Texture.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/GpuParts.h"
#include "screens/common/Openers.h"
#include "screens/common/ScreenParts.h"
#include "screens/progress/RankingTables.h"
#include "utils/RequestText.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

// The pop-up, in design units.
constexpr float kW = 420;
constexpr float kH = 290;
constexpr float kPlateW = 205;
constexpr float kPlateH = 40;
constexpr float kLineH = 16;
constexpr float kTopPointsH = 13;
constexpr float kShadow = 9;
// Smaller than the nominal 13 points: the places' texts stand side by side
// in both languages and meet at that size.
constexpr float kPlaceSize = 11;
constexpr float kValueSize = 10;
constexpr float kTitleW = 180;
constexpr uint32_t kBlack = 0x000000;

// Where each of the first three places stands: the first in the middle and
// a little higher, the second at the left, the third at the right.
struct Place {
    // Completes the label names, as in "gold.2", and is compared with the first column of a match
    // answer.
    const char* number;
    const char* key;
    // Shown for a match only; a season has no such line.
    const char* topPoints;
    float x;
    float w;
    float titleY;
};
// The three columns touch but do not overlap: the second place covers 5 to 140, the first 140 to
// 280 and the third 280 to 415, within the width of 420.
constexpr Place kPlaces[] = {
    {"1", "1ST_POS", "+25", 140, 140, 62},
    {"2", "2ST_POS", "+15", 5, 135, 72},
    {"3", "3ST_POS", "+10", 280, 135, 72},
};

// Gives null for anything but "1", "2" and "3", which the callers use to skip other places.
const Place* placeOf(std::string_view number) {
    for (const Place& p : kPlaces) {
        if (number == p.number) return &p;
    }
    return nullptr;
}

std::shared_ptr<Texture> textureOf(Vorhast& app, std::string_view picture) {
    auto image = parts::gpuPackagedImage(app, picture);
    return image ? image->texture() : nullptr;
}

// The card is named "card.1" and its shadow "card.1.shadow"; setCardPrize finds the old pair by
// these names.
std::string cardName(std::string_view place) {
    std::string name = "card.";
    name += place;
    return name;
}

}  // namespace

VHPrizesEx::~VHPrizesEx() = default;

std::string VHPrizesEx::text(std::string_view key) const {
    // Without the application the key itself stands in for the text.
    return parentVorhast ? parentVorhast->getNlsString(key) : std::string(key);
}

void VHPrizesEx::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHPrizesEx");
}

// Builds only the parts that are the same for every mode. The title stays empty here, since
// loadInformation knows which one applies.
void VHPrizesEx::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // The close button reaches 13 units above the frame: it stays on the stage.
    parts::centreDialog(app, *this, kW, kH, 13);
    if (auto frame = parts::gpuPackagedImage(
            app, app.useLowQuality ? "dialogBackBigLow" : "dialogBackBig")) {
        frame->setName("background");
        parts::sizeTo(app, *frame, kW, kH);
        addChild(frame);
    }
    const float plateX = (kW - kPlateW) / 2;
    if (auto plate = parts::gpuPackagedImage(app, "dialogHeaderMed")) {
        plate->setName("titleBack");
        parts::sizeTo(app, *plate, kPlateW, kPlateH);
        plate->setPosition(app.scaleVNumber(plateX), app.scaleVNumber(-10));
        addChild(plate);
    }
    // The plate starts at (420 - 205) / 2 = 107.5, so the title stands at 107.5 + 12.5 - 5 = 115
    // across and -10 + 7.5 - 4 = -6.5 down.
    addLabel("titleLabel", "", 12, plateX + (kPlateW - kTitleW) / 2 - 5,
             -10 + (kPlateH - 25) / 2 - 4, kTitleW, 25);
    // addLabel makes every label black; the title is the one that needs white.
    if (auto title = std::dynamic_pointer_cast<BitmapTextField>(childByName("titleLabel"))) {
        title->setColor(0xFFFFFF);
    }
    auto close = parts::gpuPackagedButton(app, "btnCloseImgNormal", "btnCloseImgMo");
    close->setName("btnClose");
    parts::sizeTo(app, *close, 35, 35);
    // At 390 with a width of 35 the button also reaches five units past the right edge of the
    // frame.
    close->setPosition(app.scaleVNumber(kW - 30), app.scaleVNumber(-13));
    close->addListener(EventType::Triggered, self<VHPrizesEx>(),
                       [](VHPrizesEx& p, Event&) { p.btnExitClicked(); });
    addChild(close);
}

void VHPrizesEx::afterStart() {
    // Must be set before loadInformation is called, which would otherwise park the mode again and
    // never show it.
    started_ = true;
    if (auto mode = std::move(pendingMode_)) {
        // Moving from an optional leaves it engaged, so it has to be emptied by hand.
        pendingMode_.reset();
        loadInformation(*mode);
    }
}

// Takes positions and sizes in design units. A label of the same name is replaced, so calling it
// again for a name does not stack texts. The caller must have made sure that parentVorhast is set.
void VHPrizesEx::addLabel(const std::string& name, const std::string& t, float size, float x,
                          float y, float w, float h) {
    Vorhast& app = *parentVorhast;
    if (auto old = childByName(name)) removeChild(old, true);
    auto label = parts::gpuLabel(app, t, size, w, h, kBlack);
    label->setName(name);
    label->setPosition(app.scaleVNumber(x), app.scaleVNumber(y));
    addChild(label);
}

// Does nothing if there is no such label, so an answer may name a text that was not laid out.
void VHPrizesEx::setLabel(const std::string& name, const std::string& t) {
    if (auto l = std::dynamic_pointer_cast<BitmapTextField>(childByName(name))) l->setText(t);
}

// Puts a picture over the whole stage on the GPU root, not inside the pop-up. It therefore does
// not go away with the pop-up, and unLoad has to remove it. Returns null when there is no root.
std::shared_ptr<GpuImage> VHPrizesEx::rootLayer(std::shared_ptr<Texture> texture, const char* name,
                                                size_t at) {
    Vorhast& app = *parentVorhast;
    GpuStarter* root = app.gpuRoot();
    if (!root) return nullptr;
    auto layer = std::make_shared<GpuImage>(std::move(texture));
    layer->setName(name);
    layer->setPosition(0, 0);
    layer->setWidth(app.stageW);
    layer->setHeight(app.stageH);
    layer->setTouchable(false);
    // The index is held to the number of children, so that a root with fewer of them takes the
    // layer at its end.
    root->addChildAt(layer, static_cast<int>(std::min(at, root->children().size())));
    return layer;
}

// Takes effect once: after currentMode is set, further calls return at once, so the requests are
// not sent twice and the layers are not laid twice.
void VHPrizesEx::loadInformation(const std::string& mode) {
    if (!parentVorhast || isUnloaded || !currentMode.empty()) return;
    if (!started_) {
        // Laid over while the GPU layer is being made: a switch may still
        // drop the pop-up unstarted, and the classic layer must not stay
        // hidden behind one that never shows.
        pendingMode_ = mode;
        return;
    }
    Vorhast& app = *parentVorhast;
    currentMode = mode;

    // The classic layer as it looks now, under the dimmer; the layer itself
    // hides meanwhile.
    snapshot_ = parts::classicLayerTexture(app);
    // The picture has to be taken before this, while the layer still shows. hidClassic_ records
    // that this pop-up did the hiding, so that unLoad shows the layer again only in that case.
    if (!hidClassic_) {
        app.setVisible(false);
        hidClassic_ = true;
    }
    // Index 0 puts the still picture at the very bottom and index 1 the dimmer right above it,
    // both under whatever else the root holds.
    backAll_ = rootLayer(snapshot_, "VHPrizesEx_backAll", 0);
    backDisable_ = rootLayer(textureOf(app, "backDisabled"), "VHPrizesEx_backDisableSub", 1);

    // The lines of a place follow each other in steps of 16: for the first place the title is at
    // 62, the gold at 78 and, for a match, the points at 94.
    for (const Place& p : kPlaces) {
        const std::string title = std::string("- ") + text(p.key) + " -";
        addLabel(std::string("prize") + p.number + "Title", title, kPlaceSize, p.x, p.titleY, p.w,
                 kLineH);
        addLabel(std::string("gold.") + p.number, "1000", kValueSize, p.x, p.titleY + kLineH, p.w,
                 kLineH);
        if (isMatch()) {
            addLabel(std::string("top.") + p.number,
                     std::string(p.topPoints) + " " + text("TOP_POINTS"), kValueSize, p.x,
                     p.titleY + 2 * kLineH, p.w, kTopPointsH + 2);
        }
    }
    addLabel("prize4Title",
             " - " + text(isMatch() ? "MATCH_OTHERS_POS" : "SEASON_OTHERS_POS") + " - ", kPlaceSize,
             60, 246, 300, kLineH);
    // For a season this stays empty until seasonPrizesArrived finds a fourth gold value; for a
    // match the text is final.
    addLabel("txtGold4", isMatch() ? "+1 " + text("TOP_POINTS") : "", kValueSize, 60, 261, 300,
             kLineH);
    addLabel("explanation", text(isMatch() ? "MATCH_PRICES_EXPLAIN" : "SEASON_INFO_PRIZES"), 8, 30,
             30, 360, 26);

    auto me = self<VHPrizesEx>();
    if (isMatch()) {
        setLabel("titleLabel", text("MATCH_PRIZES"));
        const std::string id = withoutRequestSeparators(matchId);
        // With an id that is not a plain token no request goes out, and the pop-up stays open with
        // its first texts.
        if (!isPlainToken(id)) return;
        app.ask("match.getmatchprizes", "matchid=" + id, me,
                [](VHPrizesEx& s, const APIPackage& p) { s.matchPrizesArrived(p); });
        return;
    }
    setLabel("titleLabel",
             text(mode == kSeasonKingdom ? "SEASON_KINGDOM_PRIZES" : "SEASON_PRIZES"));
    const std::string season = withoutRequestSeparators(selectedSeason);
    if (!isPlainToken(season)) return;
    // Both season modes send the same request; the choice between the player's and the kingdom's
    // lists is made when the answer arrives.
    app.ask("top.rgetseasonprizes", "season=" + season, me,
            [](VHPrizesEx& s, const APIPackage& p) { s.seasonPrizesArrived(p); });
    app.ask("top.rseasondays", "", me,
            [](VHPrizesEx& s, const APIPackage& p) { s.daysArrived(p); });
}

// Each row holds the place, the gold and the card code, in that order. The place is read from the
// row, so the order of rows does not matter; short rows and places other than the first three are
// skipped.
void VHPrizesEx::matchPrizesArrived(const APIPackage& p) {
    for (int i = 0; i < p.getRowCnt(); ++i) {
        const APIPackage::Row* row = p.getRow(i);
        if (!row || row->size() < 3 || !placeOf((*row)[0])) continue;
        const std::string place((*row)[0]);
        setLabel("gold." + place, std::string((*row)[1]) + " " + text("GOLD_COINS"));
        setCardPrize(place, std::string((*row)[2]));
    }
}

void VHPrizesEx::seasonPrizesArrived(const APIPackage& p) {
    const bool kingdom = currentMode == kSeasonKingdom;
    const auto gold =
        progress::commaList(p.getParam(kingdom ? "clangoldprizes" : "goldprizes").value_or(""));
    const auto cardCodes =
        progress::commaList(p.getParam(kingdom ? "clancardprizes" : "cardprizes").value_or(""));
    // A list cut short fills what it has; the rest keeps its first text.
    for (size_t i = 0; i < std::size(kPlaces); ++i) {
        // Here the position in the list is the place: from the gold list "500,300,200,50" the
        // second place gets 300, and the 50 goes to the line for all other places below.
        const std::string place = kPlaces[i].number;
        if (i < gold.size()) setLabel("gold." + place, gold[i] + " " + text("GOLD_COINS"));
        if (i < cardCodes.size()) setCardPrize(place, cardCodes[i]);
    }
    if (gold.size() > 3) setLabel("txtGold4", gold[3] + " " + text("GOLD_COINS"));
}

void VHPrizesEx::daysArrived(const APIPackage& p) {
    std::string line = text("SEASON_START_DAYS");
    parts::replaceFirst(line, "%1", progress::seasonDays(p.getParam("days")));
    // The line is made only once the answer is there. It ends at 276 + 12 = 288, just inside the
    // frame's height of 290.
    addLabel("daysLabel", line, 9, 40, 276, 340, 12);
}

// Shows the prize card under the texts of its place and replaces one shown there before. The gold
// label must exist already, which means that loadInformation has laid the place out.
void VHPrizesEx::setCardPrize(const std::string& place, const std::string& code) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    const Place* at = placeOf(place);
    if (!at || !childByName("gold." + place)) return;
    const auto& services = app.cardViews();
    if (!services) return;
    // Only a power, a creature or an object has a view to show.
    if (!hasKnownKind(services->getCardDefinition(code))) return;
    const std::string name = cardName(place);
    for (const std::string& old : {name, name + ".shadow"}) {
        if (auto o = childByName(old)) {
            if (auto card = std::dynamic_pointer_cast<VHCardInstanceEx>(o)) {
                // Taken off the list before it is disposed of, or unLoad would dispose of the same
                // card a second time.
                std::erase(cards, card);
                card->disposeCard();
            }
            removeChild(o, true);
        }
    }
    auto card = makeCardView(services, code);
    card->contructCard(code);
    card->initMe();
    GpuHelper::scaleObject(&app, card.get());
    card->fixFontSizes();
    card->loadCardTexture();
    // For the first place this gives 62 + 32 + 5 = 99, and 112 for a match, where the line with
    // the points needs 13 more.
    const float top = at->titleY + 2 * kLineH + 5 + (isMatch() ? kTopPointsH : 0);
    // Centred by the card's own width, so it has to be built and scaled before this.
    card->setPosition(app.scaleVNumber(at->x + at->w / 2) - card->width() / 2,
                      app.scaleVNumber(top));
    card->fixFontSizes();
    card->setName(name);
    card->setTouchable(false);
    auto shadow = parts::gpuContentImage(app, "ext/card_shadow2.png");
    shadow->setName(name + ".shadow");
    shadow->setTouchable(false);
    // The shadow is laid out from the card's final position and size: 9 units out on each side, so
    // 18 more in width and height. It is added first so that the card is drawn over it.
    shadow->setPosition(card->x() - app.scaleVNumber(kShadow),
                        card->y() - app.scaleVNumber(kShadow));
    shadow->setWidth(card->width() + app.scaleVNumber(2 * kShadow));
    shadow->setHeight(card->height() + app.scaleVNumber(2 * kShadow));
    addChild(shadow);
    addChild(card);
    cards.push_back(card);
}

void VHPrizesEx::btnExitClicked() {
    if (!parentVorhast || isUnloaded) return;
    // Holds the pop-up alive to the end of the method, as removing it from its parent may drop the
    // last other reference.
    auto keep = self();
    endScreen(*this);
    removeFromParent();
}

void VHPrizesEx::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    // Both layers go before the snapshot is disposed of below, because backAll_ still draws that
    // texture.
    for (auto* layer : {&backAll_, &backDisable_}) {
        if (*layer) (*layer)->removeFromParent(true);
        layer->reset();
    }
    for (auto& card : cards) card->disposeCard();
    cards.clear();
    if (snapshot_) snapshot_->dispose();
    snapshot_.reset();
    pendingMode_.reset();
    // The callback is moved out and cleared before it is called, so it runs once even if it leads
    // back here. A moved-from function has no defined content, hence the explicit null.
    if (auto told = std::move(onClosed)) {
        onClosed = nullptr;
        told();
    }
    if (hidClassic_ && parentVorhast) parentVorhast->setVisible(true);
    hidClassic_ = false;
    VHScreenEx::unLoad();
}

// Returns null if the GPU screen is not available or could not be opened, and onClosed is then not
// handed to any pop-up that stays.
std::shared_ptr<ScreenBase> openPrizes(Vorhast& app, ScreenBase& opener, PrizesOf prizes,
                                       std::function<void()> onClosed) {
    if (!app.screenFactory().hasGpu("VHPrizesEx")) return nullptr;
    auto told = whileOwnerLives(opener, std::move(onClosed));
    auto popUp =
        app.transitionToEx<VHPrizesEx>(std::nullopt, "VHPrizesEx", true, [&](VHPrizesEx& p) {
            (prizes.mode == PrizesOf::Mode::Match ? p.matchId : p.selectedSeason) = prizes.id;
            p.onClosed = told;
        });
    if (!popUp) return nullptr;
    switch (prizes.mode) {
        case PrizesOf::Mode::Match:
            popUp->loadInformation(VHPrizesEx::kMatch);
            break;
        case PrizesOf::Mode::PlayerSeason:
            popUp->loadInformation(VHPrizesEx::kSeasonPlayer);
            break;
        case PrizesOf::Mode::KingdomSeason:
            popUp->loadInformation(VHPrizesEx::kSeasonKingdom);
            break;
    }
    return popUp;
}

}  // namespace vh
