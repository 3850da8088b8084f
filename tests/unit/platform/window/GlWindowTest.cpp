/*
 * Opens real SDL windows with an OpenGL ES context, reads back cleared pixels, and pushes SDL
 * events to see which callbacks they reach. The GL calls need the context of a window that is
 * still open, so each test keeps its window in scope. SDL has one event queue for the process, so
 * the event tests first drain what opening the window queued and reset their records.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "platform/window/GlWindow.h"
#include "platform/window/SdlEvents.h"

namespace vh {
namespace {

// Reads one pixel as RGBA bytes from the current context, with y counted from the bottom. Call it
// before present, as a buffer swap may leave the back buffer undefined.
std::array<unsigned char, 4> pixelAt(int x, int y) {
    std::array<unsigned char, 4> px{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

TEST(GlWindow, OpensAnEs3ContextOfTheAskedSizeAndClears) {
    std::string error;
    auto window = GlWindow::open({"test", 320, 200, false}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->width(), 320);
    EXPECT_EQ(window->height(), 200);
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    EXPECT_GE(major, 3);
    // rfind from position 0 can match only at the start, so a result of 0 means the version string
    // begins with this prefix.
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).rfind("OpenGL ES", 0),
        0u);

    window->clear(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(pixelAt(10, 10), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    window->clear(0.0f, 0.0f, 0.0f);
    // This is the far corner of a 320 by 200 window, so the clear has to cover the full area.
    EXPECT_EQ(pixelAt(319, 199), (std::array<unsigned char, 4>{0, 0, 0, 255}));
    window->present();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlWindow, ClosesCleanlyAndOpensAgainWithFullScreen) {
    std::string error;
    // Each window is destroyed at the end of its pass, before the next one opens.
    for (bool fullscreen : {false, true, false}) {
        auto window = GlWindow::open({"test", 640, 480, fullscreen}, error);
        ASSERT_TRUE(window) << error;
        EXPECT_GT(window->width(), 0);
        window->clear(0.0f, 0.0f, 0.0f);
        window->present();
    }
}

TEST(SdlEvents, QuitReachesTheAppOnceAndEveryEventReachesTheInputLayer) {
    std::string error;
    auto window = GlWindow::open({"test", 64, 64, false}, error);
    ASSERT_TRUE(window) << error;
    int quits = 0;
    std::vector<Uint32> seen;
    SdlEvents events({[&] { ++quits; }, nullptr, nullptr});
    events.setInputHandler([&](const SDL_Event& e) { seen.push_back(e.type); });
    events.pumpEvents();  // whatever opening the window queued
    quits = 0;
    seen.clear();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    SDL_PushEvent(&e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    events.pumpEvents();
    // The second pump finds no new events, so a quit reported again would raise the count to 2.
    events.pumpEvents();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_KEYDOWN, SDL_QUIT}));
}

TEST(SdlEvents, TheBackgroundIsAHiddenWindowNotAnotherWindowInFront) {
    std::string error;
    auto window = GlWindow::open({"test", 64, 64, false}, error);
    ASSERT_TRUE(window) << error;
    std::vector<std::string> told;
    SdlEvents events(
        {nullptr, [&] { told.push_back("activate"); }, [&] { told.push_back("deactivate"); }});
    events.pumpEvents();  // whatever opening the window queued
    told.clear();
    auto send = [](Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN);
    send(SDL_APP_WILLENTERBACKGROUND);
    send(SDL_APP_DIDENTERFOREGROUND);
    events.pumpEvents();
    // The focus changes add nothing. Minimized and hidden together give one deactivate, restored
    // and shown one activate, and the two app events give the last pair.
    EXPECT_EQ(told, (std::vector<std::string>{"deactivate", "activate", "deactivate", "activate"}));
}

}  // namespace
}  // namespace vh
