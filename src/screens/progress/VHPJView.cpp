/*
 * Shows one player's profile over the screen that opened it, with duel statistics, offers of
 * friendship and kingdom, and the ways to rankings and missions. fetchInfo fixes the player and
 * asks for the profile; that reply draws the basics and sends the further requests, whose answers
 * may come in any order and add their own parts. Children are found by name, and the prefixes
 * "pj_", "rank_" and "quest." decide which view they belong to. The visibility of btnBack records
 * whether the profile is the current view, so late answers consult it before showing anything.
 * Closing tells the openers first and then releases the sheet's parts.
 */
#include "screens/progress/VHPJView.h"

#include <algorithm>

#include "core/ChatPanels.h"
#include "core/OwnerCallback.h"
#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHBitmap.h"
#include "locale/VHLocale.h"
#include "platform/classic/Bitmap.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/KingdomInvitation.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/SubWindowHost.h"
#include "screens/progress/SheetLayout.h"
#include "screens/progress/SheetRules.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

using namespace progress;

// The panel and its parts, in design units.
constexpr float kBoxW = kSheetW;
constexpr float kBoxH = kSheetH;
constexpr float kPictureX = 24;
constexpr float kPictureY = 50;
constexpr float kPictureSize = 64;
constexpr float kTitleW = 196;
constexpr float kKingdomX = 8;
constexpr float kKingdomW = 244;
constexpr float kInfoX = 96;
constexpr float kInfoW = 150;
constexpr float kStatsX = 256;
constexpr float kStatsW = 190;
constexpr float kStatsBarW = 120;
constexpr float kXpW = 200;
constexpr float kXpY = 196;
constexpr float kOfferY = 226;
constexpr float kOfferW = 120;
constexpr float kOfferH = 28;
constexpr float kCornerButton = 36;

// The rules the sheet asks itself; a package of one of them that reaches it
// unasked is no one's, and goes on to no opener either.
constexpr std::string_view kOwnRules[] = {
    "clan.rsendinvitation",  "player.addfriend", "player.isfriend",        "player.getplayerinfo",
    "player.getplayerstats", "top.rgetmypos",    "player.getplayerquests", "player.payquest"};

// Matches the letters anywhere in the nick, in capitals. profileArrived uses it to leave out the
// friendship question and the invitation.
bool isTrainerNick(std::string_view nick) {
    return nick.find("TRAIN") != std::string_view::npos;
}

// An opener told that the sheet closed, as its kind is told.
void tellClosed(const std::weak_ptr<ScreenBase>& link) {
    // SheetOpener is tried first, so a screen that is both kinds hears one call, playerInfoClosed.
    // A screen of neither kind is left alone.
    callOwner(link, [](ScreenBase& s) {
        if (auto* opener = dynamic_cast<SheetOpener*>(&s)) {
            opener->playerInfoClosed();
        } else if (auto* host = dynamic_cast<SubWindowHost*>(&s)) {
            host->subWindowClosed();
        }
    });
}

// A missing or different role gives an empty text, which profileArrived takes as the sign to title
// the sheet with the nick alone.
std::string roleText(const Vorhast& app, const std::optional<std::string>& role) {
    if (role == "8") return app.getNlsString("SOLDIER");
    if (role == "16") return app.getNlsString("PRINCE");
    if (role == "32") return app.getNlsString("KING");
    return {};
}

}  // namespace

VHPJView::VHPJView(Vorhast* app) : VHScreen(app) {
    replies.listen();
}

VHPJView::~VHPJView() = default;

// Depends on activePlayer, so the answer is meaningful once fetchInfo has set it. Without an app
// or a known global player it is false.
bool VHPJView::ownSheet() const {
    return parentVorhast && parentVorhast->globalPlayer &&
           activePlayer == *parentVorhast->globalPlayer;
}

// The button's visibility is the state itself; there is no separate field for it. While btnBack
// has not been built, the sheet counts as showing the profile.
bool VHPJView::profileShown() const {
    auto back = childByName("btnBack");
    return !back || !back->visible();
}

// ----- opening

