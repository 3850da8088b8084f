// Renders a TrueType font into bitmap fonts (XML glyph description plus a
// PNG glyph atlas) at build time, so no generated picture lives in git.
//
//   vh_fontgen <text.ttf> <numbers.ttf> <out-dir>
//
// writes the three families (plain, outlined, numeric) at the seven glyph
// sizes as <name>.fnt and <name>.png. Glyphs are white so a label's colour
// can tint them; the outline is black and stays black under any tint.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontDeleter>;

struct Family {
    const char* prefix;
    bool outline;
    bool numeric;
};

constexpr Family kFamilies[] = {
    {"noborder", false, false},
    {"border", true, false},
    {"numborder", true, true},
};
constexpr int kSizes[] = {6, 11, 15, 20, 30, 40, 60};

// Latin with the Spanish letters, Latin-1 symbols ("Ø"), the infinity sign and
// the typographic punctuation that translated texts use.
std::vector<Uint32> charset() {
    std::vector<Uint32> cs;
    for (Uint32 c = 32; c < 127; ++c) cs.push_back(c);
    for (Uint32 c = 160; c < 256; ++c) cs.push_back(c);
    for (Uint32 c :
         {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x221Eu})
        cs.push_back(c);
    return cs;
}

struct Glyph {
    Uint32 id = 0;
    Surface pixels;  // tight, may be null for blank glyphs
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0;
};

// The tight box of the non-transparent pixels of a 32-bit surface.
bool tightBox(SDL_Surface* s, SDL_Rect& box) {
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            if (a == 0) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return false;
    box = {minX, minY, maxX - minX + 1, maxY - minY + 1};
    return true;
}

