#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/ClientScene.h"
#include "app/DeferredServices.h"
#include "app/LateServices.h"
#include "core/Vorhast.h"
#include "core/prefs/VHPreferences.h"
#include "core/sound/MusicTracks.h"
#include "core/stage/BuildFlags.h"
#include "core/stage/InstallerWindow.h"
#include "core/stage/VorhastSetStage.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/SocketTcp.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Sleeper.h"
#include "platform/storage/DiskFileStore.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/MemoryCredentialStore.h"
#include "platform/system/SdlOrientation.h"
#include "platform/system/SdlSystem.h"
#include "platform/window/GlWindow.h"
#include "platform/window/SdlEvents.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    vh::AppOptionsResult parsed = vh::parseAppOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "vorhast: %s\n", parsed.error.c_str());
        return 2;
    }
    const vh::AppOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(vh::appUsage().c_str(), stdout);
        return 0;
    }

    const vh::BuildSettings flags;
    auto folders =
        vh::DiskFileStore::applicationFolders(vh::build::kBuildAssetDir, "Vorhast", "Vorhast");
    std::shared_ptr<vh::PreferenceStore> preferences =
        std::make_shared<vh::FilePreferenceStore>(folders.storage, "Vorhast");

    // The phones fix the allowed orientations when the window is made.
    vh::SdlOrientation orientation;
    vh::VorhastSetStage::applyFor(flags.isIOS, orientation);

    vh::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    std::string error;
    std::unique_ptr<vh::GlWindow> window = vh::GlWindow::open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "vorhast: %s\n", error.c_str());
        return 1;
    }

    int windowW = window->width();
    int windowH = window->height();
    if (flags.isInstaller) {
        // The installer's window follows the player's choice of resolution,
        // not the command line.
        vh::SdlSystem system(SDL_GL_GetCurrentWindow());
        auto size = vh::InstallerWindow::apply(
            system, vh::VHPreferences(preferences, nullptr).getPreference("so.data.resol"));
        windowW = size.width;
        windowH = size.height;
    }

    vh::App app(options, {std::make_unique<vh::SystemClock>(),
                          std::make_unique<vh::ThreadSleeper>(), std::move(window)});
    vh::ClientScene::Services services;
    services.tcp = std::make_shared<vh::SocketTcpFactory>();
    // The HTTP library's set-up and the sound device wait for the frame
    // after the first, unless something asks for them sooner.
    auto http = std::make_shared<vh::DeferredHttpClient>([]() -> std::shared_ptr<vh::HttpClient> {
        std::string why;
        if (const vh::LateServiceMakers* makers = vh::lateServiceMakers(why)) return makers->http();
        // Nothing can be downloaded; every request fails as with no network.
        std::fprintf(stderr, "vorhast: no HTTP: %s\n", why.c_str());
        return std::make_shared<vh::HeadlessHttpClient>();
    });
    app.afterFirstFrame([http] { http->make(); });
    services.http = http;
    services.preferences = std::move(preferences);
    // The remembered password lives in the desktop keyring, never in the
    // preference file.
    auto credentials =
        std::make_shared<vh::DeferredCredentialStore>([]() -> std::shared_ptr<vh::CredentialStore> {
            std::string why;
            if (const vh::LateServiceMakers* makers = vh::lateServiceMakers(why))
                return makers->credentials();
            std::fprintf(stderr, "vorhast: no keyring: %s\n", why.c_str());
            auto none = std::make_shared<vh::MemoryCredentialStore>();
            none->setAvailable(false);
            return none;
        });
    app.afterFirstFrame([credentials] { credentials->make(); });
    services.credentials = credentials;
    // "Remember me" switched off just before quitting must still forget the
    // password; a keyring that hangs does not keep the client from leaving.
    app.beforeExit([credentials] { credentials->completePending(std::chrono::seconds(3)); });
    // The game's sounds from the packaged files: the effects decoded once
    // when the audio is made, a track read when an ambient chooses it.
    auto packaged = std::make_shared<vh::DiskFileStore>(folders);
    auto audio = std::make_shared<vh::DeferredAudio>([packaged]() -> std::shared_ptr<vh::Audio> {
        std::string why;
        if (const vh::LateServiceMakers* makers = vh::lateServiceMakers(why))
            return makers->audio(*packaged);
        std::fprintf(stderr, "vorhast: no sound: %s\n", why.c_str());
        return std::make_shared<vh::RecordingAudio>();
    });
    app.afterFirstFrame([audio] { audio->make(); });
    services.audio = audio;
    services.music = std::make_shared<vh::PackagedMusicTracks>(*packaged);
    services.system = std::make_shared<vh::SdlSystem>(SDL_GL_GetCurrentWindow());
    vh::ClientScene scene(app, windowW, windowH, std::move(services));

    vh::AppEvents handlers = app.events();
    handlers.onActivate = [&scene] { scene.vorhast().onActivate(); };
    handlers.onDeactivate = [&scene] { scene.vorhast().onDeactivate(); };
    auto events = std::make_shared<vh::SdlEvents>(handlers);
    events->setInputHandler([&scene](const SDL_Event& e) { scene.input(e); });
    app.setEventSource(events);
    int status = app.run();
    return status;
}