void VHPJView::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHPJView");
    topTypes = rankingCodes();
    auto me = self<VHPJView>();
    wire(parts::dialogFrame(app, *this,
                            {.width = kBoxW,
                             .height = kBoxH,
                             .plate = {.name = "dialogHeaderMed", .width = 220, .inset = 12}}),
         me, [](VHPJView& s) { s.btnCloseClicked(); });
    // The cast gives null if the frame made no label of that name. profileArrived replaces this
    // label with one that carries the player's name.
    title_ = std::dynamic_pointer_cast<KitLabel>(childByName("titleLabel"));
}

void VHPJView::linkHub(const std::weak_ptr<ScreenBase>& opener) {
    auto s = opener.lock();
    if (!s) return;
    // The opener is kept twice: here for messages after a failed lookup, and below in a link
    // chosen by its kind, which unLoad and dataReceived go through.
    opener_ = opener;
    const std::string& name = s->name();
    // The chat is recognised by identity with the app's global chat, not by its name, unlike the
    // other openers.
    const auto& chat = parentVorhast ? parentVorhast->globalVHChat : nullptr;
    if (name == "VHDuelEx") {
        parentVHDuel = opener;
    } else if (chat && chat == s) {
        parentVHChat = opener;
        // The chat lies over a duel or a bracket, which keep hearing their
        // events while the sheet listens.
        if (auto under = chat->parentVHScreenEx.lock()) {
            if (under->name() == "VHDuelEx") {
                parentVHDuel = under;
            } else if (under->name() == "VHMachViewEx") {
                parentVHMatch = under;
            }
        }
    } else if (name == "VHRooms") {
        parentVHRooms = opener;
    } else if (name == "VHTops") {
        parentVHTop = opener;
    } else if (name == "VHKingdom") {
        parentVHKingdom = opener;
    } else if (name == "VHMachViewEx") {
        parentVHMatch = opener;
    } else {
        // The friends list, and any other opener: called back, told nothing.
        parentVHFriends = opener;
    }
}

void VHPJView::fetchInfo(const std::string& nick) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    // Must be set before the buttons are built, because ownSheet compares it to decide between the
    // invitation and the missions button.
    activePlayer = nick;
    buildButtons();
    buildRankings();
    if (!isPlainToken(nick)) {
        // No server knows a nick that cannot even be asked for.
        auto opener = opener_;
        closeSheet();
        // The message goes to the opener because the sheet is already closed. The link was copied
        // beforehand so that this call does not lean on the sheet's fields.
        callOwner(opener,
                  [&](ScreenBase& s) { s.showDialogInfo(app.getNlsString("PLAYER_NOT_EXISTS")); });
        return;
    }
    app.ask("player.getplayerinfo", "nick=" + withoutRequestSeparators(nick), self<VHPJView>(),
            &VHPJView::profileArrived);
}

