// The state covers a duel or a collection lays over a card, and the skill
// refresh from a server reply.
#include <gtest/gtest.h>

#include "CardViewFixture.h"
#include "api/APIPackage.h"
#include "core/cardtypes/VHCardCriatureEx.h"

namespace vh::test {
namespace {

using Layers = std::vector<std::string>;

// The helpers read the layer names that the services double lists for a card, with the topmost
// last, so the tests judge covers by name, number and order and not by pixels.
class CardCoversTest : public CardViewFixture {
  protected:
    // The picture is asked for and delivered before the card is handed out, so a test that starts
    // here lays its covers over a loaded card.
    std::shared_ptr<VHCardInstanceEx> shown() {
        auto card = build("C1");
        card->loadCardTexture();
        services->deliver();
        return card;
    }
    // The card must have at least one layer, because back() on an empty vector is undefined.
    std::string top(const VHCardInstanceEx& card) const { return services->layers(card).back(); }
    int count(const VHCardInstanceEx& card, const std::string& layer) const {
        int n = 0;
        // The comparison adds 0 or 1 and needs the exact name, so "ext/red_cross.png-" does not
        // count as "ext/red_cross.png".
        for (const auto& l : services->layers(card)) n += l == layer;
        return n;
    }
};

// isFreezed decides whether there is a cover at all, and the other flags only choose which.
// Petrified comes before stunned and stunned before plain frozen. Low quality changes the frozen
// cover alone here: frozen and stunned in low quality still gives effectStun.
TEST_F(CardCoversTest, TheStateCoverFollowsTheFlagsWhenDrawn) {
    struct Step {
        bool freezed, petrified, stuned, low;
        const char* cover;  // nullptr: none on the card
    };
    // The steps of a case run on one card, so a case can also check the passage from one state to
    // the next, such as frozen, then bare, then petrified.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"frozen, unfrozen, petrified",
         {{true, false, false, false, "packaged:effectFreezed"},
          {false, false, false, false, nullptr},
          {true, true, false, false, "packaged:effectPetrified"}}},
        {"petrified wins over stunned", {{true, true, true, false, "packaged:effectPetrified"}}},
        {"stunned wins over frozen", {{true, false, true, true, "packaged:effectStun"}}},
        {"light cover in low quality", {{true, false, false, true, "packaged:effectFreezedLow"}}},
        {"flags without isFreezed", {{false, true, true, false, nullptr}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = shown();
        for (const auto& s : c.steps) {
            // Flags and quality are plain fields, so all of them must be set before
            // showIsFreezed(), the call after which the layers are checked.
            card->isFreezed = s.freezed;
            card->isPetrified = s.petrified;
            card->isStuned = s.stuned;
            services->lowQuality = s.low;
            card->showIsFreezed();
            auto cover = card->childByName("imageFreezed");
            // This has to be an ASSERT: a missing cover would otherwise reach the cast below and
            // be dereferenced as null.
            ASSERT_EQ(cover != nullptr, s.cover != nullptr);
            EXPECT_EQ(count(*card, "imageFreezed"), s.cover ? 1 : 0);
            if (s.cover) {
                EXPECT_EQ(top(*card), "imageFreezed");
                auto* image = dynamic_cast<GpuImage*>(cover.get());
                // The map holds names without their prefix, so substr(9) drops the nine characters
                // of "packaged:" and compares, for example, "effectStun".
                EXPECT_EQ(services->packagedByTexture[image->texture().get()],
                          std::string(s.cover).substr(9));
            }
        }
    }
}

// An unfrozen card takes its cover off but keeps the object in imageFreezed. When another state
// needs another picture, the kept cover is no longer a child, so disposing of the card's children
// would not reach it; it has to be disposed through the field.
TEST_F(CardCoversTest, AStateCoverReplacedIsDisposedEvenOffTheCard) {
    auto card = shown();
    card->isFreezed = true;
    card->showIsFreezed();
    // This shared pointer keeps the old cover alive, so its disposed state can still be read after
    // the card has replaced it.
    auto first = card->imageFreezed;
    card->isFreezed = false;
    card->showIsFreezed();
    EXPECT_FALSE(first->disposed());
    EXPECT_FALSE(first->visible());
    card->isFreezed = card->isStuned = true;
    card->showIsFreezed();
    EXPECT_TRUE(first->disposed());
    EXPECT_NE(card->imageFreezed, first);
}

// Calling either setter twice must not stack a second layer. Ending the use also ends the
// dizziness: setIsUsed(false) removes both covers and empties dizzedImage, though nothing else
// here clears it.
TEST_F(CardCoversTest, UsedAndDizzy) {
    auto card = shown();
    card->setIsUsed(false);  // never had the cover: only the flag
    EXPECT_FALSE(card->imageUsed);
    card->setIsUsed(true);
    card->setIsUsed(true);
    EXPECT_EQ(count(*card, "imageUsed"), 1);
    card->setDizzed();
    card->setDizzed();
    EXPECT_EQ(count(*card, "dizzedImage"), 1);
    EXPECT_EQ(top(*card), "dizzedImage");
    card->setIsUsed(false);
    EXPECT_FALSE(card->isUsed);
    EXPECT_EQ(card->childByName("imageUsed"), nullptr);
    EXPECT_EQ(card->childByName("dizzedImage"), nullptr);
    EXPECT_FALSE(card->dizzedImage);
}

// Clearing a tick that was never made creates nothing. The tick and the cross are separate layers,
// so the cross does not replace the tick below it.
TEST_F(CardCoversTest, TickAndCrossAreMadeOnceEach) {
    auto card = shown();
    card->setIsSelected(false);
    EXPECT_FALSE(card->imageSelected);
    card->setIsSelected(true);
    EXPECT_EQ(top(*card), "packaged:selected");
    card->setIsSelectedCross(true);
    card->setIsSelectedCross(true);
    EXPECT_EQ(count(*card, "ext/red_cross.png"), 1);
    EXPECT_EQ(count(*card, "packaged:selected"), 1);
    card->setIsSelectedCross(false);
    // A cross that is switched off stays in the list under its name with a trailing dash, and
    // there is still only one of it.
    EXPECT_EQ(count(*card, "ext/red_cross.png-"), 1);
    EXPECT_FALSE(card->isSelected);
}

// The owner's own card gets a faint cover at alpha 0.35 and ignores the chosen back. Another
// player's card is covered fully, with card-none.png when no back is set, and its frame is raised.
// With no owner the cover is also full, but the frame stays at the bottom.
TEST_F(CardCoversTest, HiddenCoversByOwner) {
    services->player = "Ana";
    struct Case {
        std::optional<std::string> owner;
        std::optional<std::string> back;
        const char* picture;
        float alpha;
        bool frameOnTop;
    } cases[] = {
        {"Ana", "RED", "ext/card_p_backcard.png", 0.35f, false},
        {"Bea", std::nullopt, "card-none.png", 1, true},
        {"Bea", "RED", "ext/cardbacks/RED.jpg", 1, true},
        {std::nullopt, "RED", "ext/cardbacks/RED.jpg", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        auto card = shown();
        card->ownerName = c.owner;
        card->useCardBack = c.back;
        card->setIsHidden(true);
        card->setIsHidden(true);
        EXPECT_TRUE(card->isCardHidden());
        EXPECT_EQ(count(*card, "hidderlayer"), 1);
        EXPECT_EQ(count(*card, "hiddenText"), 1);
        EXPECT_EQ(services->files[card->hiddenLayer.get()], c.picture);
        EXPECT_FLOAT_EQ(card->hiddenLayer->alpha(), c.alpha);
        // Index 0 is the bottom of the card, so any higher index means that hiding has raised the
        // frame; showing the card again must bring it back to 0.
        EXPECT_EQ(card->childIndex(card->backImage.get()) > 0, c.frameOnTop);
        EXPECT_EQ(card->hiddenText->text(), "Hidden");
        // The description shown later stays under the cover.
        card->showDescField();
        EXPECT_EQ(top(*card), "hiddenText");
        card->setIsHidden(false);
        EXPECT_EQ(card->childByName("hidderlayer"), nullptr);
        EXPECT_EQ(card->childByName("hiddenText"), nullptr);
        EXPECT_EQ(card->childIndex(card->backImage.get()), 0);
    }
    VHLocale::currentLanguage = "es";
    auto card = shown();
    card->setIsHidden(true);
    EXPECT_EQ(card->hiddenText->text(), "Oculta");
}

// A card is forbidden when REQPROF does not include the session's profession.
// "PRF-ALCHEMIST@:PRF-WIZARD" is a list, so a wizard passes on its second entry, while an empty
// profession matches neither.
TEST_F(CardCoversTest, TheForbiddenCoverIsOnePairWhateverTestsIt) {
    services->add("W", {{"TYPE", "3"}, {"REQPROF", "PRF-WARLORD"}});
    services->add("Z", {{"TYPE", "3"}, {"REQPROF", "PRF-ALCHEMIST@:PRF-WIZARD"}});
    struct Case {
        const char* code;
        const char* profession;
        bool forbidden;
    } cases[] = {
        {"W", "PRF-WIZARD", true}, {"Z", "PRF-WIZARD", false}, {"Z", "", true}, {"C1", "", false}};
    for (const auto& c : cases) {
        services->profession = c.profession;
        auto card = build(c.code);
        card->updateIsForbidenWithUserSession();
        card->updateIsForbidenWithUserSession();
        EXPECT_EQ(count(*card, "frbback"), c.forbidden ? 1 : 0) << c.code;
        EXPECT_EQ(count(*card, "frbicon"), c.forbidden ? 1 : 0) << c.code;
        // The rest dereferences the pair, which an allowed card does not have.
        if (!c.forbidden) continue;
        EXPECT_EQ(top(*card), "frbicon");
        card->setForbidenVisibility(false);
        EXPECT_FALSE(card->forbidenBack->visible());
        EXPECT_FALSE(card->forbidenIcon->visible());
        // The used cover is added while the pair is hidden and so lands above it. Showing the pair
        // again must also raise it, or the icon would stay underneath.
        card->setIsUsed(true);
        card->setForbidenVisibility(true);
        EXPECT_EQ(top(*card), "frbicon");
        EXPECT_TRUE(card->forbidenBack->visible());
    }
    auto card = build("C1");
    card->setForbidenVisibility(true);  // never had it: nothing
    EXPECT_FALSE(card->forbidenBack);
}

// Unloading removes every child and empties the cover fields, so no field points to a layer that
// has left the card. The next load makes the tick and the forbidden pair again without new calls
// to their setters.
TEST_F(CardCoversTest, ALazyCardForgetsItsCoversAndShowsItsTickAgain) {
    services->profession = "PRF-WIZARD";
    services->add("LW",
                  {{"TYPE", "3"}, {"REQPROF", "PRF-WARLORD"}, {"IMGNAME", "card-clp-lw.jpg"}});
    auto card = makeCardView(services, "LW");
    card->setAutoconstruct("LW");
    card->updateIsForbidenWithUserSession();  // the market tests at once
    card->loadCardTexture();                  // and again when in view
    services->deliver();
    card->setIsSelected(true);
    card->setIsUsed(true);
    EXPECT_EQ(count(*card, "frbback"), 1);
    card->unloadCardTexture();
    EXPECT_EQ(card->numChildren(), 0);
    EXPECT_FALSE(card->imageSelected);
    EXPECT_FALSE(card->forbidenBack);
    EXPECT_FALSE(card->imageUsed);
    card->loadCardTexture();
    services->deliver();
    EXPECT_EQ(count(*card, "packaged:selected"), 1);
    EXPECT_EQ(count(*card, "frbback"), 1);
    // The call must act on the remade pair, so this fails if the field was not filled again by the
    // reload.
    card->setForbidenVisibility(false);
    EXPECT_FALSE(card->forbidenBack->visible());
}

// With 7 on the card and 9 in the reply, the first refresh ends at 9 and a later one at 7. Attack
// is taken both times, and a life the card never had is not added.
TEST_F(CardCoversTest, ARefreshTakesTheLifeOnlyTheFirstTime) {
    struct Case {
        const char* name;
        bool first;
        bool hadLife;
        std::optional<std::string> life;
    } cases[] = {
        {"first refresh takes the server's life", true, true, "9"},
        {"a later one keeps the card's", false, true, "7"},
        {"a card without life gets none", false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        creature("RF",
                 c.hadLife
                     ? std::vector<std::pair<std::string, std::string>>{{"SKILL-C-PV", "7"},
                                                                        {"SKILL-C-ATTACK", "1"}}
                     : std::vector<std::pair<std::string, std::string>>{{"SKILL-C-ATTACK", "1"}});
        auto card = build<VHCardCriatureEx>("RF");
        card->isFirstTimeRefresh = c.first;
        // The quoted field mixes skills with other keys. Only the SKILL- entries may reach the
        // list; id and skillx must not.
        card->refreshCardWithPkg(
            APIPackage(R"(rc,duel.card,a,b,"id=5&SKILL-C-PV=9&SKILL-C-ATTACK=4&skillx=1&")"));
        EXPECT_FALSE(card->isFirstTimeRefresh);
        EXPECT_EQ(card->getSkillValue("SKILL-C-ATTACK"), "4");
        EXPECT_EQ(card->getSkillValue("id"), "");
        EXPECT_EQ(card->getSkillValue("skillx"), "");
        // The list itself is searched because getSkillValue() returns an empty string for a code
        // that is absent, which would not prove that the entry is missing.
        bool has = false;
        for (const auto& [code, value] : *card->skills)
            if (code == "SKILL-C-PV") {
                has = true;
                EXPECT_EQ(value, c.life);
            }
        EXPECT_EQ(has, c.life.has_value());
        EXPECT_EQ(card->attack->text(), "1");  // nothing redrawn
    }
}

}  // namespace
}  // namespace vh::test
