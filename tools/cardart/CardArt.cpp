/*
 * Draws card faces and card backs as SVG text, with the details picked by numbers seeded from the
 * card's code. A face hashes its definition code into the seed of one generator, which is passed
 * by reference through the scene functions, so the order and number of draws shape the result.
 * Shapes go into a canvas object that paints them in the order they were added, later ones on top.
 * The scene comes first inside a clip group, then a vignette, then the frame. Elements refer to
 * gradients and filters by id, so a picture must define the ids it uses.
 */
#include "tools/cardart/CardArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace vh {

namespace {

// A small deterministic generator: the same code always draws the same card.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    // This is the SplitMix64 step: the state itself only moves on by a fixed odd constant, and the
    // xor-shift and multiply lines scramble a copy of it. Close seeds, and even a zero seed,
    // therefore still give sequences that look unrelated.
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double real(double lo, double hi) {
        // Dropping 11 bits leaves 53, as many as a double holds exactly, and the divisor is 2 to
        // the power 53. The fraction is at least 0 and below 1, so with limits 15 and 75 a
        // fraction of one half gives 45.
        return lo + (hi - lo) * static_cast<double>(next() >> 11) / 9007199254740992.0;
    }
    // The result runs from 0 to n - 1. n must be positive: zero would divide by zero, and a
    // negative n would become a huge unsigned divisor.
    int pick(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

  private:
    uint64_t state_;
};

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// A colour from hue (degrees), saturation and lightness (0 to 1).
std::string hsl(double h, double s, double l) {
    // fmod keeps the sign of its first argument, so 360 is added and the remainder taken again to
    // bring negative hues into range. A hue of -40 becomes 320, which lets callers add or subtract
    // offsets without wrapping them first.
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 360.0;
    // Red, green and blue read the same curve a third of a turn apart. For hue 0 with saturation
    // and lightness 0.5, q is 0.75 and p is 0.25; red sits at 1/3 and gets q, while green and blue
    // get p, which gives #bf4040.
    auto channel = [&](double t) {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        // One step of wrapping is enough, because h is in the range 0 to 1 and the offsets are
        // only a third.
        t = t < 0 ? t + 1 : (t > 1 ? t - 1 : t);
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    // Exactly enough for the hash sign, six hex digits and the terminator. The clamp in the byte
    // helper keeps a channel within 0 to 255, so it cannot need a third digit.
    char buf[8];
    auto byte = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(channel(h + 1.0 / 3)), byte(channel(h)),
                  byte(channel(h - 1.0 / 3)));
    return buf;
}

// Looks a code up in the card's numbered skill list and returns its value as an integer. A missing
// skill, a missing value and text that is not a number all come back as 0, so callers test for a
// value above 0.
int skillValue(const CardDefinition& card, std::string_view code) {
    for (int i = 0; i < 50; ++i) {
        auto c = card.get("SKILLCODE[" + std::to_string(i) + "]");
        // The list ends at the first missing index, so entries after a gap are not seen. The loop
        // limit also caps the search at 50 entries.
        if (!c) break;
        if (*c == code) {
            auto v = card.get("SKILLVALUE[" + std::to_string(i) + "]");
            // atoi needs terminated text, which the temporary std::string provides.
            return v ? std::atoi(std::string(*v).c_str()) : 0;
        }
    }
    return 0;
}

// Returns what follows the prefix in the first matching treat code, so TRT-SPECIE-WOLF gives WOLF.
// With no match the result is empty, which the creature scene draws as a plain biped.
std::string species(const CardDefinition& card) {
    for (int i = 0; i < 100; ++i) {
        auto c = card.get("TREATCODE[" + std::to_string(i) + "]");
        if (!c) break;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test that does not scan the rest of the text. The 11 in substr is the length of the
        // prefix and must change with it.
        if (c->rfind("TRT-SPECIE-", 0) == 0) return std::string(c->substr(11));
    }
    return "";
}

// Colours of a card's border. An empty glow means that no glowing outline is drawn.
struct Trim {
    std::string metal, light, glow;
};

// Takes the result of rarityBand. The band -1, for a card without a usable rarity, lands in the
// default case and gets dull grey, and only band 3 carries a glow.
Trim trimOf(int band) {
    switch (band) {
        case 0:
            return {"#74767c", "#a9abb0", ""};
        case 1:
            return {"#9fb3c8", "#e3ecf5", ""};
        case 2:
            return {"#c99a2e", "#f6dc8a", ""};
        case 3:
            return {"#d9b45a", "#fff1c2", "#a45cff"};
        default:
            return {"#5d5d5d", "#8a8a8a", ""};
    }
}

class Svg {
  public:
    Svg(int w, int h) : w_(w), h_(h) {}
    void add(const std::string& s) { body_ += s + "\n"; }
    // Definitions are kept apart from the body, so a gradient may be defined before or after the
    // shape that uses it, even while a group is open in the body.
    void def(const std::string& s) { defs_ += s + "\n"; }
    // The view box and the pixel size use the same numbers, so one drawing unit is one pixel at
    // natural size. The body is inserted as it stands, so a group opened with add must also be
    // closed with add.
    std::string str() const {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(w_) +
               " " + std::to_string(h_) + "\" width=\"" + std::to_string(w_) + "\" height=\"" +
               std::to_string(h_) + "\">\n<defs>\n" + defs_ + "</defs>\n" + body_ + "</svg>\n";
    }

