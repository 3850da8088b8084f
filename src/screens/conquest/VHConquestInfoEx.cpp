/*
 * Shows a pop-up about one conquest construction and lets the player take or abandon a village.
 * startAnim places the panel and its empty title, and must run before intializeConstruction, which
 * draws what the built-in table and the map's last status know and then asks the server for the
 * rest. statusArrived fills in the costs, owner and siege lines and decides which action, if any,
 * the player may take. action_ and waiting_ then steer the button until the answer comes back
 * through landlordAnswered. Closing the pop-up hands control back to the map.
 */
#include "screens/conquest/VHConquestInfoEx.h"

#include <algorithm>

#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/GpuParts.h"
#include "screens/conquest/ConquestTables.h"
#include "screens/conquest/VHConquestMapEx.h"
#include "utils/RequestText.h"
#include "utils/TextNumbers.h"

namespace vh {

namespace {

// Sizes and places are in panel units; s() turns them into stage units when a part is placed.
constexpr float kPanelW = 400;
constexpr float kPanelH = 270;
constexpr float kIcon = 15;
constexpr float kPlateOverhang = 14;
constexpr float kPictureY = 66;
constexpr float kLine = 16;
constexpr uint32_t kInk = 0x000000;
constexpr uint32_t kSiegeRed = 0x910000;
constexpr uint32_t kPeaceGreen = 0x003800;
// Stands in each cost line until statusArrived overwrites it.
constexpr const char* kPlaceholder = "200";

// The server writes "null" for a village nobody holds.
std::optional<std::string> landlordOf(const APIPackage& p) {
    // A missing, an empty and a "null" owner all become nullopt, so callers need a single test for
    // "nobody".
    auto owner = p.getParam("owner");
    if (!owner || owner->empty() || *owner == "null") return std::nullopt;
    return owner;
}

// value doubles as the name of the text child, by which statusArrived finds the line again; field
// is the reply's parameter and unit the key of the translated word behind the number.
struct Cost {
    const char* value;
    const char* field;
    const char* unit;
    int column;
    int row;
};
// intializeConstruction walks this table with the same index as its two icon arrays, so a
// reordered or added row needs the same change there.
constexpr Cost kCosts[] = {
    {"siegeTimeCost", "time_cost", "MINUTES", 0, 0},
    {"siegeFoodCost", "food_cost", "FOOD", 1, 0},
    {"siegeIronCost", "iron_cost", "IRON", 2, 0},
    {"siegeGoldCost", "gold_cost", "GOLD", 0, 1},
    {"siegeLumberCost", "lumber_cost", "LUMBER", 1, 1},
    {"siegeStoneCost", "stone_cost", "STONE", 2, 1},
};

}  // namespace

VHConquestInfoEx::VHConquestInfoEx(Vorhast* parent) : VHScreenEx(parent) {
    // The permission's answer is heard and dropped: the pop-up is the
    // listener while open, and the map beneath hears its own asks.
    replies.on("city.setconstructionallows", [](const APIPackage&) {});
}

VHConquestInfoEx::~VHConquestInfoEx() = default;

// Without a parent the number comes back unscaled, so a call is still valid then.
float VHConquestInfoEx::s(float v) const {
    return parentVorhast ? parentVorhast->scaleVNumber(v) : v;
}

// With "Level", "10" and "19" the text is "Level: (10/19)". The bounds stay strings, so one the
// reply lacks is simply left blank.
std::string VHConquestInfoEx::levelIntervalText(const std::string& label,
                                                const std::string& minLevel,
                                                const std::string& maxLevel) {
    return label + ": (" + minLevel + "/" + maxLevel + ")";
}

// Takes x, y and w in panel units measured from the panel's corner, so px_ and py_ must be set
// already, and callers check parentVorhast first. Every call adds a new child; text that changes
// later is found again by its name rather than drawn with a second call.
std::shared_ptr<BitmapTextField> VHConquestInfoEx::line(const std::string& name,
                                                        const std::string& text, float size,
                                                        float x, float y, float w, uint32_t color,
                                                        bool centred) {
    auto field = parts::gpuLabel(*parentVorhast, text, size, w, size + 6, color);
    if (!centred) field->setHAlign(HAlign::Left);
    field->setWordWrap(false);
    field->setName(name);
    field->setPosition(px_ + s(x), py_ + s(y));
    addChild(field);
    return field;
}

// Sets px_ and py_ before anything else is placed, since every later part is offset from them.
void VHConquestInfoEx::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    setName(kName);
    app.playSound("popUp");
    px_ = (app.stageW - s(kPanelW)) / 2;
    // The title plate hangs over the top edge and must stay on the stage.
    py_ = std::max((app.stageH - s(kPanelH)) / 2, s(kPlateOverhang));
    // Parts are added from back to front: background, title plate, title text, buttons. A packaged
    // image may come back null, in which case the panel goes on without it.
    if (auto back = parts::gpuPackagedImage(
            app, app.useLowQuality ? "dialogBackBigLow" : "dialogBackBig")) {
        back->setName("back");
        parts::sizeTo(app, *back, kPanelW, kPanelH);
        back->setPosition(px_, py_);
        addChild(back);
    }
    if (auto plate = parts::gpuPackagedImage(app, "dialogHeaderMed")) {
        plate->setName("titleBack");
        parts::sizeTo(app, *plate, 280, 42);
        plate->setPosition(px_ + s((kPanelW - 280) / 2), py_ - s(kPlateOverhang));
        plate->setTouchable(false);
        addChild(plate);
    }
    // Left empty here because the construction is not known yet; intializeConstruction finds the
    // field by name and sets its text.
    line("titleLabel", "", 15, (kPanelW - 260) / 2, -5, 260, 0xFFFFFF, true);
    // Both corner buttons share this set-up. The listener captures the action by value because it
    // fires long after this call's arguments are gone.
    const auto button = [&](const char* picture, const char* down, const char* name, float x,
                            float size, void (VHConquestInfoEx::*action)()) {
        auto b = parts::gpuPackagedButton(app, picture, down);
        b->setName(name);
        parts::sizeTo(app, *b, size, size);
        b->setPosition(px_ + s(x), py_ + s(6));
        b->addListener(EventType::Triggered, self<VHConquestInfoEx>(),
                       [action](VHConquestInfoEx& info, Event&) { (info.*action)(); });
        addChild(b);
    };
    button("btnCloseImgNormal", "btnCloseImgMo", "btnClose", kPanelW - 36, 30,
           &VHConquestInfoEx::btnExitClicked);
    button("tutorialInterrogantBrown", "tutorialInterrogantBrownMO", "btnHelp", kPanelW - 72, 26,
           &VHConquestInfoEx::btnHelpClicked);
}

