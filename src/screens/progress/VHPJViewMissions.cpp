/*
 * Draws two of the sheet's views, the ranking positions and the paged mission list, and handles
 * the presses on them. A press switches the view first and then asks the server, so the controls
 * are laid out empty and the replies fill them by name. Missions go from fetchQuests through
 * questsArrived into serverQuest, and showQuests draws the page of it that starts at questIdx. The
 * row buttons know only their row and find their mission through questCodes, which is refilled on
 * each draw. A paid-out prize and a followed mission both end in a new fetchQuests.
 */
#include <algorithm>

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "core/cardtypes/CardViewServices.h"
#include "locale/VHLocale.h"
#include "platform/runtime/Timer.h"
#include "platform/system/SystemServices.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/PagedLists.h"
#include "screens/common/ScreenParts.h"
#include "screens/progress/SheetLayout.h"
#include "screens/progress/SheetRules.h"
#include "screens/progress/VHPJView.h"
#include "utils/RequestText.h"

// The rankings and the missions of the character sheet.

namespace vh {

namespace {

using namespace progress;

constexpr float kBoxW = kSheetW;
constexpr float kRankBarW = 130;
constexpr float kRankTop = 62;
constexpr float kRankStep = 35;
constexpr float kQuestTop = 36;
constexpr float kQuestStep = 45;
// The text column ends at 72 + 236 = 308, ten units before the side column, which holds the status
// and the buttons and runs from 318 to 422.
constexpr float kQuestIconX = 34;
constexpr float kQuestTextX = 72;
constexpr float kQuestTextW = 236;
constexpr float kQuestSideX = 318;
constexpr float kQuestSideW = 104;

// `row` is the row on the page, not the mission's index in serverQuest: rowName("btnGet", 2) gives
// "quest.btnGet2" on whichever page is open.
std::string rowName(const char* part, size_t row) {
    std::string name = "quest.";
    name += part;
    name += std::to_string(row);
    return name;
}

}  // namespace

// ----- rankings

void VHPJView::buildRankings() {
    Vorhast& app = *parentVorhast;
    app.placePicture(*this, "backOpaque",
                     {.name = "rank_rule", .x = kBoxW / 2, .y = 40, .width = 1, .height = 236});
    const float column = kBoxW / 2;
    const auto header = [&](const char* name, const char* key, float x) {
        const std::string text = "- " + app.getNlsString(key) + " -";
        parts::label(app, *this, parts::oneLine(app, app.mediumCenterFormat, text, column - 20),
                     text,
                     {.name = name, .x = x + 10, .y = 38, .width = column - 20, .color = 0x000000});
    };
    header("rank_headSeason", "SCOPE_SEASON", 0);
    header("rank_headGlobal", "SCOPE_GLOBAL", column);
    // The column comes from the code, the row from its index modulo six: index 7 stands in row 1,
    // at y = 62 + 35 = 97. So topTypes must not hold two codes of the same scope whose indexes
    // differ by six, or they would be drawn over each other.
    for (size_t i = 0; i < topTypes.size(); ++i) {
        const std::string& code = topTypes[i];
        const bool total = allSeasons(code);
        const float x = (total ? column : 0) + (column - kRankBarW) / 2;
        const float y = kRankTop + static_cast<float>(i % 6) * kRankStep;
        const std::string name = app.getNlsString(rankingNameKey(code));
        parts::label(app, *this, parts::oneLine(app, app.veryLittleCenterFormat, name, column - 20),
                     name,
                     {.name = "rank_name_" + code,
                      .x = x - 40,
                      .y = y,
                      .width = kRankBarW + 80,
                      .color = 0x000000});
        // The bar starts empty. Its fill is found later as "rank_" + code + "Fill", so this prefix
        // and the one in rankArrived must stay the same.
        bar("rank_" + code, total ? "barTotal" : "barLooses", x, y + 14, kRankBarW, 5, 0);
        parts::label(app, *this, app.diminuteCenterFormat, "",
                     {.name = "rank_pos_" + code,
                      .x = x - 40,
                      .y = y + 19,
                      .width = kRankBarW + 80,
                      .color = 0x000000});
    }
    // Every control above has a name that begins with "rank_", and this call relies on it; a
    // control named otherwise would stay visible over the profile.
    setControlsState("rank_", false);
}

void VHPJView::btnTopsClicked() {
    if (!parentVorhast || !profileShown()) return;
    parentVorhast->playSound("btnLPressed");
    showView(false, true, false);
    fetchTopPositions();
}

void VHPJView::fetchTopPositions() {
    if (!parentVorhast || !isPlainToken(activePlayer)) return;
    Vorhast& app = *parentVorhast;
    // All the requests below share one name, so earlier ones are marked stale once, before the
    // loop. Inside the loop the call would also hit the requests just sent for the other rankings.
    app.markStale("top.rgetmypos", weak_from_this());
    const std::string nick = withoutRequestSeparators(activePlayer);
    for (const auto& code : topTypes) {
        std::string params = "player=" + nick;
        params += allSeasons(code) ? "&season=0&top_code=" : "&season=current&top_code=";
        params += code;
        app.ask("top.rgetmypos", params, self<VHPJView>(), &VHPJView::rankArrived);
    }
}

// Runs once for each ranking, in whatever order the answers come; top_code tells which label and
// bar to fill. An answer that names another player, or a code not in topTypes, is dropped.
void VHPJView::rankArrived(const APIPackage& p) {
    if (!parentVorhast) return;
    if (auto player = p.getParam("player"); player && *player != activePlayer) return;
    const std::string code = p.getParam("top_code").value_or("");
    if (std::find(topTypes.begin(), topTypes.end(), code) == topTypes.end()) return;
    Vorhast& app = *parentVorhast;
    // Without points the player counts as not ranked, even if the answer carries a position.
    if (wholeCount(p.getParam("points")) > 0) {
        setText("rank_pos_" + code, VHLocale::fillMarkers(app.getNlsString("POS_INRANK"),
                                                          {p.getParam("pos").value_or(""),
                                                           p.getParam("cnt").value_or("")}));
        // setFill takes a fraction of the width, hence the division by 100: a fraction of 0.5
        // fills 65 of the 130 units.
        setFill("rank_" + code + "Fill", kRankBarW,
                rankingFill(wholeCount(p.getParam("pos")), wholeCount(p.getParam("cnt"))) / 100);
    } else {
        setText("rank_pos_" + code, app.getNlsString("NOT_RANKED"));
        setFill("rank_" + code + "Fill", kRankBarW, 0);
    }
}

// ----- missions

void VHPJView::btnMissionsClicked() {
    if (!parentVorhast || !profileShown() || !ownSheet()) return;
    Vorhast& app = *parentVorhast;
    app.player().questNoticeShown();
    app.playSound("btnLPressed");
    // The mission controls are built on the first press only, and before showView, which could not
    // show what does not exist yet. cleanQuest then empties the rows, so a list from an earlier
    // visit is not seen while the new one is on its way.
    if (!missionsInit) buildMissions();
    showView(false, false, true);
    cleanQuest();
    fetchQuests();
}

// Builds what is the same on every page: the prize and status labels, the two buttons of each row
// and the arrows. Titles, icons and rules are made anew by showQuests. It must run only once,
// which missionsInit ensures, since a second run would add controls with the same names.
void VHPJView::buildMissions() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHPJView>();
    missionsInit = true;
    for (size_t i = 0; i < kMissionRows; ++i) {
        const float y = kQuestTop + static_cast<float>(i) * kQuestStep;
        parts::label(app, *this, app.veryLittleFormat, "",
                     {.name = rowName("prize", i),
                      .x = kQuestTextX,
                      .y = y + 28,
                      .width = kQuestTextW,
                      .color = 0x000000});
        parts::label(app, *this, app.veryLittleCenterFormat, "",
                     {.name = rowName("status", i),
                      .x = kQuestSideX,
                      .y = y + 2,
                      .width = kQuestSideW,
                      .height = 36,
                      .color = 0x000000,
                      .wrap = true});
        // Places a button with its caption as a separate label, so both have to be shown and
        // hidden together. For row 2, y is 36 + 90 = 126, the button stands at 145 and its caption
        // at 150.
        const auto button = [&](const char* b, const char* t, std::string_view up,
                                std::string_view down, const char* key) {
            auto control = app.placeButton(*this, up, down,
                                           {.name = rowName(b, i),
                                            .x = kQuestSideX,
                                            .y = y + 19,
                                            .width = kQuestSideW,
                                            .height = 24});
            const std::string text = app.getNlsString(key);
            parts::label(app, *this,
                         parts::oneLine(app, app.littleCenterFormat, text, kQuestSideW - 8), text,
                         {.name = rowName(t, i),
                          .x = kQuestSideX + 4,
                          .y = y + 24,
                          .width = kQuestSideW - 8});
            return control;
        };
        // The handlers capture the row by value, because the loop variable is gone when a press
        // comes.
        wire(button("btnGet", "txtGet", "btnActionIMG", "btnActionIMGMO", "GET_PRIZE"), me,
             [i](VHPJView& s) { s.btnGetPrizeClicked(i); });
        wire(button("btnGo", "txtGo", "btnActionObvIMG", "btnActionObvIMGMO", "GO_FOR_PRIZE"), me,
             [i](VHPJView& s) { s.btnGoClicked(i); });
    }
    const auto arrows = parts::pageArrows(app, *this, kBoxW, kQuestTop, kQuestStep * kMissionRows);
    arrows.left->setName("quest.scrollL");
    arrows.right->setName("quest.scrollR");
    wire(arrows.left, me, [](VHPJView& s) { s.scrollLClicked(); });
    wire(arrows.right, me, [](VHPJView& s) { s.scrollRClicked(); });
}

