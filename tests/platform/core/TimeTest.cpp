/*
 * Checks the engine's clocks. The table-driven test steps frames of a given length and compares
 * scaled time, real time and the number of fixed steps. The remaining tests cover the lower limit
 * of the time scale and the real-time loop, which runs until a component calls Quit.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

struct StepCounter : Component {
    int fixedSteps = 0;
    float fixedDelta = 0.0f;
    void FixedUpdate() override {
        ++fixedSteps;
        // Read inside the hook, because deltaTime gives the fixed step only there and the frame's
        // own delta outside.
        fixedDelta = Time::deltaTime();
    }
};

struct FrameCase {
    float delta;
    float timeScale;
    int frames;
    float expectedGameDelta;
    int expectedFixedSteps;
};

class FrameClock : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameClock, ScalesCapsAndStepsTheFixedClock) {
    const FrameCase c = GetParam();
    Engine engine;
    auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
    Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) {
        engine.StepFrame(c.delta);
    }
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.expectedGameDelta);
    // Neither the cap nor the scale touches the unscaled delta: a 1 s frame still reports 1 s
    // here.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.delta);
    EXPECT_NEAR(Time::unscaledTime(), c.delta * static_cast<float>(c.frames), 1e-4f);
    EXPECT_EQ(counter->fixedSteps, c.expectedFixedSteps);
    EXPECT_EQ(Time::frameCount(), c.frames);
    if (counter->fixedSteps > 0) {
        EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);  // deltaTime inside FixedUpdate
    }
}

// Fixed steps follow game time in units of 0.02 s. The capped frame yields 1/3 s, which holds 16
// whole steps; at half speed ten frames give 0.1 s, hence 5 steps.
INSTANTIATE_TEST_SUITE_P(Cases, FrameClock,
                         ::testing::Values(FrameCase{0.02f, 1.0f, 10, 0.02f, 10},  // one step per frame
                                           FrameCase{1.0f / 60.0f, 1.0f, 60, 1.0f / 60.0f, 50},  // 50 Hz
                                           FrameCase{1.0f, 1.0f, 1, 1.0f / 3.0f, 16},  // capped at 1/3 s
                                           FrameCase{0.02f, 0.5f, 10, 0.01f, 5},       // slow motion
                                           FrameCase{0.02f, 0.0f, 10, 0.0f, 0}));      // paused

TEST(TimeScale, IsNeverNegative) {
    Engine engine;
    Time::SetTimeScale(-2.0f);
    // A negative scale is clamped to zero, which pauses game time.
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace bumpfall

namespace bumpfall {
namespace {

TEST(EngineRun, PlaysRealTimeFramesUntilQuit) {
    Engine engine;
    struct Quitter : Component {
        int updates = 0;
        void Update() override {
            if (++updates == 3) {
                // Quit lets the current frame finish and prevents a fourth.
                Engine::Current().Quit();
            }
        }
    };
    auto* quitter = GameObject::Create("q")->AddComponent<Quitter>();
    // A high rate keeps this real-time test short, at about 4 ms a frame.
    Time::SetTargetFrameRate(240);
    engine.Run();
    EXPECT_EQ(quitter->updates, 3);
    EXPECT_EQ(Time::frameCount(), 3);
}

}  // namespace
}  // namespace bumpfall