// Before a code is set the empty text is looked up, which matches no row, so the answer is false.
bool VHConquestInfoEx::isVillage() const {
    const auto record = conquest::getConstructionLocalInfo(activeCode.value_or(""));
    return record && (*record)[conquest::kType] == "VILLAGE";
}

// Draws everything that needs no reply first, so the panel is readable while the request is under
// way.
void VHConquestInfoEx::intializeConstruction(const std::string& code) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    // Stored before the request goes out, because statusArrived and the action requests
    // dereference it without a test.
    activeCode = code;
    if (auto title = std::dynamic_pointer_cast<BitmapTextField>(childByName("titleLabel"))) {
        title->setText(app.getNlsString(code));
    }
    const auto record = conquest::getConstructionLocalInfo(code);
    auto map = parentVHScreenEx.lock();
    // The map is held weakly: if it is gone there is no status, and the kingdom line falls back to
    // NO_KINGDOM.
    const auto status = map ? map->getConstructionRemoteInfo(code) : std::nullopt;

    // A code the table lacks keeps the frame's size and says no kind.
    const float w = record ? 1.5f * textToIntTruncated((*record)[conquest::kWidth]) : 90;
    const float h = record ? 1.5f * textToIntTruncated((*record)[conquest::kHeight]) : 90;
    // The frame is 10 units larger than the picture and starts 5 units further left and up, which
    // leaves an even border of 5.
    if (auto frame = parts::gpuPackagedImage(app, "logingBackControls")) {
        frame->setName("imgquestBack");
        parts::sizeTo(app, *frame, w + 10, h + 10);
        frame->setPosition(px_ + s(10), py_ + s(kPictureY - 5));
        addChild(frame);
    }
    auto picture = parts::gpuContentImage(
        app, conquest::pictureOfKind(record ? (*record)[conquest::kPicture] : std::string()));
    picture->setName("imgquest");
    parts::sizeTo(app, *picture, w, h);
    picture->setPosition(px_ + s(15), py_ + s(kPictureY));
    addChild(picture);

    // The text column begins where the scaled picture ends: a 45-wide village is drawn 67.5 wide,
    // so textX is 97.5 and textW is 400 - 97.5 - 10 = 292.5.
    const float textX = w + 30;
    const float textW = kPanelW - textX - 10;
    const std::string kind = record ? app.getNlsString((*record)[conquest::kType]) : std::string();
    line("description", app.getNlsString("TYPE") + ": " + kind, 12, textX, kPictureY, textW, kInk,
         false);
    const std::string kingdom =
        status && status->hasOwnerName() ? *status->clanName : app.getNlsString("NO_KINGDOM");
    line("kingdomname", app.getNlsString("KINGDOM") + ": " + kingdom, 12, textX, kPictureY + kLine,
         textW, kInk, false);

    // 67.5 is the drawn height of a 45-high village, so the cost block starts no higher than
    // 157.5. A 65-high fortress is drawn 97.5 high and moves it down to 187.5.
    const float costY = kPictureY + std::max(h, 67.5f) + 24;
    line("siegeCostTitle", " - " + app.getNlsString("SIEGE_COST") + " - ", 12, 0, costY, kPanelW,
         kInk, true);
    // At each index exactly one of the two arrays holds a pointer: the clock has a fixed picture
    // name, while the five resources take theirs from shared members.
    const char* icons[] = {"clockImage", nullptr, nullptr, nullptr, nullptr, nullptr};
    const std::string* shared[] = {nullptr,         &foodCost.get(),   &ironCost.get(),
                                   &goldCost.get(), &lumberCost.get(), &stoneCost.get()};
    for (int i = 0; i < 6; ++i) {
        const Cost& c = kCosts[i];
        // Three columns 115 apart and two rows 20 apart: the stone cost, in column 2 and row 1,
        // lands at x = 270 and y = costY + 40.
        const float x = 40 + c.column * 115.f;
        const float y = costY + 20 + c.row * 20.f;
        auto icon = parts::gpuPackagedImage(app, icons[i] ? std::string(icons[i]) : *shared[i]);
        if (icon) {
            icon->setName(std::string(c.value) + "Icon");
            parts::sizeTo(app, *icon, kIcon, kIcon);
            icon->setPosition(px_ + s(x), py_ + s(y));
            addChild(icon);
        }
        line(c.value, kPlaceholder, 11, x + kIcon + 4, y, 90, kInk, false);
    }
    // One request per pop-up, since statusArrived adds new lines each time it runs. The flag is
    // set before the code is checked, so a refused code is not tried again.
    if (statusAsked_) return;
    statusAsked_ = true;
    const std::string sent = withoutRequestSeparators(code);
    // The code goes out only if removing separators left it unchanged and it is a plain token;
    // otherwise it could alter the request's parameters, or a different code would be asked about.
    if (sent != code || !isPlainToken(sent)) return;
    app.ask("city.getconstructionstatus", "code=" + sent, self<VHConquestInfoEx>(),
            &VHConquestInfoEx::statusArrived);
}

