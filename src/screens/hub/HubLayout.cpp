/*
 * Builds the fixed parts of the hub: the top bar, the tappable buildings with their labels and
 * hidden sub-buttons, the bottom bar with its news badge, and the player frame. Three constant
 * tables hold names, places, pictures, text keys and handlers; the VHRooms build methods loop over
 * them and add what depends on the stage size or the language. Places are design units, and rows
 * on the city picture are shifted by picTop(). Objects carry names so they can be found again:
 * buildNewsBallon() looks up "btnNews", so it has to run after buildBottomBar().
 */
#include "screens/hub/HubLayout.h"

#include <algorithm>
#include <string>

#include "core/Vorhast.h"
#include "platform/classic/ClassicEffects.h"
#include "screens/common/ScreenParts.h"

namespace vh {

namespace hub {

namespace {

using S = VHRooms::Spot;

// Regions may overlap: Tournaments and Market share y 190 to 222, Kingdoms and Home share x 81 to
// 115 and y 210 to 225. Buttons are made in table order, so moving a row can change which building
// takes a tap there. The number after the banner's name is the banner's width, and the one after
// the text key is how far the label lies above the region.
constexpr Hotspot kHotspots[] = {
    {S::Kingdoms, "btnKingdom", -5, 95, 120, 130, "btnBackKingdom", 80, "txtKingdom", "KINGDOMS",
     15, &VHRooms::kingdomClicked},
    {S::Duels, "btnDuels1", 240, 155, 92, 86, "btnBackDuels", 90, "txtDuels", "DUELS", 25,
     &VHRooms::duelsClicked},
    {S::Home, "btnHome", 81, 210, 120, 94, "btnBackHome", 80, "txtHome", "HOME", 15,
     &VHRooms::homeClicked},
    {S::Tournaments, "btnTournaments", 380, 105, 120, 117, "btnBackTournaments", 95,
     "txtTournaments", "TOURNAMENTS", 25, &VHRooms::matchesClicked},
    {S::Market, "btnMarket", 373, 190, 120, 115, "btnBackMarket", 90, "txtMarket", "MARKET", 1,
     &VHRooms::buyCardsClicked},
    {S::Rankings, "btnTop", 200, 60, 92, 68, "btnBackTops", 90, "txtTop", "TOPS", 25,
     &VHRooms::btnTopClicked},
};

// Each building's buttons stand in a row across its middle.
constexpr SubButton kSubButtons[] = {
    {S::Kingdoms, "btnMyKingdom", "txtMyKingdom", "MyKingdomBanner", 0, 135, 45, 45, "kingdom",
     "kingdom_MO", true, "MY_KINGDOM", &VHRooms::myKingdomClicked},
    {S::Kingdoms, "btnConquest", "txtConquest", "ConquestBanner", 82, 135, 45, 45,
     "ext/btn_conquest.png", "ext/btn_conquest_mo.png", false, "CONQUESTS",
     &VHRooms::conquestClicked},
    {S::Duels, "btnGoDuels", "txtGoDuels", "goDuelsBanner", 228, 170, 46.5f, 46.5f,
     "ext/btn_createduel.png", "ext/btn_createduel_mo.png", false, "DUELS",
     &VHRooms::duelsClickedForLowLevel},
    {S::Duels, "btnGoCamapaign", "txtGoCamapaign", "goCampBanner", 298, 168, 42, 50,
     "ext/campaign_step.png", "ext/campaign_step_disabled.png", false, "CAMPAIGN",
     &VHRooms::campaignClicked},
    {S::Rankings, "btnGoPlayerTop", "txtGoPlayerTop", "goPlayerTopBanner", 192, 72, 46.5f, 46.5f,
     "ext/btn_player_top.png", "ext/btn_player_top_mo.png", false, "PLAYERS",
     &VHRooms::btnGoPlayerTopClicked},
    {S::Rankings, "btnGoKingdomTop", "txtGoKingdomTop", "goKingdomTopBanner", 254, 72, 46.5f, 46.5f,
     "ext/btn_kingdom_top.png", "ext/btn_kingdom_top_mo.png", false, "KINGDOMS",
     &VHRooms::btnGoKingdomTopClicked},
    {S::Home, "btnTrain", "txtTrain", "trainBanner", 70, 207, 45, 45, "ext/btn_train.png",
     "ext/btn_train_mo.png", false, "TRAINING_CAMP", &VHRooms::skillsClicked},
    {S::Home, "btnDeck", "txtDeck", "deckBanner", 126, 205, 50, 50, "ext/btn_deck1.png",
     "ext/btn_deck1_mo.png", false, "DECK", &VHRooms::deckClicked},
    {S::Home, "btnAlbum", "txtAlbum", "albumBanner", 186, 205, 50, 50, "ext/skills_objects.png",
     "ext/skills_objects_mo.png", false, "ALBUM", &VHRooms::albumClicked},
    {S::Market, "btnBuyPacks", "txtBuyPacks", "BuyPacksBanner", 370, 205, 50, 50,
     "ext/btn_go_buy.png", "ext/btn_go_buy_mo.png", false, "SHOP", &VHRooms::btnBuyPacksClicked},
    {S::Market, "btnMarketOffers", "txtMarketOffers", "MarketOffersBanner", 430, 205, 50, 50,
     "ext/btn_market_offers.png", "ext/btn_market_offers_mo.png", false, "MARKET_OFFERS",
     &VHRooms::btnMarketOffersClicked},
};

// The first number counts leftwards from the Guide button, so the rows run from the leftmost
// button to the Guide button itself at 0. The second pushes a button down from the common line, as
// btnExit is by 5.
constexpr BarButton kBarButtons[] = {
    {"btnExit", "txtExit", 160, 5, "ext/btn_exit.png", "ext/btn_exit_mo.png", "BACK",
     &VHRooms::exitClicked},
    {"btnNews", "txtNews", 110, 0, "ext/news.png", "ext/news_mo.png", "NEWS",
     &VHRooms::btnNewsClicked},
    {"btnPreferences", "txtPreferences", 55, 0, "ext/btn_preferences.png",
     "ext/btn_preferences_mo.png", "OPTIONS", &VHRooms::btnPreferencesClicked},
    {"btnManual", "txtManual", 0, 0, "ext/skills_reset.png", "ext/skills_reset_mo.png", "MANUAL",
     &VHRooms::manualClicked},
};

}  // namespace

// The three spans view constant tables that last as long as the program, so callers may keep them
// or pointers into them.
std::span<const Hotspot> hotspots() {
    return kHotspots;
}
std::span<const SubButton> subButtons() {
    return kSubButtons;
}
std::span<const BarButton> barButtons() {
    return kBarButtons;
}
// The search result is dereferenced without a comparison with the end, so a spot passed here must
// have a row in kHotspots. The reference stays valid for the whole run.
const Hotspot& hotspot(VHRooms::Spot spot) {
    return *std::find_if(std::begin(kHotspots), std::end(kHotspots),
                         [spot](const Hotspot& h) { return h.spot == spot; });
}

}  // namespace hub

using namespace hub;

// Buttons on the left have fixed places; friends and messages are measured from the right edge, so
// they follow the stage width. Pictures under "ext/" go through contentButton(), the packaged
// sword pictures through placeButton().
void VHRooms::buildTopBar() {
    Vorhast& app = *parentVorhast;
    const float w = usableW();
    wire(app.placeButton(
             *this, "sword", "sword_MO",
             {.name = "btnEvents", .x = 17, .y = 2, .width = kTopButton, .height = kTopButton}),
         &VHRooms::eventsClicked);
    // Same place, size and handler as btnEvents, but with the highlighted picture in both states.
    // Since it starts hidden, showing or hiding this one object switches the look without touching
    // btnEvents.
    auto alert = app.placeButton(
        *this, "sword_MO", "sword_MO",
        {.name = "btnEvents2", .x = 17, .y = 2, .width = kTopButton, .height = kTopButton});
    alert->setVisible(false);
    wire(alert, &VHRooms::eventsClicked);
    wire(contentButton("ext/btn_production.png", "ext/btn_production_mo.png", "btnProduction", 55,
                       2, kTopButton, kTopButton),
         &VHRooms::productionClicked);
    auto death = contentButton("ext/btn_phantom.png", "ext/btn_phantom_mo.png", "btnDeath", 95, 2,
                               kTopButton, kTopButton);
    death->setVisible(false);
    wire(death, &VHRooms::deathClicked);
    wire(contentButton("ext/btn_friends.png", "ext/btn_friends_mo.png", "btnFriends", w - 130, 2,
                       kTopButton, kTopButton),
         &VHRooms::btnFriendsClicked);
    wire(contentButton("ext/btn_messages.png", "ext/btn_messages_mo.png", "btnMessages", w - 85, 2,
                       kTopButton, kTopButton),
         &VHRooms::btnMessagesClicked);
    // Shares the top-left corner of btnMessages, so it must not be touchable: otherwise it could
    // take taps meant for the button beneath it.
    auto mark = contentPicture("ext/btn_warning.png", "newMessage", w - 85, 2, 13, 13);
    mark->setVisible(false);
    mark->setTouchable(false);
}

// Gives each building two buttons with one handler, the region on the picture and the banner with
// its name, so a tap on either does the same.
void VHRooms::buildHotspots() {
    Vorhast& app = *parentVorhast;
    const float top = picTop();
    for (const Hotspot& h : hotspots()) {
        const float y = top + h.y;
        wire(contentButton("ext/black_2.png", "ext/pulse.png", h.field, h.x, y, h.w, h.h),
             h.handler);
        // With picTop() at -40, the Rankings region starts at 20 and its label would land at 20 -
        // 25 = -5, so it is put at 4 instead.
        float labelY = y - h.above;
        // A label that would rise above the stage stays just under its top.
        if (h.spot == Spot::Rankings && labelY < 0) labelY = 4;
        // Centres the banner on the region: for Kingdoms, -5 + (120 - 80) / 2 = 15.
        const float labelX = h.x + (h.w - h.bannerW) / 2;
        wire(contentButton("ext/btn_button1.png", "ext/btn_button1_mo.png", h.banner, labelX,
                           labelY, h.bannerW, kBannerH),
             h.handler);
        // The translations differ in length: a long name is set smaller.
        const std::string name = "- " + app.getNlsString(h.key) + " -";
        // The size is chosen for the name with its dashes, against 8 units less than the banner,
        // while the field is only 4 units narrower. That leaves 4 units of slack between the
        // fitted text and its field.
        parts::label(app, *this,
                     parts::oneLine(app, app.littleCenterBoldFormat, name, h.bannerW - 8), name,
                     {.name = h.text, .x = labelX + 2, .y = labelY + 6, .width = h.bannerW - 4});
    }
}

// Adds the sub-buttons of one building, all hidden. Nothing here looks for a set made earlier, so
// call it once per building.
void VHRooms::buildSubButtons(Spot spot) {
    Vorhast& app = *parentVorhast;
    const float top = picTop();
    for (const SubButton& b : subButtons()) {
        if (b.spot != spot) continue;
        const float y = top + b.y;
        auto button =
            b.packaged
                ? app.placeButton(*this, b.up, b.down,
                                  {.name = b.field, .x = b.x, .y = y, .width = b.w, .height = b.h})
                : contentButton(b.up, b.down, b.field, b.x, y, b.w, b.h);
        wire(button, b.handler);
        // Neighbouring labels must not meet: a long one is set smaller.
        const std::string caption = app.getNlsString(b.key);
        const TextFormat format =
            parts::oneLine(app, app.veryLittleCenterFormat, caption, kSubLabelW);
        // This label only measures the caption and is not added to the hub; the visible one is
        // made below with the same format, so the width holds for it too. Word wrap is off so that
        // the caption is measured as one line.
        auto text = app.kit().label(format);
        text->setWordWrap(false);
        text->setText(caption);
        // The banner is 4 units larger than the text, and its rounded ends
        // take a few more on each side; centred under the button, it stays
        // on the stage.
        const float textW = text->textWidth() + 4;
        // For btnMyKingdom (x 0, width 45) and a 40 unit caption, textW is 44 and the banner 54
        // wide; centring gives -4.5, which is raised to 0. At the right end, btnMarketOffers would
        // get 428, but a 480 unit stage allows only 426. The clamp needs a stage at least as wide
        // as the banner.
        const float bannerX =
            std::clamp(b.x + (b.w - textW - 10) / 2, 0.0f, usableW() - textW - 10);
        auto banner =
            contentPicture("ext/btn_button1.png", b.banner, bannerX, y + b.h, textW + 10, 14);
        banner->setTouchable(false);
        // The field is 6 units narrower than the banner and starts 3 in, so both share one centre
        // even after clamping.
        auto label =
            parts::label(app, *this, format, caption,
                         {.name = b.text, .x = bannerX + 3, .y = y + b.h + 1, .width = textW + 4});
        // Whatever reveals these has to undo both settings, visibility and alpha; either one alone
        // leaves them unseen. The cast gives the list's entries one type, which a braced list in a
        // range-for needs.
        for (DisplayObject* o :
             {button.get(), banner.get(), static_cast<DisplayObject*>(label.get())}) {
            o->setVisible(false);
            o->setAlpha(0);
        }
    }
}

void VHRooms::buildBottomBar() {
    Vorhast& app = *parentVorhast;
    const float w = usableW();
    const float h = usableH();
    // The strip is centred at a fixed 700 units, so on a narrower stage it runs past both sides
    // equally: at width 500 it starts at -100.
    contentPicture("ext/backcontrols.png", "backControls", (w - 700) / 2, h - 70, 700, 70)
        ->setTouchable(false);
    const float guideX = w - kGuideFromRight - kBarButton;
    const float y = h - kBarButtonRise - kBarButton;
    for (const BarButton& b : barButtons()) {
        // On a stage 500 wide the Guide button's left edge is 500 - 80 - 40 = 380, which puts
        // btnNews at 270 and btnExit at 220.
        const float x = guideX - b.left;
        wire(contentButton(b.up, b.down, b.field, x, y + b.lower, kBarButton, kBarButton),
             b.handler);
        // Captions are 10 units wider than their button on each side and ignore `lower`, so they
        // stay on one line even under the lowered btnExit.
        auto label = parts::label(
            app, *this, app.veryLittleCenterFormat, app.getNlsString(b.key),
            {.name = b.text, .x = x - 10, .y = y + kBarButton - 5, .width = kBarButton + 20});
        // Only labels that offer ClassicEffects get the shadow; for others the cast yields null
        // and the caption stays plain.
        if (auto* fx = dynamic_cast<ClassicEffects*>(label.get())) {
            fx->setDropShadow(app.filterDefaultShadow);
        }
    }
}

// Adds the "1" badge to the news button, and does nothing when no news is pending or the button
// has not been built.
void VHRooms::buildNewsBallon() {
    Vorhast& app = *parentVorhast;
    if (!app.newsPending) return;
    auto news = childByName("btnNews");
    if (!news) return;
    // The button's position is already scaled to the screen while contentPicture() takes design
    // units, so the ratio is divided out first. With a ratio of 2 and a button at 600, the badge
    // starts at 300 + 40 - 10 = 330 and overhangs the button's right edge by 5.
    const float x = news->x() / app.rescaleRatio + kBarButton - 10;
    const float y = news->y() / app.rescaleRatio - 5;
    contentPicture("ext/notification.png", "newsBackground", x, y, 15, 15)->setTouchable(false);
    parts::label(app, *this, app.veryLittleBoldCenterFormat, "1",
                 {.name = "newsNumber", .x = x, .y = y + 1, .width = 15});
}

// The frame button is made before the portrait, icons and texts that lie on it. Level and counters
// start as empty labels, and showPlayerRecord() is called once they all exist.
void VHRooms::buildPlayerFrame() {
    Vorhast& app = *parentVorhast;
    const float h = usableH();
    contentPicture("ext/cardsl.png", "cardsl", 0, h - 90, 80, 90)->setTouchable(false);
    contentPicture("ext/cardsr.png", "cardsr", usableW() - 80, h - 90, 80, 90)->setTouchable(false);
    const float fx = kFrameLeft;
    const float fy = h - kFrameH;
    wire(contentButton("ext/backpj.png", "ext/backpj_mo.png", "pjFrameImg", fx, fy, kFrameW,
                       kFrameH),
         &VHRooms::pjFrameImgClick);
    auto still = [](const std::shared_ptr<DisplayObject>& o) { o->setTouchable(false); };
    // A profession without a picture leaves the frame without a portrait. This object is added
    // directly, so its size and position are scaled here by hand.
    if (auto prof = app.getProfessionBitMap(app.globalPlayerProfession)) {
        prof->setName("imgProfession");
        prof->setWidth(40);
        prof->setHeight(40);
        app.scaleObject(*prof);
        prof->setPosition(app.scaleVNumber(fx + 8), app.scaleVNumber(fy + 6));
        still(prof);
        addChild(prof);
    }
    // The nick is the player's own, shown as plain text; a long one is set
    // smaller, then cut, so it stays in the frame.
    const std::string nick = app.globalPlayer.value_or("");
    const float nickW = kFrameW - 58;
    auto nickLabel =
        parts::label(app, *this, parts::oneLine(app, app.littleBoldFormat, nick, nickW), nick,
                     {.name = "txtPlayerName", .x = fx + 52, .y = fy + 12, .width = nickW});
    parts::fitText(*nickLabel, nick, nickW);
    parts::label(app, *this, app.veryLittleFormat, "",
                 {.name = "txtLevel", .x = fx + 52, .y = fy + 28, .width = kFrameW - 58});
    struct Counter {
        const char* icon;
        const char* iconName;
        const char* text;
        float dx, dy;
    };
    // Two rows under the portrait: gold and learn points, then the two
    // ranking positions in a second column.
    constexpr Counter counters[] = {
        {"imgGold", "iconGold", "txtGold", 0, 0},
        {"topSes", "iconTopSes", "topPosSeaTxt", 46, 0},
        {"imgSkillPoints", "iconSkillPoints", "txtSkillPoints", 0, 13},
        {"topGbl", "iconTopGbl", "topPosGblTxt", 46, 13},
    };
    // The first column's icons start at 85 and its texts run from 97 to 130, just short of the
    // second column at 131. That is why its texts get 33 units, while the second column's 72 end
    // at 215, inside the frame's right edge at 218.
    for (const Counter& c : counters) {
        const float x = fx + 10 + c.dx;
        const float y = fy + 51 + c.dy;
        still(app.placePicture(*this, c.icon,
                               {.name = c.iconName, .x = x, .y = y, .width = 11, .height = 11}));
        parts::label(app, *this, app.diminuteFormat, "",
                     {.name = c.text, .x = x + 12, .y = y, .width = c.dx > 0 ? 72.0f : 33.0f});
    }
    showPlayerRecord();
    // Whoever changes the record (an answer the hub asked for, or one a
    // pop-up over it asked for), the bars show it at once.
    playerChanged_ = app.player().onChange([weak = std::weak_ptr<VHRooms>(self<VHRooms>())] {
        // The listener holds the hub weakly, so it does not keep it alive. A hub that is still
        // alive but already unloaded ignores the change as well.
        if (auto hub = weak.lock(); hub && !hub->isUnloaded) hub->showPlayerRecord();
    });
}

}  // namespace vh
