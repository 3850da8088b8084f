#pragma once

#include <memory>

#include "app/App.h"
#include "core/Vorhast.h"
#include "core/prefs/VHPreferences.h"
#include "platform/classic/ClassicLayer.h"
#include "platform/classic/ClassicPresenter.h"
#include "platform/classic/InputField.h"
#include "platform/input/PointerRouter.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TcpConnection.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"

union SDL_Event;

namespace vh {
class SystemServices;
}

namespace vh {

// The game on top of the running App: the application object on the classic
// layer, its GPU layer on the window's GL context, the real services, and
// each frame's drawing (the GPU layer, then the classic layer composed on the
// CPU above it). Build it with the window's context current.
class ClientScene {
  public:
    struct Services {
        std::shared_ptr<TcpFactory> tcp;
        std::shared_ptr<HttpClient> http;
        std::shared_ptr<PreferenceStore> preferences;
        // The protected store of the remembered password; without one the
        // password is kept for the run only.
        std::shared_ptr<CredentialStore> credentials;
        // Effects and music; without them the client is silent.
        std::shared_ptr<Audio> audio;
        std::shared_ptr<MusicTracks> music;
        // The device: its language, the browser, quitting. Without one the
        // options' web buttons and Exit do nothing.
        std::shared_ptr<SystemServices> system;
    };

    ClientScene(App& app, int windowW, int windowH, Services services);
    ~ClientScene();
    ClientScene(const ClientScene&) = delete;
    ClientScene& operator=(const ClientScene&) = delete;

    Vorhast& vorhast() { return *vorhast_; }
    // Gives one SDL event to the pointer and key input.
    void input(const SDL_Event& e);
    // One frame: the start-up's frame count, then the two layers.
    void draw();

  private:
    App& app_;
    int windowW_, windowH_;
    Services services_;
    std::shared_ptr<GlDevice> device_;
    GlRenderer renderer_;
    ClassicLayer classic_;
    // Keyboard focus of the classic layer's input fields, with the platform's
    // text input (on-screen keyboard, accented letters) and clipboard.
    std::shared_ptr<FocusManager> focus_;
    PointerRouter router_;
    // The composed classic layer as the top of the frame.
    ClassicPresenter presenter_;
    // Declared before the application object, which reads it to its end.
    std::unique_ptr<VHPreferences> preferences_;
    std::shared_ptr<Vorhast> vorhast_;
    std::weak_ptr<Stage> routedGpuStage_;
};

}  // namespace vh