// The siege state comes from the map's status, while costs, owner and limits come from this reply.
// The pop-up may have closed in the meantime, hence the test up front.
void VHConquestInfoEx::statusArrived(const APIPackage& p) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    auto map = parentVHScreenEx.lock();
    const auto status = map ? map->getConstructionRemoteInfo(*activeCode) : std::nullopt;
    const bool siege = status && status->underSiege();
    // Centred under the picture, whose column the right-hand lines leave free.
    const auto picture = childByName("imgquest");
    // Dividing by s(1) turns stage sizes back into panel units, because line() scales its
    // arguments again. A picture 67.5 units wide gives a column of 77.5.
    const float column = picture ? picture->width() / s(1) + 10 : 100;
    const float below = picture ? (picture->y() + picture->height() - py_) / s(1) : 120;
    line("stateLabel", app.getNlsString(siege ? "UNDER_SIEGE" : "INPEACE"), 12, 10, below + 4,
         column, siege ? kSiegeRed : kPeaceGreen, true);
    // A field the reply lacks leaves just the unit word, which also removes the placeholder.
    for (const Cost& c : kCosts) {
        if (auto v = std::dynamic_pointer_cast<BitmapTextField>(childByName(c.value))) {
            v->setText(p.getParam(c.field).value_or("") + " " + app.getNlsString(c.unit));
        }
    }
    const auto landlord = landlordOf(p);
    const bool village = isVillage();
    if (village) {
        setOwnerLine(landlord ? *landlord : app.getNlsString("NO_OWNER"));
        const auto clan = p.getParam("clan_id");
        // The landlord may abandon the village. One without a landlord may be taken only by a
        // player whose kingdom is the reply's clan_id. In all other cases action_ is left as it
        // was, and None hides the button.
        if (landlord && *landlord == app.globalPlayer) {
            action_ = Action::Abandon;
        } else if (!landlord && clan && app.globalKingdomId && *app.globalKingdomId == *clan) {
            action_ = Action::Take;
        }
        // Created for every village, even with no action to offer, so that showAction can simply
        // switch its visibility.
        btnSetter_ = parts::gpuContentButton(app, "ext/btn_createduel.png");
        btnSetter_->setName("BtnStter");
        parts::sizeTo(app, *btnSetter_, 36, 36);
        btnSetter_->setPosition(px_ + s(20), py_ + s(2));
        btnSetter_->addListener(EventType::Triggered, self<VHConquestInfoEx>(),
                                [](VHConquestInfoEx& info, Event&) {
                                    // The action is read at the moment of the tap, so one listener
                                    // serves both cases.
                                    if (info.action_ == Action::Take) info.btnTakeClicked();
                                    if (info.action_ == Action::Abandon) info.btnAbandonClicked();
                                });
        addChild(btnSetter_);
        txtSetter_ = line(
            "txtSetter",
            app.getNlsString(action_ == Action::Abandon ? "ABANDON_VILLAGE" : "TAKE_OWNERSHIP"), 15,
            -20, 40, 120, 0xFFFFFF, true);
        showAction(action_ != Action::None);
    }
    const auto record = conquest::getConstructionLocalInfo(*activeCode);
    // Has to match the text column of intializeConstruction, so that these lines stand under the
    // type and kingdom lines; with no record the width of 90 gives the same 120.
    const float textX = record ? 1.5f * textToIntTruncated((*record)[conquest::kWidth]) + 30 : 120;
    const float textW = kPanelW - textX - 10;
    line("controlPoints",
         app.getNlsString("CONTROL_POINTS") + ": " + p.getParam("control_points").value_or(""), 12,
         textX, kPictureY + 2 * kLine + 4, textW, kInk, false);
    line("siegeSize", app.getNlsString("SIEGE_SIZE") + ": " + p.getParam("siege_size").value_or(""),
         12, textX, kPictureY + 3 * kLine + 4, textW, kInk, false);
    line("siegeLevel",
         levelIntervalText(app.getNlsString("SIEGE_LEVEL"), p.getParam("minlevel").value_or(""),
                           p.getParam("maxlevel").value_or("")),
         12, textX, kPictureY + 4 * kLine + 4, textW, kInk, false);
    // A missing parameter compares unequal to "1" and so counts as not allowed.
    const bool allows = p.getParam("allow_def_others") == "1";
    // The landlord gets a box to change the permission, other viewers of a village a sentence
    // stating it, and other viewers of a fortress neither.
    if (landlord && *landlord == app.globalPlayer) {
        allowTicked = allows;
        auto box = parts::gpuPackagedButton(app, "CheckBoxDisabled");
        box->setName("allowBox");
        parts::sizeTo(app, *box, 20, 20);
        box->setPosition(px_ + s(20), py_ + s(kPanelH - 34));
        box->addListener(EventType::Triggered, self<VHConquestInfoEx>(),
                         [](VHConquestInfoEx& info, Event&) { info.checkBoxClicked(); });
        addChild(box);
        ticked_ = parts::gpuPackagedImage(app, "CheckBoxEnabled");
        // An empty image replaces a missing picture, because checkBoxClicked ignores taps while
        // ticked_ is null.
        if (!ticked_) ticked_ = std::make_shared<GpuImage>(nullptr);
        ticked_->setName("allowTicked");
        parts::sizeTo(app, *ticked_, 20, 20);
        ticked_->setPosition(box->x(), box->y());
        // The tick lies exactly over the box, so it must let touches through to the button
        // beneath.
        ticked_->setTouchable(false);
        ticked_->setVisible(allowTicked);
        addChild(ticked_);
        line("allowLabel", app.getNlsString("ALLOW_DEF_OTHERS"), 11, 46, kPanelH - 32, kPanelW - 60,
             kInk, false);
    } else if (village) {
        line("allowLine",
             app.getNlsString(allows ? "OT_ALLOW_DEF_OTHERS" : "DONOT_ALLOW_DEF_OTHERS"), 11, 0,
             kPanelH - 30, kPanelW, kInk, true);
    }
}

