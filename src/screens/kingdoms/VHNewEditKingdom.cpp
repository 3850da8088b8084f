/*
 * Runs the kingdom form: startAnim() fixes the mode from KingdomSeam::updateId, builds the
 * controls and fills them, at once for a founding, or in infoArrived() when the server answers for
 * an edit. The text fields and permissions_ hold what the user changes, and btnSubmitClicked()
 * reads them back into a single request. From then on allowClicks is false and wait_ runs, until
 * submitAnswered() or answerLate() ends the wait through sent(false). Emblem pictures are fetched
 * alongside by preview_. Cancel and a successful submit both leave through leaveFor().
 */
#include "screens/kingdoms/VHNewEditKingdom.h"

#include "core/GlobalReplies.h"
#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/classic/Bitmap.h"
#include "platform/classic/InputField.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ScreenParts.h"
#include "screens/kingdoms/EmblemPreview.h"
#include "screens/kingdoms/KingdomInfo.h"
#include "screens/kingdoms/KingdomParts.h"
#include "screens/kingdoms/VHKingdom.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

// The box and its rows, in design units.
constexpr float kBoxW = 400;
constexpr float kBoxH = 280;
constexpr float kFieldX = 100;
constexpr float kFieldW = 170;
constexpr float kFieldH = 24;
constexpr float kNameY = 34;
constexpr float kEmblemY = 68;
constexpr float kPictureX = 300;
constexpr float kPictureY = 30;
constexpr float kPictureSize = 40;
constexpr float kHeadingY = 110;
constexpr float kBoxesY = 130;
// Four rows of boxes end at 130 + 3 * 22 + 18 = 214, which leaves 16 units above the submit button
// at 280 - 50 = 230.
constexpr float kBoxStep = 22;
constexpr float kBoxSize = 18;
constexpr float kColumnX[2] = {24, 212};

}  // namespace

VHNewEditKingdom::~VHNewEditKingdom() = default;

// A founding has the field name_; an edit has only serverName_, which stays empty until
// infoArrived() sets it. After unLoad() the field is gone, so a founding then reads as empty too.
std::string VHNewEditKingdom::nameText() const {
    return name_ ? name_->inputText() : serverName_;
}

std::string VHNewEditKingdom::emblemText() const {
    return emblem_ ? emblem_->inputText() : std::string();
}

void VHNewEditKingdom::typeName(const std::string& name) {
    if (name_) name_->setInputText(name);
}

void VHNewEditKingdom::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHNewEditKingdom");
    // Taken before build(), because editing() tests updateId_ and build() picks the title and the
    // kind of name row by it. The form works on its own copy from here, so its mode stays put
    // whatever the seam later holds.
    updateId_ = *KingdomSeam::updateId;
    preview_ = std::make_unique<EmblemPreview>(app.http());
    build();
    if (editing()) {
        // The id goes as it is into the parameter string, so one that is not a plain token is not
        // asked for, and the name, emblem and permissions stay unfilled.
        if (isPlainToken(*updateId_)) {
            app.ask("clan.rgetclaninfo", std::string("clanid=") + *updateId_,
                    self<VHNewEditKingdom>(), &VHNewEditKingdom::infoArrived);
        }
        return;
    }
    emblem_->setInputText(app.baseURLKingdomDefaultLogo);
    btnPreviewClicked(false);
    showDialogInfo(app.getNlsString("MSG_KINGDOMREQ"));
    // build() drew the boxes from the initial permissions_, so each must be drawn again once the
    // whole set is replaced.
    permissions_ = kingdoms::KingdomPermissions::all(true);
    for (size_t i = 0; i < permissions_.on.size(); ++i) showPermission(i);
}