// Empties serverQuest at once but leaves the drawn rows and questCodes alone, so after a pay-out
// the old page stays until the answer arrives.
void VHPJView::fetchQuests() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    questIdx = 0;
    serverQuest.clear();
    // Only the newest list is drawn: an earlier one still on its way would
    // add its rows to it.
    app.markStale("player.getplayerquests", weak_from_this());
    app.ask("player.getplayerquests", "vh=1", self<VHPJView>(), &VHPJView::questsArrived);
}

void VHPJView::questsArrived(const APIPackage& p) {
    serverQuest = parts::rowsOf(p);
    questIdx = 0;
    if (missionsInit) showQuests();
}

// Blanks and hides the fixed controls for reuse, and removes the pieces made for the last draw.
// With questCodes empty, a press on any row falls out at the range check in the two row handlers.
void VHPJView::cleanQuest() {
    if (!missionsInit) return;
    for (size_t i = 0; i < kMissionRows; ++i) {
        for (const char* part : {"prize", "status"}) setText(rowName(part, i), "");
        for (const char* part : {"btnGet", "txtGet", "btnGo", "txtGo"}) {
            setShown(rowName(part, i), false);
        }
    }
    for (auto& icon : questIcons_) {
        if (icon) icon->removeFromParent();
    }
    questIcons_.clear();
    questCodes.clear();
}

