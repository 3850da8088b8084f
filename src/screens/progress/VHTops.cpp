/*
 * Shows a ranking window whose codes, texts, requests and row behaviour come from twin_, so the
 * same code serves different rankings. Opening it builds the controls once and asks for the
 * current season; until that answer fills topTypes, the table, scope, season and prize controls do
 * nothing. After that, a change of table, scope or season goes through fetchValues, which clears
 * the rows and asks for the table and the player's or kingdom's own row separately. Turning a page
 * only redraws from serverResults. Emblems arrive later and are matched to whatever page is
 * showing then. tableAnswered_ and ownAnswered_ remember what is still awaited, so it can be asked
 * again after the prizes close.
 */
#include "screens/progress/VHTops.h"

#include "core/OwnerCallback.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/classic/Bitmap.h"
#include "screens/common/Openers.h"
#include "screens/common/PagedLists.h"
#include "screens/common/ScreenParts.h"

namespace vh {

namespace {

// The panel and its rows, in design units.
constexpr float kBoxW = 420;
constexpr float kBoxH = 291;
constexpr float kRowsTop = 58;
constexpr float kRowH = 18;
// The lower part of the box is derived from the row count: the own row lies 4 units under the last
// table row and the bottom controls 5 units under the own row, so changing the rows per page moves
// them all.
constexpr float kRowsH = kRowH * progress::kRowsPerPage;
constexpr float kPosX = 34;
constexpr float kPosW = 36;
constexpr float kNameX = 86;
constexpr float kNameW = 140;
constexpr float kValueX = 228;
constexpr float kValueW = 82;
// Reaches from x 34 to 304, across the position, emblem, name and most of the value column.
constexpr float kTapW = 270;
constexpr float kLabelH = kRowH - 2;
constexpr float kHeadH = 15;
constexpr float kTitleW = 180;
constexpr float kOwnRowY = kRowsTop + kRowsH + 4;
constexpr float kBottomY = kOwnRowY + kRowH + 5;
// The emblem sits in the gap before the name: its left edge is 86 - 14 = 72 and its right edge 84,
// clear of the position column, which ends at 70.
constexpr float kEmblem = 12;
constexpr uint32_t kOwnRowColour = 0xA70303;
constexpr const char* kLogoPrefix = "clanlogo.";
constexpr const char* kSheetDimmer = "backDisablePINFO";

std::string rowName(const char* prefix, size_t row) {
    std::string name(prefix);
    name += std::to_string(row);
    return name;
}

}  // namespace

RankingPopUp::~RankingPopUp() = default;

std::string RankingPopUp::text(std::string_view key) const {
    // Without the application the key itself is returned, so callers always get a string to show.
    return parentVorhast ? parentVorhast->getNlsString(key) : std::string(key);
}

std::shared_ptr<KitLabel> RankingPopUp::labelNamed(const std::string& name) const {
    // Null both when no child has the name and when that child is not a label.
    return std::dynamic_pointer_cast<KitLabel>(childByName(name));
}

void RankingPopUp::setTitle(const std::string& t) {
    setOneLine(parentVorhast->normalCenterFormat, t,
               {.name = "titleLabel", .x = 120, .y = -11, .width = kTitleW});
}

void RankingPopUp::setCount(const std::string& t) {
    setOneLine(parentVorhast->veryLittleCenterFormat, t,
               {.name = "rankedPlayersLabel",
                .x = 60,
                .y = 22,
                .width = 300,
                .height = 16,
                .color = 0x000000});
}

void RankingPopUp::setOneLine(const TextFormat& format, const std::string& t,
                              const parts::LabelAt& at) {
    Vorhast& app = *parentVorhast;
    // The titles and counts differ in length by code and language: each is
    // set on one line, smaller where it needs to be, where the last lay.
    auto old = childByName(at.name);
    auto label = parts::label(app, *this, parts::oneLine(app, format, t, at.width), t, at);
    if (old) {
        // The new label is taken out and put in at the old one's index, which keeps the drawing
        // order; the old one, pushed up by one, is then removed.
        removeChild(label);
        addChildAt(label, childIndex(old.get()));
        removeChild(old);
    }
}

void RankingPopUp::setLabel(const std::string& name, const std::string& t) {
    if (auto l = labelNamed(name)) l->setText(t);
}

progress::TableChoice RankingPopUp::choice() const {
    // The three values that decide which table is asked for; the table request and the own row's
    // are both built from them.
    return {.code = idxTop, .total = isTotal, .season = idxSelectedSeason};
}

const progress::RankingCode& RankingPopUp::shownCode() const {
    // The remainder keeps the index inside the code list.
    return twin_.codes[idxTop % twin_.codes.size()];
}

void RankingPopUp::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    // The same name is used by btnCancelClicked to unload the window.
    setName(std::string(twin_.screenName));
    build();
    // Needs the rows made by build(); it leaves them blank with the loading text showing until the
    // first table comes.
    cleanControls();
    app.ask("top.rgetcurrentseason", "getreserveid=1", self<RankingPopUp>(),
            [](RankingPopUp& r, const APIPackage& p) { r.seasonArrived(p); });
}