// Builds the buttons once and hides them all at the end; the replies later reveal the ones that
// apply. The own sheet gets a missions button and no invitation, any other sheet the reverse.
void VHPJView::buildButtons() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHPJView>();
    const auto caption = [&](const char* name, const char* key, float x, float y, float w,
                             uint32_t color) {
        const std::string text = app.getNlsString(key);
        parts::label(app, *this, parts::oneLine(app, app.littleCenterFormat, text, w), text,
                     {.name = name, .x = x, .y = y, .width = w, .color = color});
    };
    wire(app.placeButton(*this, "topSes", "topSes",
                         {.name = "btnTops",
                          .x = 14,
                          .y = -12,
                          .width = kCornerButton,
                          .height = kCornerButton}),
         me, [](VHPJView& s) { s.btnTopsClicked(); });
    caption("txtTops", "TOPS", 2, 25, 60, 0x000000);
    // Add friend and Invite share their place until the friendship answer
    // places them.
    const float offerX = (kBoxW - kOfferW) / 2;
    // One builder serves both offers, with the handler passed as a member pointer. The caption
    // starts 4 units inside the button, the same inset that offer() uses when it moves the pair,
    // so the two must change together.
    const auto offerButton = [&](const char* button, const char* label, const char* key,
                                 void (VHPJView::*pressed)()) {
        wire(app.placeButton(
                 *this, "btnActionIMG", "btnActionIMGMO",
                 {.name = button, .x = offerX, .y = kOfferY, .width = kOfferW, .height = kOfferH}),
             me, [pressed](VHPJView& s) { (s.*pressed)(); });
        caption(label, key, offerX + 4, kOfferY + 7, kOfferW - 8, 0xFFFFFF);
    };
    offerButton("btnAddFriend", "txtAddFriend", "ADD_FRIEND", &VHPJView::btnAddFriendClicked);
    if (!ownSheet()) {
        offerButton("btnInviteClan", "txtInviteClan", "INVITE_KINGDOM",
                    &VHPJView::btnInviteClicked);
    }
    wire(
        parts::contentButton(
            app, *this, "ext/btn_exit.png", "ext/btn_exit_mo.png",
            {.name = "btnBack", .x = 14, .y = -12, .width = kCornerButton, .height = kCornerButton},
            loaders_),
        me, [](VHPJView& s) { s.btnBackClicked(); });
    if (ownSheet()) {
        wire(parts::contentButton(app, *this, "ext/deck_select.png", "ext/deck_select_mo.png",
                                  {.name = "btnMissions",
                                   .x = kBoxW - 96,
                                   .y = -12,
                                   .width = kCornerButton,
                                   .height = kCornerButton},
                                  loaders_),
             me, [](VHPJView& s) { s.btnMissionsClicked(); });
        caption("txtMissions", "MISSIONS", kBoxW - 114, 25, 72, 0x000000);
    }
    // The list names buttons of both kinds of sheet; setShown passes over those that were not
    // built.
    for (const char* n : {"btnTops", "txtTops", "btnAddFriend", "txtAddFriend", "btnInviteClan",
                          "txtInviteClan", "btnBack", "btnMissions", "txtMissions"}) {
        setShown(n, false);
    }
}

// ----- the profile

void VHPJView::profileArrived(const APIPackage& p) {
    // A reply that comes while another view is shown is dropped, since drawing it would put the
    // profile over that view.
    if (!parentVorhast || !profileShown()) return;
    Vorhast& app = *parentVorhast;
    // A refused lookup ends like a nick that cannot be asked for: the sheet closes and the opener
    // shows the message.
    if (!p.rc()) {
        auto opener = opener_;
        closeSheet();
        callOwner(opener,
                  [&](ScreenBase& s) { s.showDialogInfo(app.getNlsString("PLAYER_NOT_EXISTS")); });
        return;
    }
    // Only the profile of the nick asked for is this sheet's.
    if (auto nick = p.getParam("nick"); nick && *nick != activePlayer) return;
    // The profession picture doubles as the mark of a drawn profile. Once it is there, a second
    // reply neither draws again nor repeats the requests below.
    if (childByName("pj_profession")) return;
    clanId = p.getParam("clan_id");
    // An empty id becomes no id, so the later checks for a kingdom need to look at the optional
    // alone.
    if (clanId && clanId->empty()) clanId.reset();
    const std::string role = roleText(app, p.getParam("clan_role"));
    const std::string nick = Vorhast::filterNickName(activePlayer);
    // The title is set smaller, not cut, as far as the plate allows.
    const std::string title = role.empty() ? nick : role + " " + nick;
    // The frame's own title goes first, because the new label takes the same name and lookups go
    // by name.
    remove("titleLabel");
    title_ =
        parts::label(app, *this, parts::oneLine(app, app.normalCenterFormat, title, kTitleW), "",
                     {.name = "titleLabel",
                      .x = (kBoxW - kTitleW) / 2,
                      .y = -11,
                      .width = kTitleW,
                      .color = 0xFFFFFF});
    parts::fitText(*title_, title, kTitleW);
    // For the player's own sheet and for trainers no friendship is asked, so nothing places the
    // offers: the add button stays hidden and the invitation is removed.
    if (!ownSheet() && !isTrainerNick(activePlayer)) {
        app.ask("player.isfriend", "taggedplayer=" + withoutRequestSeparators(activePlayer),
                self<VHPJView>(), &VHPJView::friendshipArrived);
    } else {
        remove("btnInviteClan");
        remove("txtInviteClan");
    }
    layProfile(p);
    app.ask("player.getplayerstats", "fetchxp=1&nick=" + withoutRequestSeparators(activePlayer),
            self<VHPJView>(), &VHPJView::statsArrived);
    // The emblem is asked for when the id is a plain token. The id is also handed over as the tag,
    // which imageLoaded compares with clanId to tell whether the picture still belongs here.
    if (clanId && isPlainToken(*clanId)) {
        if (auto media = app.screenMedia()) {
            media->emblems().fetchImage(
                *clanId, std::weak_ptr<IVHClanLogoLoaderCaller>(self<VHPJView>()), *clanId);
        }
    }
}