// Redraws the page from nothing, so it can be called after each change of questIdx or serverQuest.
// With an empty list it leaves the rows blank.
void VHPJView::showQuests() {
    if (!parentVorhast || !missionsInit) return;
    Vorhast& app = *parentVorhast;
    cleanQuest();
    // The right arrow's visibility tells whether the missions view is open. An answer may come
    // after the player has gone back to the profile; the rows are then filled but kept hidden.
    const bool shown =
        !profileShown() && childByName("quest.scrollR") && childByName("quest.scrollR")->visible();
    // The last page may be short: with 7 missions and questIdx 5 only rows 0 and 1 are drawn. The
    // codes are pushed in row order, so questCodes[row] matches the buttons.
    for (size_t i = 0; i < kMissionRows && questIdx + i < serverQuest.size(); ++i) {
        const MissionRow m = missionRow(serverQuest[questIdx + i]);
        questCodes.push_back(m.code);
        const float y = kQuestTop + static_cast<float>(i) * kQuestStep;
        questIcons_.push_back(parts::label(app, *this, app.littleFormat, app.getNlsString(m.code),
                                           {.name = rowName("title", i),
                                            .x = kQuestTextX,
                                            .y = y + 1,
                                            .width = kQuestTextW,
                                            .height = 22,
                                            .color = 0x000000,
                                            .fit = true}));
        // Only one prize is named, the first that applies: gold, then experience, then the card.
        // An empty text and "0" both mean that there is none of that kind.
        std::string prize = app.getNlsString("PRIZE") + ": ";
        if (!m.gold.empty() && m.gold != "0") {
            prize += m.gold + " " + app.getNlsString("GOLD_COINS");
        } else if (!m.xp.empty() && m.xp != "0") {
            prize += m.xp + " " + app.getNlsString("XP");
        } else if (const auto& cards = app.cardViews()) {
            prize += cards->getCardDefinition(m.card)->value("NAME." + VHLocale::currentLanguage);
        }
        if (auto line = std::dynamic_pointer_cast<KitLabel>(childByName(rowName("prize", i)))) {
            parts::fitText(*line, prize, kQuestTextW);
        }
        auto icon = parts::contentPicture(
            app, *this, missionIcon(m.code),
            {.name = rowName("icon", i), .x = kQuestIconX, .y = y + 4, .width = 30, .height = 30});
        if (icon) questIcons_.push_back(icon);
        // The fifth row gets no rule beneath it; on a shorter page the last mission does have one.
        if (i + 1 < kMissionRows) {
            questIcons_.push_back(app.placePicture(*this, "backOpaque",
                                                   {.name = rowName("rule", i),
                                                    .x = kQuestIconX,
                                                    .y = y + kQuestStep - 2,
                                                    .width = kBoxW - 2 * kQuestIconX,
                                                    .height = 1}));
        }
        // A completed mission offers the prize, an open social one offers the way to its page and
        // shows no status, and any other shows its progress, such as "(3/10)" on a second line. A
        // count of "-1" leaves the numbers out.
        std::string status;
        bool get = false;
        bool go = false;
        if (m.completed) {
            status = app.getNlsString("COMPLETED");
            get = true;
        } else if (socialMission(m.code)) {
            go = true;
        } else {
            status = app.getNlsString("IN_PROGRESS");
            if (m.count != "-1") status += "\n(" + m.count + "/" + m.target + ")";
        }
        // The status starts at y + 2: at 16 units high it ends at y + 18, just above the button at
        // y + 19. The full 36 units leave room for the progress line.
        if (auto l = std::dynamic_pointer_cast<KitLabel>(childByName(rowName("status", i)))) {
            // A completed mission's word stands above its button.
            l->setBoxSize(kQuestSideW, get ? 16 : 36);
            l->setText(status);
        }
        setShown(rowName("status", i), !go && shown);
        for (const char* part : {"btnGet", "txtGet"}) setShown(rowName(part, i), get && shown);
        for (const char* part : {"btnGo", "txtGo"}) setShown(rowName(part, i), go && shown);
    }
    // The pictures for the rules are stored unchecked, hence the test for null.
    for (auto& icon : questIcons_) {
        if (icon) icon->setVisible(shown);
    }
}