void RankingPopUp::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<RankingPopUp>();
    parts::centreDialog(app, *this, kBoxW, kBoxH);
    app.placePicture(*this, "dialogBackBig",
                     {.name = "background", .width = kBoxW, .height = kBoxH});
    app.placePicture(*this, "dialogHeaderNoBalls",
                     {.name = "titleBack", .x = 90, .y = -20, .width = 240, .height = 40});
    // An empty title and count are placed now to fix their place in the drawing order; setOneLine
    // later swaps the real texts in at that place.
    setTitle("");
    parts::onClick(
        app.placeButton(*this, "lArrow", "lArrowMO",
                        {.name = "btnLTop", .x = 96, .y = -12, .width = 22, .height = 22}),
        me, [](RankingPopUp& r) { r.btnLTopClicked(); });
    parts::onClick(
        app.placeButton(*this, "rArrow", "rArrowMO",
                        {.name = "btnRTop", .x = 302, .y = -12, .width = 22, .height = 22}),
        me, [](RankingPopUp& r) { r.btnRTopClicked(); });
    parts::onClick(
        app.placeButton(*this, "btnCloseImgNormal", "btnCloseImgMo",
                        {.name = "btnClose", .x = kBoxW - 30, .y = -13, .width = 35, .height = 35}),
        me, [](RankingPopUp& r) { r.btnCancelClicked(); });
    parts::onClick(
        app.placeButton(*this, "tutorialInterrogantBrown", "tutorialInterrogantBrownMO",
                        {.name = "btnHelp", .x = kBoxW - 62, .y = -9, .width = 28, .height = 28}),
        me, [](RankingPopUp& r) { r.btnHelpClicked(); });
    parts::onClick(
        app.placeButton(*this, "prizes", "sellMO",
                        {.name = "btnPrizes", .x = 6, .y = -14, .width = 40, .height = 40}),
        me, [](RankingPopUp& r) { r.btnPrizesClicked(); });
    const std::string prizes = text("PRIZES");
    parts::label(
        app, *this, parts::oneLine(app, app.veryLittleCenterFormat, prizes, 60), prizes,
        {.name = "txtPrizes", .x = -4, .y = 24, .width = 60, .height = 14, .color = 0x000000});
    setCount("");
    const auto heading = [&](const char* name, const TextFormat& format, std::string t, float x,
                             float w) {
        parts::label(
            app, *this, parts::oneLine(app, format, t, w), t,
            {.name = name, .x = x, .y = 40, .width = w, .height = kHeadH, .color = 0x000000});
    };
    heading("posDesc", app.littleFormat, text("POS"), kPosX, kPosW);
    heading("entityDesc", app.littleFormat, text(twin_.entityKey), kNameX, kNameW);
    heading("valueDesc", app.littleCenterFormat, text("VALUE"), kValueX, kValueW);
    parts::label(app, *this, app.veryLittleCenterFormat, "",
                 {.name = "pagesText",
                  .x = 314,
                  .y = 42,
                  .width = 82,
                  .height = kHeadH - 2,
                  .color = 0x000000});
    setLabel("pagesText", parts::pageLine(app, 1, 1));
    app.placePicture(*this, "backOpaque",
                     {.name = "separator1", .x = 30, .y = kRowsTop - 2, .width = 360, .height = 1});
    app.placePicture(*this, "backOpaque",
                     {.name = "separator2", .x = 30, .y = kOwnRowY - 3, .width = 360, .height = 2});
    app.placePicture(
        *this, "backOpaque",
        {.name = "separator3", .x = 30, .y = kOwnRowY + kRowH, .width = 360, .height = 1});
    for (size_t i = 0; i < progress::kRowsPerPage; ++i) {
        const float y = kRowsTop + static_cast<float>(i) * kRowH;
        auto tap =
            app.placeButton(*this, "blank", "pulse",
                            {.name = "", .x = kPosX, .y = y, .width = kTapW, .height = kRowH});
        // Hidden until a player's row is shown under it. The tap areas are added before the
        // labels, so the texts are drawn over them.
        tap->setVisible(false);
        // The row's index is bound, not a name: the name is read from the button at the tap, as it
        // changes with each page.
        parts::onClick(*tap, me, [i](RankingPopUp& r) { r.btnPlayerInfoClicked(i); });
        buttons.push_back(tap);
    }
    // One more pass than there are table rows: the last makes the own row, in its own colour. So
    // back() of pos_, names_ and values_ is the own row, while buttons has no entry for it.
    for (size_t row = 1; row <= progress::kRowsPerPage + 1; ++row) {
        const bool own = row > progress::kRowsPerPage;
        const float y = (own ? kOwnRowY : kRowsTop + static_cast<float>(row - 1) * kRowH) + 2;
        const uint32_t colour = own ? kOwnRowColour : 0x000000;
        pos_.push_back(parts::label(app, *this, app.littleFormat, "",
                                    {.name = rowName("pos.", row),
                                     .x = kPosX,
                                     .y = y,
                                     .width = kPosW + 16,
                                     .height = kLabelH,
                                     .color = colour}));
        names_.push_back(parts::label(app, *this, app.littleFormat, "",
                                      {.name = rowName("playername.", row),
                                       .x = kNameX,
                                       .y = y,
                                       .width = kNameW,
                                       .height = kLabelH,
                                       .color = colour}));
        values_.push_back(parts::label(app, *this, app.littleCenterFormat, "",
                                       {.name = rowName("value.", row),
                                        .x = kValueX,
                                        .y = y,
                                        .width = kValueW,
                                        .height = kLabelH,
                                        .color = colour}));
    }
    names_.back()->setText(text(twin_.ownRowKey));
    const auto arrows = parts::pageArrows(app, *this, kBoxW, kRowsTop, kRowsH);
    parts::onClick(arrows.left, me, [](RankingPopUp& r) { r.scrollerDownLClicked(); });
    parts::onClick(arrows.right, me, [](RankingPopUp& r) { r.scrollerDownRClicked(); });

    app.placePicture(*this, "topSes",
                     {.name = "seasonImage", .x = 34, .y = kBottomY, .width = 20, .height = 20});
    auto total = app.placePicture(
        *this, "topGbl", {.name = "totalImage", .x = 34, .y = kBottomY, .width = 20, .height = 20});
    // The window opens on the season scope, so the picture for the overall scope starts hidden;
    // btnScopeClicked swaps the two.
    total->setVisible(false);
    const float arrowY = kBottomY + 2;
    parts::onClick(
        app.placeButton(*this, "lArrow", "lArrowMO",
                        {.name = "btnLScope", .x = 64, .y = arrowY, .width = 16, .height = 16}),
        me, [](RankingPopUp& r) { r.btnScopeClicked(); });
    parts::label(app, *this, app.littleCenterFormat, text("SCOPE_SEASON"),
                 {.name = "scopeLabel", .x = 82, .y = arrowY, .width = 96, .color = 0x000000});
    parts::onClick(
        app.placeButton(*this, "rArrow", "rArrowMO",
                        {.name = "btnRScope", .x = 180, .y = arrowY, .width = 16, .height = 16}),
        me, [](RankingPopUp& r) { r.btnScopeClicked(); });
    parts::onClick(
        app.placeButton(*this, "lArrow", "lArrowMO",
                        {.name = "btnLSeason", .x = 226, .y = arrowY, .width = 16, .height = 16}),
        me, [](RankingPopUp& r) { r.btnLSeasonClicked(); });
    parts::label(app, *this, app.littleCenterFormat, text("CURRENT_SEASON"),
                 {.name = "seasonLabel", .x = 244, .y = arrowY, .width = 96, .color = 0x000000});
    parts::onClick(
        app.placeButton(*this, "rArrow", "rArrowMO",
                        {.name = "btnRSeason", .x = 342, .y = arrowY, .width = 16, .height = 16}),
        me, [](RankingPopUp& r) { r.btnRSeasonClicked(); });
    parts::label(app, *this, app.normalCenterFormat, text("LOADING_TOP"),
                 {.name = "loadingTopsLabel",
                  .x = 0,
                  .y = kRowsTop + kRowsH / 2 - 10,
                  .width = kBoxW,
                  .color = 0x000000});
}