  private:
    int w_, h_;
    std::string defs_, body_;
};

// The gradient runs from top to bottom of whichever shape it fills, because its coordinates are
// fractions of that shape's box. The id must be unique within one picture.
void linear(Svg& svg, const std::string& id, const std::string& top, const std::string& bottom) {
    svg.def("<linearGradient id=\"" + id +
            "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
            "stop-color=\"" +
            top + "\"/><stop offset=\"1\" stop-color=\"" + bottom + "\"/></linearGradient>");
}

// The centre lies slightly above the middle of the filled shape, and the outer colour is reached
// at 0.6 of the box size.
void radial(Svg& svg, const std::string& id, const std::string& inner, const std::string& outer) {
    svg.def("<radialGradient id=\"" + id +
            "\" cx=\"0.5\" cy=\"0.45\" r=\"0.6\"><stop offset=\"0\" "
            "stop-color=\"" +
            inner + "\"/><stop offset=\"1\" stop-color=\"" + outer + "\"/></radialGradient>");
}

// Lays a blurred copy under the sharp original. The filter area is widened by half the shape's
// size on each side so that the blur is not cut off at the edge. Call it once for a picture in
// which something refers to the glow id.
void glowFilter(Svg& svg) {
    svg.def(
        "<filter id=\"glow\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\">"
        "<feGaussianBlur stdDeviation=\"1.4\" result=\"b\"/><feMerge><feMergeNode in=\"b\"/>"
        "<feMergeNode in=\"SourceGraphic\"/></feMerge></filter>");
}

// The shape helpers only build text and add nothing to the canvas. The attribute string is pasted
// in unescaped, so it has to be valid markup already.
std::string circle(double x, double y, double r, const std::string& attrs) {
    return "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" + num(r) + "\" " + attrs +
           "/>";
}
std::string ellipse(double x, double y, double rx, double ry, const std::string& attrs) {
    return "<ellipse cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" rx=\"" + num(rx) + "\" ry=\"" +
           num(ry) + "\" " + attrs + "/>";
}
std::string rect(double x, double y, double w, double h, double r, const std::string& attrs) {
    return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
           num(h) + "\" rx=\"" + num(r) + "\" " + attrs + "/>";
}
std::string path(const std::string& d, const std::string& attrs) {
    return "<path d=\"" + d + "\" " + attrs + "/>";
}

// ----- illustrations -------------------------------------------------------

// The scene behind a creature: a sky of the seed's hue and rolling ground.
void landscape(Svg& svg, Rng& rng, double groundY) {
    // This is the first draw for a creature card, so another draw placed ahead of it would change
    // the sky, the hills and the animal after it.
    const double hue = rng.real(0, 360);
    linear(svg, "sky", hsl(hue, 0.45, 0.62), hsl(hue + 30, 0.55, 0.82));
    svg.add(rect(0, 0, 89, 64, 0, "fill=\"url(#sky)\""));
    svg.add(circle(rng.real(15, 75), rng.real(14, 26), rng.real(4, 7),
                   "fill=\"" + hsl(hue + 180, 0.6, 0.9) + "\" opacity=\"0.8\""));
    // Layer 0 is the far ridge and layer 1 the near one, painted over it. With the ground at 58
    // their base lines are 52 and 56, and the nearer layer is darker, with lightness 0.26 against
    // 0.38.
    for (int layer = 0; layer < 2; ++layer) {
        std::string d = "M0 " + num(groundY - 6 + layer * 4);
        for (int x = 0; x <= 89; x += 11)
            d += " Q" + num(x + 5.5) + " " + num(groundY - rng.real(6, 14) + layer * 5) + " " +
                 num(x + 11) + " " + num(groundY - 6 + layer * 4);
        // The curve steps in elevens and ends at x = 99, past the right edge of 89, so the hills
        // leave no gap there. These points then close the shape along the bottom.
        d += " L89 64 L0 64 Z";
        svg.add(path(d, "fill=\"" + hsl(hue + 90 + layer * 20, 0.3, 0.38 - layer * 0.12) + "\""));
    }
}

void quadruped(Svg& svg, Rng& rng, double cx, double gy, double s, const std::string& ink,
               bool dragon) {
    // Sizes are multiples of s measured from the ground line gy, so a larger animal grows upwards
    // and keeps its feet on the ground. In SVG y increases downwards, so subtracting moves up.
    const double bodyY = gy - 13 * s;
    // Wings go in first so that the body covers their roots. Their highest tip is 40 * s above the
    // ground; at the largest dragon scale, 1.3 * 1.1 = 1.43, that is about 57 units, nearly the
    // full height of the scene.
    if (dragon) {
        const double wy = bodyY - 3 * s;
        svg.add(path("M" + num(cx - 2 * s) + " " + num(wy) + " L" + num(cx - 16 * s) + " " +
                         num(wy - 22 * s) + " L" + num(cx - 8 * s) + " " + num(wy - 12 * s) + " L" +
                         num(cx - 4 * s) + " " + num(wy - 24 * s) + " L" + num(cx + 2 * s) + " " +
                         num(wy - 10 * s) + " L" + num(cx + 8 * s) + " " + num(wy - 20 * s) + " L" +
                         num(cx + 6 * s) + " " + num(wy) + " Z",
                     "fill=\"" + ink + "\" opacity=\"0.9\""));
    }
    // Tail, body, legs, head.
    svg.add(path("M" + num(cx - 12 * s) + " " + num(bodyY) + " Q" + num(cx - 22 * s) + " " +
                     num(bodyY - rng.real(2, 10) * s) + " " + num(cx - (dragon ? 28 : 20) * s) +
                     " " + num(bodyY + (dragon ? 8 : -6) * s),
                 "stroke=\"" + ink + "\" stroke-width=\"" + num(2.4 * s) +
                     "\" fill=\"none\" stroke-linecap=\"round\""));
    svg.add(ellipse(cx, bodyY, 13 * s, 6 * s, "fill=\"" + ink + "\""));
    // Each leg starts at the middle of the body and its height is gy - bodyY, so it ends on the
    // ground at any scale. The body ellipse has the same colour and hides the join.
    for (double lx : {-9.0, -5.0, 6.0, 10.0})
        svg.add(rect(cx + lx * s - s, bodyY, 2.2 * s, gy - bodyY, s, "fill=\"" + ink + "\""));
    const double hx = cx + 13 * s, hy = bodyY - 6 * s;
    svg.add(circle(hx, hy, 4.6 * s, "fill=\"" + ink + "\""));
    svg.add(ellipse(hx + 4.5 * s, hy + 1.2 * s, 3.4 * s, 1.9 * s, "fill=\"" + ink + "\""));
    // Ears, or taller horns for a dragon. The strokes are relative: up by the height and down by
    // the same amount, so the base stays level.
    for (double ex : {-2.5, 1.5})
        svg.add(path("M" + num(hx + ex * s) + " " + num(hy - 3 * s) + " l" + num(1.2 * s) + " " +
                         num(-(dragon ? 6 : 4.5) * s) + " l" + num(1.6 * s) + " " +
                         num((dragon ? 6 : 4.5) * s) + " Z",
                     "fill=\"" + ink + "\""));
    // The eye is added last because the head would otherwise cover it.
    svg.add(circle(hx + 1.5 * s, hy - 0.5 * s, 0.9 * s, "fill=\"#ffd45c\""));
}

void biped(Svg& svg, Rng& rng, double cx, double gy, double s, const std::string& ink,
           const std::string& kind) {
    // Heavy kinds get a torso, limbs and strokes 1.6 times as wide while their height stays the
    // same. Kinds not named in this function fall back to the normal build.
    const double bulk = kind == "TROLL" || kind == "COLOSSUS" || kind == "OGRE" ? 1.6 : 1.0;
    const double hipY = gy - 15 * s;
    const double shoulderY = hipY - 14 * s;
    const double w = 5 * s * bulk;
    // A siren gets a single curved tail from the hips in place of two legs.
    if (kind == "SIREN") {
        svg.add(path("M" + num(cx - w) + " " + num(hipY) + " Q" + num(cx - w) + " " +
                         num(gy - 4 * s) + " " + num(cx + 6 * s) + " " + num(gy - 2 * s) + " l" +
                         num(4 * s) + " " + num(-4 * s) + " l" + num(-1 * s) + " " + num(6 * s) +
                         " Q" + num(cx + w) + " " + num(gy) + " " + num(cx + w) + " " + num(hipY) +
                         " Z",
                     "fill=\"" + ink + "\""));
    } else {
        for (double side : {-1.0, 1.0})
            svg.add(rect(cx + side * w * 0.55 - 1.4 * s * bulk, hipY, 2.8 * s * bulk, gy - hipY, s,
                         "fill=\"" + ink + "\""));
    }
    svg.add(path("M" + num(cx - w) + " " + num(hipY) + " L" + num(cx - w * 1.15) + " " +
                     num(shoulderY) + " L" + num(cx + w * 1.15) + " " + num(shoulderY) + " L" +
                     num(cx + w) + " " + num(hipY) + " Z",
                 "fill=\"" + ink + "\""));
    // One draw serves both arms: it is multiplied by the side, so one hand drops by as much as the
    // other rises.
    const double reach = rng.real(-4, 4) * s;
    for (double side : {-1.0, 1.0})
        svg.add(path("M" + num(cx + side * w * 1.1) + " " + num(shoulderY + s) + " L" +
                         num(cx + side * (w * 1.1 + 4 * s)) + " " +
                         num(shoulderY + 10 * s + side * reach),
                     "stroke=\"" + ink + "\" stroke-width=\"" + num(2.4 * s * bulk) +
                         "\" stroke-linecap=\"round\""));
    // A held item: staff, blade or bow, by the seed.
    const double hx = cx + w * 1.1 + 4 * s, hy = shoulderY + 10 * s + reach;
    // The pick is made for every kind of biped.
    switch (rng.pick(3)) {
        case 0:
            svg.add(path("M" + num(hx) + " " + num(hy + 8 * s) + " L" + num(hx + 1 * s) + " " +
                             num(hy - 20 * s),
                         "stroke=\"" + ink + "\" stroke-width=\"" + num(1.2 * s) + "\""));
            svg.add(
                circle(hx + 1 * s, hy - 21 * s, 1.8 * s, "fill=\"#9ff3ff\" filter=\"url(#glow)\""));
            break;
        case 1:
            svg.add(path(
                "M" + num(hx) + " " + num(hy) + " L" + num(hx + 5 * s) + " " + num(hy - 14 * s),
                "stroke=\"#d9dde3\" stroke-width=\"" + num(1.3 * s) + "\""));
            break;
        default:
            svg.add(
                path("M" + num(hx) + " " + num(hy - 10 * s) + " Q" + num(hx + 7 * s) + " " +
                         num(hy) + " " + num(hx) + " " + num(hy + 10 * s),
                     "stroke=\"" + ink + "\" stroke-width=\"" + num(1 * s) + "\" fill=\"none\""));
    }
    const double headY = shoulderY - 4.5 * s;
    // The head grows with the square root of the bulk, so a heavy figure's head is about 1.26
    // times the normal radius, not 1.6 times.
    svg.add(circle(cx, headY, 4 * s * std::sqrt(bulk), "fill=\"" + ink + "\""));
    if (kind == "ELF") {
        for (double side : {-1.0, 1.0})
            svg.add(path("M" + num(cx + side * 3.5 * s) + " " + num(headY) + " l" +
                             num(side * 4 * s) + " " + num(-3 * s) + " l" + num(-side * 2 * s) +
                             " " + num(3.5 * s) + " Z",
                         "fill=\"" + ink + "\""));
    }
    if (kind == "COLOSSUS" || kind == "GARGOLE" || kind == "TROLL") {
        for (double side : {-1.0, 1.0})
            svg.add(path("M" + num(cx + side * 2.5 * s) + " " + num(headY - 3 * s) + " l" +
                             num(side * 2.5 * s) + " " + num(-4 * s),
                         "stroke=\"" + ink + "\" stroke-width=\"" + num(1.5 * s) +
                             "\" stroke-linecap=\"round\""));
    }
    const std::string eye = kind == "UNDEAD" ? "#7dffb0" : "#ffd45c";
    for (double side : {-1.0, 1.0})
        svg.add(circle(cx + side * 1.5 * s, headY - 0.3 * s, 0.7 * s, "fill=\"" + eye + "\""));
    if (kind == "UNDEAD") {
        // Three light lines across the torso, at 3, 6 and 9 units times s below the shoulders,
        // drawn over the dark body as ribs.
        for (int r = 0; r < 3; ++r)
            svg.add(path("M" + num(cx - w * 0.7) + " " + num(shoulderY + (3 + r * 3) * s) + " L" +
                             num(cx + w * 0.7) + " " + num(shoulderY + (3 + r * 3) * s),
                         "stroke=\"#c8d0c0\" stroke-width=\"" + num(0.6 * s) + "\""));
    }
}

// Takes no generator: two insects differ only in scale, position, colour and scenery.
void insect(Svg& svg, double cx, double gy, double s, const std::string& ink) {
    const double y = gy - 8 * s;
    // Three pairs of legs, at -6, 0 and 6 times s from the centre. They are drawn before the body
    // parts, which cover the points where the legs meet.
    for (int i = 0; i < 3; ++i) {
        const double lx = cx + (i - 1) * 6 * s;
        for (double side : {-1.0, 1.0})
            svg.add(
                path("M" + num(lx) + " " + num(y) + " L" + num(lx + side * 3 * s) + " " +
                         num(y - 5 * s * side) + " L" + num(lx + side * 5 * s) + " " + num(gy),
                     "stroke=\"" + ink + "\" stroke-width=\"" + num(1 * s) + "\" fill=\"none\""));
    }
    svg.add(ellipse(cx - 7 * s, y, 8 * s, 6 * s, "fill=\"" + ink + "\""));
    svg.add(ellipse(cx + 3 * s, y - 1 * s, 4 * s, 3.5 * s, "fill=\"" + ink + "\""));
    svg.add(circle(cx + 9 * s, y - 2 * s, 3 * s, "fill=\"" + ink + "\""));
    svg.add(path("M" + num(cx - 13 * s) + " " + num(y - 2 * s) + " L" + num(cx - 1 * s) + " " +
                     num(y - 3 * s),
                 "stroke=\"#e8d9a0\" stroke-width=\"" + num(0.5 * s) + "\" opacity=\"0.7\""));
    for (double side : {-1.0, 1.0})
        svg.add(path("M" + num(cx + 10 * s) + " " + num(y - 4 * s) + " q" + num(3 * s) + " " +
                         num(-6 * s + side * s) + " " + num(6 * s) + " " +
                         num(-7 * s + side * 2 * s),
                     "stroke=\"" + ink + "\" stroke-width=\"" + num(0.7 * s) + "\" fill=\"none\""));
    svg.add(circle(cx + 10 * s, y - 2.5 * s, 0.7 * s, "fill=\"#ff6a4a\""));
}

void creature(Svg& svg, Rng& rng, const CardDefinition& card) {
    const double groundY = 58;
    landscape(svg, rng, groundY);
    const std::string kind = species(card);
    const std::string ink = hsl(rng.real(0, 360), 0.25, 0.12);
    // A missing level counts as 1. Text that is not a number reads as 0, and the max below lifts
    // it to 1 so that the logarithm stays defined.
    const double level = std::atof(card.value("LEVEL", "1").c_str());
    // Size grows with the number of digits in the level: level 1 gives 0.85, level 10 gives 1.03
    // and level 100 gives 1.21. From about level 317 the clamp holds it at 1.3, which keeps the
    // figure within the scene.
    const double s = std::clamp(0.85 + std::log10(std::max(level, 1.0)) * 0.18, 0.85, 1.3);
    const double cx = 44 + rng.real(-4, 4);
    // The shadow is added before the figure so that the feet stand on top of it.
    svg.add(ellipse(cx, groundY + 0.5, 16 * s, 2.2 * s, "fill=\"#000\" opacity=\"0.3\""));
    if (kind == "WOLF" || kind == "CENTAUR" || kind == "DRAGON") {
        quadruped(svg, rng, cx - 2, groundY, s * (kind == "DRAGON" ? 1.1 : 1.0), ink,
                  kind == "DRAGON");
    } else if (kind == "INSECT") {
        insect(svg, cx, groundY, s * 1.2, ink);
    } else {
        // Unknown species and cards with none are drawn as bipeds.
        biped(svg, rng, cx, groundY, s, ink, kind);
    }
}

void power(Svg& svg, Rng& rng) {
    const double hue = rng.real(180, 330);
    radial(svg, "aura", hsl(hue, 0.7, 0.55), hsl(hue + 20, 0.6, 0.12));
    svg.add(rect(0, 0, 89, 64, 0, "fill=\"url(#aura)\""));
    const double cx = 44.5, cy = 36, r = 17;
    const std::string ink = hsl(hue - 40, 0.9, 0.78);
    svg.add(circle(cx, cy, r + 4,
                   "fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"0.6\" opacity=\"0.6\""));
    svg.add(
        circle(cx, cy, r,
               "fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"1.2\" filter=\"url(#glow)\""));
    // Twelve dots, 30 degrees apart, at radius 19, midway between the rings of radius 17 and 21.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        svg.add(circle(cx + std::cos(a) * (r + 2), cy + std::sin(a) * (r + 2), 0.7,
                       "fill=\"" + ink + "\""));
    }
    // The rune: strokes between the seven points of a hexagon and its centre.
    std::vector<std::pair<double, double>> points = {{cx, cy}};
    // Index 0 is the centre and 1 to 6 are the corners, starting at the top because of the quarter
    // turn subtracted. The picks of 7 below depend on this list having seven entries.
    for (int i = 0; i < 6; ++i)
        points.emplace_back(cx + std::cos(i * M_PI / 3 - M_PI / 2) * r * 0.75,
                            cy + std::sin(i * M_PI / 3 - M_PI / 2) * r * 0.75);
    std::string d;
    const int strokes = 3 + rng.pick(3);
    int at = rng.pick(7);
    d += "M" + num(points[at].first) + " " + num(points[at].second);
    for (int i = 0; i < strokes; ++i) {
        int to = rng.pick(7);
        // A stroke to the point it starts from would have no length, so the next point is taken
        // instead. For example, a repeated 6 wraps round to 0, the centre.
        if (to == at) to = (to + 1) % 7;
        d += " L" + num(points[to].first) + " " + num(points[to].second);
        at = to;
    }
    svg.add(path(d, "stroke=\"" + ink +
                        "\" stroke-width=\"2.4\" fill=\"none\" stroke-linecap=\"round\" "
                        "stroke-linejoin=\"round\" filter=\"url(#glow)\""));
    for (int i = 0; i < 14; ++i)
        svg.add(circle(rng.real(4, 85), rng.real(4, 60), rng.real(0.3, 0.9),
                       "fill=\"#ffffff\" opacity=\"" + num(rng.real(0.3, 0.9)) + "\""));
}