// Runs on the first reply and again after a successful take or abandon; reusing the named child
// keeps a second text from being drawn over the first.
void VHConquestInfoEx::setOwnerLine(const std::string& landlord) {
    const std::string text =
        " - " + parentVorhast->getNlsString("CONS_OWNER") + ": " + landlord + " - ";
    if (auto l = std::dynamic_pointer_cast<BitmapTextField>(childByName("ownername"))) {
        l->setText(text);
        return;
    }
    line("ownername", text, 12, 0, 22, kPanelW, kInk, true);
}

// Both parts are null until a village's status has arrived and again after unLoad, so each is
// tested on its own.
void VHConquestInfoEx::showAction(bool shown) {
    if (btnSetter_) btnSetter_->setVisible(shown);
    if (txtSetter_) txtSetter_->setVisible(shown);
}

void VHConquestInfoEx::btnTakeClicked() {
    askLandlord(Action::Take, "city.takevillageownership", &VHConquestInfoEx::takeAnswered);
}

void VHConquestInfoEx::btnAbandonClicked() {
    askLandlord(Action::Abandon, "city.abandonvillage", &VHConquestInfoEx::abandonAnswered);
}

// Goes on only when the requested action is the one on offer and no answer is pending. action_ is
// kept during the wait, so a refusal can offer the same button again. It is set only after
// activeCode, which makes the dereference below valid.
void VHConquestInfoEx::askLandlord(Action action, const char* rule,
                                   void (VHConquestInfoEx::*answered)(const APIPackage&)) {
    if (!parentVorhast || isUnloaded || waiting_ || action_ != action) return;
    parentVorhast->playSound("btnLPressed");
    // Hidden until answered: a second tap would ask for the village again.
    waiting_ = true;
    showAction(false);
    parentVorhast->ask(rule, "code=" + *activeCode, self<VHConquestInfoEx>(), answered);
}

