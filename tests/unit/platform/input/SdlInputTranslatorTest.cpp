/*
 * Feeds hand-made SDL events to the translator and checks the pointer and key input that comes
 * out. The first test looks at single translations, where an empty result means that the event is
 * dropped. The second sends events through to a PointerRouter with a stage on it, and checks that
 * losing the window's focus ends a press.
 */
#include <gtest/gtest.h>

#include <SDL_touch.h>

#include <cstdint>

#include "platform/input/SdlInputTranslator.h"

namespace vh {
namespace {

TEST(SdlInputTranslator, MouseAndFingersBecomeOneStream) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 30;
    down.button.y = 40;
    auto p = SdlInputTranslator::pointer(down, 800, 600);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, PointerInput::Kind::Down);
    EXPECT_EQ(p->id, 0);
    EXPECT_EQ(p->position.x, 30);

    // SDL's mouse copy of a touch, and other buttons, are dropped.
    SDL_Event copy = down;
    copy.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(SdlInputTranslator::pointer(copy, 800, 600));
    SDL_Event right = down;
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(SdlInputTranslator::pointer(right, 800, 600));

    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    // Zero is the id that mouse input carries, so this finger must be given another one.
    finger.tfinger.fingerId = 0;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    p = SdlInputTranslator::pointer(finger, 800, 600);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, PointerInput::Kind::Move);
    EXPECT_NE(p->id, 0);  // never mistaken for the mouse
    // SDL gives finger positions as fractions of the window: 0.5 * 800 = 400 and 0.25 * 600 = 150.
    EXPECT_EQ(p->position.x, 400);
    EXPECT_EQ(p->position.y, 150);
    // Whatever number the device gives a finger, even the extremes.
    for (SDL_FingerID id : {INT64_MIN, int64_t{-1}, INT64_MAX}) {
        SCOPED_TRACE(id);
        // Merely adding one to the device's number would turn -1 into the mouse's 0 and overflow
        // at INT64_MAX.
        finger.tfinger.fingerId = id;
        p = SdlInputTranslator::pointer(finger, 800, 600);
        ASSERT_TRUE(p);
        EXPECT_NE(p->id, 0);
    }

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    EXPECT_EQ(SdlInputTranslator::key(key)->keyCode, SDLK_RETURN);
    key.type = SDL_KEYUP;
    EXPECT_FALSE(SdlInputTranslator::key(key));
}

TEST(SdlInputTranslator, LosingTheFrontCancelsAHeldPointer) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    PointerRouter router;
    auto stage = std::make_shared<Stage>(100, 100);
    router.setClassicStage(stage);
    int releases = 0;
    stage->addListener(EventType::PointerRelease, [&](Event&) { ++releases; });
    // The press has to come first, as a cancel with nothing held releases nothing.
    EXPECT_TRUE(SdlInputTranslator::deliver(down, 800, 600, router));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(SdlInputTranslator::deliver(focus, 800, 600, router));
    EXPECT_EQ(releases, 1);
    SDL_Event other{};
    other.type = SDL_USEREVENT;
    // The result tells whether the event was used, so an unrelated one gives false.
    EXPECT_FALSE(SdlInputTranslator::deliver(other, 800, 600, router));
}

}  // namespace
}  // namespace vh