void object(Svg& svg, Rng& rng, const CardDefinition& card) {
    const double hue = rng.real(20, 60);
    linear(svg, "hall", hsl(hue, 0.2, 0.35), hsl(hue, 0.25, 0.16));
    svg.add(rect(0, 0, 89, 64, 0, "fill=\"url(#hall)\""));
    // Panels 11 wide every 12 units leave thin lighter seams, and the random opacity makes each
    // one a slightly different shade.
    for (int x = 0; x < 89; x += 12)
        svg.add(
            rect(x, 0, 11, 64, 0, "fill=\"#000\" opacity=\"" + num(rng.real(0.03, 0.12)) + "\""));
    const double cx = 44.5, base = 58;
    svg.add(path("M" + num(cx - 16) + " " + num(base + 6) + " L" + num(cx - 11) + " " + num(base) +
                     " L" + num(cx + 11) + " " + num(base) + " L" + num(cx + 16) + " " +
                     num(base + 6) + " Z",
                 "fill=\"#2c2620\""));
    const std::string metal = hsl(hue + rng.real(-10, 10), 0.55, 0.55);
    const std::string dark = hsl(hue, 0.4, 0.22);
    const std::string gem = hsl(rng.real(0, 360), 0.8, 0.6);
    const std::string code = card.value("DEFINITION_CODE");
    // The draw is made even when the code names an object below, so a name changes the shape
    // without shifting any later draws.
    int kind = rng.pick(5);
    const char* words[] = {"TOTEM", "LANTERN", "SIGIL", "SCALE", "CROWN"};
    // The order of the words must match the case numbers below. The loop does not stop at a hit,
    // so a code containing both SCALE and CROWN becomes a crown. A code with none of the words
    // keeps the random kind.
    for (int i = 0; i < 5; ++i)
        if (code.find(words[i]) != std::string::npos) kind = i;
    const std::string fill = "fill=\"" + metal + "\" stroke=\"" + dark + "\" stroke-width=\"0.8\"";
    switch (kind) {
        case 0:  // totem: stacked blocks with faces
            for (int i = 0; i < 3; ++i) {
                // With the base at 58 the blocks start at 46, 34 and 22. Each is 11 high in a step
                // of 12, and each is 2 narrower and 1 further right than the one below, which
                // keeps the stack centred.
                const double y = base - 12 - i * 12;
                svg.add(rect(cx - 8 + i, y, 16 - 2 * i, 11, 1.5, fill));
                for (double side : {-1.0, 1.0})
                    svg.add(circle(cx + side * 3, y + 4, 1.1,
                                   "fill=\"" + gem + "\" filter=\"url(#glow)\""));
            }
            break;
        case 1:  // lantern: a cage round a glowing core
            // The core is drawn before the cage so that the bars pass in front of it.
            svg.add(circle(cx, base - 22, 8,
                           "fill=\"" + gem + "\" opacity=\"0.7\" filter=\"url(#glow)\""));
            svg.add(rect(cx - 9, base - 34, 18, 24, 3,
                         "fill=\"none\" stroke=\"" + metal + "\" stroke-width=\"1.6\""));
            for (double x : {-3.0, 3.0})
                svg.add(path("M" + num(cx + x) + " " + num(base - 34) + " L" + num(cx + x) + " " +
                                 num(base - 10),
                             "stroke=\"" + metal + "\" stroke-width=\"1\""));
            svg.add(path("M" + num(cx - 5) + " " + num(base - 34) + " Q" + num(cx) + " " +
                             num(base - 44) + " " + num(cx + 5) + " " + num(base - 34),
                         "stroke=\"" + metal + "\" stroke-width=\"1.4\" fill=\"none\""));
            svg.add(rect(cx - 3, base - 10, 6, 10, 1, fill));
            break;
        case 2: {  // sigil: a disc with a star
            svg.add(circle(cx, base - 24, 16, fill));
            std::string d;
            const int n = 5 + rng.pick(3);
            // Vertices alternate between radius 12 and radius 5, starting with a tip at the top.
            // Five points need ten vertices, 36 degrees apart.
            for (int i = 0; i < 2 * n; ++i) {
                const double a = i * M_PI / n - M_PI / 2, rr = i % 2 ? 5 : 12;
                d += (i ? " L" : "M") + num(cx + std::cos(a) * rr) + " " +
                     num(base - 24 + std::sin(a) * rr);
            }
            svg.add(path(d + " Z", "fill=\"" + gem + "\" filter=\"url(#glow)\""));
            break;
        }
        case 3:  // scale: a post, a beam and two pans
            svg.add(rect(cx - 1.2, base - 36, 2.4, 36, 1, fill));
            svg.add(path("M" + num(cx - 18) + " " + num(base - 34) + " L" + num(cx + 18) + " " +
                             num(base - 32),
                         "stroke=\"" + metal + "\" stroke-width=\"1.8\""));
            for (double side : {-1.0, 1.0}) {
                // The pans hang from the ends of the tilted beam: side -1 gives base - 34 and side
                // 1 gives base - 32, the same heights as the beam's end points above.
                const double px = cx + side * 18, py = base - 33 + side;
                svg.add(path("M" + num(px) + " " + num(py) + " L" + num(px - 6) + " " +
                                 num(py + 12) + " M" + num(px) + " " + num(py) + " L" +
                                 num(px + 6) + " " + num(py + 12),
                             "stroke=\"" + metal + "\" stroke-width=\"0.6\""));
                svg.add(path("M" + num(px - 7) + " " + num(py + 12) + " Q" + num(px) + " " +
                                 num(py + 18) + " " + num(px + 7) + " " + num(py + 12) + " Z",
                             fill));
            }
            svg.add(circle(cx, base - 37, 2, "fill=\"" + gem + "\""));
            break;
        default: {  // crown: a zigzag band set with gems
            const double y = base - 16;
            std::string d = "M" + num(cx - 16) + " " + num(y);
            // Peaks stand 8 apart, tall at even steps and short at odd ones. The gem loop below
            // repeats the same position formula, so the two must change together to keep the gems
            // on the tips.
            for (int i = 0; i <= 4; ++i)
                d += " L" + num(cx - 16 + i * 8) + " " + num(y - (i % 2 ? 10 : 20)) + " L" +
                     num(cx - 12 + i * 8) + " " + num(y - 6);
            d += " L" + num(cx + 16) + " " + num(y) + " Z";
            svg.add(path(d, fill));
            svg.add(rect(cx - 17, y - 1, 34, 7, 1.5, fill));
            for (int i = 0; i < 5; ++i)
                svg.add(circle(cx - 16 + i * 8, y - (i % 2 ? 10 : 20), 1.6,
                               "fill=\"" + gem + "\" filter=\"url(#glow)\""));
        }
    }
}

