/*
 * Builds a card from its definition, loads its picture and keeps the covers, marks and texts laid
 * over it. A card is built at once by contructCard or, after setAutoconstruct, stays a bare frame
 * until loadCardTexture builds it; unloadCardTexture takes such a card back to the unbuilt state.
 * A null cardName means unbuilt, and request_ is the one picture request whose answer still
 * counts. The skills table starts from the definition and is replaced by refreshCardWithPkg, after
 * which refreshMainValues has to run for the face to follow.
 */
#include "core/cardtypes/VHCardInstanceEx.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "api/APIPackage.h"
#include "core/cardtypes/CardPictureImage.h"
#include "downloaders/files/PictureNames.h"
#include "locale/VHLocale.h"
#include "platform/display/ColorMatrix.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"
#include "utils/gpufonts/GpuFonts.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

constexpr int kMaxSkills = 50;
constexpr int kMaxEffects = 50;
constexpr float kDescW = 58;
constexpr float kDescH = 35;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGreyText = 0x606060;
constexpr const char* kFrame = "ext/card_p_backcard.png";

std::string nls(std::string_view key) {
    return VHLocale::getNlsString(key);
}

// indexed("SKILLCODE", 3) gives SKILLCODE[3], the form in which definitions number their repeated
// fields.
std::string indexed(const char* key, int i) {
    return std::string(key) + "[" + std::to_string(i) + "]";
}

// How much of the card's size reaches the screen: its own scale and every
// container's above it.
float screenScaleX(const DisplayObject& object) {
    float scale = object.scaleX();
    for (auto p = object.parent(); p; p = p->parent()) scale *= p->scaleX();
    return scale;
}

void setTextColour(DisplayObject& layer, uint32_t colour) {
    if (auto* text = dynamic_cast<BitmapTextField*>(&layer)) text->setColor(colour);
}

}  // namespace

// The whole text has to be a finite number, or the result is 0: " +3 " gives 3 and "-2.5" gives
// -2.5, while an empty text, "3x" and "inf" give 0.
double skillNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

// Drops the fraction towards zero, then clamps before the cast, since converting a double outside
// the int32_t range is undefined: "2.9" gives 2 and "5000000000" gives 2147483647.
int32_t skillCount(std::string_view text) {
    double value = std::trunc(skillNumber(text));
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < lo ? lo : value > hi ? hi : value);
}

