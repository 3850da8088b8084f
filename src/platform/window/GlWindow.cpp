/*
 * Opens an SDL window with an OpenGL ES 3.0 context and offers its size, clearing and buffer swap.
 * open() builds the parts in a fixed order inside a Handles object, and a GlWindow exists only
 * once all of them do. Each early return fills error and destroys the local Handles, which
 * releases whatever was already made.
 */
#include "platform/window/GlWindow.h"

#include <GLES3/gl3.h>

#include "platform/window/SdlHandles.h"
#include "platform/window/VideoDriverChoice.h"

namespace vh {

struct GlWindow::Handles {
    // Declared in the order they are made, so they are released in reverse.
    SdlVideo video;
    SdlWindowPtr window;
    SdlGlContextPtr context;
};

std::unique_ptr<GlWindow> GlWindow::open(const WindowOptions& options, std::string& error) {
    auto h = std::make_unique<Handles>();
    if (!h->video.ok()) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // Asked after the video system has started, because SDL has no current driver to name before
    // that.
    if (auto refusal = VideoDriverChoice::refusal(SDL_GetCurrentVideoDriver(),
                                                  SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        error = *refusal;
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (options.fullscreen) {
        // This mode takes the desktop's size, so the width and height in options do not decide the
        // size on screen.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    h->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags));
    if (!h->window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    // Creating the context also makes it current, which the swap interval call below and later GL
    // calls depend on.
    h->context.reset(SDL_GL_CreateContext(h->window.get()));
    if (!h->context) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // The frame loop paces itself and sleeps; a swap that waits for the
    // display would block the loop on top of that.
    SDL_GL_SetSwapInterval(0);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<GlWindow>(new GlWindow(std::move(h)));
}

GlWindow::GlWindow(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

// Defaulted here, where Handles is a complete type, as the unique_ptr needs in order to delete it.
GlWindow::~GlWindow() = default;

int GlWindow::width() const {
    int w = 0;
    SDL_GL_GetDrawableSize(handles_->window.get(), &w, nullptr);
    return w;
}

int GlWindow::height() const {
    int h = 0;
    SDL_GL_GetDrawableSize(handles_->window.get(), nullptr, &h);
    return h;
}

void GlWindow::clear(float r, float g, float b) {
    // Set on every clear, so a resized window is drawn at its new size from the next frame on.
    glViewport(0, 0, width(), height());
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlWindow::present() {
    SDL_GL_SwapWindow(handles_->window.get());
}

}  // namespace vh