// ----- the table

void RankingPopUp::cleanControls() {
    if (auto l = childByName("loadingTopsLabel")) l->setVisible(true);
    // Covers the table rows only; the own row is cleared by fetchMyRank. The bound on buttons
    // makes this do nothing for rows when none are built.
    for (size_t i = 0; i < progress::kRowsPerPage && i < buttons.size(); ++i) {
        pos_[i]->setText("");
        names_[i]->setText("");
        values_[i]->setText("");
        // An empty name marks a row without a player, which btnPlayerInfoClicked refuses.
        buttons[i]->setName("");
        buttons[i]->setVisible(false);
    }
}

void RankingPopUp::cleanAllLogos() {
    // Collected first and removed after, because removing a child changes the list being walked.
    std::vector<std::shared_ptr<DisplayObject>> logos;
    for (const auto& c : children()) {
        if (c->name().starts_with(kLogoPrefix)) logos.push_back(c);
    }
    for (const auto& logo : logos) removeChild(logo);
}

void RankingPopUp::seasonArrived(const APIPackage& p) {
    idxTop = 0;
    idxTopPos = 0;
    isTotal = false;
    // The current season's number is also the count of seasons: the season arrows move between 1
    // and this.
    totalSeasons = progress::seasonNumber(p.getParam("season").value_or(""));
    idxSelectedSeason = totalSeasons;
    topTypes.clear();
    // Filling topTypes is what lets fetchValues and the controls work, so it has to come before
    // the fetch.
    for (const auto& c : twin_.codes) topTypes.emplace_back(c.code);
    fetchValues();
}

