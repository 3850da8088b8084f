/*
 * Builds and runs the player's mailbox, one box that switches between a list of letters, a single
 * opened letter and a writer. All controls are made once and belong to a mode by the prefix of
 * their names (main_, view_, write_), so changing mode means showing one group, hiding the others
 * and setting the mode flags that the click handlers test. Rows fetched from the server gather in
 * serverMatches, and showMatches lays one page of them, starting at duelIdx, into a fixed set of
 * reused slots. Sending, deleting and accepting go through act, which lets one action wait for its
 * answer at a time. Leaving a letter or the writer clears the rows and fetches the list again.
 */
#include "screens/social/VHMessages.h"

#include <algorithm>

#include "controls/tapscroller/TapScroller.h"
#include "core/OwnerCallback.h"
#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "downloaders/widgets/VHBitmap.h"
#include "locale/VHLocale.h"
#include "platform/classic/InputField.h"
#include "platform/classic/Sprite.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/PagedLists.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/ScreenTweens.h"
#include "screens/common/SubWindowHost.h"
#include "screens/social/MailText.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

using namespace social;

// The box and its rows, in design units.
constexpr float kBoxW = 480;
constexpr float kBoxH = 290;
constexpr float kRowX = 30;
constexpr float kRowY = 54;
constexpr float kRowW = 420;
constexpr float kRowH = 22;
constexpr float kRowGap = 2;
constexpr float kRowsH = VHMessages::kPerPage * (kRowH + kRowGap);
// 290 - 40 = 250: the line where the button row of every mode begins. The letter's body and the
// writer's text field take their heights from it.
constexpr float kBottomY = kBoxH - 40;
constexpr float kFieldX = 130;
constexpr float kFieldW = 240;

// A server value that may go into a request: a plain token, its separators
// taken out besides; none when it is not one.
std::optional<std::string> requestValue(std::string_view value) {
    if (!isPlainToken(value)) return std::nullopt;
    return withoutRequestSeparators(value);
}

}  // namespace

// ----- a row

std::shared_ptr<VHMessageSlot> VHMessageSlot::create(Vorhast& app) {
    // build takes shared_from_this for its click handler, which works only once a shared_ptr owns
    // the slot, so it runs here and not in the constructor.
    std::shared_ptr<VHMessageSlot> slot(new VHMessageSlot(app));
    slot->build();
    return slot;
}

void VHMessageSlot::build() {
    Vorhast& app = *app_;
    app.placePicture(*this, "backTextLong", {.name = "rowBack", .width = kRowW, .height = kRowH});
    const auto text = [&](const char* n, float x, float w) {
        return parts::label(app, *this, app.littleFormat, "",
                            {.name = n, .x = x, .y = 4, .width = w, .color = 0x000000});
    };
    from_ = text("txtFrom", 26, 100);
    subject_ = text("txtSubject", 130, 140);
    age_ = text("txtAge", 274, 72);
    // Starts at 420 - 72 = 348 and ends at 416, inside the 420 of the row; its caption lies over
    // it from 350, 64 wide.
    view_ = app.placeButton(
        *this, "btnActionIMG", "btnActionIMGMO",
        {.name = "btnView", .x = kRowW - 72, .y = 1, .width = 68, .height = kRowH - 2});
    const std::string label = app.getNlsString("VIEW");
    parts::label(app, *this, parts::oneLine(app, app.littleCenterFormat, label, 64), label,
                 {.name = "txtView", .x = kRowW - 70, .y = 4, .width = 64});
    auto me = std::static_pointer_cast<VHMessageSlot>(shared_from_this());
    parts::onClick(*view_, me, [](VHMessageSlot& s) { s.btnViewClicked(); });
}

// Empties the row for reuse. Dropping duelId matters most: showMatches hides a slot without one,
// and its view button then does nothing.
void VHMessageSlot::cleanUp() {
    duelId.reset();
    for (auto* l : {&from_, &subject_, &age_}) (*l)->setText("");
    if (sphere_) sphere_->removeFromParent();
    sphere_.reset();
}

// Fills the row for one letter. The limits given to fitText repeat the label widths set in build,
// 100 and 140, so the two places have to change together.
void VHMessageSlot::setInfo(const std::string& from, const std::string& subject,
                            const std::string& age, bool read) {
    Vorhast& app = *app_;
    parts::fitText(*from_, from, 100);
    parts::fitText(*subject_, subject, 140);
    age_->setText("(" + age + ")");
    // A filled row may be filled again, so the old icon leaves first; otherwise the icons would
    // pile up on each other.
    if (sphere_) sphere_->removeFromParent();
    // Purple marks a letter already read, the other picture one still unread.
    sphere_ = parts::contentPicture(
        app, *this, read ? "ext/skills_sphere2_purple.png" : "ext/skills_sphere2.png",
        {.name = "readIcon", .x = 3, .y = 2, .width = kRowH - 4, .height = kRowH - 4});
}