// Adds in 64 bits, where two int32_t values cannot overflow, and clamps: 2147483647 plus 1 stays
// 2147483647.
int32_t saturatingAdd(int32_t value, int32_t step) {
    int64_t sum = int64_t(value) + step;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// The code becomes part of a path, so one that is missing or not accepted as a file name gets the
// plain card-none picture.
std::string cardBackPicture(const std::optional<std::string>& code) {
    if (!code || !PictureNames::acceptsFileName(*code)) return "card-none.png";
    return "ext/cardbacks/" + *code + ".jpg";
}

// One picture request of a card. The cache holds it weakly and it holds
// the card weakly: a card that dropped or replaced its request, or is gone,
// hears nothing of an answer that comes late.
class VHCardInstanceEx::PictureRequest : public IVHCardLoaderCaller {
  public:
    explicit PictureRequest(std::weak_ptr<VHCardInstanceEx> card) : card_(std::move(card)) {}
    void textureLoaded(const std::shared_ptr<Texture>& texture) override {
        if (auto card = card_.lock()) card->pictureArrived(this, texture);
    }
    void textureFailed() override {
        if (auto card = card_.lock()) card->pictureFailed(this);
    }

  private:
    std::weak_ptr<VHCardInstanceEx> card_;
};

VHCardInstanceEx::VHCardInstanceEx(std::shared_ptr<CardViewServices> services)
    : services_(std::move(services)) {}

VHCardInstanceEx::~VHCardInstanceEx() = default;

// Needs a card already held by a shared_ptr; shared_from_this throws otherwise, so a constructor
// cannot use it.
std::weak_ptr<VHCardInstanceEx> VHCardInstanceEx::weakSelf() {
    return std::static_pointer_cast<VHCardInstanceEx>(shared_from_this());
}

std::shared_ptr<GpuImage> VHCardInstanceEx::addPicture(const std::string& name, float x, float y,
                                                       float w, float h) {
    auto picture = services_->selfLoadingImage(name);
    picture->setPosition(x, y);
    picture->setSize(w, h);
    picture->setTouchable(false);
    addChild(picture);
    return picture;
}

std::shared_ptr<BitmapTextField> VHCardInstanceEx::makeText(float x, float y, float w, float h,
                                                            float size, uint32_t color) {
    auto text = std::make_shared<BitmapTextField>(GpuFonts::registry(), w, h, std::string(),
                                                  GpuFonts::kDefaultFace, size, color);
    text->setPosition(x, y);
    text->setTouchable(false);
    return text;
}

std::shared_ptr<GpuImage> VHCardInstanceEx::makeCover(const char* packaged, float x, float y,
                                                      float w, float h) {
    auto cover = std::make_shared<GpuImage>(services_->packagedTexture(packaged));
    cover->setPosition(x, y);
    cover->setSize(w, h);
    return cover;
}

// A layer already on the card keeps its place; callers that want to raise one call addChild
// instead.
void VHCardInstanceEx::addOnTop(const std::shared_ptr<DisplayObject>& layer) {
    if (layer && !contains(layer.get())) addChild(layer);
}

std::shared_ptr<BitmapTextField> VHCardInstanceEx::addValue(float x, float y, float w, float size) {
    auto text = makeText(x, y, w, 20, size, kWhite);
    text->setVAlign(VAlign::Top);
    // A number wider than its box runs past it rather than break in two.
    text->setWordWrap(false);
    addChild(text);
    return text;
}

void VHCardInstanceEx::useFont(BitmapTextField* text, const std::string& font) {
    if (text && text->fontName() != font) text->setFontName(font);
}

void VHCardInstanceEx::showLayer(DisplayObject* layer, bool on) {
    if (layer) layer->setVisible(on);
}

// Puts the value in place of %1: a text "Heals %1" with "3" becomes "Heals 3".
std::string VHCardInstanceEx::skillText(const std::string& key, std::string_view value) {
    return VHLocale::replaceOnce(nls(key), "%1", value);
}

// The position counts on the call that first creates the icon; later calls just switch it on or
// off.
void VHCardInstanceEx::refreshImmunity(std::string_view skill, float x, float y) {
    if (hasSkill(skill)) {
        if (!skillIconInmmune) {
            skillIconInmmune = addPicture("ext/card_p_immune.png", x, y, 17, 16);
            skillIconInmmune->setSmoothing(true);
        }
        skillIconInmmune->setVisible(true);
    } else {
        showLayer(skillIconInmmune.get(), false);
    }
}

// ---------------------------------------------------------------- building

void VHCardInstanceEx::contructCard(const std::string& code) {
    definitionCode = code;
    // A card built again after disposeCard has to accept pictures again; loadCardTexture and both
    // answer handlers stop at this flag.
    disposedCard_ = false;
    buildBackground();
    // The face-down card stays a bare frame: no definition, skills, name or description, which is
    // why many other methods test those for null.
    if (code == "NONE") return;
    cardDefinition = services_->getCardDefinition(code);
    CardSkills table;
    for (int i = 0; i < kMaxSkills; ++i) {
        auto skill = cardDefinition->get(indexed("SKILLCODE", i));
        if (!skill) break;
        table.emplace_back(std::string(*skill), cardDefinition->value(indexed("SKILLVALUE", i)));
    }
    skills = std::move(table);
    // Kept invisible until pictureArrived or pictureFailed shows it, so loadCardTexture has to
    // follow.
    setVisible(false);

    levelBadge = addPicture("ext/card_p_level.png", 76, 48, 17, 14);
    level = makeText(73.7f, 48.5f, 20, 20, 12, kWhite);
    level->setVAlign(VAlign::Top);
    level->setWordWrap(false);
    level->setText(cardDefinition->value("LEVEL"));
    addChild(level);
    static const char* const kRarity[] = {
        "ext/c_rarity_n.png", "ext/c_rarity_n.png", "ext/c_rarity_1.png",
        "ext/c_rarity_1.png", "ext/c_rarity_2.png", "ext/c_rarity_3.png",
        "ext/c_rarity_4.png", "ext/c_rarity_4.png", "ext/c_rarity_5.png"};
    std::string rarity = getCardRarityNumber();
    // A single digit from 1 to 9 picks the picture: "6" is index 5, c_rarity_3. Any other text
    // leaves the card without a rarity icon.
    if (rarity.size() == 1 && rarity[0] >= '1' && rarity[0] <= '9')
        rarityIcon = addPicture(kRarity[rarity[0] - '1'], 42.5f, 108.5f, 10, 10);
    desc = makeText(17.5f, 68.5f, kDescW, kDescH, 4.5f, 0x000000);
    // Named layers are skipped by greyLayers and unsetTextureUnknown; unnamed, this black text
    // would turn grey and then white. It is not added here but by refreshMainValues once there is
    // something to show.
    desc->setName("desc");
    cardName = makeText(0, 65.5f, 95, 20, 7, 0x000000);
    cardName->setName("cardName");
    cardName->setVAlign(VAlign::Top);
    cardName->setText(getCardName());
    addChild(cardName);
}

// Looks up the definition now, so name and type queries work before the card is built, and leaves
// the layers to loadCardTexture.
void VHCardInstanceEx::setAutoconstruct(const std::string& code) {
    definitionCode = code;
    autoConstruct = true;
    buildBackground();
    if (code != "NONE") cardDefinition = services_->getCardDefinition(code);
}

void VHCardInstanceEx::buildBackground() {
    if (backImage && contains(backImage.get())) return;
    backImage = services_->selfLoadingImage(kFrame);
    backImage->setName("backImage");
    backImage->setWidth(cardsW);
    backImage->setHeight(cardsH);
    addChildAt(backImage, 0);
}

void VHCardInstanceEx::fixFontSizes() {
    fixFontSizesWithWidth(cardsW * screenScaleX(*this));
}

// Picks fonts by the size the text has on screen: the name's 7 becomes 14 on a card drawn at twice
// cardsW. The description is placed again afterwards because its measured height can change with
// the font.
void VHCardInstanceEx::fixFontSizesWithWidth(float width) {
    if (!cardName) return;
    useFont(cardName.get(), GpuHelper::getNoBorderFont(width * 7 / cardsW));
    useFont(desc.get(), GpuHelper::getNoBorderFont(width * 4.5f / cardsW));
    useFont(level.get(), GpuHelper::getBorderFontNum(width * 12 / cardsW));
    repositionDesc();
}

std::optional<std::string> VHCardInstanceEx::pictureName() const {
    if (definitionCode == "NONE" || !cardDefinition) {
        return cardBackPicture(useCardBack);
    }
    const bool low = useLowQuality();
    // The name is worked out again just when the definition or the quality switch differs from the
    // remembered ones.
    if (!facePicture_ || facePicture_->definition != cardDefinition || facePicture_->low != low) {
        facePicture_ = FacePictureName{
            cardDefinition, low, PictureNames::cardPicture(cardDefinition->value("IMGNAME"), low)};
    }
    return facePicture_->name;
}

void VHCardInstanceEx::loadCardTexture() {
    // isTextureLoaded is set when the picture is asked for, not when it comes, so repeated calls
    // ask once.
    if (isTextureLoaded || disposedCard_) return;
    if (autoConstruct && !cardName && definitionCode && *definitionCode != "NONE") {
        contructCard(*definitionCode);
        fixFontSizes();
        updateIsForbidenWithUserSession();
        // Unloading drops the selection mark but not the flag, so the mark is made again from it.
        if (isSelected) setIsSelected(true);
    }
    isTextureLoaded = true;
    auto request = std::make_shared<PictureRequest>(weakSelf());
    // Stored before asking, because the answer may come inside fetchTexture and is ignored unless
    // it matches request_. The local pointer keeps the request alive when that answer resets
    // request_.
    request_ = request;
    if (auto name = pictureName()) {
        services_->fetchTexture(*name, request);
    } else {
        pictureFailed(request.get());
    }
}

void VHCardInstanceEx::pictureArrived(const PictureRequest* request,
                                      const std::shared_ptr<Texture>& texture) {
    if (request != request_.get() || disposedCard_) return;
    request_.reset();
    if (image) image->removeFromParent(true);
    // Held weakly, and the name copied, so the picture can ask for its full version later without
    // keeping the services alive or reading the card.
    std::weak_ptr<CardViewServices> services = services_;
    image = std::make_shared<CardPictureImage>(
        texture,
        [services, name = pictureName()](std::weak_ptr<IVHCardLoaderCaller> caller, int rows) {
            if (auto s = services.lock(); s && name)
                s->fetchFullTexture(*name, std::move(caller), rows);
        });
    image->setName("cardimage");
    image->setPosition(3, 2);
    image->setWidth(89);
    image->setHeight(118);
    image->setTouchable(false);
    if (isUnknown) greyLayers();
    // Index 1 is just above the frame and below the values; on a card without children there is no
    // such index and the picture is not added.
    if (numChildren() > 0) addChildAt(image, 1);
    setVisible(true);
}

void VHCardInstanceEx::pictureFailed(const PictureRequest* request) {
    if (request != request_.get() || disposedCard_) return;
    request_.reset();
    // Without a failure the card would stay invisible for good; a duel
    // must never hold a card nobody can see.
    setVisible(true);
}

// An answer given to the card itself is taken for the current request; with none pending both
// pointers are null and compare equal, so the picture is still shown.
void VHCardInstanceEx::textureLoaded(const std::shared_ptr<Texture>& texture) {
    pictureArrived(request_.get(), texture);
}

void VHCardInstanceEx::textureFailed() {
    pictureFailed(request_.get());
}

void VHCardInstanceEx::greyLayers() {
    if (image) {
        image->setColorMatrix(ColorMatrix().adjustSaturation(-1).adjustBrightness(-0.1f));
        image->setAlpha(0.3f);
    }
    for (const auto& layer : children()) {
        // The frame, the name and the description carry names and keep their look; the picture,
        // also named, was handled above.
        if (!layer->name().empty()) continue;
        if (dynamic_cast<BitmapTextField*>(layer.get())) {
            setTextColour(*layer, kGreyText);
        } else {
            layer->setColorMatrix(ColorMatrix().adjustSaturation(-1).adjustBrightness(-0.3f));
            layer->setAlpha(0.5f);
        }
    }
}

void VHCardInstanceEx::setUnknownCardName() {
    isUnknown = true;
    // Without a picture yet, pictureArrived does the greying when it comes.
    if (image) greyLayers();
}

void VHCardInstanceEx::unsetTextureUnknown() {
    if (image) {
        image->setColorMatrix(std::nullopt);
        image->setAlpha(1);
    }
    for (const auto& layer : children()) {
        if (!layer->name().empty()) continue;
        layer->setColorMatrix(std::nullopt);
        layer->setAlpha(1);
        // White is what addValue and the level text start with; a creature's hurt colour comes
        // back at its next refreshMainValues.
        setTextColour(*layer, kWhite);
    }
}

void VHCardInstanceEx::releasePicture() {
    if (!isTextureLoaded) return;
    // A late answer then no longer matches, and clearing isTextureLoaded lets loadCardTexture ask
    // again.
    request_.reset();
    if (image) image->removeFromParent(true);
    image.reset();
    isTextureLoaded = false;
}

void VHCardInstanceEx::unloadCardTexture() {
    releasePicture();
    // disposeCard leaves its flag set and keeps cardName and backImage. All three are undone here:
    // the flag would block loadCardTexture, a remaining cardName would stop it building, and the
    // old frame has been disposed.
    if (autoConstruct && cardName) {
        forgetOptionalLayers();
        disposeCard();
        disposedCard_ = false;
        cardName.reset();
        backImage.reset();
    }
}

// Drops references without disposing; disposeCard has already disposed the layers that were
// children. A field left set would let a later call put a dead layer back on the card.
void VHCardInstanceEx::forgetCovers() {
    imageUsed.reset();
    imageFreezed.reset();
    imageSelected.reset();
    imageCross.reset();
    hiddenLayer.reset();
    hiddenText.reset();
    dizzedImage.reset();
    forbidenBack.reset();
    forbidenIcon.reset();
    skillIconInmmune.reset();
    image.reset();
    levelBadge.reset();
    level.reset();
    rarityIcon.reset();
    desc.reset();
}

void VHCardInstanceEx::disposeCard() {
    request_.reset();
    disposedCard_ = true;
    while (numChildren() > 0) removeChildAt(0, true);
    // The description is not always on the card.
    if (desc && !desc->disposed()) desc->dispose();
    forgetCovers();
}

// ------------------------------------------------------------ description

void VHCardInstanceEx::refreshMainValues() {
    // Runs even without a description field, so a face-down card gets its freeze cover too.
    showIsFreezed();
    if (!desc) return;
    // Abilities and effects come first, the legend fills in when there are none, and with neither
    // the field leaves the card.
    std::string text = getEffectsDescription(true);
    if (!text.empty()) {
        desc->setText(std::move(text));
        desc->setHAlign(HAlign::Center);
        desc->setVAlign(VAlign::Center);
        addOnTop(desc);
    } else if (auto legend = getLegend()) {
        desc->setText("- \"" + *legend + "\" -");
        addOnTop(desc);
    } else {
        desc->setText({});
        removeChild(desc);
    }
    repositionDesc();
}

void VHCardInstanceEx::repositionDesc() {
    if (!desc) return;
    desc->setX(17.5f);
    // kDescH / 1.4 is 25: text lower than that starts at 68.5, taller text at 73.5.
    desc->setY(desc->textBounds().height < kDescH / 1.4f ? 68.5f : 73.5f);
}

void VHCardInstanceEx::hideDescField() {
    if (!desc) return;
    // Made invisible as well as removed, because refreshMainValues can add the field back.
    desc->setVisible(false);
    removeChild(desc);
}

void VHCardInstanceEx::showDescField() {
    if (!desc) return;
    addOnTop(desc);
    desc->setVisible(true);
    // The description was added on top, so the hidden cover and its text are raised over it again.
    if (hiddenLayer && contains(hiddenLayer.get())) addChild(hiddenLayer);
    if (hiddenText && contains(hiddenText.get())) addChild(hiddenText);
}

std::string VHCardInstanceEx::getEffectsDescription(bool withAbilities) const {
    std::string text = withAbilities ? getSkillsDescription() : std::string();
    if (!cardDefinition) return text;
    int shown = 0;
    for (int i = 0; i < kMaxEffects; ++i) {
        auto code = cardDefinition->get(indexed("EFFECTCODE", i));
        if (!code) break;
        if (code->substr(0, 7) == "SKILL-A" || *code == "SKILL-C-MVPOINTS") continue;
        std::string value = cardDefinition->value(indexed("EFFECTVALUE", i));
        std::string scope = cardDefinition->value(indexed("EFFECTSCOPE", i));
        std::string to = cardDefinition->value(indexed("EFFECTTO", i));
        // A plain "2" is shown as "+2", while "-2" keeps its own sign.
        std::string part = (!value.empty() && value[0] == '-') ? value : "+" + value;
        part += ' ' + nls(std::string(*code) + "_edesc") + " " + nls("TO") + " ";
        if (scope == "OWN" || scope == "OWNTEAM") {
            part += nls("YOUR");
        } else if (scope == "ENEMIES") {
            part += nls("ENEMY");
        }
        // An effect on the enemy avatar ends at the ENEMY word; other targets are spelled out.
        if (!(scope == "ENEMIES" && to == "AVATAR")) part += ' ' + nls(to);
        // Counts the effects written, not the index, so skipped codes before the first one do not
        // lose the heading.
        if (shown++ == 0) {
            if (!text.empty()) text += "\n\n";
            text += "- " + nls("INSTANT_EFFECTS") + " -\n";
        } else {
            text += ", ";
        }
        text += part;
    }
    return text;
}

// ---------------------------------------------------------------- queries

std::string VHCardInstanceEx::getCardName() const {
    return cardDefinition ? cardDefinition->value("NAME." + VHLocale::currentLanguage)
                          : std::string();
}

std::optional<std::string> VHCardInstanceEx::getLegend() const {
    if (!cardDefinition) return std::nullopt;
    auto legend = cardDefinition->get("LEGEND." + VHLocale::currentLanguage);
    if (!legend) return std::nullopt;
    std::string text(*legend);
    size_t from = 0;
    // Turns at most the first two double dots into commas: "a..b..c..d" becomes "a,b,c..d".
    for (int n = 0; n < 2; ++n) {
        auto at = text.find("..", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, 1, ',');
        from = at + 1;
    }
    return text;
}

// The first entry with the code wins; a missing table or skill gives an empty text.
std::string VHCardInstanceEx::getSkillValue(std::string_view code) const {
    if (!skills) return {};
    for (const auto& [skill, value] : *skills)
        if (skill == code) return value;
    return {};
}

bool VHCardInstanceEx::hasSkill(std::string_view code) const {
    return skillAsNumber(code) > 0;
}

namespace {
double typeOf(const CardPtr& card) {
    return card ? skillNumber(card->value("TYPE")) : 0;
}
}  // namespace

bool VHCardInstanceEx::isCriature() const {
    return typeOf(cardDefinition) == 3;
}
bool VHCardInstanceEx::isPower() const {
    return typeOf(cardDefinition) == 2;
}
bool VHCardInstanceEx::isObject() const {
    return typeOf(cardDefinition) == 4;
}

// Anything but an object or a power answers CRIATURE, a card without a definition included,
// although isCriature is false for that one. makeCardView falls back the same way.
std::string VHCardInstanceEx::getCardType() const {
    if (isObject()) return "OBJECT";
    if (isPower()) return "POWER";
    return "CRIATURE";
}

std::string VHCardInstanceEx::getCardRarityNumber() const {
    return cardDefinition ? cardDefinition->value("PECULIARITY") : std::string();
}

std::string VHCardInstanceEx::getCardRarity() const {
    static const char* const kNames[] = {"VERY_COMMON",   "COMMON",     "UNCOMMON",
                                         "VERY_UNCOMMON", "RARE",       "VERY_RARE",
                                         "SUPER_RARE",    "EXTRA_RARE", "LEGENDARY"};
    std::string rarity = getCardRarityNumber();
    if (rarity.size() == 1 && rarity[0] >= '1' && rarity[0] <= '9') return kNames[rarity[0] - '1'];
    return "UNKOWN";
}

bool VHCardInstanceEx::requiresProfession() const {
    return cardDefinition && cardDefinition->has("REQPROF");
}

std::string VHCardInstanceEx::getProfessionsFormated() const {
    if (!requiresProfession()) return {};
    std::string all = cardDefinition->value("REQPROF");
    std::string out;
    size_t from = 0;
    // Splits at "@:" and keeps the three known codes: "PRF-WIZARD@:X@:PRF-WARLORD" gives the texts
    // of the first and the last, joined by a comma.
    while (from <= all.size()) {
        size_t at = all.find("@:", from);
        std::string code =
            all.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (code == "PRF-ALCHEMIST" || code == "PRF-WARLORD" || code == "PRF-WIZARD") {
            if (!out.empty()) out += ", ";
            out += nls(code);
        }
        if (at == std::string::npos) break;
        from = at + 2;
    }
    return out;
}

std::string VHCardInstanceEx::getCollection() const {
    return cardDefinition ? cardDefinition->value("RUNECOLLECTION", "HORDE1") : "HORDE1";
}

std::string VHCardInstanceEx::getComposedMaxPerDeck() const {
    if (!cardDefinition) return "0";
    std::string out = std::to_string(skillCount(cardDefinition->value("RUNEMAXPERBAG")));
    if (auto root = cardDefinition->get("ROOTCODE")) {
        std::string text = nls(*root);
        // A root code without a text of its own comes back unchanged and is replaced by the
        // ANYLEVELTYPE wording.
        out += ' ' + (text == *root ? nls("ANYLEVELTYPE") : text);
    }
    return out;
}

// ----------------------------------------------------------------- covers

void VHCardInstanceEx::setIsUsed(bool on) {
    if (on) {
        if (!imageUsed) {
            imageUsed = makeCover(usedCard, 0, 0, cardsW, cardsH);
            imageUsed->setName("imageUsed");
        }
        addOnTop(imageUsed);
        imageUsed->setVisible(true);
        isUsed = true;
        return;
    }
    if (imageUsed) {
        removeChild(imageUsed);
        imageUsed->setVisible(false);
    }
    isUsed = false;
    if (dizzedImage) {
        removeChild(dizzedImage, true);
        dizzedImage.reset();
    }
}

void VHCardInstanceEx::showIsFreezed() {
    if (isFreezed) {
        // A cover taken off by an earlier thaw is disposed too.
        if (imageFreezed) {
            removeChild(imageFreezed);
            imageFreezed->dispose();
        }
        // Petrified wins over stunned, and stunned over frozen; the cover is made anew at each
        // call because these flags may have changed since the last one.
        const char* picture = isPetrified       ? effectPetrified
                              : isStuned        ? effectStun
                              : useLowQuality() ? effectFreezedLow
                                                : effectFreezed;
        imageFreezed = makeCover(picture, 0, 0, cardsW, cardsH);
        imageFreezed->setName("imageFreezed");
        addChild(imageFreezed);
    } else if (imageFreezed) {
        removeChild(imageFreezed);
        imageFreezed->setVisible(false);
    }
}

void VHCardInstanceEx::setIsSelected(bool on) {
    if (on && !imageSelected) {
        imageSelected = makeCover(selected, 69, 0, 20, 20);
        addChild(imageSelected);
    }
    showLayer(imageSelected.get(), on);
    // Shared with setIsSelectedCross, so either method overwrites what the other recorded.
    isSelected = on;
}

void VHCardInstanceEx::setIsSelectedCross(bool on) {
    if (on && !imageCross) {
        imageCross = addPicture("ext/red_cross.png", 4.5f, 5.5f, 80, 107);
    }
    showLayer(imageCross.get(), on);
    isSelected = on;
}

void VHCardInstanceEx::setIsHidden(bool on) {
    isHidden = on;
    showIsHidden();
}

void VHCardInstanceEx::showIsHidden() {
    if (!isHidden) {
        // Undoes the raising of the frame done below for another player's card.
        if (backImage && contains(backImage.get())) setChildIndex(backImage.get(), 0);
        if (hiddenLayer) removeChild(hiddenLayer, true);
        if (hiddenText) removeChild(hiddenText, true);
        hiddenLayer.reset();
        hiddenText.reset();
        return;
    }
    auto own = services_->globalPlayer();
    bool ownCard = ownerName && own && *ownerName == *own;
    std::string picture = ownCard ? kFrame : cardBackPicture(useCardBack);
    auto cover = services_->selfLoadingImage(picture);
    cover->setName("hidderlayer");
    cover->setPosition(4, 3);
    cover->setWidth(87);
    cover->setHeight(116);
    if (ownerName) {
        if (ownCard) {
            // Translucent, so players still see their own card through the cover.
            cover->setAlpha(0.35f);
        } else if (backImage && contains(backImage.get())) {
            // Raised over the face, with the cover then added above it, so another player's card
            // does not show.
            addChild(backImage);
        }
    }
    if (hiddenLayer) removeChild(hiddenLayer, true);
    hiddenLayer = cover;
    addChild(hiddenLayer);
    if (hiddenText) {
        addChild(hiddenText);
    } else {
        hiddenText = makeText(7.5f, 28, 80, 20, 11, kWhite);
        hiddenText->setName("hiddenText");
        hiddenText->setText(nls("HIDDEN"));
        addChild(hiddenText);
        hiddenText->setFontName(GpuHelper::getBorderFont(cardsW * screenScaleX(*this) * 11 / 95));
    }
}

void VHCardInstanceEx::setDizzed() {
    if (dizzedImage && contains(dizzedImage.get())) return;
    if (!dizzedImage) {
        dizzedImage = makeCover(dizzed, 27.5f, 17.5f, 40, 40);
        dizzedImage->setName("dizzedImage");
    }
    addChild(dizzedImage);
}

void VHCardInstanceEx::refreshCardWithPkg(const APIPackage& package) {
    std::optional<std::string> life;
    // The first package sets everything, life included. Later ones replace the other skills but
    // keep the life the card already has: at 3, a package saying 5 leaves it at 3. Skills missing
    // from the package are dropped.
    bool first = isFirstTimeRefresh;
    if (!first && skills)
        for (const auto& [code, value] : *skills)
            if (code == "SKILL-C-PV") life = value;
    CardSkills table;
    for (const auto& [name, value] : package.getDictionary()) {
        if (name.substr(0, 5) != "SKILL") continue;
        if (!first && name == "SKILL-C-PV") continue;
        table.emplace_back(std::string(name), std::string(value));
    }
    if (life) table.emplace_back("SKILL-C-PV", *life);
    skills = std::move(table);
    isFirstTimeRefresh = false;
}

void VHCardInstanceEx::updateIsForbidenWithUserSession() {
    if (!cardDefinition || !cardDefinition->has("REQPROF")) return;
    std::string profession = services_->globalPlayerProfession();
    std::string codes = cardDefinition->value("REQPROF");
    // An unknown profession forbids the card too; without that test an empty text would be found
    // in any list of codes.
    if (profession.empty() || codes.find(profession) == std::string::npos) setIsForbiden();
}

void VHCardInstanceEx::setIsForbiden() {
    // One pair per card: a second test (a lazy card built again, a list
    // that tests at once and again in view) raises the pair it has, which
    // setForbidenVisibility can then hide.
    if (!forbidenBack) {
        forbidenBack = addPicture("ext/card_p_forbiden_back.png", 0, 0, cardsW, cardsH);
        forbidenBack->setName("frbback");
        forbidenIcon = addPicture("ext/card_p_forbiden.png", 17.5f, 8, 60, 60);
        forbidenIcon->setName("frbicon");
        return;
    }
    setForbidenVisibility(true);
}

void VHCardInstanceEx::setForbidenVisibility(bool on) {
    // The two layers are made together, so testing one is enough; adding the back first keeps the
    // icon above it.
    if (!forbidenBack) return;
    forbidenBack->setVisible(on);
    forbidenIcon->setVisible(on);
    if (on) {
        addChild(forbidenBack);
        addChild(forbidenIcon);
    }
}

}  // namespace vh