void RankingPopUp::fetchValues() {
    if (!parentVorhast || isUnloaded || topTypes.empty()) return;
    Vorhast& app = *parentVorhast;
    cleanAllLogos();
    cleanControls();
    // Emptied here because valuesArrived appends; without this the former table's rows would stay
    // in front of the new ones.
    serverResults.clear();
    setLabel("loadingTopsLabel", text("LOADING_TOP"));
    idxTopPos = 0;
    // Only the newest table's answers apply: a reply to a table the player
    // has left would mix its rows into the new one.
    app.markStale(std::string(twin_.valuesRule), weak_from_this());
    // Stays false until valuesArrived runs; prizesClosed reads it to decide whether the table must
    // be asked for again.
    tableAnswered_ = false;
    app.ask(std::string(twin_.valuesRule), progress::valuesParams(twin_, choice()),
            self<RankingPopUp>(), [](RankingPopUp& r, const APIPackage& p) { r.valuesArrived(p); });
    fetchMyRank();
}

// Uses the own row's labels without checking that they exist, so a caller must first make sure the
// window is not unloaded, as fetchValues and prizesClosed do.
void RankingPopUp::fetchMyRank() {
    Vorhast& app = *parentVorhast;
    app.markStale(std::string(twin_.ownRule), weak_from_this());
    pos_.back()->setText("");
    values_.back()->setText("");
    names_.back()->setText("");
    const std::string own =
        (twin_.rowsOpenSheet ? app.globalPlayer : app.globalKingdomId).value_or(std::string());
    const auto params = progress::ownParams(twin_, choice(), own);
    if (!params) {
        // A player without a kingdom has no row to ask for.
        if (!twin_.rowsOpenSheet) {
            names_.back()->setText("(" + text(twin_.ownRowKey) + ")");
            values_.back()->setText(text("NO_CLAN"));
        }
        // Nothing was asked, so nothing is awaited; left false, this would make prizesClosed try
        // again each time.
        ownAnswered_ = true;
        return;
    }
    ownAnswered_ = false;
    app.ask(std::string(twin_.ownRule), *params, self<RankingPopUp>(),
            [code = progress::topCode(twin_, choice())](RankingPopUp& r, const APIPackage& p) {
                r.ownRowArrived(p, code);
            });
}

