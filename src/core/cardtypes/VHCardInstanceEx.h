#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cards/CardDefinition.h"
#include "core/cardtypes/CardViewServices.h"
#include "downloaders/files/LoaderCallers.h"
#include "platform/display/Container.h"

namespace vh {

class APIPackage;
class BitmapTextField;
class GpuImage;

// A card's skills, code to value text, in the order they came (the
// record's skill pairs or the server's reply), so texts list them the same
// way every time.
using CardSkills = std::vector<std::pair<std::string, std::string>>;

// A skill value read as a number: the whole text must be one, else 0.
double skillNumber(std::string_view text);
// A number from a skill text for a 32-bit counter: fraction dropped,
// held inside the counter's range, so an extreme server value never wraps.
int32_t skillCount(std::string_view text);
// One step of a counter that stops at its range's ends.
int32_t saturatingAdd(int32_t value, int32_t step);

// The GPU view of one card: its layers laid out in a 95 x 122 card space and
// scaled as a whole, drawn from its definition, with the state covers a duel
// or a collection lays over it. The plain view, built from "NONE", is the
// face-down card. Each screen builds cards in the same order: kind by TYPE,
// contructCard (or setAutoconstruct), ids, initMe, size, fixFontSizes,
// loadCardTexture, the forbidden test, and disposeCard when it lets go.
class VHCardInstanceEx : public Container, public IVHCardLoaderCaller {
  public:
    static constexpr float cardsW = 95;
    static constexpr float cardsH = 122;
    static constexpr float cardsTW = 19;
    static constexpr float cardsTH = 26;
    // The packaged covers every card shares.
    static constexpr const char* usedCard = "usedCard";
    static constexpr const char* selected = "selected";
    static constexpr const char* dizzed = "dizzed";
    static constexpr const char* effectFreezed = "effectFreezed";
    static constexpr const char* effectFreezedLow = "effectFreezedLow";
    static constexpr const char* effectPetrified = "effectPetrified";
    static constexpr const char* effectStun = "effectStun";

    explicit VHCardInstanceEx(std::shared_ptr<CardViewServices> services);
    ~VHCardInstanceEx() override;

    // The start-up's values, read from the client each time.
    int cardsWScaled() const { return services_->cardsWScaled(); }
    int cardsHScaled() const { return services_->cardsHScaled(); }
    bool useLowQuality() const { return services_->useLowQuality(); }

    // ----- construction and pictures
    virtual void contructCard(const std::string& code);
    void setAutoconstruct(const std::string& code);
    void buildBackground();
    void initMe() {}
    void fixFontSizes();
    virtual void fixFontSizesWithWidth(float width);
    void loadCardTexture();
    virtual void unloadCardTexture();
    // Lets go of the picture alone: a light view keeps its face, and its
    // next loadCardTexture fetches the picture again without building it.
    void releasePicture();
    bool cardDisposed() const { return disposedCard_; }
    void textureLoaded(const std::shared_ptr<Texture>& texture) override;
    void textureFailed() override;
    virtual void refreshMainValues();
    void repositionDesc();
    void hideDescField();
    void showDescField();
    void disposeCard();
    void setUnknownCardName();
    void unsetUnknownCardName() { isUnknown = false; }
    void unsetTextureUnknown();

    // ----- state covers
    void setIsUsed(bool on);
    void showIsFreezed();
    void setIsSelected(bool on);
    void setIsSelectedCross(bool on);
    void setIsHidden(bool on);
    bool isCardHidden() const { return isHidden; }
    void showIsHidden();
    void setDizzed();
    void refreshCardWithPkg(const APIPackage& package);
    void updateIsForbidenWithUserSession();
    void setIsForbiden();
    void setForbidenVisibility(bool on);

    // ----- queries
    std::string getCardName() const;
    std::optional<std::string> getLegend() const;
    std::string getSkillValue(std::string_view code) const;
    bool hasSkill(std::string_view code) const;
    bool isCriature() const;
    bool isPower() const;
    bool isObject() const;
    std::string getCardType() const;
    std::string getCardRarityNumber() const;
    std::string getCardRarity() const;
    bool requiresProfession() const;
    std::string getProfessionsFormated() const;
    std::string getCollection() const;
    std::string getComposedMaxPerDeck() const;
    virtual std::string getComposedSpecieClass() const { return {}; }
    virtual std::string getSkillsDescription() const { return {}; }
    std::string getEffectsDescription(bool withAbilities) const;

    // Always the card space times the scale, whatever the layers reach.
    Rect localBounds() const override { return {0, 0, cardsW, cardsH}; }

