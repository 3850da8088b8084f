#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vh {

// The calls the screen switcher and the base screens make into parts of the
// client that other modules build (picture and texture caches, the GPU
// animation clock, the compact chat, sounds). Each may be left empty; an
// empty seam does nothing.
struct ScreenSeams {
    // Empties the GPU texture cache, cuts the classic picture cache to its
    // limit, empties the compressed-texture cache; called in that order.
    std::function<void()> flushTextures;
    std::function<void()> flushImages;
    std::function<void()> flushPackedTextures;
    // Stops and drops every tween, delayed call and emitter of the GPU layer.
    std::function<void()> stopGpuAnimations;
    // Asks the runtime to give released memory back.
    std::function<void()> reclaimMemory;
    // Puts the compact chat back on top of the classic layer.
    std::function<void()> bringUpSimpleChat;
    // Plays a named sound effect.
    std::function<void(std::string_view)> playSound;
    // Stops the music (the phone builds do it when sent to the background).
    std::function<void()> stopMusic;
    // Resets the GPU layer's bitmap fonts after a new context.
    std::function<void()> resetFonts;
    // Pictures still loading in the classic and the GPU layer (the loading
    // indicator of the builds that have one).
    std::function<int()> pendingImages;
    std::function<int()> pendingImagesEx;
    // A text of the text table by key.
    std::function<std::string(std::string_view)> getNlsString;
};

}  // namespace vh