void RankingPopUp::valuesArrived(const APIPackage& p) {
    tableAnswered_ = true;
    auto rows = parts::rowsOf(p);
    serverResults.insert(serverResults.end(), std::make_move_iterator(rows.begin()),
                         std::make_move_iterator(rows.end()));
    // The title and value heading change only when the table is there, so while loading they still
    // name the former table.
    setTitle(text(shownCode().titleKey));
    setLabel("valueDesc", text(shownCode().headKey));
    showValues();
}

void RankingPopUp::showValues() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    cleanAllLogos();
    cleanControls();
    const parts::ListPage page =
        parts::listPageAt(serverResults.size(), idxTopPos, progress::kRowsPerPage);
    // The start that listPageAt settled on is stored back, so the arrows and imageLoaded count
    // from the page really shown.
    idxTopPos = page.first;
    // An empty table has one empty page: no arrow leads anywhere.
    setLabel("pagesText", parts::pageLine(app, page.number, page.pages));
    if (auto r = childByName("scrollerDownR")) r->setVisible(page.right);
    if (auto l = childByName("scrollerDownL")) l->setVisible(page.left);
    if (serverResults.empty()) {
        setLabel("loadingTopsLabel", text("NO_TOPS_FOUND"));
        return;
    }
    if (auto l = childByName("loadingTopsLabel")) l->setVisible(false);
    auto media = app.screenMedia();
    // The server's rows can be shorter than expected; a missing column reads as empty. The empty
    // string is static because a reference to it is returned.
    const auto column = [](const std::vector<std::string>& row, size_t i) -> const std::string& {
        static const std::string kNone;
        return i < row.size() ? row[i] : kNone;
    };
    for (size_t i = 0; i < page.count; ++i) {
        // Of a row's columns, 0 is the position, 1 the player or kingdom name, 2 the value and 4
        // the id its emblem is fetched by.
        const auto& row = serverResults[page.first + i];
        const std::string& nick = column(row, 1);
        pos_[i]->setText(column(row, 0) + ".");
        // Other people's names are plain text, cut to the column.
        parts::fitText(*names_[i], nick, kNameW);
        values_[i]->setText(progress::shownValue(twin_, column(row, 2)));
        // The full name goes on the button, since the label's text may have been cut and could not
        // be used to open the sheet.
        buttons[i]->setName(nick);
        buttons[i]->setVisible(true);
        const std::string& kingdom = column(row, 4);
        if (kingdom.empty() || kingdom == "NONE" || !media) continue;
        // One request per kingdom at a time: if three rows share a kingdom, the first asks and
        // imageLoaded then sets the emblem on all three.
        if (!emblemsAsked_.insert(kingdom).second) continue;
        media->emblems().fetchImage(
            kingdom, std::weak_ptr<IVHClanLogoLoaderCaller>(self<RankingPopUp>()), kingdom);
    }
}