void VHPJView::layProfile(const APIPackage& p) {
    Vorhast& app = *parentVorhast;
    const auto profession = p.getParam("rprofession");
    auto picture = app.getProfessionBitMap(profession);
    // Without a picture the text lines are still laid, at the same places, because their positions
    // come from the constants and not from the picture.
    if (picture) {
        picture->setName("pj_profession");
        picture->setWidth(app.scaleVNumber(kPictureSize));
        picture->setHeight(app.scaleVNumber(kPictureSize));
        picture->setPosition(app.scaleVNumber(kPictureX), app.scaleVNumber(kPictureY));
        picture->setTouchable(false);
        addChild(picture);
    }
    // The label is created empty and then filled by fitText, which is given the width the text has
    // to keep to.
    const auto line = [&](const char* name, const TextFormat& format, const std::string& text,
                          float y) {
        auto l =
            parts::label(app, *this, format, "",
                         {.name = name, .x = kInfoX, .y = y, .width = kInfoW, .color = 0x000000});
        parts::fitText(*l, text, kInfoW);
    };
    line("pj_level", app.mediumFormat,
         app.getNlsString("LEVEL") + " " + p.getParam("level").value_or(""), kPictureY);
    // The profession value serves twice, above to choose the picture and here as the text key.
    line("pj_profText", app.littleFormat, app.getNlsString(profession.value_or("")),
         kPictureY + 23);
    line("pj_age", app.littleFormat,
         p.getParam("age").value_or("") + " " + app.getNlsString("DAYS_OLD"), kPictureY + 41);
    const auto kingdom = p.getParam("clan");
    const std::string kingdomLine =
        app.getNlsString("KINGDOM") + ": " +
        (kingdom && !kingdom->empty() ? *kingdom : app.getNlsString("NO_CLAN"));
    auto k = parts::label(app, *this, app.littleCenterFormat, "",
                          {.name = "pj_kingdom",
                           .x = kKingdomX,
                           .y = kPictureY + kPictureSize + 6,
                           .width = kKingdomW,
                           .color = 0x000000});
    parts::fitText(*k, kingdomLine, kKingdomW);
}

void VHPJView::friendshipArrived(const APIPackage& p) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // The mere presence of "exists" means a friendship; its value is not read.
    const bool addFriend = !p.hasParam("exists");
    // An invitation needs a kingdom to invite to and a player who is not already in it. With
    // globalKingdomId "7", a player of "7" gets no offer, while one of "9" or of no kingdom does.
    const bool invite = app.globalKingdomId && !app.globalKingdomId->empty() &&
                        (!clanId || *clanId != *app.globalKingdomId);
    offer(addFriend, invite);
}

