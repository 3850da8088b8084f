#pragma once

#include <memory>
#include <string>

#include "core/Vorhast.h"

namespace vh {

class FrameLoop;
class Stage;

// Everything the client is built from. The running binary, the screen tests
// and the gl tests fill it with their own platform (real or headless), and
// assembleClient wires it the one way the client is wired.
struct ClientParts {
    FrameLoop& loop;
    const Clock& clock;
    // Polled by the loop when they are pollable (the headless and the real
    // socket factories and HTTP clients are).
    std::shared_ptr<TcpFactory> tcp;
    std::shared_ptr<HttpClient> http;
    VorhastScreenPlatform platform;
    // The packaged files (the build's assets folder in a development run):
    // the bitmap fonts of the GPU layer are read from its "fonts" folder.
    std::string assetDir;
};

// Builds the application object on these parts, gives the frame loop the
// client's turn and the services' polls, and places the client on the
// classic stage, which starts it. The class-wide state of the GPU fonts,
// the GPU scaling and the particle effects starts anew with it. The loop
// holds everything weakly: the client and the services are the caller's to
// keep.
std::shared_ptr<Vorhast> assembleClient(ClientParts parts, Stage& stage);

}  // namespace vh