void RankingPopUp::imageLoaded(const std::shared_ptr<const BitmapData>& emblem,
                               const std::string& id) {
    // Cleared even when no emblem came, so a later showing of the kingdom can ask again.
    emblemsAsked_.erase(id);
    if (!emblem || !parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    // Worked out afresh, because the page or the table may have changed since the emblem was asked
    // for; if no shown row has this id, nothing is placed.
    const parts::ListPage page =
        parts::listPageAt(serverResults.size(), idxTopPos, progress::kRowsPerPage);
    for (size_t i = 0; i < page.count; ++i) {
        const auto& row = serverResults[page.first + i];
        if (row.size() < 5 || row[4] != id) continue;
        const std::string name = kLogoPrefix + row[1];
        // The row has its emblem already, for example when the same kingdom was asked for again
        // after an earlier answer.
        if (childByName(name)) continue;
        auto logo = std::make_shared<Bitmap>(emblem, true);
        logo->setName(name);
        logo->setWidth(app.scaleVNumber(kEmblem));
        logo->setHeight(app.scaleVNumber(kEmblem));
        const KitLabel& label = *names_[i];
        // The label's position is in screen units already, so only the offsets are scaled.
        logo->setPosition(label.x() - app.scaleVNumber(2 + kEmblem),
                          label.y() + app.scaleVNumber(2));
        // The emblem lies over the row's tap area, so it must let touches through to it.
        logo->setTouchable(false);
        addChild(logo);
    }
}

void RankingPopUp::ownRowArrived(const APIPackage& p, const std::string& code) {
    // The own row of another table (an answer the server wrote for an
    // older request) is not this one's.
    if (auto named = p.getParam("top_code"); named && *named != code) return;
    ownAnswered_ = true;
    names_.back()->setText("(" + text(twin_.ownRowKey) + ")");
    std::string count = text(twin_.rankedKey);
    parts::replaceFirst(count, "%1", p.getParam("cnt").value_or(""));
    std::string line = "(" + count;
    // The GLOBAL table alone adds the updated text, giving "(count - updated)" where the others
    // show "(count)".
    if (shownCode().code == "GLOBAL") {
        line += " - ";
        line += text(twin_.updatedKey);
    }
    line += ")";
    setCount(line);
    const std::string points = p.getParam("points").value_or("");
    // Zero points mean no place in the table, so the position reads "0." and the value column says
    // so in words.
    if (points == "0") {
        pos_.back()->setText("0.");
        values_.back()->setText(text("NOT_RANKED"));
    } else {
        pos_.back()->setText(p.getParam("pos").value_or("") + ".");
        values_.back()->setText(progress::shownValue(twin_, points));
    }
}

// ----- the controls

void RankingPopUp::btnRTopClicked() {
    if (topTypes.empty()) return;
    idxTop = (idxTop + 1) % topTypes.size();
    fetchValues();
}

void RankingPopUp::btnLTopClicked() {
    if (topTypes.empty()) return;
    // The size is added before stepping back so the index can't fall below zero: from 0 with 3
    // tables it is (0 + 3 - 1) % 3 = 2, the last one.
    idxTop = (idxTop + topTypes.size() - 1) % topTypes.size();
    fetchValues();
}

// Both scope arrows lead here: with just two scopes, a step either way is the same switch.
void RankingPopUp::btnScopeClicked() {
    if (topTypes.empty()) return;
    isTotal = !isTotal;
    setLabel("scopeLabel", text(isTotal ? "SCOPE_GLOBAL" : "SCOPE_SEASON"));
    if (auto o = childByName("totalImage")) o->setVisible(isTotal);
    if (auto o = childByName("seasonImage")) o->setVisible(!isTotal);
    // The overall scope has no season to choose, so the season controls go with it.
    // idxSelectedSeason is kept and applies again on the way back.
    for (const char* n : {"btnLSeason", "btnRSeason", "seasonLabel"}) {
        if (auto o = childByName(n)) o->setVisible(!isTotal);
    }
    fetchValues();
}

void RankingPopUp::btnRSeasonClicked() {
    // The right arrow goes to lower season numbers and stops at 1; the left one goes up and stops
    // at the current season.
    if (topTypes.empty() || isTotal || idxSelectedSeason <= 1) return;
    --idxSelectedSeason;
    afterScopeOrSeason();
}

void RankingPopUp::btnLSeasonClicked() {
    if (topTypes.empty() || isTotal || idxSelectedSeason >= totalSeasons) return;
    ++idxSelectedSeason;
    afterScopeOrSeason();
}

void RankingPopUp::afterScopeOrSeason() {
    showSeasonLabel();
    fetchValues();
}

void RankingPopUp::showSeasonLabel() {
    // The current season is shown in words, an earlier one by its number, such as "(3)".
    setLabel("seasonLabel", idxSelectedSeason == totalSeasons
                                ? text("CURRENT_SEASON")
                                : "(" + std::to_string(idxSelectedSeason) + ")");
}

void RankingPopUp::scrollerDownLClicked() {
    // Tested before subtracting, so that a start less than a page from the top becomes 0 and not a
    // wrapped number.
    idxTopPos = idxTopPos >= progress::kRowsPerPage ? idxTopPos - progress::kRowsPerPage : 0;
    showValues();
}

void RankingPopUp::scrollerDownRClicked() {
    // Moves on only if the next page would have at least one row; a last page that is exactly full
    // stays where it is.
    if (idxTopPos + progress::kRowsPerPage < serverResults.size()) {
        idxTopPos += progress::kRowsPerPage;
    }
    showValues();
}

void RankingPopUp::btnPrizesClicked() {
    // Before the season is known there is no season to show the prizes of.
    if (!parentVorhast || isUnloaded || topTypes.empty() || sheetOpen_) return;
    Vorhast& app = *parentVorhast;
    const auto mode =
        twin_.kingdomPrizes ? PrizesOf::Mode::KingdomSeason : PrizesOf::Mode::PlayerSeason;
    // The prizes are those of the selected season, also while the overall scope is shown.
    openPrizes(app, *this, {.mode = mode, .id = std::to_string(idxSelectedSeason)},
               [this] { prizesClosed(); });
}

void RankingPopUp::prizesClosed() {
    if (!parentVorhast || isUnloaded) return;
    setVisible(true);
    // What was still on its way when the prizes opened is asked again, so
    // the table never waits for an answer that went elsewhere.
    if (!tableAnswered_) {
        fetchValues();
    } else if (!ownAnswered_) {
        fetchMyRank();
    }
}

void RankingPopUp::btnHelpClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    if (topTypes.empty()) return;
    launchTutorialStep(std::string(shownCode().helpStep));
}

