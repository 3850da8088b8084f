// Draws the manual's slides as SVG, one for each slide and language, from
// the slide recipe and the text table's slide titles:
// vh_manual_slides <slides.txt> <manual texts> <output dir>. The build
// rasterises each one and writes it as JPEG into the content tree.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/HtmlText.h"

namespace {

using vh::escapeHtml;

namespace fs = std::filesystem;

// One slide of the recipe: its key, which plus "_desc" names its title in the text table, the
// scene to draw, and its rows of words by language in file order.
struct Slide {
    std::string key;
    std::string scene;
    std::map<std::string, std::vector<std::string>> lines;
};

// Once a non-blank character is found, the search from the end must find one too, so the length is
// at least 1. The blank case returns early.
std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A language line ("en: text") as its language and text; none for others.
bool languageLine(const std::string& line, std::string& lang, std::string& text) {
    // The size test comes first so that line[2] exists. A bare "en:" has size 3, and substr(3)
    // then gives an empty text rather than throwing.
    if (line.size() < 3 || line[2] != ':') return false;
    lang = line.substr(0, 2);
    text = trimmed(line.substr(3));
    return true;
}

// A header such as "[KEY] board" opens a slide with the scene "board", and the language lines
// below it belong to that slide until the next header.
std::vector<Slide> readSlides(const fs::path& path) {
    std::ifstream in(path);
    std::vector<Slide> slides;
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            const auto close = line.find(']');
            // A header without its closing bracket is skipped, so language lines after it still go
            // to the slide before.
            if (close == std::string::npos) continue;
            slides.push_back({line.substr(1, close - 1), trimmed(line.substr(close + 1)), {}});
            continue;
        }
        std::string lang, text;
        // Language lines before the first header are dropped, as are lines of any other form.
        if (!slides.empty() && languageLine(line, lang, text)) {
            // Repeated lines of one language pile up, each becoming its own row under the picture.
            slides.back().lines[lang].push_back(text);
        }
    }
    return slides;
}

// The texts of the table file by key and language.
std::map<std::string, std::map<std::string, std::string>> readTexts(const fs::path& path) {
    std::ifstream in(path);
    std::map<std::string, std::map<std::string, std::string>> texts;
    std::string line, key;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            key = line.substr(1, line.find(']') - 1);
            continue;
        }
        std::string lang, text;
        // Here a repeated language replaces the earlier text, unlike the slide rows, because a
        // title is a single text.
        if (!key.empty() && languageLine(line, lang, text)) texts[key][lang] = text;
    }
    return texts;
}

// ----- the scenes, drawn in the band between the title and the words
// (x 40..780, y 80..390).

std::string card(int x, int y, const char* fill, const char* mark, double turn = 0) {
    // The card is 90 by 124 with its top left corner at x, y, so the turn is made about its
    // centre, 45 right and 62 down. The mark is written into the SVG as it stands, so it must hold
    // no markup characters.
    std::ostringstream s;
    s << "<g transform=\"rotate(" << turn << ' ' << x + 45 << ' ' << y + 62 << ")\">"
      << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"90\" height=\"124\" rx=\"8\" fill=\""
      << fill << "\" stroke=\"#3a2414\" stroke-width=\"4\"/>"
      << "<rect x=\"" << x + 10 << "\" y=\"" << y + 12 << "\" width=\"70\" height=\"56\" rx=\"4\" "
      << "fill=\"#efe2c2\" opacity=\"0.8\"/>"
      << "<text x=\"" << x + 45 << "\" y=\"" << y + 104
      << "\" font-size=\"26\" text-anchor=\"middle\" fill=\"#fff\">" << mark << "</text></g>";
    return s.str();
}

// The head is a dot centred on the second point, so it reaches 14 units past the end given.
std::string arrow(int x1, int y1, int x2, int y2, const char* colour) {
    std::ostringstream s;
    s << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2
      << "\" stroke=\"" << colour << "\" stroke-width=\"10\" stroke-linecap=\"round\"/>"
      << "<circle cx=\"" << x2 << "\" cy=\"" << y2 << "\" r=\"14\" fill=\"" << colour << "\"/>";
    return s.str();
}

// SVG places text by its baseline, so the value is moved 10 down to sit in the middle of the
// circle.
std::string lifeGem(int x, int y, const char* value) {
    std::ostringstream s;
    s << "<circle cx=\"" << x << "\" cy=\"" << y
      << "\" r=\"30\" fill=\"#8e1414\" stroke=\"#3a2414\" "
      << "stroke-width=\"4\"/><text x=\"" << x << "\" y=\"" << y + 10
      << "\" font-size=\"28\" text-anchor=\"middle\" fill=\"#fff\">" << value << "</text>";
    return s.str();
}