void VHNewEditKingdom::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHNewEditKingdom>();
    auto close = parts::dialogFrame(app, *this,
                                    {.width = kBoxW,
                                     .height = kBoxH,
                                     .titleKey = editing() ? "UPDATE_KINGDOM" : "NEW_KINGDOM",
                                     .plate = {.name = "dialogHeaderMed"}});
    if (close) parts::onClick(*close, me, [](VHNewEditKingdom& f) { f.btnCancelClicked(); });
    auto submit = app.placeButton(
        *this, "btnSubmitImgNormal", "btnSubmitImgMo",
        {.name = "btnSubmit", .x = (kBoxW - 45) / 2, .y = kBoxH - 50, .width = 45, .height = 45});
    parts::onClick(*submit, me, [](VHNewEditKingdom& f) { f.btnSubmitClicked(); });

    const auto rowLabel = [&](const char* name, const char* key, float y) {
        const std::string text = app.getNlsString(key);
        parts::label(app, *this, parts::oneLine(app, app.mediumFormat, text, kFieldX - 24), text,
                     {.name = name, .x = 20, .y = y + 4, .width = kFieldX - 24, .color = 0x000000});
    };
    rowLabel("txtNameLabel", "NAME", kNameY);
    if (editing()) {
        // The server's name, shown as it is: never read as markup.
        shownName_ = parts::label(app, *this, app.mediumFormat, "",
                                  {.name = "txtName",
                                   .x = kFieldX,
                                   .y = kNameY + 4,
                                   .width = kFieldW,
                                   .color = 0x000000});
    } else {
        name_ = parts::inputField(app, *this, app.mediumFormat,
                                  {.name = "txtName",
                                   .x = kFieldX,
                                   .y = kNameY,
                                   .width = kFieldW,
                                   .height = kFieldH,
                                   .inset = 3});
    }
    rowLabel("txtEmblemLabel", "EMBLEM", kEmblemY);
    emblem_ = parts::inputField(app, *this, app.veryLittleFormat,
                                {.name = "txtEmblem",
                                 .x = kFieldX,
                                 .y = kEmblemY,
                                 .width = kFieldW,
                                 .height = kFieldH,
                                 .inset = 3,
                                 .drop = 4});

    for (int column = 0; column < 2; ++column) {
        const char* key = column == 0 ? "PERMISSION_16" : "PERMISSION_8";
        parts::label(app, *this, app.veryLittleBoldCenterFormat,
                     std::string("- ") + app.getNlsString(key),
                     {.name = std::string("txt") + key,
                      .x = kColumnX[column],
                      .y = kHeadingY,
                      .width = 170,
                      .color = 0x000000});
    }
    // The labels share the size the longest one needs, so the columns read
    // alike.
    TextFormat labels = app.diminuteFormat;
    // Each text is fitted starting from the size found so far, and the size can only shrink: from
    // 10, a text that needs 8 brings every label to 8. A format without a size counts as larger
    // than any fitted one.
    for (const auto& s : kingdoms::kPermissionSwitches) {
        const TextFormat fitted = parts::oneLine(app, labels, app.getNlsString(s.labelKey), 150);
        if (fitted.size && (!labels.size || *fitted.size < *labels.size)) labels = fitted;
    }
    for (size_t i = 0; i < kingdoms::kPermissionSwitches.size(); ++i) {
        const auto& s = kingdoms::kPermissionSwitches[i];
        const int column = s.role == 16 ? 0 : 1;
        // The rows restart for the second role, which works while the table keeps each role's four
        // switches together: index 5 stands in row 1, at 130 + 22 = 152.
        const float y = kBoxesY + static_cast<float>(i % 4) * kBoxStep;
        const std::string text = app.getNlsString(s.labelKey);
        parts::label(app, *this, labels, text,
                     {.name = std::string(s.button) + "Text",
                      .x = kColumnX[column] + kBoxSize + 4,
                      .y = y + 4,
                      .width = 150,
                      .color = 0x000000});
        showPermission(i);
    }
}

// Draws one box from permissions_ and hooks up its tap, so it serves the first drawing and later
// changes alike. The index is not checked here; callers loop over the switches or check it first.
void VHNewEditKingdom::showPermission(size_t index) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    const auto& s = kingdoms::kPermissionSwitches[index];
    const int column = s.role == 16 ? 0 : 1;
    parts::placeCheckBox(app, *this, boxes_[index], permissions_.on[index], s.button,
                         kColumnX[column], kBoxesY + static_cast<float>(index % 4) * kBoxStep,
                         kBoxSize);
    parts::onClick(*boxes_[index], self<VHNewEditKingdom>(),
                   [index](VHNewEditKingdom& f) { f.permissionClicked(index); });
}

void VHNewEditKingdom::permissionClicked(size_t index) {
    if (!parentVorhast || isUnloaded || index >= permissions_.on.size()) return;
    permissions_.on[index] = !permissions_.on[index];
    showPermission(index);
    parentVorhast->playSound("btnLPressed");
}