void RankingPopUp::launchTutorialStep(const std::string& code) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const progress::RankingCode* step = nullptr;
    for (const auto& c : twin_.codes) {
        // A code that belongs to none of this ranking's tables leaves step null; no box is opened
        // and only the base class handles it.
        if (c.helpStep == code) step = &c;
    }
    if (step && app.screenFactory().hasClassic("VHTutorialMsg")) {
        if (auto box = app.transitionTo<VHTutorialMsg>(std::nullopt, "VHTutorialMsg")) {
            box->msgW = step->msgW;
            box->msgH = step->msgH;
            box->showOk = true;
            box->showSkip = false;
            box->msgText = " - " + text(step->helpTitleKey) + " - \n\n" + text(step->helpKey);
            box->owner = self();
            box->setStepCode(code);
            box->showTutorial();
            // Centred by the size the box itself reports: 300 wide on a stage of 800 gives x =
            // 250.
            box->setPosition((app.stageW - box->getMsgW()) / 2, (app.stageH - box->getMsgH()) / 2);
        }
    }
    ScreenBase::launchTutorialStep(code);
}

void RankingPopUp::btnPlayerInfoClicked(size_t row) {
    if (!parentVorhast || isUnloaded || !twin_.rowsOpenSheet || sheetOpen_) return;
    if (row >= buttons.size() || buttons[row]->name().empty()) return;
    Vorhast& app = *parentVorhast;
    // Without a sheet nothing may be dimmed: nothing would lift it.
    if (!app.screenFactory().hasClassic("VHPJView")) return;
    // Copied, because the button's name is cleared or changed as soon as the table is redrawn.
    const std::string nick = buttons[row]->name();
    parts::dim(app, *this, kSheetDimmer);
    // Raised before the sheet is opened, since playerInfoClosed does nothing without it; if no
    // sheet comes, that call must be able to lift the dimmer again.
    sheetOpen_ = true;
    auto sheet = openCharacterSheet(app, *this, nick);
    openedPlayerInfo = sheet;
    if (!sheet) playerInfoClosed();
}

void RankingPopUp::playerInfoClosed() {
    // Closing can be reported more than once, by the sheet and by btnCancelClicked; only the first
    // report has an effect.
    if (isUnloaded || !sheetOpen_) return;
    sheetOpen_ = false;
    parts::undim(*this, kSheetDimmer);
    openedPlayerInfo.reset();
}

void RankingPopUp::btnCancelClicked() {
    if (!parentVorhast || isUnloaded || closing_) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    // Set before anything else is called, so a second tap or a call back from the owner can't
    // start the closing again.
    closing_ = true;
    auto keep = self();
    // An open sheet goes first, while this window still has the dimmer to remove and the
    // application to unload it through.
    if (sheetOpen_) {
        playerInfoClosed();
        app.unloadPreviousVHScreen("VHPJView");
    }
    callOwner(parentVHScreen, [](ScreenBase& s) {
        if (auto* host = dynamic_cast<SubWindowHost*>(&s)) host->subWindowClosed();
    });
    // The owner may have unloaded this window in subWindowClosed, so the application pointer is
    // tested again before it is used.
    if (!parentVorhast) return;
    app.unloadScreen(std::string(twin_.screenName));
    unLoad();
}

void RankingPopUp::unLoad() {
    // Makes a second call harmless, which btnCancelClicked relies on when unloadScreen has already
    // unloaded the window.
    if (isUnloaded) return;
    auto keep = self();
    // From here the row lists are empty and back() on them is not allowed, which is why the
    // drawing and fetching methods test isUnloaded first.
    buttons.clear();
    pos_.clear();
    names_.clear();
    values_.clear();
    serverResults.clear();
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