// A granted take makes the player the landlord, so the name for the owner line is known without
// asking again.
void VHConquestInfoEx::takeAnswered(const APIPackage& p) {
    if (parentVorhast) landlordAnswered(p, parentVorhast->globalPlayer.value_or(""));
}

void VHConquestInfoEx::abandonAnswered(const APIPackage& p) {
    if (parentVorhast) landlordAnswered(p, parentVorhast->getNlsString("NO_OWNER"));
}

// Shared end of both requests. An answer that comes when none is awaited, or after closing, is
// dropped before anything changes.
void VHConquestInfoEx::landlordAnswered(const APIPackage& p, const std::string& landlord) {
    if (isUnloaded || !waiting_) return;
    // Cleared before the result is examined, so a refused request can be repeated.
    waiting_ = false;
    if (!p.rc()) {
        showAction(true);
        showDialogInfo(parentVorhast->getNlsString(p.getParam("error").value_or("")));
        return;
    }
    // With no action left the button stays hidden, and the map is told to fetch its statuses again
    // because the owner has changed.
    action_ = Action::None;
    setOwnerLine(landlord);
    if (auto map = parentVHScreenEx.lock()) map->fetchConstructionsStatus();
}

// The tick flips at once and the new value is sent with it; the answer is ignored, so the display
// does not wait for the server.
void VHConquestInfoEx::checkBoxClicked() {
    if (!parentVorhast || isUnloaded || !ticked_) return;
    parentVorhast->playSound("btnLPressed");
    allowTicked = !allowTicked;
    ticked_->setVisible(allowTicked);
    parentVorhast->sendRequest(
        "city.setconstructionallows",
        "code=" + *activeCode + "&allow_defense_others=" + (allowTicked ? "1" : "0"));
}

void VHConquestInfoEx::btnHelpClicked() {
    if (!parentVorhast || isUnloaded) return;
    // Whatever is not a known village, an unknown code included, opens the fortress page.
    openManual(*parentVorhast,
               std::string(isVillage() ? "man_conquering_village" : "man_conquering_fortress"));
}

void VHConquestInfoEx::btnExitClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    // Keeps the object alive to the end of this method, since unloading by name may drop the last
    // other reference. The test below then avoids unloading twice.
    auto keep = self();
    parentVorhast->unloadPreviousVHScreenEx(kName);
    if (!isUnloaded) unLoad();
}

void VHConquestInfoEx::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    // Locked before the link is reset, because the map is still needed once everything here has
    // been taken down.
    auto map = parentVHScreenEx.lock();
    parentVHScreenEx.reset();
    btnSetter_.reset();
    txtSetter_.reset();
    ticked_.reset();
    removeChildren();
    VHScreenEx::unLoad();
    // Comes last, so the map takes over only after this window's children and base are unloaded.
    // activeCode is empty if no construction was ever shown, and then nothing is selected.
    if (map && !map->isUnloaded) {
        map->subWindowClosed();
        if (activeCode) map->selectFortress(*activeCode);
    }
}

}  // namespace vh
