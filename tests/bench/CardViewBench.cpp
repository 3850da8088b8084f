// 200 card views of mixed kinds built through the screens' protocol, their
// pictures already stored, and drawn once, against the same layers made as
// plain GPU images and bitmap text fields and drawn once: the counter
// x_plain says what the views' own work (records, skills, texts, covers'
// bookkeeping) costs over the bare layers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/cardtypes/CardKinds.h"
#include "locale/VHLocale.h"
#include "platform/display/Container.h"
#include "platform/display/Painter.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/gpu/TexturePool.h"
#include "platform/gputext/BitmapTextField.h"
#include "utils/gpufonts/GpuFonts.h"

namespace vh {
namespace {

// Cards in one pass; at 20 to a row they fill ten rows.
constexpr int kCards = 200;

// Counts the quads of a frame.
struct CountingPainter : Painter {
    int quads = 0;
    void drawQuad(const DrawQuad&) override { ++quads; }
    // Clips are ignored, so a quad handed to the painter counts even where a clip would hide it.
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

// Every picture is stored: each request is answered inside the call.
class StoredPictures : public CardViewServices {
  public:
    // Adds one definition per code used by the benchmark. The pool is held by reference and must
    // outlive this object.
    explicit StoredPictures(TexturePool& pool) : pool_(pool) {
        add("CRE", "3",
            {{"SKILL-C-ATTACK", "3"},
             {"SKILL-C-DEFENSE", "1"},
             {"SKILL-C-PV", "7"},
             {"SKILL-C-INVPOWER", "2"},
             {"SKILL-C-RANGE", "1"}});
        add("POW", "2", {{"SKILL-P-POWER", "2"}, {"SKILL-P-REGENERATION", "1"}});
        add("OBJ", "4",
            {{"SKILL-O-INVPOWER", "3"}, {"SKILL-O-ACTPOWER", "1"}, {"SKILL-O-MAXUSES", "2"}});
    }
    CardPtr getCardDefinition(std::string_view code) const override {
        // A plain scan is enough for three entries. A code not found gets the unknown card's
        // definition instead of null.
        for (const auto& [c, card] : cards_)
            if (c == code) return card;
        return makeUnknownCardDefinition();
    }
    void fetchTexture(const std::string& name, std::weak_ptr<IVHCardLoaderCaller> caller) override {
        // A caller that is already gone is skipped, and no texture is made for it.
        if (auto c = caller.lock()) c->textureLoaded(texture(name));
    }
    std::shared_ptr<GpuImage> selfLoadingImage(const std::string& name) override {
        // Each call makes a new image, but images of the same name share one texture.
        return std::make_shared<GpuImage>(texture(name));
    }
    std::shared_ptr<Texture> packagedTexture(std::string_view name) override {
        return texture(std::string(name));
    }
    int cardsWScaled() const override { return 95; }
    int cardsHScaled() const override { return 122; }
    bool useLowQuality() const override { return false; }
    std::optional<std::string> globalPlayer() const override { return "Ana"; }
    std::string globalPlayerProfession() const override { return "PRF-WIZARD"; }