// Moves on only if a mission stands beyond this page: with 12 missions questIdx goes 0, 5, 10 and
// stays there; with exactly 10 it stops at 5.
void VHPJView::scrollRClicked() {
    if (questIdx + kMissionRows < serverQuest.size()) questIdx += kMissionRows;
    showQuests();
}

void VHPJView::scrollLClicked() {
    // questIdx is unsigned, so subtracting from less than a full page would wrap to a huge index.
    questIdx = questIdx >= kMissionRows ? questIdx - kMissionRows : 0;
    showQuests();
}

void VHPJView::btnGetPrizeClicked(size_t row) {
    if (!parentVorhast || paying_ || row >= questCodes.size()) return;
    Vorhast& app = *parentVorhast;
    const std::string& code = questCodes[row];
    if (!isPlainToken(code)) return;
    app.playSound("btnLPressed");
    // Kept for payArrived, which compares it with the level in the answer to tell whether the
    // prize raised it.
    currentLevel = app.globalPlayerLevel;
    // One pay-out at a time: a second press before the answer would be
    // paid twice.
    paying_ = true;
    app.ask("player.payquest", "quest_code=" + withoutRequestSeparators(code), self<VHPJView>(),
            &VHPJView::payArrived);
    payWait_ = replyWait(app.timers(), self<VHPJView>(), &VHPJView::payLate);
}