    // ----- the copy shown
    std::optional<std::string> definitionCode;
    CardPtr cardDefinition;
    std::optional<CardSkills> skills;
    std::optional<std::string> objectId;
    std::optional<std::string> deckId;
    std::optional<std::string> beginDeckId;
    std::optional<std::string> ownerName;
    std::optional<std::string> useCardBack;
    bool autoConstruct = false;
    bool isDestroyed = false;
    bool isInvoked = false;
    bool isUnknown = false;
    bool isTextureLoaded = false;

    // ----- state flags, written by the duel too
    bool isUsed = false;
    bool isFreezed = false;
    bool isPetrified = false;
    bool isStuned = false;
    bool isSelected = false;
    bool isHidden = false;
    bool isFirstTimeRefresh = true;

    // ----- layers
    std::shared_ptr<GpuImage> backImage;
    std::shared_ptr<GpuImage> image;
    std::shared_ptr<GpuImage> levelBadge;
    std::shared_ptr<BitmapTextField> level;
    std::shared_ptr<GpuImage> rarityIcon;
    std::shared_ptr<BitmapTextField> cardName;
    std::shared_ptr<BitmapTextField> desc;
    std::shared_ptr<GpuImage> skillIconInmmune;

    // ----- covers
    std::shared_ptr<GpuImage> imageUsed;
    std::shared_ptr<GpuImage> imageFreezed;
    std::shared_ptr<GpuImage> imageSelected;
    std::shared_ptr<GpuImage> imageCross;
    std::shared_ptr<GpuImage> hiddenLayer;
    std::shared_ptr<BitmapTextField> hiddenText;
    std::shared_ptr<GpuImage> dizzedImage;
    std::shared_ptr<GpuImage> forbidenBack;
    std::shared_ptr<GpuImage> forbidenIcon;

  protected:
    CardViewServices& services() const { return *services_; }
    // A file picture placed in card units, not touchable.
    std::shared_ptr<GpuImage> addPicture(const std::string& name, float x, float y, float w,
                                         float h);
    // A value or label text in the card font, not touchable; not added.
    std::shared_ptr<BitmapTextField> makeText(float x, float y, float w, float h, float size,
                                              uint32_t color);
    // A packaged cover picture placed in card units; not added.
    std::shared_ptr<GpuImage> makeCover(const char* packaged, float x, float y, float w, float h);
    // Adds on top unless the layer is already on the card.
    void addOnTop(const std::shared_ptr<DisplayObject>& layer);
    // A white value in the card font, aligned to the top, added on top.
    std::shared_ptr<BitmapTextField> addValue(float x, float y, float w, float size);
    // Gives each text that exists the font unless it has it already.
    static void useFont(BitmapTextField* text, const std::string& font);
    static void useFonts(std::initializer_list<BitmapTextField*> texts, const std::string& font) {
        for (auto* text : texts) useFont(text, font);
    }
    // The icon, shown or hidden, when it exists.
    static void showLayer(DisplayObject* layer, bool on);
    // The immunity mark of a skill, made on first need.
    void refreshImmunity(std::string_view skill, float x, float y);
    // The kinds' layers of a lazy card, forgotten as it is torn down so
    // its next build makes them again.
    virtual void forgetOptionalLayers() {}
    // The number of a skill's value, or 0.
    double skillAsNumber(std::string_view code) const { return skillNumber(getSkillValue(code)); }
    // The first "%1" of a key's text filled with a value.
    static std::string skillText(const std::string& key, std::string_view value);

  private:
    class PictureRequest;
    std::weak_ptr<VHCardInstanceEx> weakSelf();
    void pictureArrived(const PictureRequest* request, const std::shared_ptr<Texture>& texture);
    void pictureFailed(const PictureRequest* request);
    // The name a picture is asked by, or none when the name is not a plain
    // content name.
    std::optional<std::string> pictureName() const;
    void greyLayers();
    // Forgets every cover, as their layers went with the rest.
    void forgetCovers();

    std::shared_ptr<CardViewServices> services_;
    std::shared_ptr<PictureRequest> request_;
    bool disposedCard_ = false;
    // The face's picture name as last read from a definition: a view paged
    // back onto the screen asks for its picture again, and reading the name
    // is a search of the definition's items and a check of every segment.
    // Held with the definition and quality it was read for, so a replaced
    // definition or a change of quality reads it anew.
    struct FacePictureName {
        CardPtr definition;
        bool low = false;
        std::optional<std::string> name;
    };
    mutable std::optional<FacePictureName> facePicture_;
};

// The card-back picture of a back code, or the stock back when the code is
// absent or not one plain file name.
std::string cardBackPicture(const std::optional<std::string>& code);

}  // namespace vh