void VHMessageSlot::unload() {
    if (view_) view_->removeListeners(EventType::Click);
    sphere_.reset();
}

void VHMessageSlot::btnViewClicked() {
    // The slot holds its box weakly and gets it from showMatches, so a click counts only while the
    // box lives, is not unloaded, takes clicks and has put a letter in this row.
    auto box = parentMatches.lock();
    if (!box || !box->parentVorhast || box->isUnloaded || !box->allowClicks || !duelId) return;
    box->parentVorhast->playSound("btnLPressed");
    box->viewMessage(*duelId);
}

// ----- the mailbox

VHMessages::~VHMessages() = default;

// The order matters: fetchDuels and setControlsState find controls by name, so build has to come
// first. build leaves the view and write groups showing, hence the hiding at the end; the loading
// label stays until the list arrives.
void VHMessages::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHMessages");
    build();
    fetchDuels();
    setControlsState("write_", false);
    setControlsState("view_", false);
}

// Makes the controls of all three modes as children of the box. A control's name decides when it
// shows: one without a mode prefix is passed over by the group switches and has to be shown and
// hidden by name.
void VHMessages::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHMessages>();
    parts::onClick(parts::dialogFrame(app, *this,
                                      {.width = kBoxW,
                                       .height = kBoxH,
                                       .titleKey = "MAIL",
                                       .plate = {.name = "dialogHeaderMed"}}),
                   me, [](VHMessages& m) { m.btnCloseClicked(); });
    parts::onClick(parts::refreshButton(app, *this, kBoxW, "main_btnRefresh"), me,
                   [](VHMessages& m) { m.btnRefreshClicked(); });
    // Shares its place, 20 and -9, with btnBack. The two do not collide because this one shows
    // with the list, and btnBack with a letter or the writer.
    parts::onClick(
        parts::contentButton(
            app, *this, "ext/btn_warning.png", "ext/btn_warning_mo.png",
            {.name = "main_btnMarkAll", .x = 20, .y = -9, .width = 35, .height = 35}, loaders_),
        me, [](VHMessages& m) { m.btnMarkAllClicked(); });
    parts::onClick(
        app.placeButton(
            *this, "mail", "mail_mo",
            {.name = "main_btnCreate", .x = kRowX, .y = kBottomY, .width = 32, .height = 32}),
        me, [](VHMessages& m) { m.btnCreateClicked(); });
    parts::label(app, *this, app.littleFormat, app.getNlsString("NEW_MESSAGE"),
                 {.name = "main_txtCreate",
                  .x = kRowX + 40,
                  .y = kBottomY + 9,
                  .width = 150,
                  .color = 0x000000});
    parts::label(app, *this, app.littleFormat, app.getNlsString("FROM"),
                 {.name = "main_3", .x = kRowX + 26, .y = 36, .width = 100, .color = 0x000000});
    parts::label(app, *this, app.littleFormat, app.getNlsString("SUBJECT"),
                 {.name = "main_2", .x = kRowX + 130, .y = 36, .width = 140, .color = 0x000000});
    pagesText_ = parts::label(app, *this, app.littleCenterFormat, "",
                              {.name = "main_pagesText",
                               .x = kRowX + 274,
                               .y = 36,
                               .width = kRowW - 274,
                               .color = 0x000000});
    // The slots are made once and refilled for each page. Row i lies at 54 + i * 24, so the third
    // one (i = 2) is at 102.
    for (size_t i = 0; i < kPerPage; ++i) {
        auto slot = VHMessageSlot::create(app);
        // The main_ prefix makes the slots appear with the whole list group, even the empty ones,
        // so showMatches has to settle their visibility after switching that group on.
        slot->setName("main_duels" + std::to_string(i));
        slot->setPosition(app.scaleVNumber(kRowX),
                          app.scaleVNumber(kRowY + static_cast<float>(i) * (kRowH + kRowGap)));
        slot->setVisible(false);
        addChild(slot);
        duels.push_back(slot);
    }
    const auto arrows = parts::pageArrows(app, *this, kBoxW, kRowY, kRowsH);
    // Renamed so that they follow the list group, and so that showPage can find them by these
    // names.
    arrows.left->setName("main_scrollerDownL");
    arrows.right->setName("main_scrollerDownR");
    parts::onClick(arrows.left, me, [](VHMessages& m) { m.scrollerDownLClicked(); });
    parts::onClick(arrows.right, me, [](VHMessages& m) { m.scrollerDownRClicked(); });
    auto back = parts::contentButton(
        app, *this, "ext/btn_exit.png", "ext/btn_exit_mo.png",
        {.name = "btnBack", .x = 20, .y = -9, .width = 35, .height = 35}, loaders_);
    parts::onClick(back, me, [](VHMessages& m) { m.btnBackClicked(); });
    // No group switch reaches this button, so each change of mode sets it by itself.
    back->setVisible(false);
    buildView(app);
    buildWrite(app);
    parts::loadingLabel(app, *this, kBoxW, kBoxH, "loadingDuelsLabel",
                        app.getNlsString("LOADING") + "...");
}