// ----- the face around the illustration ------------------------------------

struct Place {
    double x, y;
};

// The value places of the card view, in picture units (the picture sits
// 3 right and 2 down on the card).
std::vector<Place> valuePlaces(const CardDefinition& card) {
    const std::string type = card.value("TYPE");
    if (type == "2") {
        std::vector<Place> p = {{80.3, 8}};
        if (skillValue(card, "SKILL-P-MAXUSESDUEL") > 0) p.push_back({61.3, 8});
        return p;
    }
    if (type == "4") return {{7.7, 8}, {31.3, 8}, {80.3, 8}};
    // Every type other than 2 and 4 gets these four places. unknownFace repeats the same four, so
    // a change here belongs there too.
    std::vector<Place> p = {{6.5, 8}, {25.5, 8}, {60, 8}, {80.3, 8}};
    if (skillValue(card, "SKILL-C-RANGE") > 0) p.push_back({6.5, 25.5});
    return p;
}

// An immunity of any of the three kinds is enough for the one extra plate.
bool immune(const CardDefinition& card) {
    return skillValue(card, "SKILL-C-IMMUNITY") > 0 || skillValue(card, "SKILL-O-IMMUNITY") > 0 ||
           skillValue(card, "SKILL-P-IMMUNITY") > 0;
}

