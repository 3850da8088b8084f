// The information panel as its owners show it: the layout, the texts, the
// close by owner and the help button.
#include <gtest/gtest.h>

#include "CardScreensFixture.h"
#include "core/NeighbourOpeners.h"
#include "platform/classic/Bitmap.h"
#include "platform/classic/TextField.h"
#include "screens/common/CardInfoText.h"

namespace vh::test {
namespace {

using Way = ICardInfoOwner::ZoomOutWay;

// SetUp registers screens and cards but starts no client. Each test does that itself, which lets
// it add cards first or choose another stage size.
class CardInfoPanel : public CardScreensFixture {};

TEST_F(CardInfoPanel, FirstZoomBuildsThePanelBesideTheCard) {
    start();
    auto album = open("VHAlbumEx");
    ASSERT_TRUE(album);
    auto wolf = card("CRE");
    // zoom lays the card 10 units in and 40 down, which is 20, 80 at scale 2. The panel's place
    // and size are worked out from there.
    album->zoom(wolf);
    auto panel = album->cardInfo;
    ASSERT_TRUE(panel);
    // Card 190 x 244 at 20, 80: the rest of the stage right of it less 40,
    // below its top less 20.
    EXPECT_EQ(panel->myW, 1000 - 190 - 40);
    EXPECT_EQ(panel->myH, 625 - 80 - 20);
    // x is 220, ten past the card's right edge, and the tops line up. With 770 x 525 the panel
    // ends at 990 and 605, leaving 10 free at the right of the stage and 20 at its foot.
    EXPECT_FLOAT_EQ(panel->x(), 20 + 190 + 10);
    EXPECT_FLOAT_EQ(panel->y(), 80);
    // The panel is not a child of the album, so it doesn't leave the stage together with it. The
    // owner has to remove it when it unloads.
    EXPECT_EQ(panel->parent().get(), &app->classicScreens());
    EXPECT_EQ(panel->parentVHScreenEx.lock(), album);
    EXPECT_FLOAT_EQ(panel->backInfo->width(), 770);
    EXPECT_FLOAT_EQ(panel->backInfo->height(), 525);
    // The plate and the buttons stand out over the top edge.
    EXPECT_FLOAT_EQ(panel->titleBack->y(), -22);
    EXPECT_FLOAT_EQ(panel->titleBack->width(), 430);
    EXPECT_FLOAT_EQ(panel->titleBack->x(), (770 - 430) / 2.0f + 4);
    // From 714 the button is 70 wide and ends at 784, so it stands 14 out over the right edge as
    // well as 26 over the top.
    EXPECT_FLOAT_EQ(panel->btnClose->x(), 770 - 56);
    EXPECT_FLOAT_EQ(panel->btnClose->y(), -26);
    EXPECT_FLOAT_EQ(panel->btnClose->width(), 70);
    EXPECT_FLOAT_EQ(panel->btnHelp->x(), -22);
    EXPECT_FLOAT_EQ(panel->btnHelp->y(), -22);
    // Blocks of the panel's design width less 50, one under the other.
    EXPECT_FLOAT_EQ(panel->txtInfoDesc->boxWidth(), 385 - 50);
    // The box is measured before scaling: 335 times 2 takes 670 of the panel's 770.
    EXPECT_FLOAT_EQ(panel->txtInfoDesc->scaleX(), 2);
    EXPECT_FLOAT_EQ(panel->txtInfoDesc->y(),
                    panel->titleBack->y() + panel->titleBack->height() - 10);
    EXPECT_FLOAT_EQ(panel->txtInfoDescExt->y(), panel->txtInfoDesc->y() + 180 - 30);
    EXPECT_FLOAT_EQ(panel->txtInfoDescExt2->y(), panel->txtInfoDescExt->y() + 400 - 40);
    EXPECT_FLOAT_EQ(panel->txtInfoDescExt2->x(), panel->txtInfoDescExt->x());

    EXPECT_EQ(panel->titleLabel->text(), "Ember Wolf");
    EXPECT_EQ(panel->lastCard, wolf);
    EXPECT_EQ(panel->currentDescValue, cardinfo::abilitiesHtml(*wolf));
    EXPECT_EQ(panel->txtInfoDescExt->text(), "No Abilities");
}

// Five facts lines leave the abilities where the layout puts them; a sixth
// pushes them, and the third line, below it.
TEST_F(CardInfoPanel, SixthFactsLineMovesTheAbilitiesDown) {
    cards->add("PRO", {{"TYPE", "3"},
                       {"NAME.en", "Sage"},
                       {"REQPROF", "PRF-WIZARD"},
                       {"TREATCODE[0]", "TRT-SPECIE-ELF"}});
    start();
    auto album = open("VHAlbumEx");
    album->zoom(card("CRE"));
    auto& panel = *album->cardInfo;
    // The place the layout gives the abilities, 150 below the top of the facts. It holds as long
    // as the facts end above it.
    const float planned = panel.txtInfoDesc->y() + 180 - 30;
    EXPECT_FLOAT_EQ(panel.txtInfoDescExt->y(), planned);
    album->zoom(card("PRO"));
    // Guards the read of lines()[5], the sixth line, which would be out of range with fewer.
    ASSERT_GE(panel.txtInfoDesc->numLines(), 6);
    const auto& last = panel.txtInfoDesc->lines()[5];
    // Lines are measured inside the field, before scaling. The foot of the sixth line plus the
    // gutter is scaled first and then added to the field's own y.
    const float factsEnd = panel.txtInfoDesc->y() + (last.y + last.height + TextField::kGutter) *
                                                        panel.txtInfoDesc->scaleY();
    EXPECT_GT(factsEnd, planned);
    EXPECT_FLOAT_EQ(panel.txtInfoDescExt->y(), factsEnd);
    EXPECT_FLOAT_EQ(panel.txtInfoDescExt2->y(), factsEnd + 400 - 40);
    // The same panel goes back to a shorter card: the place is worked out anew for each card, so a
    // push doesn't stay or add up.
    album->zoom(card("CRE"));
    EXPECT_FLOAT_EQ(panel.txtInfoDescExt->y(), planned);
}

// Facts that wrap past their box on a narrow panel make the box grow to
// hold the last line instead of cutting it at its foot; a shorter card
// then finds the box as laid out.
TEST_F(CardInfoPanel, FactsPastTheirBoxAreHeldWhole) {
    cards->add("LONG", {{"TYPE", "3"},
                        {"NAME.en", "Ember Archivist"},
                        {"REQPROF", "PRF-WIZARD"},
                        {"TREATCODE[0]", "TRT-SPECIE-DRAGON"},
                        {"TREATCODE[1]", "TRT-CLASS-ENERGY"}});
    start();
    // Built directly and narrow, with no owner, so that the facts wrap into more lines than the
    // box was laid out for.
    auto panel = std::make_shared<VHCardInfo>(*app, 150, 200);
    panel->showInfo(card("CRE"));
    const float laidOut = panel->txtInfoDesc->height();
    panel->showInfo(card("LONG"));
    // Ends up as the foot of the last line that has text. Empty lines at the end are passed over,
    // as they need no room.
    float lastLineEnd = 0;
    for (const auto& line : panel->txtInfoDesc->lines())
        if (!line.pieces.empty()) lastLineEnd = line.y + line.height;
    // Makes sure the text really overruns the box; otherwise the next check would hold without any
    // growth. The 0.01 there absorbs float rounding.
    ASSERT_GT(lastLineEnd * panel->txtInfoDesc->scaleY(), laidOut) << panel->txtInfoDesc->text();
    EXPECT_GE(panel->txtInfoDesc->height() + 0.01f, lastLineEnd * panel->txtInfoDesc->scaleY());
    panel->showInfo(card("CRE"));
    EXPECT_FLOAT_EQ(panel->txtInfoDesc->height(), laidOut);
}

TEST_F(CardInfoPanel, LowQualityStagesUseTheLightBackground) {
    // Takes the place of start(), whose 1000 x 625 stage is not the small one wanted here.
    startClient(640, 400);
    reachFirstContext();
    ASSERT_TRUE(app->useLowQuality);
    auto panel = std::make_shared<VHCardInfo>(*app, 300, 200);
    panel->showInfo(card("CRE"));
    auto shown = std::dynamic_pointer_cast<Bitmap>(panel->backInfo);
    ASSERT_TRUE(shown);
    // Compares the picture object itself, so a look-alike copy would not pass.
    EXPECT_EQ(shown->bitmapData(), kit->pictureData("dialogBackBigLow"));
}

TEST_F(CardInfoPanel, LaterZoomsKeepTheOwnersThirdLine) {
    start();
    auto deck = open("VHDeckEx");
    deck->zoom(card("CRE"));
    auto panel = deck->cardInfo;
    const auto built = panel->backInfo;
    // Written by the owner after the first zoom. Showing another card renews title and facts but
    // must leave this line alone.
    panel->txtInfoDescExt2->setHtmlText(VHCardInfo::labelFormated("Age: ") + "12 Days");
    deck->zoom(card("POW"));
    EXPECT_EQ(deck->cardInfo, panel);
    EXPECT_EQ(panel->backInfo, built);
    EXPECT_EQ(panel->titleLabel->text(), "Spark");
    EXPECT_EQ(panel->txtInfoDesc->text().substr(0, 11), "Type: Power");
    EXPECT_EQ(panel->txtInfoDescExt2->text(), "Age: 12 Days");
}

TEST_F(CardInfoPanel, TitleIsPlainText) {
    cards->add("TAG", {{"TYPE", "3"}, {"NAME.en", "<font size='99'>x"}});
    start();
    auto album = open("VHAlbumEx");
    album->zoom(card("TAG"));
    EXPECT_EQ(album->cardInfo->titleLabel->text(), "<font size='99'>x");
    // Read as markup, the name would lose its tag and take size 99. One run in the format's own
    // size shows it was taken literally.
    ASSERT_EQ(album->cardInfo->titleLabel->runs().size(), 1u);
    EXPECT_FLOAT_EQ(album->cardInfo->titleLabel->runs()[0].style.size,
                    *app->littleCenterBoldFormat.size);
}

TEST_F(CardInfoPanel, CloseZoomsOutByTheOwnersWay) {
    struct Case {
        const char* owner;
        // The whole log, in order. By LastCardClicked the card is handed over before zoomOutCard,
        // which then finds it. The deck is never given a card, so its call is logged with empty
        // brackets, and the duel gets zoomOut instead.
        CallLog calls;
    } cases[] = {
        {"VHAlbumEx",
         {"VHAlbumEx.setLastCardClicked(Ember Wolf)", "VHAlbumEx.zoomOutCard(Ember Wolf)"}},
        {"VHInMarketEx",
         {"VHInMarketEx.setLastCardClicked(Ember Wolf)", "VHInMarketEx.zoomOutCard(Ember Wolf)"}},
        {"VHDeckEx", {"VHDeckEx.zoomOutCard()"}},
        {"VHDuelEx", {"VHDuelEx.zoomOut"}},
    };
    start();
    for (const auto& c : cases) {
        auto owner = open(c.owner);
        ASSERT_TRUE(owner) << c.owner;
        owner->zoom(card("CRE"));
        runFrames(1);
        press(owner->cardInfo->btnClose);
        EXPECT_EQ(*log, c.calls) << c.owner;
        EXPECT_EQ(audio->effects(), std::vector<std::string>{sound("btnLPressed")}) << c.owner;
        // Closing empties the text and hides the panel, but the owner keeps it for the next zoom.
        EXPECT_EQ(owner->cardInfo->txtInfoDesc->text(), "") << c.owner;
        EXPECT_FALSE(owner->cardInfo->visible()) << c.owner;
    }
}

// Another screen, an unloaded owner or none: the sound only.
TEST_F(CardInfoPanel, CloseWithoutAnOwnerOnlySounds) {
    start();
    auto shop = app->transitionToEx("VHLogin", "VHShopEx");
    runFrames(3);
    auto deck = app->transitionToEx(std::nullopt, "VHDeckEx");
    runFrames(1);
    struct Case {
        const char* name;
        std::shared_ptr<ScreenBase> owner;
    } cases[] = {{"OtherScreen", shop}, {"UnloadedOwner", deck}, {"NoOwner", nullptr}};
    // The local pointer keeps the deck alive after this, so the panel can't rely on its weak
    // reference having expired; it has to notice that the owner is unloaded.
    endScreen(*deck);
    for (const auto& c : cases) {
        auto panel = std::make_shared<VHCardInfo>(*app, 500, 400);
        panel->setPosition(100, 100);
        // With nullptr the weak reference is simply empty, which makes the case of no owner.
        panel->parentVHScreenEx = c.owner;
        app->classicScreens().addChild(panel);
        panel->showInfo(card("CRE"));
        runFrames(1);
        log->clear();
        audio->clearEffects();
        press(panel->btnClose);
        EXPECT_EQ(audio->effects(), std::vector<std::string>{sound("btnLPressed")}) << c.name;
        EXPECT_TRUE(log->empty()) << c.name;
        // The text is still there: without a usable owner the press doesn't close the panel.
        EXPECT_NE(panel->txtInfoDesc->text(), "") << c.name;
        panel->removeFromParent();
    }
}

TEST_F(CardInfoPanel, HelpOpensTheManualAtTheKindsChapter) {
    struct Case {
        const char* code;
        const char* slide;
    } cases[] = {{"OBJ", "man_object"}, {"CRE", "man_creature"}, {"POW", "man_power"}};
    start();
    auto album = open("VHAlbumEx");
    for (const auto& c : cases) {
        album->zoom(card(c.code));
        runFrames(1);
        // Cleared before each press, so a chapter left by the previous card can't pass for this
        // one.
        ManualSeam::startSlide = std::nullopt;
        log->clear();
        audio->clearEffects();
        press(album->cardInfo->btnHelp);
        EXPECT_EQ(ManualSeam::startSlide.get(), c.slide) << c.code;
        EXPECT_EQ(*log, (CallLog{"VHManual.startLoad", "VHManual.startAnim"})) << c.code;
        // Help makes no sound, unlike the close button.
        EXPECT_TRUE(audio->effects().empty()) << c.code;
        // Nothing underneath was unloaded.
        EXPECT_FALSE(album->isUnloaded);
        EXPECT_TRUE(album->cardInfo->visible());
        // Takes the manual away so that the next card's press opens it anew and logs both calls
        // again.
        app->unloadPreviousVHScreen("VHManual");
    }
}

TEST_F(CardInfoPanel, UnloadingTheOwnerTakesThePanelAway) {
    start();
    auto album = open("VHAlbumEx");
    album->zoom(card("CRE"));
    // A weak reference, so the test itself doesn't keep the panel alive. It expires only when both
    // the owner and the stage have let go.
    std::weak_ptr<VHCardInfo> panel = album->cardInfo;
    app->transitionToEx("VHAlbumEx", "VHDeckEx");
    runFrames(3);
    EXPECT_TRUE(panel.expired());
}

}  // namespace
}  // namespace vh::test