void VHMessages::buildView(Vorhast& app) {
    auto me = self<VHMessages>();
    const auto caption = [&](const char* n, const char* key, float y) {
        parts::label(
            app, *this, app.littleFormat, app.getNlsString(key) + ":",
            {.name = n, .x = kRowX, .y = y, .width = kFieldX - kRowX - 5, .color = 0x000000});
    };
    // A height of 0 gives a line that does not wrap. The labels are not kept in fields;
    // viewMessage fills them through setText by name.
    const auto value = [&](const char* n, float y, float h) {
        return parts::label(app, *this, app.littleFormat, "",
                            {.name = n,
                             .x = kFieldX,
                             .y = y,
                             .width = kBoxW - kFieldX - 30,
                             .height = h,
                             .color = 0x000000,
                             .wrap = h > 0});
    };
    caption("view_msgFromLabel", "FROM", 40);
    value("view_msgFrom", 40, 0);
    caption("view_msgSubjectLabel", "SUBJECT", 62);
    value("view_msgSubject", 62, 0);
    caption("view_msgContentLabel", "MESSAGE", 84);
    // The body scrolls by drags in its window, as the news do.
    static_assert(kBodyH == kBottomY - 90);
    // The body label hangs in this holder and not directly in the box, so setControlsState does
    // not meet it; the body shows and hides with the scroller, which carries the view_ prefix.
    bodyHolder_ = std::make_shared<Sprite>();
    body_ = parts::label(app, *bodyHolder_, app.littleFormat, "",
                         {.name = "view_msgContent",
                          .width = kBoxW - kFieldX - 30,
                          .height = kBodyH,
                          .color = 0x000000,
                          .wrap = true});
    frames_ = std::make_shared<ScreenTweens>(app.timers(), app.clock());
    // Points at the clock but shares ownership of the whole ScreenTweens, so the clock cannot
    // vanish while the scroller still holds this pointer.
    std::shared_ptr<AnimClock> frames(frames_, &frames_->clock());
    bodyScroller_ = TapScroller::create(bodyHolder_, app.scaleVNumber(kBoxW - kFieldX - 30),
                                        app.scaleVNumber(kBodyH), frames);
    bodyScroller_->useHorizontal = false;
    bodyScroller_->setName("view_msgScroller");
    // The window runs from 84 to 84 + 160 = 244, which leaves 6 units above the buttons at 250.
    bodyScroller_->setPosition(app.scaleVNumber(kFieldX), app.scaleVNumber(84));
    addChild(bodyScroller_);
    const auto button = [&](const char* n, const char* t, const char* key, const std::string& up,
                            float x) {
        // Swaps the last four characters for the hover ending: ext/btn_destroy.png gives
        // ext/btn_destroy_mo.png. The name passed in must therefore end in .png.
        auto b = parts::contentButton(app, *this, up, up.substr(0, up.size() - 4) + "_mo.png",
                                      {.name = n, .x = x, .y = kBottomY, .width = 32, .height = 32},
                                      loaders_);
        parts::label(app, *this, app.littleFormat, app.getNlsString(key),
                     {.name = t, .x = x + 40, .y = kBottomY + 9, .width = 110, .color = 0x000000});
        return b;
    };
    parts::onClick(
        button("view_btnDelete", "view_txtDelete", "DELETE", "ext/btn_destroy.png", kRowX), me,
        [](VHMessages& m) { m.btnDeleteClicked(); });
    parts::onClick(
        button("view_btnReply", "view_txtReply", "REPLY", "ext/btn_exit.png", kRowX + 150), me,
        [](VHMessages& m) { m.btnReplyClicked(); });
    // The yes_ prefix keeps the accept button and its caption out of the view group, so opening an
    // ordinary letter does not bring them up; viewMessage shows them for kingdom mail.
    parts::onClick(
        app.placeButton(
            *this, "btnSubmitImgNormal", "btnSubmitImgMo",
            {.name = "yes_btnOk", .x = kRowX + 295, .y = kBottomY, .width = 32, .height = 32}),
        me, [](VHMessages& m) { m.btnOkClicked(); });
    parts::label(app, *this, app.littleFormat, app.getNlsString("MSGS_ACCEPT"),
                 {.name = "yes_txtOK",
                  .x = kRowX + 335,
                  .y = kBottomY + 9,
                  .width = 100,
                  .color = 0x000000});
    setShown("yes_btnOk", false);
    setShown("yes_txtOK", false);
}

