#pragma once

#include <cstdint>
#include <string>

#include "cards/CardDefinition.h"

namespace vh {

// Card pictures drawn as SVG from the card's own record: a template per
// type, a trim per rarity band, plated places where the card view draws its
// values, badge, name and description, and an illustration composed from
// the code (the seed), the species and the type. No text is drawn: the card
// view lays every word and number over the picture.
class CardArt {
  public:
    // The picture's space: the 89 x 118 card units it covers on the face.
    static constexpr int kWidth = 89;
    static constexpr int kHeight = 118;
    // The card back's space: the whole card.
    static constexpr int kBackWidth = 95;
    static constexpr int kBackHeight = 122;

    static std::string face(const CardDefinition& card);
    // A back of that hue (degrees), or of the code's seeded hue when negative.
    static std::string back(const std::string& code, double hue = -1);
    // The face of a card the catalogue lacks, and the empty slot.
    static std::string unknownFace();
    static std::string noneFace();

    // 0 common (1-3), 1 uncommon and rare (4-6), 2 very rare (7-8),
    // 3 legendary (9); -1 without a rarity.
    static int rarityBand(const CardDefinition& card);
    static uint64_t seedOf(const std::string& code);
};

}  // namespace vh
