// The card view's build protocol: its layers and their order, the pictures
// it asks for, the lazy build, the queries and its texts.
#include <gtest/gtest.h>

#include "CardViewFixture.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "core/cardtypes/VHCardPowerEx.h"

namespace vh::test {
namespace {

using Layers = std::vector<std::string>;

class CardViewTest : public CardViewFixture {};

// A view with a face stays invisible through construction and request, and is shown when the
// texture arrives, so a half-drawn card is not seen.
TEST_F(CardViewTest, AFaceCardIsHiddenUntilItsPictureLiesDirectlyAboveTheFrame) {
    auto card = build<VHCardCriatureEx>("C1");
    EXPECT_FALSE(card->visible());
    card->fixFontSizes();
    card->loadCardTexture();
    ASSERT_EQ(services->requestedNames(), Layers{"card-clp-c1.jpg"});
    EXPECT_FALSE(card->visible());
    services->deliver();
    EXPECT_TRUE(card->visible());
    // The picture arrives last but must be inserted at index 1, above the frame and below the
    // badges and texts already there. Each badge lies below its number. The stats follow a fixed
    // drawing order, not the record's: attack is skill pair 0 in C1, yet defense is drawn before
    // it.
    EXPECT_EQ(
        services->layers(*card),
        (Layers{"backImage", "cardimage", "ext/card_p_level.png", "text:4", "ext/c_rarity_2.png",
                "cardName", "ext/card_p_defense.png", "text:1", "ext/card_p_attack.png", "text:3",
                "ext/card_p_power.png", "text:2", "ext/card_p_life.png", "text:7"}));
    // The delivered texture is 8 by 8, so this size is set by the card. A width of 89 at x 3
    // leaves 3 units on either side of the 95 wide card.
    EXPECT_FLOAT_EQ(card->image->width(), 89);
    EXPECT_FLOAT_EQ(card->image->x(), 3);
}

TEST_F(CardViewTest, ThePictureAskedForFollowsQualityAndBack) {
    services->add("U", {{"TYPE", "3"}, {"IMGNAME", "card-unknown.png"}});
    services->add("J2", {{"TYPE", "3"}, {"IMGNAME", "card-clp-a.jpg.jpg"}});
    // The low quality mark goes in front of the first ".jpg", so "card-clp-a.jpg.jpg" becomes
    // "card-clp-a_low.jpg.jpg". Names ending in ".png" stay as they are, and a named card back is
    // asked for unchanged even in low quality.
    struct Case {
        std::string code;
        bool low;
        std::optional<std::string> back;
        std::string asked;
    } cases[] = {
        {"C1", false, {}, "card-clp-c1.jpg"},
        {"C1", true, {}, "card-clp-c1_low.jpg"},
        {"J2", true, {}, "card-clp-a_low.jpg.jpg"},
        {"U", true, {}, "card-unknown.png"},
        {"NONE", false, {}, "card-none.png"},
        {"NONE", true, "RED", "ext/cardbacks/RED.jpg"},
        // A back code that is no plain file name draws the stock back.
        {"NONE", false, "../RED", "card-none.png"},
        {"NONE", false, "a/b", "card-none.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + (c.back ? " " + *c.back : ""));
        // The service is shared by the whole loop; without this the list would still hold the
        // names of earlier cases.
        services->requests.clear();
        services->lowQuality = c.low;
        auto card = makeCardView(services, c.code);
        card->useCardBack = c.back;
        card->contructCard(c.code);
        card->loadCardTexture();
        card->loadCardTexture();  // no second request
        EXPECT_EQ(services->requestedNames(), Layers{c.asked});
    }
}

// A card paged off and back asks for its picture again: the name is the
// one of what it shows then, not of what it showed the first time.
TEST_F(CardViewTest, APictureAskedAgainIsNamedForWhatTheCardShowsThen) {
    struct Case {
        const char* name;
        void (*between)(VHCardInstanceEx&, FakeCardServices&);
        std::string asked;
    } cases[] = {
        {"nothing changed", [](VHCardInstanceEx&, FakeCardServices&) {}, "card-clp-c1.jpg"},
        {"the quality lowered", [](VHCardInstanceEx&, FakeCardServices& s) { s.lowQuality = true; },
         "card-clp-c1_low.jpg"},
        {"its definition replaced",
         [](VHCardInstanceEx& c, FakeCardServices&) {
             // This replaces the definition held by the view alone. The record in services stays,
             // so the next case builds the original C1 again.
             c.cardDefinition = std::make_shared<const CardDefinition>(
                 CardDefinition::Items{{"TYPE", "3"}, {"IMGNAME", "card-new.jpg"}});
         },
         "card-new.jpg"},
        {"turned to its back",
         [](VHCardInstanceEx& c, FakeCardServices&) {
             // Both fields are changed after construction, which shows that the name is worked out
             // at load time and not stored when the view is built.
             c.definitionCode = "NONE";
             c.useCardBack = "RED";
         },
         "ext/cardbacks/RED.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case lowers the quality on the shared service, so it is put back before the
        // next view is built.
        services->lowQuality = false;
        auto card = build("C1");
        card->loadCardTexture();
        services->deliver();
        // Releasing is what lets a later load ask again; a second load without it makes no
        // request.
        card->releasePicture();
        services->requests.clear();
        c.between(*card, *services);
        card->loadCardTexture();
        EXPECT_EQ(services->requestedNames(), Layers{c.asked});
    }
}

TEST_F(CardViewTest, AFaceDownCardIsItsFrameAndThenItsBack) {
    auto card = build("NONE");
    // Unlike a face card, a face-down one is visible before its picture is even asked for, with
    // just the frame as its layer.
    EXPECT_TRUE(card->visible());
    EXPECT_EQ(services->layers(*card), Layers{"backImage"});
    card->loadCardTexture();
    services->deliver();
    EXPECT_EQ(services->layers(*card), (Layers{"backImage", "cardimage"}));
}

TEST_F(CardViewTest, ALazyCardIsBuiltByItsLoadAndTornDownByItsUnload) {
    auto card = makeCardView(services, "C1");
    // This keeps the code for later and draws the frame alone; the texts and badges are built by
    // loadCardTexture.
    card->setAutoconstruct("C1");
    EXPECT_TRUE(card->visible());
    EXPECT_EQ(services->layers(*card), Layers{"backImage"});
    // The second round shows that unloading keeps the remembered code, so the same view can be
    // built again from nothing.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        card->loadCardTexture();
        EXPECT_TRUE(card->cardName);
        // The load builds the layers and hides the view, which was visible as a bare frame, until
        // the picture is there.
        EXPECT_FALSE(card->visible());
        services->deliver();
        EXPECT_TRUE(card->visible());
        // The count equals that of a card built at once: frame, picture, name, rarity, and five
        // badges with their five numbers.
        EXPECT_EQ(services->layers(*card).size(), 14u);
        card->unloadCardTexture();
        // Unloading removes the frame too, so the view is left without children until the next
        // load.
        EXPECT_EQ(card->numChildren(), 0);
        EXPECT_FALSE(card->cardName);
        EXPECT_FALSE(card->isTextureLoaded);
    }
    // One request per round: being torn down makes the view ask for its picture anew.
    EXPECT_EQ(services->requests.size(), 2u);
}

TEST_F(CardViewTest, ALateOrStalePictureChangesNothing) {
    // Each case does something between the request and its answer. A picture may be taken just
    // when it answers the request the view is still waiting for.
    struct Case {
        const char* name;
        void (*between)(VHCardInstanceEx&);
        bool expectPicture;
    } cases[] = {
        {"delivered in time", [](VHCardInstanceEx&) {}, true},
        {"after disposeCard", [](VHCardInstanceEx& c) { c.disposeCard(); }, false},
        {"after unloadCardTexture", [](VHCardInstanceEx& c) { c.unloadCardTexture(); }, false},
        {"for an earlier request",
         [](VHCardInstanceEx& c) {
             // Here a newer request is pending when the old answer comes. The view has to ignore
             // the old one and stay hidden, still waiting for the new one.
             c.unloadCardTexture();
             c.loadCardTexture();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services->requests.clear();
        auto card = build("C1");
        card->loadCardTexture();
        // The receiver is copied now because the step in between may add a second request, and
        // deliver() would answer that last one by default.
        auto first = services->requests.front().caller;
        c.between(*card);
        // The receiver may already be gone after the step in between, in which case there is
        // nobody to tell.
        if (auto caller = first.lock()) caller->textureLoaded(services->texture());
        // The field, the child list and the visibility have to agree; a picture known to one but
        // not the others would leave the view half updated.
        EXPECT_EQ(bool(card->image), c.expectPicture);
        EXPECT_EQ(card->childByName("cardimage") != nullptr, c.expectPicture);
        EXPECT_EQ(card->visible(), c.expectPicture);
    }
}

TEST_F(CardViewTest, ACardHoldsItsPictureRequestWeakly) {
    auto card = build("C1");
    card->loadCardTexture();
    std::weak_ptr<VHCardInstanceEx> weak = card;
    auto caller = services->requests.front().caller;
    // This drops the one strong reference the test holds. The request is still in the list, so a
    // strong pointer there would keep the view alive and the checks below would fail.
    card.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(caller.expired());
}

TEST_F(CardViewTest, AnUnsafePictureNameIsAFailedLoadAndTheCardShowsWithoutIt) {
    // These hold parent steps, backslashes, a colon, a leading or doubled slash, query and
    // fragment marks, and a line break. A single inner slash is no problem in itself, as the path
    // of a card back shows.
    const char* names[] = {"../card.jpg", "a\\b.jpg",   "c:d.jpg",       "/card.jpg", "card.jpg?x",
                           "card#x",      "card\n.jpg", "ext//card.jpg", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        services->requests.clear();
        services->add("BAD", {{"TYPE", "3"}, {"IMGNAME", name}});
        auto card = build("BAD");
        card->loadCardTexture();
        // The name is refused before the cache is asked, so no answer will ever come. The view
        // must therefore show itself at once and not wait.
        EXPECT_TRUE(services->requests.empty());
        EXPECT_TRUE(card->visible());
        EXPECT_FALSE(card->image);
    }
}

TEST_F(CardViewTest, APictureTheCacheCouldNotHaveLeavesTheCardShownWithoutIt) {
    auto card = build("C1");
    card->loadCardTexture();
    // A failed load also ends the wait: the view becomes visible without a picture and stops
    // listening to that request.
    services->fail();
    EXPECT_TRUE(card->visible());
    EXPECT_FALSE(card->image);
    // The answer of a dropped request stays unheard.
    services->deliver();
    EXPECT_FALSE(card->image);
}

TEST_F(CardViewTest, ACardIsItsCardSpaceTimesItsScaleWhateverItHolds) {
    // Three states are measured: a view that was never built, a lazy one with its frame, and a
    // finished one with all its layers.
    auto empty = std::make_shared<VHCardInstanceEx>(services);
    auto lazy = makeCardView(services, "C1");
    lazy->setAutoconstruct("C1");
    auto built = build("C1");
    built->loadCardTexture();
    services->deliver();
    // A layer past the edge widens nothing.
    built->setIsSelected(true);
    // The selection layer now starts at 90 of 95, so it reaches past the edge. If the size were
    // measured from the children, the width would grow.
    built->imageSelected->setX(90);
    for (auto* card : {empty.get(), lazy.get(), built.get()}) {
        card->setWidth(47.5f);
        card->setHeight(61);
        // Setting a size sets the scale against the card space of 95 by 122: 47.5 / 95 and 61 /
        // 122 both give 0.5. In the other direction, a scale of 2.2 gives a height of 268.4.
        EXPECT_FLOAT_EQ(card->scaleX(), 0.5f);
        EXPECT_FLOAT_EQ(card->scaleY(), 0.5f);
        EXPECT_FLOAT_EQ(card->width(), 47.5f);
        card->setScale(2.2f);
        EXPECT_FLOAT_EQ(card->height(), 122 * 2.2f);
    }
}

TEST_F(CardViewTest, OnlyTheFirstFiftySkillPairsAreTaken) {
    std::vector<std::pair<std::string, std::string>> skills;
    // This makes 61 pairs, numbered 0 to 60. Pairs 0 to 49 are kept, so SKILL-X-49 is the last one
    // found.
    for (int i = 0; i <= 60; ++i) skills.push_back({"SKILL-X-" + std::to_string(i), "1"});
    creature("MANY", skills);
    auto card = build("MANY");
    ASSERT_TRUE(card->skills);
    EXPECT_EQ(card->skills->size(), 50u);
    EXPECT_TRUE(card->hasSkill("SKILL-X-49"));
    EXPECT_FALSE(card->hasSkill("SKILL-X-50"));
}

TEST_F(CardViewTest, ASkillIsPresentOnlyAboveZero) {
    creature("S", {{"A", "0"}, {"B", "-1"}, {"C", "abc"}, {"D", "0.5"}, {"E", "3"}, {"F", ""}});
    auto card = build("S");
    // The value counts as a number for hasSkill, with fractions kept (0.5 is present) and text
    // such as "abc" not above zero. getSkillValue returns the stored text unchanged, even for a
    // skill that counts as absent.
    struct Case {
        const char* code;
        bool has;
        const char* value;
    } cases[] = {{"A", false, "0"}, {"B", false, "-1"}, {"C", false, "abc"}, {"D", true, "0.5"},
                 {"E", true, "3"},  {"F", false, ""},   {"Z", false, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(card->hasSkill(c.code), c.has) << c.code;
        EXPECT_EQ(card->getSkillValue(c.code), c.value) << c.code;
    }
}

TEST_F(CardViewTest, QueriesReadTheRecord) {
    services->add("Q", {{"TYPE", "7"},
                        {"PECULIARITY", "9"},
                        {"LEGEND.en", "One.. two.. three.. four"},
                        {"REQPROF", "PRF-WIZARD@:PRF-OTHER@:PRF-WARLORD"},
                        {"RUNEMAXPERBAG", "3.7"},
                        {"ROOTCODE", "ROOT-NOTEXT"}});
    auto card = build("Q");
    // TYPE 7 is drawn by the creature view and reports its card type, yet isCriature is false, so
    // the two queries can't replace each other.
    EXPECT_TRUE(dynamic_cast<VHCardCriatureEx*>(card.get()));
    EXPECT_EQ(card->getCardType(), "CRIATURE");
    EXPECT_FALSE(card->isCriature());
    EXPECT_EQ(card->getCardRarity(), "LEGENDARY");
    // The first two ".." turn into commas and later ones stay, which is why the third pair of dots
    // is still there.
    EXPECT_EQ(card->getLegend(), "One, two, three.. four");
    // Codes are separated by "@:". PRF-OTHER has no text in the locale table and is left out,
    // without a gap or an extra comma.
    EXPECT_EQ(card->getProfessionsFormated(), "Wizard, Warlord");
    // The limit is cut to a whole number, so 3.7 reads as 3, and the level text follows it. C1 has
    // no such limit and gives a plain "0".
    EXPECT_EQ(card->getComposedMaxPerDeck(), "3 any level");
    EXPECT_EQ(card->getCollection(), "HORDE1");
    EXPECT_EQ(build("C1")->getComposedMaxPerDeck(), "0");
    services->add("P", {{"TYPE", "2"}, {"PECULIARITY", "x"}});
    // A rarity that is not a number gives this fallback text and does not stop the view from being
    // built.
    EXPECT_EQ(build<VHCardPowerEx>("P")->getCardRarity(), "UNKOWN");
    services->add("O", {{"TYPE", "4"}});
    EXPECT_EQ(build<VHCardObjectEx>("O")->getCardType(), "OBJECT");
}

TEST_F(CardViewTest, InstantEffectsReadAsTheyAreWritten) {
    // Effect 1 has a code but neither value nor scope. It is skipped without ending the list, so
    // effect 2 is still read. A positive value gets a plus sign, a negative one keeps its own.
    creature("E", {},
             {{"EFFECTCODE[0]", "SKILL-C-ATTACK"},
              {"EFFECTVALUE[0]", "-2"},
              {"EFFECTSCOPE[0]", "ENEMIES"},
              {"EFFECTTO[0]", "AVATAR"},
              {"EFFECTCODE[1]", "SKILL-A-SKIPPED"},
              {"EFFECTCODE[2]", "SKILL-C-PV"},
              {"EFFECTVALUE[2]", "3"},
              {"EFFECTSCOPE[2]", "OWN"},
              {"EFFECTTO[2]", "CRIATURE"}});
    auto card = build("E");
    const std::string en = "- Instant effects -\n-2 attack to enemy, +3 life to your creature";
    EXPECT_EQ(card->getEffectsDescription(false), en);
    // The description field is filled while the view is built, with the same text the query gives.
    EXPECT_EQ(card->desc->text(), en);
    VHLocale::currentLanguage = "es";
    EXPECT_EQ(card->getEffectsDescription(true),
              "- Efectos inmediatos -\n-2 ataque a enemigo, +3 vida a tu criatura");
}

TEST_F(CardViewTest, TheDescriptionFallsBackToTheLegendOrGoes) {
    creature("L", {}, {{"LEGEND.en", "Old.. and wise"}});
    auto withLegend = build("L");
    // With no effects to list, the legend is shown in quotes between dashes, after the same change
    // of ".." into a comma.
    EXPECT_EQ(withLegend->desc->text(), "- \"Old, and wise\" -");
    EXPECT_TRUE(withLegend->contains(withLegend->desc.get()));
    creature("N", {});
    auto plain = build("N");
    // With neither effects nor legend, the description is not among the layers. showDescField and
    // hideDescField add and remove it afterwards.
    EXPECT_FALSE(plain->contains(plain->desc.get()));
    plain->showDescField();
    EXPECT_TRUE(plain->contains(plain->desc.get()));
    plain->hideDescField();
    EXPECT_FALSE(plain->contains(plain->desc.get()));
}

TEST_F(CardViewTest, TheNameIsInTheCurrentLanguage) {
    EXPECT_EQ(build("C1")->cardName->text(), "Ember Wolf");
    // The language is read while a view is built, so the switch has to come before the second
    // build.
    VHLocale::currentLanguage = "es";
    EXPECT_EQ(build("C1")->cardName->text(), "Lobo de brasa");
}

TEST_F(CardViewTest, AGreyedCardKeepsItsNamedLayersAndComesBack) {
    auto card = makeCardView(services, "C1");
    // The view is marked before it is built and before its picture arrives, so the greying has to
    // be applied to layers as they are made, including the late picture.
    card->setUnknownCardName();
    card->contructCard("C1");
    card->loadCardTexture();
    services->deliver();
    EXPECT_FLOAT_EQ(card->image->alpha(), 0.3f);
    EXPECT_TRUE(card->image->colorMatrix());
    // Layers are dimmed in different ways: the name turns black, the level number grey, the badge
    // half transparent, and the picture gets a colour matrix as well as a low alpha. The frame
    // keeps its colours.
    EXPECT_EQ(card->cardName->color(), 0x000000u);
    EXPECT_EQ(card->level->color(), 0x606060u);
    EXPECT_FLOAT_EQ(card->levelBadge->alpha(), 0.5f);
    EXPECT_FALSE(card->backImage->colorMatrix());
    card->unsetTextureUnknown();
    // Undoing the greying restores the looks alone. The flag stays set, so code that asks whether
    // the card is unknown still gets yes.
    EXPECT_TRUE(card->isUnknown);
    EXPECT_FLOAT_EQ(card->image->alpha(), 1);
    EXPECT_FALSE(card->image->colorMatrix());
    EXPECT_EQ(card->level->color(), 0xFFFFFFu);
    EXPECT_FLOAT_EQ(card->levelBadge->alpha(), 1);
}

TEST_F(CardViewTest, DisposingTakesEveryLayer) {
    auto card = build("C1");
    // The used and hidden marks are added on request, outside the normal build, so disposing has
    // to handle them too.
    card->setIsUsed(true);
    card->setIsHidden(true);
    card->disposeCard();
    EXPECT_EQ(card->numChildren(), 0);
    // The fields must be emptied along with the child list, as a field still set would keep its
    // layer alive and make the mark look present.
    EXPECT_FALSE(card->imageUsed);
    EXPECT_FALSE(card->hiddenLayer);
}

}  // namespace
}  // namespace vh::test