// Draws everything that surrounds the scene, so it must come after it. The numbers are fixed for a
// card 89 wide and 118 high and do not follow the size constants.
void frame(Svg& svg, const std::string& type, int band, const std::vector<Place>& values,
           bool immunity, bool rarityPlate) {
    const Trim trim = trimOf(band);
    const std::string plate =
        "fill=\"#1d1712\" fill-opacity=\"0.88\" stroke=\"" + trim.metal + "\" stroke-width=\"0.7\"";
    // Darkens a strip along the top, behind the value plates.
    svg.add(rect(0, 0, 89, 17, 0, "fill=\"#000\" opacity=\"0.32\""));
    for (const Place& p : values) svg.add(circle(p.x, p.y, 7.2, plate));
    if (immunity) svg.add(circle(81.5, 25, 6.5, plate));
    // Description panel, then the name ribbon over its top edge.
    const std::string parchment = type == "2" ? "#e9e1f2" : (type == "4" ? "#ece6da" : "#efe4c8");
    svg.add(rect(6, 73, 77, 34, 3,
                 "fill=\"" + parchment + "\" stroke=\"" + trim.metal + "\" stroke-width=\"0.8\""));
    // The ribbon spans 62.5 to 73.5, so it covers both the lower edge of the scene and the top
    // edge of the panel, which starts at 73. It has to be added after both.
    svg.add(path("M1 62.5 L88 62.5 L86 68 L88 73.5 L1 73.5 L3 68 Z",
                 "fill=\"" + parchment + "\" stroke=\"" + trim.metal + "\" stroke-width=\"0.9\""));
    // Level badge: a small shield.
    svg.add(path("M73.5 46 L88.5 46 L88.5 53 Q88.5 58.5 81 60 Q73.5 58.5 73.5 53 Z", plate));
    if (rarityPlate) svg.add(circle(44.5, 111.5, 5.6, plate));
    // The trim of the rarity band.
    svg.add(rect(0.9, 0.9, 87.2, 116.2, 3,
                 "fill=\"none\" stroke=\"" + trim.metal + "\" stroke-width=\"1.8\""));
    svg.add(rect(2.4, 2.4, 84.2, 113.2, 2.2,
                 "fill=\"none\" stroke=\"" + trim.light + "\" stroke-width=\"0.4\""));
    // Only the two highest bands get corner diamonds. They reach 3 units from their centres, so
    // those at 3 and 86 just touch the edges of an 89 wide card.
    if (band >= 2) {
        for (auto [x, y] : {Place{3, 3}, Place{86, 3}, Place{3, 115}, Place{86, 115}})
            svg.add(path(
                "M" + num(x) + " " + num(y - 3) + " L" + num(x + 3) + " " + num(y) + " L" + num(x) +
                    " " + num(y + 3) + " L" + num(x - 3) + " " + num(y) + " Z",
                "fill=\"" + trim.light + "\" stroke=\"" + trim.metal + "\" stroke-width=\"0.4\""));
    }
    // This outline uses the glow filter, so a caller passing a band with a glow must have called
    // glowFilter on the same canvas.
    if (!trim.glow.empty())
        svg.add(rect(3.2, 3.2, 82.6, 111.6, 2,
                     "fill=\"none\" stroke=\"" + trim.glow +
                         "\" stroke-width=\"1\" opacity=\"0.8\" filter=\"url(#glow)\""));
}

