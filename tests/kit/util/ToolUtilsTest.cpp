/*
 * Checks a set of small helpers: delayed calls tied to an owner component, Unix timestamps, the
 * parsing of separated integers, and event triggers added to a button. Time moves only when a test
 * steps the engine, so delays are measured in exact frames. Most of the cases are about edges,
 * such as cancelled owners, missing actions, empty pieces and numbers just out of range.
 */
#include "util/ToolUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestScene.h"
#include "util/ParseErrors.h"

namespace bumpfall {
namespace {

using namespace std::chrono_literals;

// An empty component, there to give the delayed routines an owner.
struct Owner : Component {};

// A delay of 0.1 s started at time 0, with something done to its owner at 0.05 s; frames of 0.01 s.
TEST(ToolUtilsTest, DelayFunctionRunsOnceWhenDueUnlessItsOwnerCancels) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture and get what they act on
        // as arguments.
        void (*at005)(GameObject&, Owner&, RoutineHandle);
        int runs;
    };
    const Case cases[] = {
        {"untouched", [](GameObject&, Owner&, RoutineHandle) {}, 1},
        {"deactivated, then active again",
         [](GameObject& go, Owner&, RoutineHandle) {
             // Deactivation ends the routine for good: switching the object on again in the same
             // frame does not bring it back.
             go.SetActive(false);
             go.SetActive(true);
         },
         0},
        {"destroyed", [](GameObject& go, Owner&, RoutineHandle) { Object::Destroy(&go); }, 0},
        {"all routines stopped", [](GameObject&, Owner& owner, RoutineHandle) { owner.StopAllRoutines(); },
         0},
        {"handle stopped", [](GameObject&, Owner& owner, RoutineHandle handle) { owner.StopRoutine(handle); },
         0},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps objects and routines of one from reaching the next.
        Engine engine;
        GameObject* go = GameObject::Create("owner");
        Owner* owner = go->AddComponent<Owner>();
        int runs = 0;
        const RoutineHandle handle = ToolUtils::DelayFunction(
            owner, [&] { ++runs; }, 0.1f);
        // 30 frames are 0.3 s, three times the delay, which leaves time for a wrong second run to
        // show.
        for (int frame = 1; frame <= 30; ++frame) {
            engine.StepFrame(0.01f);
            // The fifth frame ends at 5 * 0.01 = 0.05 s, halfway through the delay.
            if (frame == 5) {
                c.at005(*go, *owner, handle);
            }
        }
        EXPECT_EQ(runs, c.runs) << c.name;
    }
}

TEST(ToolUtilsTest, DelayFunctionOfZeroRunsInTheNextFrameAndAMissingActionDoesNothing) {
    Engine engine;
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    int runs = 0;
    ToolUtils::DelayFunction(
        owner, [&] { ++runs; }, 0.0f);
    ToolUtils::DelayFunction(owner, nullptr, -1.0f);
    // Even a delay of zero does not run the action inside the call itself.
    EXPECT_EQ(runs, 0);
    engine.StepFrame(0.01f);
    EXPECT_EQ(runs, 1);
    engine.StepFrame(0.01f);
    EXPECT_EQ(runs, 1);
}

TEST(ToolUtilsTest, UnixTimestampCutsOffTheFraction) {
    const std::chrono::system_clock::time_point epoch{};
    EXPECT_EQ(ToolUtils::UnixTimestampSeconds(epoch), 0);
    EXPECT_EQ(ToolUtils::UnixTimestampSeconds(epoch + 1900ms), 1);
    EXPECT_EQ(ToolUtils::UnixTimestampSeconds(epoch + 1766448000s + 999ms), 1766448000);
    // The cut is towards zero: -1.5 s gives -1, where rounding down would give -2.
    EXPECT_EQ(ToolUtils::UnixTimestampSeconds(epoch - 1500ms), -1);
}

TEST(ToolUtilsTest, SplitStringToArrayIntParsesEachPiece) {
    struct Case {
        std::string text;
        char seperator;
        std::vector<std::int32_t> expected;
    };
    // Empty pieces are skipped, so "5..4" gives two numbers and "..." none. White space around a
    // number, a plus sign and leading zeros are accepted, and both ends of the 32-bit range still
    // fit.
    const Case cases[] = {
        {"5.4", '.', {5, 4}},
        {"5..4", '.', {5, 4}},
        {"", '.', {}},
        {"...", '.', {}},
        {" 7 .-2", '.', {7, -2}},
        {"+1.\t3\n", '.', {1, 3}},
        {"123", ',', {123}},
        {"2147483647,-2147483648,007", ',', {2147483647, -2147483648, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolUtils::SplitStringToArrayInt(c.text, c.seperator), c.expected) << '"' << c.text << '"';
    }
}

TEST(ToolUtilsTest, SplitStringToArrayIntRaisesFormatAndOverflowErrors) {
    // A piece holding just a space, as in "5. .4", is not empty and so fails. "4,5" is a single
    // piece here because the separator is a point.
    for (const char* text : {"5.a", "5. .4", "1-", "- 1", "+", "3e2", "0x10", "4,5"}) {
        EXPECT_THROW(ToolUtils::SplitStringToArrayInt(text, '.'), FormatException) << text;
    }
    // The first two are one step beyond the 32-bit range. In the third the point separates, so the
    // digits after it are a whole number that is too large, not a fraction.
    for (const char* text : {"2147483648", "-2147483649", "1.99999999999999999999999"}) {
        EXPECT_THROW(ToolUtils::SplitStringToArrayInt(text, '.'), OverflowException) << text;
    }
}

TEST(ToolUtilsTest, AddTriggersEventsAddsANewTriggerEachTime) {
    testing_ui::UiTestScene scene;
    GameObject* go = scene.Panel("Skill", {0.5f, 0.5f}, {200, 200});
    auto* button = go->AddComponent<Button>();
    std::vector<std::string> calls;
    EventTrigger* first = ToolUtils::AddTriggersEvents(button, EventTriggerType::PointerDown,
                                                       [&](PointerEventData&) { calls.push_back("first"); });
    EventTrigger* second = ToolUtils::AddTriggersEvents(
        button, EventTriggerType::PointerDown, [&](PointerEventData&) { calls.push_back("second"); });
    // With no action the component is still added and returned, but its trigger list stays empty.
    EventTrigger* empty = ToolUtils::AddTriggersEvents(button, EventTriggerType::PointerUp, nullptr);
    EXPECT_NE(first, second);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->triggers.empty());
    // Each call adds its own component instead of sharing one, the call without an action
    // included.
    EXPECT_EQ(go->GetComponents<EventTrigger>().size(), 3u);
    EXPECT_EQ(ToolUtils::AddTriggersEvents(nullptr, EventTriggerType::PointerDown, nullptr), nullptr);
    scene.Frames(1);
    Input::Instance().InjectPointer({0, PointerButton::Left, PointerPhase::Down, {270, 480}});
    scene.Frames(1);
    // One press reaches both triggers, in the order in which they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));  // on the press
}

}  // namespace
}  // namespace bumpfall
