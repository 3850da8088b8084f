#pragma once

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace vh::test {

// A device screen the layout tests open the screens on.
struct Device {
    const char* what;
    float w, h;
    bool phone;
};

// Phone, tablet and desktop sizes, on both sides of the 1.6 ratio cap and of
// the 520-pixel quality line, portrait reports included.
inline constexpr Device kLayoutDevices[] = {
    {"phone 16:9", 960, 540, true},     {"phone portrait", 480, 800, true},
    {"phone 519 high", 830, 519, true}, {"phone 520 high", 832, 520, true},
    {"small phone", 480, 320, true},    {"tablet 4:3", 1024, 768, true},
    {"tablet 1.6", 1280, 800, true},    {"desktop 16:9", 1920, 1080, false},
    {"desktop 4:3", 800, 600, false},   {"desktop wide", 2560, 1080, false},
};

// The sizes and languages the gl tests save a screen's pictures at: a
// phone's and a desktop's, each in both languages.
struct PictureDevice {
    const char* name;
    int w;
    int h;
    bool phone;
};
inline constexpr PictureDevice kPictureDevices[] = {{"phone", 960, 540, true},
                                                    {"desktop", 1920, 1080, false}};
inline constexpr const char* kPictureLanguages[] = {"en", "es"};

// Calls `shoot(device, language, suffix)` at each of `devices` in both
// languages, a failure traced to the picture; `suffix` ends the names of the
// pictures saved there.
template <class Devices, class F>
void forEachPicture(const Devices& devices, F shoot) {
    for (const auto& d : devices) {
        for (const char* language : kPictureLanguages) {
            const std::string suffix = std::string("_") + d.name + "_" + language + ".png";
            SCOPED_TRACE(suffix);
            shoot(d, language, suffix);
        }
    }
}
template <class F>
void forEachPicture(F shoot) {
    forEachPicture(kPictureDevices, std::move(shoot));
}

}  // namespace vh::test