std::string baseFill(const std::string& type) {
    if (type == "2") return "#2b2452";
    if (type == "4") return "#45464e";
    return "#54402a";
}

}  // namespace

// Mixes in one byte at a time by xor and multiply, wrapping at 64 bits, so the order of the
// characters matters. An empty code simply returns the starting value. Changing either constant
// would give codes new seeds and so redraw the cards.
uint64_t CardArt::seedOf(const std::string& code) {
    uint64_t hash = 1469598103934665603ull;
    // Reading the bytes as unsigned keeps characters above 127 from being sign-extended, which
    // would give different seeds on platforms where char is signed.
    for (unsigned char c : code) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

int CardArt::rarityBand(const CardDefinition& card) {
    const std::string r = card.value("PECULIARITY");
    // Accepts a single digit from 1 to 9; an empty text, 0 or 10 gives -1. The length is tested
    // first, so r[0] is read only when it exists.
    if (r.size() != 1 || r[0] < '1' || r[0] > '9') return -1;
    const int v = r[0] - '0';
    // Ratings 1 to 3 give band 0, 4 to 6 band 1, 7 and 8 band 2, and 9 alone gives band 3.
    return v <= 3 ? 0 : v <= 6 ? 1 : v <= 8 ? 2 : 3;
}

std::string CardArt::face(const CardDefinition& card) {
    Svg svg(kWidth, kHeight);
    glowFilter(svg);
    const std::string type = card.value("TYPE", "3");
    // This one generator feeds the whole scene. The frame takes no random numbers and depends only
    // on the card's values.
    Rng rng(seedOf(card.value("DEFINITION_CODE")));
    svg.add(rect(0, 0, kWidth, kHeight, 3.5, "fill=\"" + baseFill(type) + "\""));
    svg.def(
        "<clipPath id=\"scene\"><rect x=\"2.5\" y=\"2.5\" width=\"84\" height=\"62\" "
        "rx=\"2.5\"/></clipPath>");
    // Scenes paint past the picture window, for example with hills that run to x = 99, and this
    // group trims them to its rounded corners. It stays open until the closing tag below, so the
    // vignette is trimmed as well.
    svg.add("<g clip-path=\"url(#scene)\">");
    if (type == "2") {
        power(svg, rng);
    } else if (type == "4") {
        object(svg, rng, card);
    } else {
        creature(svg, rng, card);
    }
    // A soft vignette settles every scene into its frame.
    svg.def(
        "<radialGradient id=\"vignette\" cx=\"0.5\" cy=\"0.5\" r=\"0.75\"><stop offset=\"0.6\" "
        "stop-color=\"#000\" stop-opacity=\"0\"/><stop offset=\"1\" stop-color=\"#000\" "
        "stop-opacity=\"0.45\"/></radialGradient>");
    svg.add(rect(0, 0, 89, 65, 0, "fill=\"url(#vignette)\""));
    svg.add("</g>");
    const int band = rarityBand(card);
    // The rarity plate is left out when the band is -1, as there is then no rating to put on it.
    frame(svg, type, band, valuePlaces(card), immune(card), band >= 0);
    return svg.str();
}

// Uses no seed and no card, so the result is the same at each call.
std::string CardArt::unknownFace() {
    Svg svg(kWidth, kHeight);
    glowFilter(svg);
    svg.add(rect(0, 0, kWidth, kHeight, 3.5, "fill=\"#3c3c40\""));
    linear(svg, "fog", "#6b6f78", "#2f3136");
    svg.add(rect(2.5, 2.5, 84, 62, 2.5, "fill=\"url(#fog)\""));
    // A question mark drawn as strokes, so no font is needed.
    svg.add(path("M36 24 Q36 14 44.5 14 Q53 14 53 22 Q53 28 46.5 31 Q44.5 32 44.5 37 L44.5 40",
                 "stroke=\"#d8dbe2\" stroke-width=\"5\" fill=\"none\" stroke-linecap=\"round\" "
                 "filter=\"url(#glow)\""));
    svg.add(circle(44.5, 49, 3, "fill=\"#d8dbe2\""));
    // Band -1 selects the plain grey trim, and type 3 the default parchment colour.
    frame(svg, "3", -1, {{6.5, 8}, {25.5, 8}, {60, 8}, {80.3, 8}}, false, false);
    return svg.str();
}

// A dashed, see-through outline with a plus sign in the middle. Nothing here refers to the glow,
// so the filter is not defined.
std::string CardArt::noneFace() {
    Svg svg(kWidth, kHeight);
    svg.add(rect(1, 1, 87, 116, 4,
                 "fill=\"#000\" fill-opacity=\"0.25\" stroke=\"#c9c2b0\" "
                 "stroke-width=\"1.2\" stroke-dasharray=\"4 3\""));
    svg.add(path("M38 59 L51 59 M44.5 52.5 L44.5 65.5",
                 "stroke=\"#c9c2b0\" stroke-width=\"2\" stroke-linecap=\"round\" opacity=\"0.7\""));
    return svg.str();
}

// A chosen hue of 0 or more replaces the seeded one, and a negative value means that none was
// chosen. Zero is a real choice, red.
std::string CardArt::back(const std::string& code, double chosenHue) {
    Svg svg(kBackWidth, kBackHeight);
    glowFilter(svg);
    Rng rng(seedOf(code));
    // Drawn even when a hue is chosen, so that the star below takes the same next number either
    // way. Choosing a colour therefore never changes the number of points.
    const double seeded = rng.real(0, 360);
    const double hue = chosenHue >= 0 ? chosenHue : seeded;
    const std::string ink = hsl(hue + 30, 0.7, 0.7);
    // The diamond touches the middle of each side of its 9 by 9 tile, so the repeated tiles join
    // into an unbroken lattice.
    svg.def(
        "<pattern id=\"tiles\" width=\"9\" height=\"9\" patternUnits=\"userSpaceOnUse\">"
        "<path d=\"M4.5 0 L9 4.5 L4.5 9 L0 4.5 Z\" fill=\"none\" stroke=\"" +
        hsl(hue, 0.5, 0.4) + "\" stroke-width=\"0.5\"/></pattern>");
    svg.add(rect(0, 0, kBackWidth, kBackHeight, 4, "fill=\"" + hsl(hue, 0.45, 0.16) + "\""));
    svg.add(rect(5, 5, kBackWidth - 10, kBackHeight - 10, 3, "fill=\"url(#tiles)\""));
    // The disc, star and hub share the fixed centre 47.5, 61, the middle of a back 95 wide and 122
    // high. The borders follow the size constants, but this centre does not.
    svg.add(
        circle(47.5, 61, 24,
               "fill=\"" + hsl(hue, 0.5, 0.12) + "\" stroke=\"" + ink + "\" stroke-width=\"1.4\""));
    std::string d;
    // Gives 6 to 9 points. Tips at radius 19 and notches at radius 8 stay inside the disc of
    // radius 24, and an open stroke with no fill leaves the disc visible through the star.
    const int n = 6 + rng.pick(4);
    for (int i = 0; i < 2 * n; ++i) {
        const double a = i * M_PI / n - M_PI / 2, rr = i % 2 ? 8 : 19;
        d += (i ? " L" : "M") + num(47.5 + std::cos(a) * rr) + " " + num(61 + std::sin(a) * rr);
    }
    svg.add(path(d + " Z", "fill=\"none\" stroke=\"" + ink +
                               "\" stroke-width=\"1.2\" filter=\"url(#glow)\""));
    svg.add(circle(47.5, 61, 4, "fill=\"" + ink + "\""));
    svg.add(rect(1.5, 1.5, kBackWidth - 3, kBackHeight - 3, 3.5,
                 "fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"2\""));
    return svg.str();
}

}  // namespace vh
