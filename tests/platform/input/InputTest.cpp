/*
 * Feeds made-up SDL events, or directly injected pointers and keys, into an input object and
 * checks what comes out once Update has run. The fixture gathers drag reports into one list that
 * grows through a test, so later checks index past the earlier reports. Mouse positions go in with
 * y down and come out with y up on a 540 by 960 screen. The drag component test works on the
 * shared input instance instead, and also steps an engine to get key headings delivered.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/DragReport.h"

#include "platform/core/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace bumpfall {
namespace {

// Records every drag report, on an input sized 540x960 as the default window.
struct InputTest : testing::Test {
    InputTest() {
        Screen::SetSize(540, 960);
        input.AddDragListener([this](const DragGesture& g) { drags.push_back(g); });
    }

    // A motion event carries no button, so the button argument counts for presses and releases
    // alone. The device id defaults to 0, an ordinary mouse; SDL_TOUCH_MOUSEID marks the mouse
    // events that SDL makes up from touches.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        input.HandleSdlEvent(e);
    }
    // Finger positions are fractions of the window, not pixels: (0.5, 0.25) is pixel (270, 240),
    // reported with y up as (270, 720).
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.HandleSdlEvent(e);
    }

    // Declared before the input, so it is built first and destroyed last.
    Engine engine;  // holds the screen the input is sized by
    Input input;
    std::vector<DragGesture> drags;
};

TEST_F(InputTest, MouseDragReportsStartAndCurrentWithYUp) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 900);
    Mouse(SDL_MOUSEMOTION, 150, 850);
    input.Update();
    // The press makes report 0 and the motion report 1. Their y values are 960 - 900 = 60 and 960
    // - 850 = 110.
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[1].phase, DragPhase::Move);
    EXPECT_EQ(drags[1].startPosition, Vector2(100, 60));
    EXPECT_EQ(drags[1].position, Vector2(150, 110));  // up and to the right: a heading of 45 degrees
    EXPECT_EQ(drags[1].pointerId, kMousePointerId);
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());

    Mouse(SDL_MOUSEBUTTONUP, 150, 850);
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 500);
    Mouse(SDL_MOUSEMOTION, 290, 500);
    input.Update();
    // One Update handles its queued events in order: report 2 ends the old drag, 3 is the new
    // press and 4 its move. The delta of 4 is 290 - 300 = -10.
    ASSERT_EQ(drags.size(), 5u);
    EXPECT_EQ(drags[2].phase, DragPhase::End);
    EXPECT_EQ(drags[4].startPosition, Vector2(300, 460));  // a new press starts a new drag
    EXPECT_EQ(drags[4].deltaPosition, Vector2(-10, 0));
}

TEST_F(InputTest, TouchesDragOnTheirOwnAndMouseCopiesOfTouchesAreIgnored) {
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    // SDL's mouse copy of the same touch. Were it counted, there would be four reports below
    // instead of two.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f);
    Mouse(SDL_MOUSEMOTION, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    input.Update();
    ASSERT_EQ(drags.size(), 2u);
    // SDL's finger id 77 is mapped to a small pointer id, here 0.
    EXPECT_EQ(drags[1].pointerId, 0);
    EXPECT_EQ(drags[1].startPosition, Vector2(270, 480));
    EXPECT_EQ(drags[1].position, Vector2(270, 720));
    Finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f);
    input.Update();
    EXPECT_EQ(drags.back().pointerId, 0);  // the lifted finger's id is free again
}

TEST_F(InputTest, OnlyThePrimaryButtonDrags) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    // The motion comes while the right button alone is held, so it must not start a drag either.
    Mouse(SDL_MOUSEMOTION, 50, 10);
    input.Update();
    EXPECT_TRUE(drags.empty());
    EXPECT_FALSE(input.GetPointerDown());
    ASSERT_EQ(input.PointerEvents().size(), 3u);  // the interface still sees the right button
    EXPECT_EQ(input.PointerEvents()[0].button, PointerButton::Right);
    EXPECT_EQ(input.PointerEvents()[2].pointerId, -2);
}

TEST_F(InputTest, InterfaceCompatibilityKeepsPressesOnWidgetsFromDragging) {
    input.SetOverInterfaceTest([](Vector2 p) { return p.y < 100; });
    input.uiCompatibility = true;
    // Where a pointer goes down decides for its whole gesture: pointer 0 starts at y 50, inside
    // the interface area, and its move out to y 500 still reports nothing. Pointer 1 starts
    // outside, and its press is the single report.
    input.InjectPointer({0, PointerButton::Left, PointerPhase::Down, {10, 50}});
    input.InjectPointer({0, PointerButton::Left, PointerPhase::Move, {10, 500}});
    input.InjectPointer({1, PointerButton::Left, PointerPhase::Down, {10, 500}});
    input.Update();
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].pointerId, 1);
}

TEST_F(InputTest, ArrowsAndWasdGiveAHeadingAndSpaceIsPressedOnce) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // No key-up is sent, so all three keys stay held through both updates.
    for (SDL_Keycode k : {SDLK_w, SDLK_RIGHT, SDLK_SPACE}) {
        e.key.keysym.sym = k;
        input.HandleSdlEvent(e);
    }
    input.Update();
    // W supplies the y and the right arrow the x. The heading is not normalized, so a diagonal is
    // (1, 1).
    EXPECT_EQ(input.KeyHeading(), Vector2(1, 1));
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    // A second Update without new events ends the pressed-this-frame state but keeps the held
    // state.
    input.Update();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
}

TEST(DragReportTest, ForwardsDragMovesAndKeyHeadingsWhileActive) {
    Engine engine;
    // The component listens to the shared instance, so the events have to be injected there.
    Input& input = Input::Instance();
    GameObject* fighter = GameObject::Create("Player");
    std::vector<DragGesture> got;
    fighter->AddComponent<DragReport>()->onDrag = [&](const DragGesture& g) { got.push_back(g); };
    input.InjectPointer({0, PointerButton::Left, PointerPhase::Down, {100, 100}});
    input.InjectPointer({0, PointerButton::Left, PointerPhase::Move, {150, 150}});
    input.InjectPointer({0, PointerButton::Left, PointerPhase::Up, {150, 150}});
    input.Update();
    ASSERT_EQ(got.size(), 1u);  // the move, not the press or the release
    EXPECT_EQ(got[0].position - got[0].startPosition, Vector2(50, 50));

    input.InjectKey(Key::Left, true);
    input.Update();
    // The pointer move above arrived with Update alone; the key heading is checked after a frame
    // step as well.
    engine.StepFrame(0.02f);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].pointerId, kKeyboardPointerId);
    EXPECT_LT(got[1].position.x, 0);  // a heading to the left
    EXPECT_EQ(got[1].position.y, 0);

    // The left key is still held here, so the unchanged count covers key headings as well as
    // drags.
    fighter->SetActive(false);  // hidden fighters do not steer
    input.InjectPointer({0, PointerButton::Left, PointerPhase::Down, {0, 0}});
    input.InjectPointer({0, PointerButton::Left, PointerPhase::Move, {10, 0}});
    input.Update();
    engine.StepFrame(0.02f);
    EXPECT_EQ(got.size(), 2u);
    // Key and pointer are let go so that the shared input keeps nothing held after this test.
    input.InjectKey(Key::Left, false);
    input.InjectPointer({0, PointerButton::Left, PointerPhase::Up, {10, 0}});
    input.Update();
}

}  // namespace
}  // namespace bumpfall