void VHMessages::buildWrite(Vorhast& app) {
    auto me = self<VHMessages>();
    const auto caption = [&](const char* n, const char* key, float y) {
        parts::label(
            app, *this, app.littleFormat, app.getNlsString(key) + ":",
            {.name = n, .x = kRowX, .y = y, .width = kFieldX - kRowX - 5, .color = 0x000000});
    };
    caption("write_msgToLabel", "TO_MSG", 42);
    to_ = parts::inputField(
        app, *this, app.littleFormat,
        {.name = "write_msgTo", .x = kFieldX, .y = 38, .width = kFieldW, .height = 22});
    parts::onClick(parts::contentButton(app, *this, "ext/btn_friends.png", "ext/btn_friends_mo.png",
                                        {.name = "write_firneds",
                                         .x = kFieldX + kFieldW + 10,
                                         .y = 33,
                                         .width = 32,
                                         .height = 32},
                                        loaders_),
                   me, [](VHMessages& m) { m.btnFriendsClicked(); });
    // Ends at 130 + 240 + 48 + 32 = 450, level with the right edge of the text field below.
    // btnCreateClicked hides it for a player without a kingdom.
    parts::onClick(app.placeButton(*this, "kingdom", "kingdom_MO",
                                   {.name = "write_clann",
                                    .x = kFieldX + kFieldW + 48,
                                    .y = 33,
                                    .width = 32,
                                    .height = 32}),
                   me, [](VHMessages& m) { m.btnClanClicked(); });
    caption("write_msgSubjectLabel", "SUBJECT", 72);
    subject_ = parts::inputField(
        app, *this, app.littleFormat,
        {.name = "write_msgSubject", .x = kFieldX, .y = 68, .width = kFieldW, .height = 22});
    caption("write_msgContentLabel", "MESSAGE", 102);
    content_ = parts::inputField(app, *this, app.littleFormat,
                                 {.name = "write_msgContent",
                                  .x = kFieldX,
                                  .y = 98,
                                  .width = kBoxW - kFieldX - 30,
                                  .height = kBottomY - 104});
    // The player may type line breaks here; btnSendClicked passes the text through oneLine before
    // it goes into the request.
    content_->setInputMultiline(true);
    parts::onClick(
        app.placeButton(
            *this, "mail", "mail_mo",
            {.name = "write_btnReply", .x = kRowX, .y = kBottomY, .width = 32, .height = 32}),
        me, [](VHMessages& m) { m.btnSendClicked(); });
    parts::label(app, *this, app.littleFormat, app.getNlsString("SEND"),
                 {.name = "write_txtReply",
                  .x = kRowX + 40,
                  .y = kBottomY + 9,
                  .width = 110,
                  .color = 0x000000});
}

// A name that finds no child is passed over, so callers need not know whether the control is
// there.
void VHMessages::setShown(std::string_view name, bool shown) {
    if (auto o = childByName(name)) o->setVisible(shown);
}

// Does nothing when the name is missing or belongs to something other than a KitLabel.
void VHMessages::setText(std::string_view name, const std::string& text) {
    if (auto l = std::dynamic_pointer_cast<KitLabel>(childByName(name))) l->setText(text);
}

// Puts a text into the scrolling body and fits the label's height to it. A text 90 high still gets
// 160, the full window, one 200 high gets 200, and the height stops at kMaxBodyH.
void VHMessages::setBody(const std::string& text) {
    if (!body_ || !bodyHolder_) return;
    // Design units, as the label was laid out; its scale makes the pixels.
    const float w = kBoxW - kFieldX - 30;
    // Opened to the greatest height before measuring, so the result does not depend on the height
    // left by the previous letter.
    body_->setBoxSize(w, kMaxBodyH);
    body_->setText(text);
    // As tall as its text, so the scroller knows how far it goes.
    body_->setBoxSize(w, std::clamp(body_->textHeight(), kBodyH, kMaxBodyH));
    // Back to the top, since the previous letter may have been scrolled.
    bodyHolder_->setPosition(0, 0);
}

// Switches a whole group of direct children. It overrides whatever was set on single members, so
// exceptions such as empty slots or the kingdom button have to be applied after it.
void VHMessages::setControlsState(std::string_view prefix, bool visible) {
    for (const auto& child : children()) {
        // Matches at position 0 alone, which makes this a test of how the name starts.
        if (child->name().rfind(prefix, 0) == 0) child->setVisible(visible);
    }
}

