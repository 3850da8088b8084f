#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cardtypes/CardKinds.h"
#include "locale/VHLocale.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/gpu/TexturePool.h"
#include "platform/text/HtmlText.h"
#include "screens/common/CardInfoText.h"

namespace {

using vh::cardinfo::kLabelClose;
using vh::cardinfo::kLabelOpen;

// Every "<" and ">" belongs to a label's opening or closing tag; labels do
// not nest and all are closed.
bool onlyLabels(std::string_view html) {
    bool open = false;
    for (size_t i = 0; i < html.size();) {
        std::string_view rest = html.substr(i);
        const std::string_view tag = open ? kLabelClose : kLabelOpen;
        if (rest.substr(0, tag.size()) == tag) {
            open = !open;
            i += tag.size();
            continue;
        }
        if (html[i] == '<' || html[i] == '>') return false;
        ++i;
    }
    return !open;
}

// Every run is the labels' purple or the plain black.
bool twoColours(const std::string& html) {
    vh::TextStyle base;
    base.color = 0;
    for (const auto& run : vh::parseHtmlText(html, base))
        if (run.style.color != 0 && run.style.color != 0x7a008c) return false;
    return true;
}

// The client as the card sees it, made once: every picture is one shared
// texture, as the panel's texts never read a picture, and the record is the
// one this input made.
class OneCardServices : public vh::CardViewServices {
  public:
    vh::CardPtr card;

    vh::CardPtr getCardDefinition(std::string_view code) const override {
        return card && code == "F" ? card : vh::makeUnknownCardDefinition();
    }
    void fetchTexture(const std::string&, std::weak_ptr<vh::IVHCardLoaderCaller>) override {}
    std::shared_ptr<vh::GpuImage> selfLoadingImage(const std::string&) override {
        return std::make_shared<vh::GpuImage>(texture_);
    }
    std::shared_ptr<vh::Texture> packagedTexture(std::string_view) override { return texture_; }
    int cardsWScaled() const override { return 95; }
    int cardsHScaled() const override { return 122; }
    bool useLowQuality() const override { return false; }
    std::optional<std::string> globalPlayer() const override { return std::nullopt; }
    std::string globalPlayerProfession() const override { return {}; }

  private:
    vh::TexturePool pool_{std::make_shared<vh::HeadlessTextureBackend>()};
    std::shared_ptr<vh::Texture> texture_ =
        pool_.fromPixels(vh::PixelImage{1, 1, std::vector<uint8_t>(4, 255)});
};

}  // namespace

// The bytes are a card: the first gives the kind and the language, then
// lines of a key, a tab and a value fill the record, and lines that start
// with "!" are skills as a server's refresh brings them. Whatever they hold,
// the panel's texts carry no tag but its own labels.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = [] {
        vh::VHLocale::initData("en");
        vh::VHLocale::initExtendedData();
        return true;
    }();
    (void)loaded;
    if (size == 0) return 0;
    const char* const kinds[] = {"2", "3", "4", "9"};
    vh::VHLocale::currentLanguage = (data[0] & 4) ? "es" : "en";
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    vh::CardDefinition::Items items = {{"TYPE", kinds[data[0] & 3]}};
    vh::CardSkills server;
    bool refreshed = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        bool skill = !line.empty() && line[0] == '!';
        if (skill) line.remove_prefix(1);
        size_t tab = line.find('\t');
        std::string key(line.substr(0, tab));
        std::string value(tab == std::string_view::npos ? std::string_view()
                                                        : line.substr(tab + 1));
        if (skill) {
            server.emplace_back(std::move(key), std::move(value));
            refreshed = true;
        } else {
            items.emplace_back(std::move(key), std::move(value));
        }
    }
    static const auto services = std::make_shared<OneCardServices>();
    items.emplace_back("DEFINITION_CODE", "F");
    services->card = std::make_shared<const vh::CardDefinition>(std::move(items));
    auto card = vh::makeCardView(services, "F");
    card->contructCard("F");
    if (refreshed) card->skills = std::move(server);

    for (const std::string& html :
         {vh::cardinfo::factsHtml(*card), vh::cardinfo::abilitiesHtml(*card),
          vh::cardinfo::labelFormated(std::string(reinterpret_cast<const char*>(data), size))}) {
        if (!onlyLabels(html) || !twoColours(html)) __builtin_trap();
    }
    // Nothing of this input outlives it: a record kept to the next one would
    // leave each run with more allocations than frees, which sends every run
    // through the leak check again.
    services->card.reset();
    return 0;
}