void VHNewEditKingdom::infoArrived(const APIPackage& p) {
    // An answer without a clan_name carries no kingdom to show, so nothing in the form changes.
    if (!p.getParam("clan_name")) return;
    const KingdomInfo info = KingdomInfo::of(p);
    // A long name is cut for the eye; the checks read the whole.
    serverName_ = info.name;
    if (shownName_) parts::fitText(*shownName_, info.name, kFieldW);
    // The emblem's own address, past every cache; its preview adds a second
    // such query. The id was a plain token when it was asked for.
    emblem_->setInputText(parentVorhast->baseURLKingdomLogos + updateId_.value_or("") +
                          "?rnd=" + std::to_string(parentVorhast->clock().epochMs()));
    btnPreviewClicked(false);
    permissions_ = kingdoms::KingdomPermissions::of(info);
    for (size_t i = 0; i < permissions_.on.size(); ++i) showPermission(i);
}

// ----- preview

void VHNewEditKingdom::btnPreviewClicked(bool tapped) {
    if (!parentVorhast || isUnloaded || !preview_) return;
    Vorhast& app = *parentVorhast;
    const std::string address = emblemText();
    // A client built without a default emblem has nothing to show yet.
    if (!tapped && address.empty()) return;
    // With the isFash flag set, a tapped preview takes only addresses that contain the kingdom
    // logo base. The empty base is tested on its own because searching for an empty text succeeds
    // everywhere and would let every address pass.
    if (tapped && app.flags().isFash &&
        (app.baseURLKingdomLogos.empty() ||
         address.find(app.baseURLKingdomLogos) == std::string::npos)) {
        showDialogInfo(app.getNlsString("CLAN_LOGO_SECURITY_ERROR"));
        return;
    }
    // The fetch may finish after the form is closed, so its callback holds only a weak pointer and
    // drops the result if the form is gone or unloaded.
    std::weak_ptr<VHNewEditKingdom> weak = self<VHNewEditKingdom>();
    preview_->fetch(
        address + "?rnd=" + std::to_string(app.clock().epochMs()), [weak](EmblemPreview::Result r) {
            auto f = weak.lock();
            if (!f || f->isUnloaded) return;
            f->previewDone(r.outcome == EmblemPreview::Outcome::Shown, std::move(r.picture),
                           r.outcome == EmblemPreview::Outcome::Refused);
        });
}

// Puts the fetched picture in place of the last one. A failure only shows a message, and refused
// just picks which, so an earlier picture stays on screen.
void VHNewEditKingdom::previewDone(bool shown, std::optional<PixelImage> picture, bool refused) {
    Vorhast& app = *parentVorhast;
    if (!shown || !picture) {
        showDialogInfo(
            app.getNlsString(refused ? "CLAN_LOGO_SECURITY_ERROR" : "CLAN_LOGO_NOTFOUND"));
        return;
    }
    // The picture is found by its name, so the old one must go first; otherwise two children would
    // be called imageEmblem and a later lookup could return the stale one.
    if (auto old = childByName("imageEmblem")) removeChild(old);
    auto data = std::make_shared<BitmapData>(
        BitmapData::fromStraightRgba(picture->width, picture->height, picture->rgba));
    auto image = std::make_shared<Bitmap>(data, true);
    image->setName("imageEmblem");
    image->setPosition(app.scaleVNumber(kPictureX), app.scaleVNumber(kPictureY));
    image->setWidth(app.scaleVNumber(kPictureSize));
    image->setHeight(app.scaleVNumber(kPictureSize));
    image->setTouchable(false);
    addChild(image);
    // The Preview button appears with the first picture and is kept from then on; without this
    // return each later preview would add another over it.
    if (childByName("btnPreview")) return;
    const kingdoms::TextButton b =
        kingdoms::textButton(app, *this, "btnPreview", "PREVIEW", app.veryLittleBoldCenterFormat,
                             {.x = kPictureX + kPictureSize / 2 - 36,
                              .y = kPictureY + kPictureSize + 4,
                              .width = 72,
                              .height = 20});
    parts::onClick(*b.button, self<VHNewEditKingdom>(),
                   [](VHNewEditKingdom& f) { f.btnPreviewClicked(true); });
}