// At most one flag is set. btnBackClicked clears all three while the list is on its way, so the
// handlers that ask for a mode ignore clicks until showMatches sets list mode.
void VHMessages::setModes(bool list, bool view, bool write) {
    isListMode = list;
    isViewMode = view;
    isWriteMode = write;
}

// Empty before build and after unLoad, when the field does not exist.
std::string VHMessages::toText() const {
    return to_ ? to_->inputText() : std::string();
}

std::string VHMessages::bodyText() const {
    return body_ ? body_->text() : std::string();
}

// Asks for the letters. The create and reply controls go away meanwhile: the first pair returns
// with the list group in showMatches, the second with the view group when a letter opens.
void VHMessages::fetchDuels() {
    if (!parentVorhast) return;
    for (const char* n : {"main_btnCreate", "main_txtCreate", "view_btnReply", "view_txtReply"}) {
        setShown(n, false);
    }
    // Has to come before the new ask, so that the marking concerns the earlier ones only.
    parentVorhast->markStale("message.rgetmessages", weak_from_this());
    parentVorhast->ask("message.rgetmessages", "", self<VHMessages>(),
                       [](VHMessages& m, const APIPackage& p) { m.listArrived(p); });
}

void VHMessages::listArrived(const APIPackage& p) {
    setShown("loadingDuelsLabel", false);
    // The rows are merged into those already held, so whoever wants a fresh list clears
    // serverMatches before fetching, as the back and refresh buttons do.
    serverMatches.merge(parts::rowsOf(p));
    // The player is writing: the rows wait under the writer with the text
    // kept, and the next list shows them.
    if (isWriteMode) return;
    showMatches(duelIdx);
}

// Shows the page that holds the given row and puts the box in list mode. It is the common way back
// to the list, after a reply, a page turn or marking everything as read.
void VHMessages::showMatches(size_t first) {
    if (!parentVorhast || !pagesText_) return;
    Vorhast& app = *parentVorhast;
    const ListPage page = listPageAt(serverMatches.size(), first, kPerPage);
    // Takes the start that listPageAt settled on, not the one asked for, so the next page turn
    // counts from the page on show.
    duelIdx = page.first;
    for (auto& slot : duels) {
        slot->setVisible(false);
        // Until this first happens a slot knows no box and its view button does nothing.
        slot->parentMatches = self<VHMessages>();
        slot->cleanUp();
    }
    for (size_t i = 0; i < page.count; ++i) {
        const auto& row = serverMatches.at(page.first + i);
        VHMessageSlot& slot = *duels[i];
        slot.duelId = columnOf(row, kMailId);
        int minutes = 0;
        // Reads the leading digits and stops at anything else: "15x" gives 15, an empty value 0.
        // The limit is tested before multiplying, so the largest result is 100000000 * 10 + 9,
        // which still fits an int of 32 bits.
        for (char c : columnOf(row, kMailAge)) {
            if (c < '0' || c > '9' || minutes > 100000000) break;
            minutes = minutes * 10 + (c - '0');
        }
        slot.setInfo(columnOf(row, kMailFrom), columnOf(row, kMailSubject),
                     Vorhast::getTimeStringInMinutesSingle(minutes),
                     columnOf(row, kMailRead) != "0");
    }
    // Brings up every slot and both arrows too; the lines below then take away the empty rows and
    // the arrows that lead nowhere.
    setControlsState("main_", true);
    setControlsState("write_", false);
    setControlsState("view_", false);
    setShown("btnBack", false);
    setShown("yes_btnOk", false);
    setShown("yes_txtOK", false);
    setModes(true, false, false);
    for (auto& slot : duels) slot->setVisible(slot->duelId.has_value());
    // After the list's controls show: the arrows only where a page is.
    parts::showPage(
        app, *this, *pagesText_,
        {.number = page.number, .pages = page.pages, .left = page.left, .right = page.right},
        "main_scrollerDownL", "main_scrollerDownR");
}

// Sends nothing for an id that may not go into a request. It uses parentVorhast untested, so
// callers check it first, and no answer is awaited.
void VHMessages::markViewed(const std::string& id) {
    if (auto v = requestValue(id)) parentVorhast->sendRequest("message.rmarkasviewed", "id=" + *v);
}

