/*
 * Compiles the card source in one pass, collecting problems as it goes instead of stopping at the
 * first. The text is cut into numbered lines and fed to a compiler that holds one open card, which
 * joins the catalogue when the next card header or the end of the source closes it. Text-table
 * keys are noted while a card is read and looked up only on closing. A card with problems can
 * still reach the catalogue, so a caller must look at the problems before using the result. The
 * version is hashed last, from the finished catalogue.
 */
#include "tools/cardgen/CardSource.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <utility>

#include "locale/CatalogueParser.h"
#include "locale/EmbeddedCatalogue.h"

namespace vh {

namespace {

// Skills the faces draw as numbers, never as ability text: they need no text.
const std::set<std::string, std::less<>> kValueSkills = {
    "SKILL-C-ATTACK",        "SKILL-C-DEFENSE",       "SKILL-C-PV",
    "SKILL-C-MINRANGE",      "SKILL-C-INVPOWER",      "SKILL-C-FS",
    "SKILL-C-AREA",          "SKILL-C-MVPOINTS",      "SKILL-C-STPOINTS",
    "SKILL-C-XTRCORRUPTION", "SKILL-C-MAXSKILLSLOTS", "SKILL-C-INFINITESTAMINA",
    "SKILL-O-ACTPOWER",      "SKILL-O-MAXUSES",       "SKILL-O-INVPOWER",
    "SKILL-O-XTRCORRUPTION", "SKILL-O-AREA",          "SKILL-O-RANGE",
    "SKILL-P-POWER",         "SKILL-P-XTRCORRUPTION"};

// The carriage return counts as blank, so a source with CRLF line ends reads the same as one with
// LF. The result is a view into the caller's text, not a copy.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

struct Card {
    int line = 0;
    std::string code;
    std::vector<std::pair<std::string, std::string>> items;
    int skills = 0, effects = 0, traits = 0;
    // Text-table keys the card names, with the source line naming each.
    std::vector<std::pair<std::string, int>> textKeys;

    // A repeated key replaces the value at its first position, so a card holds each key once and
    // keeps its source order.
    void set(std::string key, std::string value) {
        for (auto& [k, v] : items)
            if (k == key) {
                v = std::move(value);
                return;
            }
        items.emplace_back(std::move(key), std::move(value));
    }
};

class Compiler {
  public:
    Compiler(const CardSource::Texts& texts, CardSource::Result& result)
        : texts_(texts), r_(result) {}

    void line(int number, std::string_view raw) {
        const std::string_view text = trim(raw);
        if (text.empty() || text.front() == '#') return;
        if (text.front() == '[') {
            // Closes the previous card even when this header is bad. After a bad header no card is
            // open, so the keys below it are refused too.
            finish();
            if (text.back() != ']' || text.size() < 3) return problem(number, "bad card line");
            card_ = Card{number, std::string(text.substr(1, text.size() - 2))};
            open_ = true;
            if (card_.code.find("*=*") != std::string::npos ||
                card_.code.find_first_of("\n,") != std::string::npos)
                problem(number, "the code holds a separator");
            return;
        }
        if (!open_) return problem(number, "a key before any card");
        // Only the first colon splits: "NAME.en: Wolf: Elder" gives the value "Wolf: Elder".
        const auto colon = text.find(':');
        if (colon == std::string_view::npos) return problem(number, "no ':' on the line");
        const std::string key(trim(text.substr(0, colon)));
        const std::string value(trim(text.substr(colon + 1)));
        if (key == "SKILL") return skill(number, value);
        if (key == "EFFECT") return effect(number, value);
        if (key == "TRAIT") return trait(number, value);
        if (key.empty() || key.find_first_of(",=") != std::string::npos)
            return problem(number, "bad key '" + key + "'");
        // For these two keys the value is itself a text-table key, so it is checked when the card
        // closes.
        if (key == "RUNECOLLECTION" || key == "ROOTCODE")
            card_.textKeys.emplace_back(value, number);
        put(number, key, value);
    }

    // Clearing open_ first makes a repeated call harmless, and a call before any card does
    // nothing.
    void finish() {
        if (!open_) return;
        open_ = false;
        // Only presence is checked here: a required key with an empty value passes.
        for (const char* k : {"TYPE", "LEVEL", "PECULIARITY", "IMGNAME", "NAME.en", "NAME.es"}) {
            bool found = false;
            for (const auto& item : card_.items) found = found || item.first == k;
            if (!found) problem(card_.line, card_.code + " has no " + k);
        }
        // Each missing text is reported at the line that named it, but only now, so problems are
        // not sorted by line number.
        for (const auto& [key, at] : card_.textKeys) {
            for (const char* lang : {"en", "es"}) {
                auto it = texts_.find(lang);
                if (it == texts_.end() || !it->second.count(key))
                    problem(at, "'" + key + "' has no " + lang + " text in assets/locale");
            }
        }
        // Builds one line such as "CRE-GREYWOLF*=*TYPE=3,NAME.en=Grey Wolf", with commas between
        // items and none at the end.
        r_.catalogue += card_.code + "*=*";
        bool first = true;
        for (const auto& [k, v] : card_.items) {
            if (!first) r_.catalogue += ',';
            first = false;
            r_.catalogue += k + "=" + v;
        }
        r_.catalogue += '\n';
        ++r_.cards;
    }