// ----- submit and cancel

void VHNewEditKingdom::sent(bool sending) {
    // Submit and Cancel both test this flag, so neither acts while a request is out. Ending the
    // wait also drops the timer, so answerLate() does not follow an answer that came in time.
    allowClicks = !sending;
    if (auto s = childByName("btnSubmit")) s->setVisible(!sending);
    if (!sending) wait_.reset();
}

void VHNewEditKingdom::btnSubmitClicked() {
    if (!parentVorhast || isUnloaded || !allowClicks) return;
    Vorhast& app = *parentVorhast;
    // Emblems shown after this are fetched again, the edited one among them.
    if (auto media = app.screenMedia()) media->emblems().flushImages();
    // Name and emblem are joined into key=value pairs, so separators are taken out before
    // formRefusal() looks at them, and the request carries the very text that was checked. An edit
    // has its name checked too, though it is not sent.
    const std::string name = withoutRequestSeparators(nameText());
    const std::string emblem = withoutRequestSeparators(emblemText());
    if (auto refusal = kingdoms::formRefusal(name, emblem)) {
        showDialogInfo(app.getNlsString(*refusal));
        return;
    }
    std::string params;
    std::string rule;
    if (editing()) {
        if (!isPlainToken(*updateId_)) return;
        rule = "clan.rupdateclan";
        params = "clanid=" + *updateId_;
    } else {
        rule = "clan.rcreateclan";
        params = "clanname=" + name;
    }
    // A founding of Wolves with the emblem wolf.png gives
    // clanname=Wolves&urllogo=wolf.png&goldcost=0, followed directly by the permissions, whose
    // text must bring its own leading separator.
    params += "&urllogo=" + emblem + "&goldcost=0" + permissions_.params();
    // Set before the request goes out, because submitAnswered() ignores an answer that finds
    // allowClicks true.
    sent(true);
    app.ask(rule, params, self<VHNewEditKingdom>(), &VHNewEditKingdom::submitAnswered);
    wait_ = replyWait(app.timers(), self<VHNewEditKingdom>(), &VHNewEditKingdom::answerLate);
}

void VHNewEditKingdom::submitAnswered(const APIPackage& p) {
    // allowClicks is true again once answerLate() has given up, so an answer arriving after that
    // changes nothing here.
    if (allowClicks) return;
    sent(false);
    Vorhast& app = *parentVorhast;
    if (!p.rc()) {
        showDialogInfo(app.getNlsString("VHNewEditKingdom." + p.getParam("error").value_or("")));
        return;
    }
    if (!editing()) {
        // The record's name and gold follow from this answer.
        app.sendRequest("player.getplayerinfo", "");
        app.globalReplies().kingdomFounded(p.getParam("clanid").value_or(""));
        KingdomSeam::showSuccessMsg = true;
    }
    leaveFor("VHKingdom");
}

void VHNewEditKingdom::answerLate() {
    if (allowClicks || !parentVorhast) return;
    // Both rules are marked, so the mode need not be looked up; one form only ever sends one of
    // them.
    for (const char* rule : {"clan.rcreateclan", "clan.rupdateclan"}) {
        parentVorhast->markStale(rule, weak_from_this());
    }
    sent(false);
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHNewEditKingdom::btnCancelClicked() {
    if (!parentVorhast || isUnloaded || !allowClicks) return;
    parentVorhast->playSound("btnLPressed");
    leaveFor(editing() ? "VHKingdom" : "VHKingdoms");
}

void VHNewEditKingdom::leaveFor(const char* name) {
    Vorhast& app = *parentVorhast;
    // The hub link is copied and the form held by keep so that both last through
    // openKingdomScreen(), even if that call unloads this form.
    const std::weak_ptr<ScreenBase> hub = parentRooms;
    auto keep = self();
    openKingdomScreen(app, "VHNewEditKingdom", name, hub);
}

void VHNewEditKingdom::unLoad() {
    if (isUnloaded) return;
    // Holds the form until this function ends, should unloadScreen() drop the last other reference
    // to it.
    auto keep = self();
    preview_.reset();
    wait_.reset();
    name_.reset();
    emblem_.reset();
    shownName_.reset();
    for (auto& b : boxes_) b.reset();
    if (parentVorhast) parentVorhast->unloadScreen("VHNewEditKingdom");
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