void VHPJView::payArrived(const APIPackage& p) {
    // An answer that comes after payLate has given up finds paying_ false and is ignored.
    if (!parentVorhast || !paying_) return;
    Vorhast& app = *parentVorhast;
    // Released before the result is looked at, so that a refused pay-out leaves the button usable.
    paying_ = false;
    payWait_.reset();
    if (!p.rc()) return;
    // The player's own record, which the client's global step takes.
    app.ask("player.getplayerinfo", "", self<VHPJView>(), [](VHPJView&, const APIPackage&) {});
    const auto level = p.getParam("level");
    // With level 4 stored and "5" in the answer the new level is announced; an equal or absent
    // level gives the plain message.
    if (level && wholeCount(level) > currentLevel) {
        showDialogInfo(app.getNlsString("MSG_MISSION_COMPLETED_NB") + "\n" +
                       VHLocale::fillMarkers(app.getNlsString("NEW_LEVEL"), {*level}));
    } else {
        showDialogInfo(app.getNlsString("MSG_MISSION_COMPLETED"));
    }
    fetchQuests();
}

void VHPJView::payLate() {
    if (!parentVorhast || !paying_) return;
    paying_ = false;
    // The player may press again after this, which sets paying_ once more. Without the mark, the
    // late answer to the first request could pass for the answer to the second.
    parentVorhast->markStale("player.payquest", weak_from_this());
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

// Only announces that the browser will open; the code waits in questToOpenDeffered until
// dialogClosed takes it.
void VHPJView::btnGoClicked(size_t row) {
    if (!parentVorhast || row >= questCodes.size()) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    showDialogInfo(app.getNlsString("MSG_BROWER_WILLBEOPENED"));
    questToOpenDeffered = questCodes[row];
}

void VHPJView::dialogClosed() {
    // This runs for every dialog of the sheet, also those about pay-outs, so a stored code is what
    // marks the one from btnGoClicked. Taking it out with the exchange makes sure that the page
    // opens once.
    if (auto code = std::exchange(questToOpenDeffered, std::nullopt); code && parentVorhast) {
        Vorhast& app = *parentVorhast;
        if (auto page = missionPage(VH_WEBSITE_URL, *code, VHLocale::currentLanguage)) {
            if (SystemServices* system = app.system()) system->openUrl(*page);
        }
        // The mission is reported even if it has no page to open. The list is asked for after the
        // report, so that it can reflect it.
        if (isPlainToken(*code)) {
            // Nothing is read of its answer.
            app.ask("player.addquestdone", "quest_code=" + withoutRequestSeparators(*code),
                    self<VHPJView>(), [](VHPJView&, const APIPackage&) {});
        }
        fetchQuests();
    }
    VHScreen::dialogClosed();
}

}  // namespace vh
