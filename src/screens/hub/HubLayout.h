#pragma once

#include <array>
#include <span>
#include <string>

#include "platform/text/TextFormat.h"
#include "screens/hub/VHRooms.h"

namespace vh {
class Vorhast;
}

namespace vh::hub {

// One building of the city: its tappable region on the city picture (design
// units from the picture's top-left corner) and its label, a banner with
// the building's name that lies `above` units over it.
struct Hotspot {
    VHRooms::Spot spot;
    const char* field;
    float x, y, w, h;
    const char* banner;
    float bannerW;
    const char* text;
    const char* key;
    float above;
    void (VHRooms::*handler)();
};

// One button a building reveals, with its label and the label's banner; its
// place is on the city picture, like the buildings'.
struct SubButton {
    VHRooms::Spot spot;
    const char* field;
    const char* text;
    const char* banner;
    float x, y, w, h;
    const char* up;
    const char* down;
    // Packaged pictures rather than content pictures.
    bool packaged;
    const char* key;
    void (VHRooms::*handler)();
};

// One button of the bottom bar with its label, placed from the Guide
// button's left edge.
struct BarButton {
    const char* field;
    const char* text;
    float left;
    float lower;
    const char* up;
    const char* down;
    const char* key;
    void (VHRooms::*handler)();
};

std::span<const Hotspot> hotspots();
std::span<const SubButton> subButtons();
std::span<const BarButton> barButtons();
const Hotspot& hotspot(VHRooms::Spot spot);

// The buildings whose labels the fold shows again.
inline constexpr std::array<VHRooms::Spot, 5> kFoldedLabels = {
    VHRooms::Spot::Home, VHRooms::Spot::Market, VHRooms::Spot::Duels, VHRooms::Spot::Kingdoms,
    VHRooms::Spot::Rankings};

// Sizes of the bars, design units.
inline constexpr float kTopButton = 35;
inline constexpr float kBarButton = 40;
inline constexpr float kBarButtonRise = 13;
inline constexpr float kGuideFromRight = 80;
inline constexpr float kFrameW = 143;
inline constexpr float kFrameH = 80;
inline constexpr float kFrameLeft = 75;
inline constexpr float kBannerH = 27;
// The widest a revealed button's label may be, so two never meet.
inline constexpr float kSubLabelW = 48;

}  // namespace vh::hub
