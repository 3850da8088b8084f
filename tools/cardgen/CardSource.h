#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vh {

// Turns the reviewable card source (assets/cards/cards.txt) into the
// catalogue the client downloads. The source is blocks of lines:
//
//   [CRE-GREYWOLF]
//   TYPE: 3
//   NAME.en: Grey Wolf
//   SKILL: SKILL-C-ATTACK 3
//   EFFECT: SKILL-C-ATTACK -1 ENEMIES AVATAR
//   TRAIT: TRT-SPECIE-WOLF
//
// "KEY: value" sets a key as written; SKILL, EFFECT and TRAIT lines append
// the next index of SKILLCODE/SKILLVALUE, EFFECTCODE/VALUE/SCOPE/TO and
// TREATCODE; "#" starts a comment line. The catalogue's line format cannot
// carry ",", "=" or a line feed in a value, and every text-table key a card
// names must have an English and a Spanish text, so both are refused rather
// than shipped as a card that silently reads wrong.
class CardSource {
  public:
    struct Problem {
        int line = 0;
        std::string message;
    };
    struct Result {
        // One catalogue line per card, in source order, each ending in "\n".
        std::string catalogue;
        // The version text: changes whenever the catalogue does.
        std::string version;
        int cards = 0;
        std::vector<Problem> problems;
    };
    // Keys of the text table that have a text in that language.
    using Texts = std::map<std::string, std::set<std::string>>;

    static Result compile(std::string_view source, const Texts& texts);
    // The texts of the packaged text table, by language ("en", "es").
    static Texts packagedTexts();
};

}  // namespace vh
