#pragma once

#include <cstdint>

#include "platform/classic/BitmapData.h"

namespace vh {

// A drop shadow of the classic layer, in stage pixels: the object's alpha,
// blurred, strengthened, coloured and offset, drawn under the object. With
// distance 0 and a strong short blur it makes the dark halo that keeps light
// text readable on any background.
struct DropShadowFilter {
    float distance = 4;
    float angle = 45;  // degrees
    uint32_t color = 0x000000;
    float alpha = 1;
    float blurX = 4, blurY = 4;
    float strength = 1;
    int quality = 1;
    // The shadow alone, without the object.
    bool hideObject = false;
};

// The shadow of a premultiplied layer, the same size as the layer.
BitmapData makeDropShadow(const BitmapData& layer, const DropShadowFilter& filter);

}  // namespace vh