Surface toRgba(SDL_Surface* s) {
    return Surface(s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
}

// One glyph drawn white, over a black outline when `outline` > 0.
Surface renderGlyph(TTF_Font* font, Uint32 ch, int outline) {
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color black{0, 0, 0, 255};
    TTF_SetFontOutline(font, 0);
    Surface fill = toRgba(Surface(TTF_RenderGlyph32_Blended(font, ch, white)).get());
    if (!fill || outline == 0) return fill;
    TTF_SetFontOutline(font, outline);
    Surface edge = toRgba(Surface(TTF_RenderGlyph32_Blended(font, ch, black)).get());
    TTF_SetFontOutline(font, 0);
    if (!edge) return fill;
    SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{outline, outline, fill->w, fill->h};
    SDL_BlitSurface(fill.get(), nullptr, edge.get(), &at);
    return edge;
}

// Shelf packing into the smallest power-of-two square that holds every glyph.
int pack(std::vector<Glyph>& glyphs) {
    for (int side = 64; side <= 4096; side *= 2) {
        int x = 1, y = 1, shelf = 0;
        bool fits = true;
        for (auto& g : glyphs) {
            if (!g.pixels) continue;
            int w = g.pixels->w, h = g.pixels->h;
            if (x + w + 1 > side) x = 1, y += shelf + 1, shelf = 0;
            if (y + h + 1 > side || w + 2 > side) {
                fits = false;
                break;
            }
            g.x = x, g.y = y;
            x += w + 1;
            shelf = std::max(shelf, h);
        }
        if (fits) return side;
    }
    return 0;
}

bool writeFont(const std::string& ttf, const Family& fam, int size, const std::string& outDir) {
    Font font(TTF_OpenFont(ttf.c_str(), size));
    if (!font) {
        std::fprintf(stderr, "fontgen: cannot open %s: %s\n", ttf.c_str(), TTF_GetError());
        return false;
    }
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    const std::string name = std::string(fam.prefix) + std::to_string(size);
    const int outline = fam.outline ? std::max(1, size / 10) : 0;

    std::vector<Glyph> glyphs;
    for (Uint32 ch : charset()) {
        if (!TTF_GlyphIsProvided32(font.get(), ch)) continue;
        int minx, maxx, miny, maxy, advance;
        if (TTF_GlyphMetrics32(font.get(), ch, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
        Glyph g;
        g.id = ch;
        g.xadvance = advance;
        Surface full = renderGlyph(font.get(), ch, outline);
        SDL_Rect box;
        if (full && tightBox(full.get(), box)) {
            g.pixels = Surface(
                SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGBA32));
            SDL_SetSurfaceBlendMode(full.get(), SDL_BLENDMODE_NONE);
            SDL_BlitSurface(full.get(), &box, g.pixels.get(), nullptr);
            g.xoffset = box.x - outline;
            g.yoffset = box.y - outline;
        }
        glyphs.push_back(std::move(g));
    }
    const int side = pack(glyphs);
    if (side == 0) {
        std::fprintf(stderr, "fontgen: %s does not fit an atlas\n", name.c_str());
        return false;
    }
    Surface atlas(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(atlas.get(), nullptr, SDL_MapRGBA(atlas->format, 255, 255, 255, 0));
    for (auto& g : glyphs) {
        if (!g.pixels) continue;
        SDL_Rect at{g.x, g.y, g.pixels->w, g.pixels->h};
        SDL_SetSurfaceBlendMode(g.pixels.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(g.pixels.get(), nullptr, atlas.get(), &at);
    }
    const std::string png = outDir + "/" + name + ".png";
    if (IMG_SavePNG(atlas.get(), png.c_str()) != 0) {
        std::fprintf(stderr, "fontgen: cannot write %s: %s\n", png.c_str(), IMG_GetError());
        return false;
    }

    // Kerning between the printable ASCII letters; other pairs are rare in
    // the labels and the font's table has little for them.
    struct Kern {
        Uint32 a, b;
        int amount;
    };
    std::vector<Kern> kerns;
    TTF_SetFontKerning(font.get(), 1);
    for (const auto& a : glyphs) {
        if (a.id >= 127) continue;
        for (const auto& b : glyphs) {
            if (b.id >= 127) continue;
            int k = TTF_GetFontKerningSizeGlyphs32(font.get(), a.id, b.id);
            if (k != 0) kerns.push_back({a.id, b.id, k});
        }
    }

    std::ofstream out(outDir + "/" + name + ".fnt", std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<font>\n";
    out << "  <info face=\"" << name << "\" size=\"" << size
        << "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\""
           " aa=\"1\" padding=\"0,0,0,0\" spacing=\"1,1\" outline=\""
        << outline << "\"/>\n";
    out << "  <common lineHeight=\"" << TTF_FontLineSkip(font.get()) << "\" base=\""
        << TTF_FontAscent(font.get()) << "\" scaleW=\"" << side << "\" scaleH=\"" << side
        << "\" pages=\"1\" packed=\"0\"/>\n";
    out << "  <pages>\n    <page id=\"0\" file=\"" << name << ".png\"/>\n  </pages>\n";
    out << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const auto& g : glyphs) {
        out << "    <char id=\"" << g.id << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\""
            << (g.pixels ? g.pixels->w : 0) << "\" height=\"" << (g.pixels ? g.pixels->h : 0)
            << "\" xoffset=\"" << g.xoffset << "\" yoffset=\"" << g.yoffset << "\" xadvance=\""
            << g.xadvance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    out << "  </chars>\n  <kernings count=\"" << kerns.size() << "\">\n";
    for (const auto& k : kerns)
        out << "    <kerning first=\"" << k.a << "\" second=\"" << k.b << "\" amount=\"" << k.amount
            << "\"/>\n";
    out << "  </kernings>\n</font>\n";
    // Closed before judging it: a write that fails while the buffer is
    // flushed (a full disk) must fail the build, not leave a cut description.
    out.close();
    if (!out) std::fprintf(stderr, "fontgen: cannot write %s.fnt\n", name.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <text.ttf> <numbers.ttf> <out-dir>\n", argv[0]);
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "fontgen: %s\n", TTF_GetError());
        return 1;
    }
    bool ok = true;
    for (const auto& fam : kFamilies)
        for (int size : kSizes)
            ok = writeFont(fam.numeric ? argv[2] : argv[1], fam, size, argv[3]) && ok;
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