// Four columns start at x 190, 300, 410 and 520. The upper cards span y 96 to 220 and the lower
// ones 248 to 372, leaving the dashed line at 234 clear between the rows.
std::string board() {
    std::string s =
        "<rect x=\"120\" y=\"84\" width=\"580\" height=\"300\" rx=\"12\" fill=\"#4e6b3a\" "
        "stroke=\"#3a2414\" stroke-width=\"5\"/><line x1=\"130\" y1=\"234\" x2=\"690\" "
        "y2=\"234\" stroke=\"#efe2c2\" stroke-width=\"3\" stroke-dasharray=\"14 10\"/>";
    for (int i = 0; i < 4; ++i) {
        s += card(190 + i * 110, 96, "#6d4a8e", "", 0);
        s += card(190 + i * 110, 248, "#2f5d8e", "", 0);
    }
    return s + lifeGem(740, 150, "20") + lifeGem(740, 320, "20");
}

// Returns the SVG fragment for a scene word. Later shapes cover earlier ones, so the order of the
// pieces matters, and a word that matches no branch falls through to the map at the end.
std::string scene(const std::string& kind) {
    if (kind == "board") return board();
    if (kind == "hub") {
        std::string s = "<rect x=\"60\" y=\"300\" width=\"700\" height=\"80\" fill=\"#6b8e3a\"/>";
        const int heights[] = {150, 210, 170, 240, 160};
        for (int i = 0; i < 5; ++i) {
            const int x = 90 + i * 135, h = heights[i];
            std::ostringstream b;
            // The top is 310 - h, so walls of different heights all end at y 310, just inside the
            // green strip that starts at 300. The door shares that foot.
            b << "<rect x=\"" << x << "\" y=\"" << 310 - h << "\" width=\"100\" height=\"" << h
              << "\" fill=\"#b8843f\" stroke=\"#3a2414\" stroke-width=\"4\"/><path d=\"M" << x - 10
              << ' ' << 310 - h << " L" << x + 50 << ' ' << 260 - h << " L" << x + 110 << ' '
              << 310 - h << " Z\" fill=\"#8e1414\" stroke=\"#3a2414\" stroke-width=\"4\"/>"
              << "<rect x=\"" << x + 35 << "\" y=\"" << 260 << "\" width=\"30\" height=\"50\" "
              << "fill=\"#3a2414\"/>";
            s += b.str();
        }
        return s;
    }
    if (kind == "deck" || kind == "hand") {
        std::string s;
        const char* fills[] = {"#8e1414", "#2f5d8e", "#6d4a8e", "#2f5d8e", "#8e6a14"};
        const char* marks[] = {"P", "C", "O", "C", "P"};
        // The cards are one card width apart and turn by -18, -9, 0, 9 and 18 degrees, which makes
        // a fan with the middle card upright.
        for (int i = 0; i < 5; ++i) s += card(200 + i * 90, 150, fills[i], marks[i], (i - 2) * 9);
        if (kind == "deck") {
            // The deck differs from the hand by this pile, which is added last and so covers part
            // of the fan's right end.
            s += "<rect x=\"620\" y=\"120\" width=\"110\" height=\"150\" rx=\"10\" "
                 "fill=\"#3a2414\"/>";
        }
        return s;
    }
    if (kind == "kinds") {
        return card(200, 140, "#8e1414", "P") + card(365, 140, "#2f5d8e", "C") +
               card(530, 140, "#8e6a14", "O");
    }
    if (kind == "power") {
        return card(340, 130, "#8e1414", "P") +
               "<g fill=\"#ffd36b\" opacity=\"0.9\"><circle cx=\"230\" cy=\"170\" r=\"18\"/>"
               "<circle cx=\"590\" cy=\"200\" r=\"24\"/><circle cx=\"260\" cy=\"320\" r=\"12\"/>"
               "<circle cx=\"560\" cy=\"330\" r=\"16\"/></g>";
    }
    if (kind == "creature") {
        // The two numbers stand in the gaps left and right of the card, which spans x 340 to 430.
        return card(340, 130, "#2f5d8e", "C") +
               "<text x=\"290\" y=\"230\" font-size=\"40\" fill=\"#8e1414\">6</text>"
               "<text x=\"460\" y=\"230\" font-size=\"40\" fill=\"#2f5d8e\">4</text>";
    }
    if (kind == "object") {
        return card(340, 130, "#8e6a14", "O") + arrow(470, 190, 600, 150, "#ffd36b");
    }
    if (kind == "energy") {
        std::string s;
        for (int i = 0; i < 6; ++i) {
            std::ostringstream b;
            // The first four of the six circles are blue and the other two grey.
            b << "<circle cx=\"" << 200 + i * 85 << "\" cy=\"230\" r=\"30\" fill=\""
              << (i < 4 ? "#3aa0d9" : "#7a7a7a") << "\" stroke=\"#3a2414\" stroke-width=\"4\"/>";
            s += b.str();
        }
        return s;
    }
    if (kind == "attack" || kind == "combat" || kind == "range") {
        std::string s = card(200, 230, "#2f5d8e", "C") + card(530, 100, "#6d4a8e", "C");
        // The target card spans x 530 to 620. The usual arrow stops at its left edge, while the
        // range arrow runs on to x 640, past the card.
        s += arrow(300, 260, kind == "range" ? 640 : 520, kind == "range" ? 110 : 170, "#8e1414");
        if (kind == "combat")
            s += "<text x=\"600\" y=\"290\" font-size=\"44\" fill=\"#8e1414\">-4</text>";
        return s;
    }
    if (kind == "defend") {
        // The arrow comes after both cards, so it lies on top: it leaves the upper card and its
        // dot lands on the lower one.
        return card(530, 100, "#6d4a8e", "C") + card(360, 240, "#2f5d8e", "C") +
               arrow(570, 230, 440, 250, "#8e1414") +
               "<path d=\"M210 230 L270 250 L270 310 Q240 350 210 360 Q180 350 150 310 L150 250 "
               "Z\" "
               "fill=\"#b8843f\" stroke=\"#3a2414\" stroke-width=\"5\"/>";
    }
    if (kind == "health") {
        // The green bar is inset by 2 in its dark trough and fills 110 of the 176 units available,
        // about five eighths.
        return card(340, 130, "#2f5d8e", "C") +
               "<rect x=\"320\" y=\"280\" width=\"180\" height=\"22\" fill=\"#3a2414\"/>"
               "<rect x=\"322\" y=\"282\" width=\"110\" height=\"18\" fill=\"#3ad96b\"/>";
    }
    if (kind == "death") {
        // The disc at 410, 234 sits on the exact middle of the board, whose rectangle starts at
        // 120, 84 and measures 580 by 300.
        return board() +
               "<g opacity=\"0.75\"><circle cx=\"410\" cy=\"234\" r=\"70\" fill=\"#1a1a1a\"/>"
               "<circle cx=\"385\" cy=\"222\" r=\"14\" fill=\"#efe2c2\"/>"
               "<circle cx=\"435\" cy=\"222\" r=\"14\" fill=\"#efe2c2\"/></g>";
    }
    if (kind == "skills") {
        std::string s =
            "<g stroke=\"#3a2414\" stroke-width=\"5\">"
            "<line x1=\"410\" y1=\"130\" x2=\"270\" y2=\"300\"/>"
            "<line x1=\"410\" y1=\"130\" x2=\"410\" y2=\"300\"/>"
            "<line x1=\"410\" y1=\"130\" x2=\"550\" y2=\"300\"/></g>";
        // xs and ys are read in pairs. Node 0 is the root where the three lines start, and the
        // circles come after the lines to cover their ends. Nodes 0 and 1, the root and its left
        // child, are blue.
        const int xs[] = {410, 270, 410, 550};
        const int ys[] = {130, 300, 300, 300};
        for (int i = 0; i < 4; ++i) {
            std::ostringstream b;
            b << "<circle cx=\"" << xs[i] << "\" cy=\"" << ys[i] << "\" r=\"38\" fill=\""
              << (i < 2 ? "#3aa0d9" : "#7a7a7a") << "\" stroke=\"#3a2414\" stroke-width=\"5\"/>";
            s += b.str();
        }
        return s;
    }
    // The map and its constructions.
    std::string s =
        "<path d=\"M80 120 Q220 80 400 110 T740 100 L760 370 Q560 400 400 360 T60 380 Z\" "
        "fill=\"#9cb86b\" stroke=\"#3a2414\" stroke-width=\"5\"/>"
        "<path d=\"M120 300 Q300 240 420 280 T720 220\" fill=\"none\" stroke=\"#3aa0d9\" "
        "stroke-width=\"12\"/>";
    // Here y is the top of the wall: the roof rises 24 above it and the wall goes 34 down.
    auto village = [](int x, int y) {
        std::ostringstream b;
        b << "<rect x=\"" << x << "\" y=\"" << y
          << "\" width=\"44\" height=\"34\" fill=\"#b8843f\" "
          << "stroke=\"#3a2414\" stroke-width=\"3\"/><path d=\"M" << x - 6 << ' ' << y << " L"
          << x + 22 << ' ' << y - 24 << " L" << x + 50 << ' ' << y << " Z\" fill=\"#8e1414\"/>";
        return b.str();
    };
    // Here x, y is the lower left corner, and the outline climbs from it with relative steps. The
    // leftward steps, 14+12+14+12+14+14, add up to the 80 of the base, so changing one means
    // changing another to keep the left wall upright.
    auto fortress = [](int x, int y) {
        std::ostringstream b;
        b << "<path d=\"M" << x << ' ' << y << " h80 v-70 h-14 v14 h-12 v-14 h-14 v14 h-12 v-14 "
          << "h-14 v14 h-14 z\" fill=\"#7a7a7a\" stroke=\"#3a2414\" stroke-width=\"4\"/>";
        return b.str();
    };
    if (kind == "village") return s + village(300, 190) + village(380, 230) + village(340, 290);
    if (kind == "fortress") return s + fortress(360, 280);
    // Also the result for an empty or unknown scene word, so a misspelt one draws this map instead
    // of failing.
    return s + village(200, 170) + village(560, 300) + fortress(400, 230);
}