// Places whichever offers apply. A single one is centred at x 170; with both, the invitation
// stands at 104 and the friendship at 236, which leaves 12 units between two buttons 120 wide.
void VHPJView::offer(bool addFriend, bool invite) {
    Vorhast& app = *parentVorhast;
    if (!invite) {
        remove("btnInviteClan");
        remove("txtInviteClan");
    }
    const auto place = [&](const char* button, const char* text, const char* shownButton,
                           const char* shownText, float x) {
        auto b = childByName(button);
        auto t = childByName(text);
        if (!b || !t) return;
        // The new "pj_" name brings the button under the profile's switch in setControlsState.
        // Before that it belongs to no view and stays hidden, so going back to the profile cannot
        // reveal an offer that was not made.
        b->setName(shownButton);
        t->setName(shownText);
        b->setX(app.scaleVNumber(x));
        t->setX(app.scaleVNumber(x + 4));
        // The answer may come while another view is shown; the offer then waits hidden until the
        // profile returns.
        const bool profile = profileShown();
        b->setVisible(profile);
        t->setVisible(profile);
    };
    const float centre = (kBoxW - kOfferW) / 2;
    if (invite) {
        place("btnInviteClan", "txtInviteClan", "pj_btnInviteClan", "pj_txtInviteClan",
              addFriend ? kBoxW / 2 - kOfferW - 6 : centre);
        // Arms the press handler, which ignores presses until this is set.
        inviteOffered_ = true;
    }
    if (addFriend) {
        place("btnAddFriend", "txtAddFriend", "pj_btnAddFriend", "pj_txtAddFriend",
              invite ? kBoxW / 2 + 6 : centre);
        friendOffered_ = true;
    }
}

void VHPJView::statsArrived(const APIPackage& p) {
    // The label pj_xpText marks the statistics as drawn. It keeps a second reply from laying them
    // twice, and showTopButtons waits for it too.
    if (!parentVorhast || childByName("pj_xpText")) return;
    if (auto nick = p.getParam("nick"); nick && *nick != activePlayer) return;
    Vorhast& app = *parentVorhast;
    const DuelStats s = duelStats(wholeCount(p.getParam("wins")), wholeCount(p.getParam("losses")),
                                  wholeCount(p.getParam("surrenders")));
    // Set smaller rather than cut: every figure counts.
    const auto caption = [&](const char* name, const std::string& text, float y) {
        parts::label(app, *this, parts::oneLine(app, app.littleFormat, text, kStatsW), text,
                     {.name = name, .x = kStatsX, .y = y, .width = kStatsW, .color = 0x000000});
    };
    // The bars use the exact share, not the cut percentage of the caption: 1 win in 3 duels fills
    // a third of the track beside "33%". Without duels the bar is empty instead of dividing by
    // zero.
    const auto share = [](int64_t part, int64_t whole) {
        return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
    };
    caption("pj_duelsText",
            app.getNlsString("DUELS") + ": " + std::to_string(s.duels) + " (" +
                app.getNlsString("RATIO") + ": " + s.ratio + ")",
            kPictureY - 2);
    bar("pj_duels", "barTotal", kStatsX, kPictureY + 14, kStatsBarW, 5, 1);
    caption("pj_winsText",
            app.getNlsString("WINS") + ": " + std::to_string(s.wins) + " (" +
                std::to_string(s.winShare) + "%)",
            kPictureY + 26);
    bar("pj_wins", "barWins", kStatsX, kPictureY + 42, kStatsBarW, 5, share(s.wins, s.duels));
    caption("pj_defeatsText",
            app.getNlsString("DEFEATS") + ": " + std::to_string(s.defeats) + " (" +
                std::to_string(s.defeatShare) + "%)",
            kPictureY + 54);
    bar("pj_defeats", "barLooses", kStatsX, kPictureY + 70, kStatsBarW, 5,
        share(s.defeats, s.duels));
    const std::string xpText = app.getNlsString("TO_NEXT_LEVEL") + ": +" +
                               p.getParam("xp_next4level").value_or("0") + " XP";
    auto xp = parts::label(app, *this, app.littleCenterFormat, "",
                           {.name = "pj_xpText",
                            .x = (kBoxW - 300) / 2,
                            .y = kXpY - 18,
                            .width = 300,
                            .color = 0x000000});
    parts::fitText(*xp, xpText, 300);
    bar("pj_xp", "barNextlevel", (kBoxW - kXpW) / 2, kXpY, kXpW, 10,
        experienceFill(wholeCount(p.getParam("xp")), wholeCount(p.getParam("xp_beginlevel")),
                       wholeCount(p.getParam("xp_finallevel"))));
    // Has to follow the label pj_xpText, because showTopButtons looks for it before it reveals the
    // rankings and missions buttons.
    showTopButtons(profileShown());
    // If the player is in another view by now, everything just laid is hidden until showView
    // brings the profile back.
    if (!profileShown()) setControlsState("pj_", false);
}

