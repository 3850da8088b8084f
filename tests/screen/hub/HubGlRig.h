#pragma once

#include <string>

#include "core/Vorhast.h"
#include "screens/ScreenTable.h"
#include "support/MediaClientRig.h"

namespace vh::test {

// The whole client with every registered screen and its media on the
// build's files, and a world connection whose session has come.
struct HubGlRig : MediaClientRig {
    HubGlRig(int width, int height, bool phone, const char* language, const std::string& tag)
        : MediaClientRig(width, height, tag) {
        VorhastScreenPlatform p;
        p.flags.isFash = !phone;
        p.flags.isAndroid = phone;
        p.deviceLanguage = language;
        addAllScreens(p.screens);
        startMedia(std::move(p));
        enterWorld();
    }
    // Frames at the client's pace.
    void settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            clock.advance(33);
            loop.step();
        }
    }
    // One message from the world server, then frames for it to show.
    void send(const std::string& message) {
        tcp->last()->pushData(message + "@#@");
        settle();
    }
};

}  // namespace vh::test