  private:
    void add(const std::string& code, const char* type,
             std::vector<std::pair<std::string, std::string>> skills) {
        CardDefinition::Items items = {{"TYPE", type},
                                       {"LEVEL", "4"},
                                       {"PECULIARITY", "5"},
                                       {"IMGNAME", "card-clp-" + code + ".jpg"},
                                       {"NAME.en", "Ember Wolf of the North"},
                                       {"LEGEND.en", "Old.. and wise"}};
        // Skills become numbered pairs of items: the first is SKILLCODE[0] with SKILLVALUE[0], the
        // next takes index 1.
        for (size_t i = 0; i < skills.size(); ++i) {
            items.emplace_back("SKILLCODE[" + std::to_string(i) + "]", skills[i].first);
            items.emplace_back("SKILLVALUE[" + std::to_string(i) + "]", skills[i].second);
        }
        cards_.emplace_back(code, std::make_shared<const CardDefinition>(std::move(items)));
    }
    // The first request for a name makes a 16 by 16 picture, 1,024 bytes at four per pixel, and
    // later requests return the same one. Names asked for while the probe is built are therefore
    // ready before timing starts.
    std::shared_ptr<Texture> texture(const std::string& name) {
        for (const auto& [n, t] : textures_)
            if (n == name) return t;
        auto t = pool_.fromPixels(PixelImage{16, 16, std::vector<uint8_t>(16 * 16 * 4, 200)});
        textures_.emplace_back(name, t);
        return t;
    }
    TexturePool& pool_;
    std::vector<std::pair<std::string, CardPtr>> cards_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
};

// One layer as drawn, to be made again as a bare object.
struct Layer {
    bool text = false;
    std::shared_ptr<Texture> texture;
    Rect bounds;
    float x = 0, y = 0;
    std::string words, font;
    float size = 0;
    uint32_t color = 0;
};

// Reads the direct children in order, which buildPlain keeps when it adds them again. Children
// nested deeper are not copied.
std::vector<Layer> layersOf(const Container& card) {
    std::vector<Layer> out;
    for (const auto& child : card.children()) {
        Layer l;
        l.x = child->x();
        l.y = child->y();
        if (auto* t = dynamic_cast<const BitmapTextField*>(child.get())) {
            l.text = true;
            l.words = t->text();
            l.font = t->fontName();
            l.size = t->fontSize();
            l.color = t->color();
            // The box is taken and not the text's extent, so the bare field is made with the same
            // room for its words.
            l.bounds = {0, 0, t->boxWidth(), t->boxHeight()};
        } else if (auto* i = dynamic_cast<const GpuImage*>(child.get())) {
            l.texture = i->texture();
            l.bounds = {0, 0, i->width(), i->height()};
        }
        // A child that is neither text nor image is still kept, with no texture and empty bounds,
        // so the plain card has as many children as the view.
        out.push_back(std::move(l));
    }
    return out;
}

template <class F>
double timeOf(F&& f) {
    // The steady clock does not jump when the system time is changed.
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TwoHundredCardViewsBuiltAndDrawn(benchmark::State& state) {
    // Declared before the services that refer to it, so it is destroyed after them.
    TexturePool pool(std::make_shared<HeadlessTextureBackend>());
    // The source captures the local pool by reference, which is why GpuFonts::reset() has to run
    // before this function returns.
    GpuFonts::configure(VH_FONT_DIR, [&pool] { return &pool; });
    VHLocale::reset();
    auto services = std::make_shared<StoredPictures>(pool);
    const char* codes[] = {"CRE", "POW", "OBJ"};
    // Both are 0.78 of the 95 by 122 size the services report, so the plain cards can use one
    // scale for both directions.
    const float cardW = 74.1f, cardH = 95.16f;

    auto buildViews = [&](Container& table) {
        for (int i = 0; i < kCards; ++i) {
            // The kinds take turns, 67 of the first two and 66 of the third. buildPlain uses the
            // same remainder, so card i has the same kind in both tables.
            const char* code = codes[i % 3];
            auto card = makeCardView(services, code);
            card->contructCard(code);
            card->objectId = std::to_string(i);
            card->initMe();
            // Card 45 stands in column 5 of row 2, at 370.5 by 190.32; the row number comes from
            // integer division.
            card->setPosition(float(i % 20) * cardW, float(i / 20) * cardH);
            card->setWidth(cardW);
            card->setHeight(cardH);
            card->fixFontSizes();
            card->loadCardTexture();
            card->updateIsForbidenWithUserSession();
            table.addChild(card);
        }
    };
    // The bare layers of each kind, taken from views built the same way.
    std::vector<std::vector<Layer>> kinds;
    {
        // This untimed build also warms things up: textures and fonts it asks for are stored
        // before the first measured pass. Its block ends before the loop, so the probe is freed by
        // then.
        auto probe = std::make_shared<Container>();
        buildViews(*probe);
        // The first three cards cover the three kinds in the order of `codes`. The cast to a
        // reference throws if a view is not a container.
        for (int k = 0; k < 3; ++k)
            kinds.push_back(layersOf(dynamic_cast<const Container&>(*probe->childAt(k))));
    }
    auto buildPlain = [&](Container& table) {
        for (int i = 0; i < kCards; ++i) {
            auto card = std::make_shared<Container>();
            for (const Layer& l : kinds[size_t(i % 3)]) {
                std::shared_ptr<DisplayObject> object;
                if (l.text) {
                    object = std::make_shared<BitmapTextField>(GpuFonts::registry(), l.bounds.width,
                                                               l.bounds.height, l.words, l.font,
                                                               l.size, l.color);
                } else {
                    // Width and height are set after the texture, giving the image the layer's
                    // size instead of the 16 by 16 picture's.
                    auto image = std::make_shared<GpuImage>(l.texture);
                    image->setWidth(l.bounds.width);
                    image->setHeight(l.bounds.height);
                    object = image;
                }
                object->setPosition(l.x, l.y);
                card->addChild(object);
            }
            card->setPosition(float(i % 20) * cardW, float(i / 20) * cardH);
            // 74.1 / 95 is 0.78. It applies to the card as a whole, so the layers inside keep the
            // positions and sizes read from the view.
            card->setScale(cardW / 95);
            table.addChild(card);
        }
    };
    auto drawOnce = [](Container& table) {
        // A new painter for each draw, so the count starts at zero.
        CountingPainter painter;
        table.render(painter, RenderState{});
        benchmark::DoNotOptimize(painter.quads);
        return painter.quads;
    };

    // The times add up over all passes, while the quad counts are overwritten and end as those of
    // the last pass.
    double views = 0, plain = 0;
    int viewQuads = 0, plainQuads = 0;
    for (auto _ : state) {
        // Both tables are made before their timed part and freed at the end of the pass, so
        // tearing them down counts for neither side.
        auto a = std::make_shared<Container>();
        views += timeOf([&] {
            buildViews(*a);
            viewQuads = drawOnce(*a);
        });
        auto b = std::make_shared<Container>();
        plain += timeOf([&] {
            buildPlain(*b);
            plainQuads = drawOnce(*b);
        });
    }
    // A ratio of totals: 30 ms of views against 20 ms of plain layers gives 1.5. It stays 0 when
    // no plain time was measured.
    state.counters["x_plain"] = plain > 0 ? views / plain : 0;
    state.counters["views_ms"] = benchmark::Counter(views * 1e3 / double(state.iterations()));
    // Reported beside the plain count, so a ratio can be read together with how much each side
    // drew.
    state.counters["quads"] = viewQuads;
    state.counters["plain_quads"] = plainQuads;
    GpuFonts::reset();
}
// The time shown for this benchmark covers both builds and their teardown; the counters are what
// tell the two sides apart.
BENCHMARK(BM_TwoHundredCardViewsBuiltAndDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vh

BENCHMARK_MAIN();