// Lays a bar from two pictures of the same place and size, then narrows the fill to its part. Both
// names begin with `prefix`, so a "pj_" bar follows the profile's visibility without further care.
void VHPJView::bar(const std::string& prefix, std::string_view fill, float x, float y, float width,
                   float height, double part) {
    Vorhast& app = *parentVorhast;
    app.placePicture(*this, fill,
                     {.name = prefix + "Fill", .x = x, .y = y, .width = width, .height = height});
    setFill(prefix + "Fill", width, part);
    app.placePicture(*this, "barBack",
                     {.name = prefix + "Back", .x = x, .y = y, .width = width, .height = height});
    for (const auto& n : {prefix + "Fill", prefix + "Back"}) {
        if (auto o = childByName(n)) o->setTouchable(false);
    }
}

void VHPJView::setFill(std::string_view name, float width, double part) {
    auto fill = childByName(name);
    if (!fill || !parentVorhast) return;
    // Parts outside 0 to 1 are held at the ends, so the fill cannot leave its track. The width is
    // worked out in design units and scaled last: 0.25 of 120 is 30 units.
    const float length = static_cast<float>(std::clamp(part, 0.0, 1.0)) * width;
    fill->setWidth(parentVorhast->scaleVNumber(length));
}

void VHPJView::imageLoaded(const std::shared_ptr<const BitmapData>& emblem,
                           const std::string& tag) {
    // The picture can arrive after the sheet has closed, or for an id other than the current one;
    // either is dropped, as is an empty picture.
    if (!parentVorhast || isUnloaded || !emblem || !clanId || tag != *clanId) return;
    Vorhast& app = *parentVorhast;
    // An earlier emblem is taken out first, so a repeated delivery replaces it instead of stacking
    // a second one.
    remove("pj_imageEmblem");
    auto icon = std::make_shared<Bitmap>(emblem, true);
    icon->setName("pj_imageEmblem");
    icon->setWidth(app.scaleVNumber(30));
    icon->setHeight(app.scaleVNumber(30));
    // Half of the emblem's 30 units is subtracted to centre it under the kingdom line: 8 + 122 -
    // 15 gives x 115.
    icon->setPosition(app.scaleVNumber(kKingdomX + kKingdomW / 2 - 15),
                      app.scaleVNumber(kPictureY + kPictureSize + 26));
    icon->setTouchable(false);
    icon->setVisible(profileShown());
    addChild(icon);
}

// ----- offers

void VHPJView::btnAddFriendClicked() {
    if (!parentVorhast || !friendOffered_) return;
    Vorhast& app = *parentVorhast;
    // The offer is withdrawn before the request goes out, so a second press sends nothing more.
    friendOffered_ = false;
    remove("pj_btnAddFriend");
    remove("pj_txtAddFriend");
    app.playSound("btnLPressed");
    // The reply goes to an empty handler: whatever the server answers, the sheet stays as it is.
    app.ask("player.addfriend", "taggedplayer=" + withoutRequestSeparators(activePlayer),
            self<VHPJView>(), [](VHPJView&, const APIPackage&) {});
}

void VHPJView::btnInviteClicked() {
    if (!parentVorhast || !inviteOffered_) return;
    Vorhast& app = *parentVorhast;
    inviteOffered_ = false;
    remove("pj_btnInviteClan");
    remove("pj_txtInviteClan");
    app.playSound("btnLPressed");
    const auto request = parts::invitationRequest(app.globalKingdomId.value_or(""), activePlayer);
    // When no request can be formed nothing is sent, though the offer has already been taken away.
    if (!request) return;
    app.ask(request->rule, request->params, self<VHPJView>(), &VHPJView::inviteArrived);
}

void VHPJView::inviteArrived(const APIPackage& p) {
    if (!parentVorhast) return;
    showDialogInfo(parentVorhast->getNlsString(parts::invitationReplyKey(p)));
}