// Titles and words are escaped because they are free text, while the scene is already markup and
// must go in raw. The scene follows the frame and title band, so it is painted over them.
std::string drawing(const Slide& slide, const std::string& title,
                    const std::vector<std::string>& words) {
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"820\" height=\"570\" "
         "viewBox=\"0 0 820 570\" font-family=\"DejaVu Sans\">"
         "<rect width=\"820\" height=\"570\" fill=\"#efe2c2\"/>"
         "<rect x=\"8\" y=\"8\" width=\"804\" height=\"554\" fill=\"none\" stroke=\"#7a5424\" "
         "stroke-width=\"6\"/>"
         "<rect x=\"8\" y=\"8\" width=\"804\" height=\"60\" fill=\"#5a3a22\"/>"
         "<text x=\"410\" y=\"50\" font-size=\"32\" font-weight=\"bold\" text-anchor=\"middle\" "
         "fill=\"#efe2c2\">"
      << escapeHtml(title) << "</text>" << scene(slide.scene);
    // Rows have their baselines at 450, 490 and 530. A fourth would fall on 570, the bottom edge
    // of the picture, so three rows are the practical limit. SVG text does not wrap, so each row
    // must also fit the width.
    int y = 450;
    for (const auto& line : words) {
        s << "<text x=\"410\" y=\"" << y << "\" font-size=\"28\" text-anchor=\"middle\" "
          << "fill=\"#3a2414\">" << escapeHtml(line) << "</text>";
        y += 40;
    }
    s << "</svg>\n";
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: vh_manual_slides <slides.txt> <manual texts> <output dir>\n";
        return 2;
    }
    const auto slides = readSlides(argv[1]);
    const auto texts = readTexts(argv[2]);
    const fs::path out = argv[3];
    fs::create_directories(out);
    // Failures are counted rather than ending the run, so one run names every gap and still draws
    // the slides that are complete.
    int failures = 0;
    for (const Slide& slide : slides) {
        // Taking lang as a std::string makes the later comparison with "es" compare characters,
        // not pointers.
        for (const std::string lang : {"en", "es"}) {
            auto title = texts.find(slide.key + "_desc");
            auto words = slide.lines.find(lang);
            // The test for a missing title must come first, since the next one reads through the
            // iterator. Passing all three makes at(lang) and words->second valid below. A slide
            // lacking one language is still drawn in the other.
            if (title == texts.end() || !title->second.count(lang) || words == slide.lines.end()) {
                std::cerr << slide.key << ": no " << lang << " title or words\n";
                ++failures;
                continue;
            }
            // English takes the bare key as its file name and Spanish adds "_es", so the two never
            // overwrite each other.
            const std::string name = slide.key + (lang == "es" ? "_es" : "");
            std::ofstream(out / (name + ".svg"), std::ios::binary)
                << drawing(slide, title->second.at(lang), words->second);
        }
    }
    return failures == 0 ? 0 : 1;
}
