/*
 * Proves that engines do not share state behind the static entry points such as Input, Random,
 * Time and Log. Play runs a scripted game on an engine of its own and returns a trace; the first
 * test compares traces made alone with traces made on two threads at once. The second test checks
 * which engine the static calls reach when engines are nested or selected by a scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenSystem.h"

namespace bumpfall {
namespace {

constexpr int kFrames = 120;
constexpr float kFrame = 1.0f / 60;

// What one engine saw, frame by frame, through the static entry points.
struct Trace {
    std::vector<float> tweened;
    std::vector<int> keyDownFrames;
    std::vector<float> randoms;
    std::vector<std::string> heard;
    int tweens = 0;
    int frames = 0;

    // Compares member by member, floats exactly, so the slightest drift between two runs counts as
    // a difference.
    bool operator==(const Trace&) const = default;
};

// Latches the engine's input each frame and notes what it reads.
struct Reader : Component {
    Trace* trace = nullptr;
    Key key = Key::Space;
    void Update() override {
        Input& input = Input::Instance();
        // Injected keys become visible only after this Update, so it has to come before
        // GetKeyDown.
        input.Update();
        if (input.GetKeyDown(key)) {
            trace->keyDownFrames.push_back(Time::frameCount());
            Log::Info("pressed at " + std::to_string(Time::frameCount()));
        }
        trace->randoms.push_back(Random::value());
    }
};

// A seeded engine of its own: one tween to `target`, `key` pressed every `every` frames.
Trace Play(std::uint32_t seed, float target, Key key, int every) {
    // Declared before the engine, so it is still there while the engine shuts down; the listener
    // and the reader both point into it.
    Trace trace;
    Engine engine;
    engine.AddSystem<TweenSystem>();
    Random::InitState(seed);
    Log::AddListener([&](LogKind, const std::string& line) { trace.heard.push_back(line); });
    float value = 0;
    TweenEngine::Instance().To<float>([&] { return value; }, [&](float v) { value = v; }, target, 1.0f);
    Reader* reader = GameObject::Create("reader")->AddComponent<Reader>();
    reader->trace = &trace;
    reader->key = key;
    for (int frame = 0; frame < kFrames; ++frame) {
        // With every = 7 the key goes down on frames 0, 7, 14 and up again on 1, 8, 15. The
        // interval must be at least 2, or the release branch is never reached.
        if (frame % every == 0) {
            Input::Instance().InjectKey(key, true);
        } else if (frame % every == 1) {
            Input::Instance().InjectKey(key, false);
        }
        engine.StepFrame(kFrame);
        trace.tweened.push_back(value);
    }
    trace.tweens = TweenEngine::Instance().ActiveCount();
    trace.frames = Time::frameCount();
    return trace;
}

TEST(EnginesSideBySideTest, TwoEnginesOnTwoThreadsEachPlayAsTheyPlayAlone) {
    const Trace aloneA = Play(7, 10.0f, Key::Space, 7);
    const Trace aloneB = Play(99, -3.0f, Key::Left, 11);
    // If both scripts gave the same trace, a mix-up between the two engines could go unnoticed.
    ASSERT_NE(aloneA, aloneB);
    ASSERT_FALSE(aloneA.keyDownFrames.empty());
    ASSERT_EQ(aloneA.heard.size(), aloneA.keyDownFrames.size());

    Trace sideA;
    Trace sideB;
    std::thread a([&] { sideA = Play(7, 10.0f, Key::Space, 7); });
    std::thread b([&] { sideB = Play(99, -3.0f, Key::Left, 11); });
    a.join();
    b.join();
    EXPECT_EQ(sideA, aloneA);
    EXPECT_EQ(sideB, aloneB);
}

TEST(EnginesSideBySideTest, AnEngineMadeInsideAnotherIsCurrentUntilItEnds) {
    Engine outer;
    Input::Instance().InjectKey(Key::Space, true);
    {
        Engine inner;
        EXPECT_EQ(&Engine::Current(), &inner);
        Input::Instance().Update();
        EXPECT_FALSE(Input::Instance().GetKey(Key::Space));  // the outer engine's key
    }
    EXPECT_EQ(&Engine::Current(), &outer);
    Input::Instance().Update();
    EXPECT_TRUE(Input::Instance().GetKey(Key::Space));

    Engine other;
    {
        // A scope puts an existing engine in front for a while; when it ends, the engine that was
        // current before is current again.
        EngineScope scope(outer);
        EXPECT_EQ(&Engine::Current(), &outer);
    }
    EXPECT_EQ(&Engine::Current(), &other);
}

}  // namespace
}  // namespace bumpfall