// ----- views

void VHPJView::setControlsState(std::string_view prefix, bool visible) {
    // Works on names alone, so children without one of the view prefixes, such as the title, keep
    // their visibility in all views.
    for (const auto& child : children()) {
        if (child->name().starts_with(prefix)) child->setVisible(visible);
    }
}

void VHPJView::showView(bool profile, bool rankings, bool missions) {
    setControlsState("pj_", profile);
    setControlsState("rank_", rankings);
    setControlsState("quest.", missions);
    // This line is what changes the answer of profileShown(), so any switch of view has to pass
    // through here or set btnBack in the same way.
    setShown("btnBack", !profile);
    showTopButtons(profile);
}

void VHPJView::showTopButtons(bool shown) {
    // Both ways out of the profile wait for the statistics. Rankings are withheld for nicks that
    // begin with "TRAIN", and missions are offered on the player's own sheet alone.
    const bool tops = shown && childByName("pj_xpText") && !activePlayer.starts_with("TRAIN");
    setShown("btnTops", tops);
    setShown("txtTops", tops);
    const bool missions = shown && childByName("pj_xpText") && ownSheet();
    setShown("btnMissions", missions);
    setShown("txtMissions", missions);
}

void VHPJView::btnBackClicked() {
    // In the profile there is nothing to go back to, so such a press makes no sound and changes
    // nothing.
    if (!parentVorhast || profileShown()) return;
    parentVorhast->playSound("btnLPressed");
    showView(true, false, false);
}

// ----- closing

void VHPJView::btnCloseClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    closeSheet();
}

void VHPJView::closeSheet() {
    if (isUnloaded) return;
    unLoad();
}

void VHPJView::unLoad() {
    // closing_ covers the time before the base class has finished unloading: an opener that closes
    // the sheet again while it is being told returns here instead of starting a second round.
    if (isUnloaded || closing_) return;
    closing_ = true;
    // Holds the sheet alive to the end of the method, since removal from the parent may drop the
    // last other reference.
    auto keep = self();
    // Each opener hears of it while the sheet still stands, in the order
    // they lie from the hub up.
    for (const auto* link : {&parentVHRooms, &parentVHChat, &parentVHTop, &parentVHDuel,
                             &parentVHMatch, &parentVHKingdom, &parentVHFriends}) {
        tellClosed(*link);
    }
    payWait_.reset();
    loaders_.clear();
    questIcons_.clear();
    title_.reset();
    removeFromParent();
    // The base class comes last, after the openers have been told and the sheet has left its
    // parent.
    VHScreen::unLoad();
}

// ----- packages the sheet does not read

void VHPJView::dataReceived(const APIPackage& package) {
    // A package without a rule gets the empty name, matches none of the sheet's own rules and is
    // passed on.
    const std::string rule = package.rule().value_or("");
    if (std::find(std::begin(kOwnRules), std::end(kOwnRules), rule) != std::end(kOwnRules)) {
        return;
    }
    // An opener may close the sheet while it handles the package. This reference keeps the object
    // valid for the isUnloaded check after each call, which then ends the round.
    auto keep = self();
    for (const auto* link :
         {&parentVHRooms, &parentVHChat, &parentVHTop, &parentVHDuel, &parentVHMatch}) {
        callOwner(*link, [&](ScreenBase& s) { s.dataReceived(package); });
        if (isUnloaded) return;
    }
}

// ----- helpers

void VHPJView::setShown(std::string_view name, bool shown) {
    if (auto o = childByName(name)) o->setVisible(shown);
}

void VHPJView::setText(std::string_view name, const std::string& text) {
    // A missing child, or one that is not a KitLabel, is passed over, so callers need not check
    // that the label has been built.
    if (auto l = std::dynamic_pointer_cast<KitLabel>(childByName(name))) l->setText(text);
}

void VHPJView::remove(std::string_view name) {
    // Removing a name that is not there does nothing, which lets callers clear a place without
    // knowing whether it was filled.
    if (auto o = childByName(name)) removeChild(o);
}

}  // namespace vh