// Opens one letter. An id no longer among the rows leaves the box as it was.
void VHMessages::viewMessage(const std::string& id) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const auto* row = serverMatches.find(id);
    if (!row) return;
    // The row held here keeps its unread mark; that does no harm, because going back clears the
    // rows and fetches them anew.
    if (columnOf(*row, kMailRead) == "0") markViewed(id);
    selectedId = id;
    setModes(false, true, false);
    setControlsState("main_", false);
    setControlsState("write_", false);
    setControlsState("view_", true);
    setShown("btnBack", true);
    // Kind, sender and subject are kept in fields because the reply and accept buttons need them
    // after this call, when the row is no longer at hand.
    lastCat = columnOf(*row, kMailKind);
    lastFrom = columnOf(*row, kMailFrom);
    shownSubject_ = columnOf(*row, kMailSubject);
    setText("view_msgFrom", lastFrom);
    setText("view_msgSubject", shownSubject_);
    // In these two kinds the body column carries a kingdom id instead of text to read, so the
    // shown text comes from the locale.
    const bool kingdomMail = lastCat == kInvitation || lastCat == kEntryRequest;
    setShown("yes_btnOk", kingdomMail);
    setShown("yes_txtOK", kingdomMail);
    if (!kingdomMail) {
        setBody(shownBody(columnOf(*row, kMailBody)));
        return;
    }
    valueId1 = kingdomIdOf(columnOf(*row, kMailBody));
    if (lastCat == kEntryRequest) {
        setBody(VHLocale::fillMarkers(app.getNlsString("CLAN_ENTRY_REQUEST_MSG_INFO"), {lastFrom}));
        return;
    }
    setBody(app.getNlsString("CLAN_INVITATION_MSG_INFO"));
    // An id unfit for a request asks nothing, and the general invitation text stands alone.
    if (auto kingdom = requestValue(valueId1)) {
        // The letter's id travels with the question, so that kingdomArrived can tell whether that
        // letter is still open.
        app.ask("clan.rgetclaninfo", "clanid=" + *kingdom, self<VHMessages>(),
                [id](VHMessages& m, const APIPackage& p) { m.kingdomArrived(p, id); });
    }
}