  private:
    void problem(int number, std::string message) {
        r_.problems.push_back({number, std::move(message)});
    }

    void put(int number, const std::string& key, const std::string& value) {
        // A refused value is stored all the same, which spares the card a second, misleading "has
        // no" problem.
        if (value.find_first_of(",=\n") != std::string::npos)
            problem(number, "the value of " + key + " holds ',' or '='");
        card_.set(key, value);
    }

    static std::string indexed(const char* key, int i) {
        return std::string(key) + "[" + std::to_string(i) + "]";
    }

    void skill(int number, const std::string& value) {
        const auto w = words(value);
        if (w.size() != 2) return problem(number, "SKILL takes a code and a value");
        // The index advances only for a well-formed line, so indices have no gaps. A first
        // "SKILL-C-ATTACK 3" becomes SKILLCODE[0]=SKILL-C-ATTACK and SKILLVALUE[0]=3, and needs no
        // text because it is a value skill.
        const int i = card_.skills++;
        put(number, indexed("SKILLCODE", i), w[0]);
        put(number, indexed("SKILLVALUE", i), w[1]);
        if (!kValueSkills.count(w[0])) card_.textKeys.emplace_back(w[0] + "_cdesc", number);
    }

    void effect(int number, const std::string& value) {
        const auto w = words(value);
        if (w.size() != 4)
            return problem(number, "EFFECT takes a code, a value, a scope and a target");
        const int i = card_.effects++;
        put(number, indexed("EFFECTCODE", i), w[0]);
        put(number, indexed("EFFECTVALUE", i), w[1]);
        put(number, indexed("EFFECTSCOPE", i), w[2]);
        put(number, indexed("EFFECTTO", i), w[3]);
        // Hidden effects are never worded.
        if (w[0].rfind("SKILL-A", 0) == 0 || w[0] == "SKILL-C-MVPOINTS") return;
        // kValueSkills is not consulted here: SKILL-C-ATTACK needs no text as a skill, but as an
        // effect it needs SKILL-C-ATTACK_edesc. A target other than AVATAR must have a text of its
        // own.
        card_.textKeys.emplace_back(w[0] + "_edesc", number);
        if (w[3] != "AVATAR") card_.textKeys.emplace_back(w[3], number);
    }

    void trait(int number, const std::string& value) {
        const auto w = words(value);
        if (w.size() != 1) return problem(number, "TRAIT takes one code");
        put(number, indexed("TREATCODE", card_.traits++), w[0]);
        // Species and class traits need two texts, the plain key and the one ending in "_S"; other
        // traits need none.
        if (w[0].rfind("TRT-SPECIE-", 0) == 0 || w[0].rfind("TRT-CLASS-", 0) == 0) {
            card_.textKeys.emplace_back(w[0], number);
            card_.textKeys.emplace_back(w[0] + "_S", number);
        }
    }

    const CardSource::Texts& texts_;
    CardSource::Result& r_;
    Card card_;
    bool open_ = false;
};

}  // namespace

CardSource::Result CardSource::compile(std::string_view source, const Texts& texts) {
    Result result;
    Compiler compiler(texts, result);
    int number = 0;
    size_t start = 0;
    // The "<=" lets an empty source, or the empty piece after a final line feed, pass through once
    // as a blank line; the break then ends the loop.
    while (start <= source.size()) {
        const size_t end = source.find('\n', start);
        const size_t stop = end == std::string_view::npos ? source.size() : end;
        compiler.line(++number, source.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // No header follows the last card, so it is closed here, before the hash reads the catalogue.
    compiler.finish();
    // FNV-1a of the catalogue: the same catalogue always has the same version.
    uint64_t hash = 1469598103934665603ull;
    // Reading bytes as unsigned char keeps those above 127 from being sign-extended into the high
    // bits of the hash.
    for (unsigned char c : result.catalogue) hash = (hash ^ c) * 1099511628211ull;
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    result.version = std::string("3.") + hex + "\n";
    return result;
}

CardSource::Texts CardSource::packagedTexts() {
    Texts texts;
    for (const auto& file : embeddedCatalogue()) {
        // An entry with an empty text is left out, so it counts as missing when a card names it.
        for (const auto& entry : CatalogueParser::parse(file.text).entries)
            if (!entry.text.empty()) texts[entry.language].insert(entry.key);
    }
    return texts;
}

}  // namespace vh