void VHMessages::kingdomArrived(const APIPackage& p, const std::string& id) {
    // Only the invitation still shown takes its kingdom's lines.
    if (!p.rc() || !isViewMode || selectedId != id || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Adds to the invitation text already in the body; a missing name or owner leaves its line
    // blank after the colon.
    setBody(bodyText() + "\n\n" + app.getNlsString("KINGDOM") + ": " +
            p.getParam("clan_name").value_or("") + "\n" + app.getNlsString("KING") + ": " +
            p.getParam("owner").value_or(""));
}

// Opens an empty writer, from the list or, through btnReplyClicked, from a letter. The test for
// write mode keeps a second call from wiping what the player has typed.
void VHMessages::btnCreateClicked() {
    if (!parentVorhast || !allowClicks || isWriteMode) return;
    setShown("yes_btnOk", false);
    setShown("yes_txtOK", false);
    setControlsState("main_", false);
    setControlsState("view_", false);
    setControlsState("write_", true);
    setModes(false, false, true);
    setShown("btnBack", true);
    for (auto* f : {&to_, &subject_, &content_}) (*f)->setInputText("");
    // Comes after the write group was shown, which would otherwise bring the button back for a
    // player without a kingdom.
    setShown("write_clann", parentVorhast->globalKingdomId.has_value());
}

// btnCreateClicked empties the fields, so the recipient and subject go in after it. A letter
// titled Hello gets the subject "RE: Hello".
void VHMessages::btnReplyClicked() {
    if (!isViewMode || !allowClicks) return;
    const std::string subject = shownSubject_;
    btnCreateClicked();
    to_->setInputText(lastFrom);
    subject_->setInputText("RE: " + subject);
}

void VHMessages::btnFriendsClicked() {
    if (!parentVorhast || !isWriteMode || !allowClicks) return;
    Vorhast& app = *parentVorhast;
    // Without a picker nothing may be dimmed: nothing would lift it.
    if (!app.screenFactory().hasClassic("VHFriends")) return;
    parts::dim(app, *this, "backDisableDonate");
    // Blocks the box's own handlers while the picker is open; friendsClosed lifts it again, also
    // when the picker could not be opened.
    allowClicks = false;
    if (!openFriendPicker(app, *this, {.selection = true},
                          [this](const std::string& chosen) { friendsClosed(chosen); })) {
        friendsClosed("");
    }
}

// Adds the chosen names to those already typed. The box may have been unloaded while the picker
// was open, so that is tested before anything is touched.
void VHMessages::friendsClosed(const std::string& chosen) {
    if (isUnloaded) return;
    parts::undim(*this, "backDisableDonate");
    allowClicks = true;
    if (to_) to_->setInputText(addRecipients(to_->inputText(), chosen));
}

// Puts the locale's word for the kingdom in front, once: if that word is Kingdom, the text Ann
// becomes "Kingdom,Ann", and a second click changes nothing. btnSendClicked hands the same word to
// recipientsParam.
void VHMessages::btnClanClicked() {
    if (!parentVorhast || !isWriteMode || !allowClicks) return;
    const std::string kingdom = parentVorhast->getNlsString("TO_KINGDOM");
    const std::string to = to_->inputText();
    if (to.find(kingdom) == std::string::npos) to_->setInputText(kingdom + "," + to);
}

// Stops at the first empty field, in the order recipient, subject, text, and names that one to the
// player.
void VHMessages::btnSendClicked() {
    if (!parentVorhast || !isWriteMode || !allowClicks || acting()) return;
    Vorhast& app = *parentVorhast;
    if (to_->inputText().empty()) return showDialogInfo(app.getNlsString("MSGWARN_TOEMPTY"));
    if (subject_->inputText().empty()) {
        return showDialogInfo(app.getNlsString("MSGWARN_SUBJECTEMPTY"));
    }
    if (content_->inputText().empty()) {
        return showDialogInfo(app.getNlsString("MSGWARN_CONTENTEMPTY"));
    }
    const std::string to = recipientsParam(to_->inputText(), app.getNlsString("TO_KINGDOM"));
    // Each value loses its separators before joining, so typed text cannot break into further
    // parameters of the request.
    act("message.rcreatemessage",
        "to=" + withoutRequestSeparators(to) +
            "&subject=" + withoutRequestSeparators(subject_->inputText()) +
            "&text=" + withoutRequestSeparators(oneLine(content_->inputText())),
        &VHMessages::sendAnswered);
}

void VHMessages::btnDeleteClicked() {
    if (!parentVorhast || !isViewMode || !allowClicks || acting()) return;
    if (auto id = requestValue(selectedId)) {
        act("message.rdelete", "id=" + *id, &VHMessages::deleteAnswered);
    }
}

// Accepts a kingdom invitation or a request to enter, by the kind of the letter on show.
void VHMessages::btnOkClicked() {
    if (!parentVorhast || !isViewMode || !allowClicks || acting()) return;
    // Hidden before the request goes out; the pair returns when viewMessage next opens a kingdom
    // letter.
    setShown("yes_btnOk", false);
    setShown("yes_txtOK", false);
    const auto kingdom = requestValue(valueId1);
    const auto mail = requestValue(selectedId);
    if (!kingdom || !mail) return;
    const std::string both = "clanid=" + *kingdom + "&messageid=" + *mail;
    // The kind decides, because valueId1 may still hold the kingdom of a letter opened earlier.
    if (lastCat == kInvitation) {
        act("clan.racceptinvitation", both, &VHMessages::invitationAnswered);
    } else if (lastCat == kEntryRequest) {
        const std::string nick = withoutRequestSeparators(lastFrom);
        if (nick.empty()) return;
        act("clan.racceptrequestentry", both + "&nickaccepted=" + nick, &VHMessages::entryAnswered);
    }
}

// Sends one action and remembers its rule in acting_ until an answer or the time limit. Callers
// test acting() first, since a second action would overwrite the remembered rule.
void VHMessages::act(const std::string& rule, const std::string& params, Answered answered) {
    acting_ = rule;
    parentVorhast->ask(rule, params, self<VHMessages>(),
                       [answered](VHMessages& m, const APIPackage& p) {
                           // After actionLate has given up, nothing is waited for, and an answer
                           // that still comes in is dropped.
                           if (!m.acting()) return;
                           // Cleared before the handler runs, so that the box is ready for another
                           // action whichever way the handler ends.
                           m.acting_.clear();
                           m.wait_.reset();
                           (m.*answered)(p);
                       });
    wait_ = replyWait(parentVorhast->timers(), self<VHMessages>(), &VHMessages::actionLate);
}

void VHMessages::actionLate() {
    if (!acting() || !parentVorhast) return;
    // Uses acting_, so it has to precede the clearing. Without the mark, a late answer could be
    // taken for that of a newer action.
    parentVorhast->markStale(acting_, weak_from_this());
    acting_.clear();
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

// Tells the player why an action failed. The error code itself serves as the locale key, except
// that an object already set gets the caller's own message when one is given; without a code the
// dialog gets no text.
void VHMessages::refused(const APIPackage& p, const char* alreadySetKey) {
    const auto error = p.getParam("error");
    if (!error || error->empty()) return showDialogInfo(std::nullopt);
    if (alreadySetKey && *error == "ERROR_OBJECT_ALREADY_SET") {
        return showDialogInfo(parentVorhast->getNlsString(alreadySetKey));
    }
    showDialogInfo(parentVorhast->getNlsString(*error));
}

void VHMessages::sendAnswered(const APIPackage& p) {
    if (!p.rc()) return refused(p, nullptr);
    showDialogInfo(parentVorhast->getNlsString("MSG_MESSAGE_SENT_SUCCESFULLY"));
    btnBackClicked();
}

void VHMessages::deleteAnswered(const APIPackage& p) {
    if (!p.rc()) return refused(p, nullptr);
    btnBackClicked();
}

void VHMessages::invitationAnswered(const APIPackage& p) {
    if (!p.rc()) return refused(p, "MSG_YOU_ARE_ALREADY_IN_KINDOM");
    showDialogInfo(parentVorhast->getNlsString("MSG_INVITATION_ACCEPTED"));
    // Joining a kingdom changes the player's own data, so it is requested again; entryAnswered,
    // which admits somebody else, has no need of that.
    parentVorhast->sendRequest("player.getplayerinfo", "");
    btnBackClicked();
}

void VHMessages::entryAnswered(const APIPackage& p) {
    if (!p.rc()) return refused(p, "MSG_PLAYER_ALREADY_IN_KINDOM");
    showDialogInfo(parentVorhast->getNlsString("MSG_ENROL_REQUEST_ACCEPTED"));
    btnBackClicked();
}

void VHMessages::btnMarkAllClicked() {
    if (!parentVorhast || !isListMode || !allowClicks) return;
    showDialogOption(parentVorhast->getNlsString("MSG_MARK_AS_READED"));
}

// Marks every unread letter held, not just those on the page, with one request each.
void VHMessages::dialogOptionClosed(bool confirmed) {
    // The mode is tested again because it may have changed while the question was open.
    if (!confirmed || !parentVorhast || !isListMode) return;
    for (size_t i = 0; i < serverMatches.size(); ++i) {
        auto& row = serverMatches.at(i);
        if (columnOf(row, kMailRead) != "0") continue;
        markViewed(columnOf(row, kMailId));
        // Changes the held row as well, so the icons turn at once without a new fetch and a second
        // confirmation sends nothing. The column surely exists, as it has just been read as "0".
        row[kMailRead] = "1";
    }
    showMatches(duelIdx);
}

// Returns to the list from a letter or the writer. duelIdx is left alone, so the player comes back
// to the same page, while btnRefreshClicked starts from the first.
void VHMessages::btnBackClicked() {
    if (!parentVorhast || !(isViewMode || isWriteMode) || !allowClicks) return;
    setShown("yes_btnOk", false);
    setShown("yes_txtOK", false);
    for (const char* g : {"main_", "view_", "write_"}) setControlsState(g, false);
    setModes(false, false, false);
    // Cleared before the fetch, or a deleted letter would survive the merge in listArrived.
    serverMatches.clear();
    fetchDuels();
    setShown("btnBack", false);
}

void VHMessages::btnRefreshClicked() {
    if (!parentVorhast || !isListMode || !allowClicks) return;
    setShown("loadingDuelsLabel", true);
    duelIdx = 0;
    parentVorhast->playSound("btnLPressed");
    for (auto& slot : duels) slot->setVisible(false);
    serverMatches.clear();
    fetchDuels();
}

void VHMessages::btnCloseClicked() {
    if (!parentVorhast || !allowClicks || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    // The owner's callbacks below may release the box, so it holds on to itself until the end of
    // the method.
    auto keep = self();
    callOwner(parentRooms, [](ScreenBase& s) {
        if (auto* host = dynamic_cast<SubWindowHost*>(&s)) host->subWindowClosed();
        if (auto* mail = dynamic_cast<MailHost*>(&s)) mail->fetchHasNewMessages();
    });
    // The owner may already have unloaded the box; then nothing is left to do.
    if (!parentVorhast) return;
    app.unloadScreen("VHMessages");
    unLoad();
}

void VHMessages::scrollerDownLClicked() {
    if (!isListMode || !allowClicks) return;
    // duelIdx is unsigned, so a plain subtraction on the first page would wrap to a huge number;
    // it stops at 0 instead.
    duelIdx = duelIdx >= kPerPage ? duelIdx - kPerPage : 0;
    showMatches(duelIdx);
}

void VHMessages::scrollerDownRClicked() {
    if (!isListMode || !allowClicks) return;
    // Steps on only when a row exists there: if the current page ends exactly at the last row, the
    // start stays.
    if (duelIdx + kPerPage < serverMatches.size()) duelIdx += kPerPage;
    showMatches(duelIdx);
}

// Lets go of everything the box built; a second call returns at once. Methods that can run late,
// such as showMatches and toText, test the pointers emptied here.
void VHMessages::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    wait_.reset();
    loaders_.clear();
    // Each slot drops its click listener before the list lets go of it.
    for (auto& slot : duels) slot->unload();
    duels.clear();
    pagesText_.reset();
    body_.reset();
    bodyScroller_.reset();
    bodyHolder_.reset();
    frames_.reset();
    to_.reset();
    subject_.reset();
    content_.reset();
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
