/*
 * Drives a tween engine by hand, frame by frame, and checks what its tweens write into captured
 * locals. A tween gets a getter, a setter, an end value and a duration; Play then passes time and
 * the test reads the local back. The cases cover end values, sequences, killing by target, time
 * scale, loops, callbacks that change the engine and handles that outlive it. The last test checks
 * the ease curves on their own, without an engine.
 */
#include "platform/tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace bumpfall {
namespace {

// Plays frames of dt seconds, game and real time alike unless timeScale says otherwise.
void Play(TweenEngine& engine, int frames, float dt, float timeScale = 1) {
    for (int i = 0; i < frames; ++i) {
        // Scaled game time goes first and real time second: with dt 1/60 and timeScale 0.1 a frame
        // passes 1/600 s of game time.
        engine.Update(dt * timeScale, dt);
    }
}

TEST(TweenEngineTest, FloatTweenEndsExactlyOnTimeAndCompletesOnce) {
    TweenEngine engine;
    float value = 2;
    int updates = 0;
    int completions = 0;
    Tween t = engine.To<float>([&] { return value; }, [&](float v) { value = v; }, 4.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completions; });
    // 0.25 s is half of the 0.5 s duration, so the linear value is 2 + (4 - 2) * 0.5 = 3.
    Play(engine, 1, 0.25f);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_TRUE(t.IsActive());
    Play(engine, 3, 0.25f);
    EXPECT_FLOAT_EQ(value, 4);
    // Four frames were played but the tween lasts two, so the extra frames must add neither
    // updates nor completions.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST(TweenEngineTest, IntegerCountShowsWholeNumbersAndEndsOnTarget) {
    TweenEngine engine;
    int coins = 1000;
    std::vector<int> shown;
    engine.To<int>([&] { return coins; }, [&](int v) { coins = v; }, 1500, 1.0f).OnUpdate([&] {
        shown.push_back(coins);
    });
    Play(engine, 60, 1.0f / 60);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 1500);
    // Rounding may show the same number on several frames, but a count that steps back fails.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i], shown[i - 1]);
    }
}

TEST(TweenEngineTest, SequenceStepsStartFromWhereThePreviousEnded) {
    TweenEngine engine;
    float scale = 1;
    // The steps are all built while scale is still 1, so each must read its start value when it
    // begins and not when it is created.
    auto step = [&](float to) {
        return engine.To<float>([&] { return scale; }, [&](float v) { scale = v; }, to, 0.1f)
            .SetEase(Ease::Linear);
    };
    std::vector<float> atCallback;
    bool done = false;
    Sequence s = engine.NewSequence();
    s.Append(step(1.1f)).Append(step(0.9f)).AppendCallback([&] { atCallback.push_back(scale); });
    s.AppendInterval(0.05f).Append(step(1.0f)).OnComplete([&] { done = true; });
    // The callback takes no time: 0.1 + 0.1 + 0.05 + 0.1 = 0.35.
    EXPECT_FLOAT_EQ(s.Duration(), 0.35f);

    Play(engine, 1, 0.1f);
    EXPECT_FLOAT_EQ(scale, 1.1f);
    Play(engine, 1, 0.05f);
    EXPECT_NEAR(scale, 1.0f, 1e-5f);  // half-way from 1.1 down to 0.9, no jump back to 1
    Play(engine, 1, 0.05f);
    // At 0.2 s the second step ends, and the callback behind it already sees its end value.
    EXPECT_EQ(atCallback, std::vector<float>{0.9f});
    Play(engine, 3, 0.05f);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST(TweenEngineTest, KillByTargetStopsWhereItStandsOrCompletes) {
    struct Case {
        bool complete;
        float expected;
        int completions;
    };
    // After 0.5 s of 1 s the linear value is 5. A plain kill leaves it there with no completion; a
    // completing kill moves it to 10 and runs OnComplete once.
    for (const Case& c : {Case{false, 5, 0}, Case{true, 10, 1}}) {
        TweenEngine engine;
        // Only the addresses of these two matter, as keys that tell the tweens apart.
        int target = 0;
        int other = 0;
        float value = 0;
        float otherValue = 0;
        int completions = 0;
        engine.To<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetTarget(&target)
            .OnComplete([&] { ++completions; });
        engine.To<float>([&] { return otherValue; }, [&](float v) { otherValue = v; }, 1.0f, 1.0f)
            .SetTarget(&other);
        Play(engine, 1, 0.5f);
        EXPECT_EQ(engine.Kill(&target, c.complete), 1);
        Play(engine, 2, 0.5f);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(completions, c.completions);
        EXPECT_FLOAT_EQ(otherValue, 1.0f);  // other targets play on
    }
}

TEST(TweenEngineTest, IgnoringTimeScaleRunsOnRealTime) {
    TweenEngine engine;
    float real = 0;
    float game = 0;
    engine.To<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.5f).SetIgnoreTimeScale();
    engine.To<float>([&] { return game; }, [&](float v) { game = v; }, 1.0f, 0.5f);
    // 30 frames make 0.5 s of real time, a full run for the first tween, but only 0.05 s of game
    // time, a tenth of the second one's duration.
    Play(engine, 30, 1.0f / 60, 0.1f);
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_LT(game, 0.5f);
}

TEST(TweenEngineTest, EndlessYoyoGoesThereAndBack) {
    TweenEngine engine;
    float alpha = 1;
    engine.To<float>([&] { return alpha; }, [&](float v) { alpha = v; }, 0.6f, 1.5f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    // Three frames are one 1.5 s leg down to 0.6, and the next three lead back to 1.
    Play(engine, 3, 0.5f);
    EXPECT_NEAR(alpha, 0.6f, 1e-5f);
    Play(engine, 3, 0.5f);
    EXPECT_NEAR(alpha, 1.0f, 1e-5f);
    Play(engine, 1998, 0.5f);
    EXPECT_NEAR(alpha, 1.0f, 1e-4f);  // 1002 s: an even number of 1.5 s legs
    EXPECT_EQ(engine.ActiveCount(), 1);
}

TEST(TweenEngineTest, CallbacksMayKillTheirTweenOrChainNewOnes) {
    TweenEngine engine;
    float x = 0;
    bool landed = false;
    Tween first = engine.To<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f);
    // The next tween is added while the engine is still updating the one that ended, and it starts
    // from the 1 reached there.
    first.OnComplete([&] {
        engine.To<float>([&] { return x; }, [&](float v) { x = v; }, 3.0f, 0.1f).OnComplete([&] {
            landed = true;
        });
    });
    Tween selfKilling = engine.Interval(1.0f);
    selfKilling.OnUpdate([&] { selfKilling.Kill(); });
    // 0.5 s is enough for both 0.1 s tweens, yet only half of the 1 s interval, so the interval
    // can be inactive only through its own kill.
    Play(engine, 10, 0.05f);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_TRUE(landed);
    EXPECT_FALSE(selfKilling.IsActive());
}

TEST(TweenEngineTest, StaleHandlesAreHarmless) {
    // Declared outside the block so that the handle outlives the engine it came from.
    Tween stale;
    {
        TweenEngine engine;
        stale = engine.Interval(0.1f);
        Play(engine, 1, 0.2f);
        EXPECT_FALSE(stale.IsActive());
        Tween reused = engine.Interval(1.0f);  // may take the same slot
        // The handle must know its own tween and not just a slot, or this would stop the reused
        // one.
        stale.Kill();
        EXPECT_TRUE(reused.IsActive());
    }
    stale.Kill();  // its engine is gone
    EXPECT_FALSE(stale.IsActive());
}

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndKeepTheirShape) {
    // Walks the enum by number, so a curve listed after InOutBounce would go unchecked.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-3f) << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-3f) << e;
    }
    // 1 - 2^(-10 * 0.5) = 1 - 1/32 = 0.96875.
    EXPECT_NEAR(EaseValue(Ease::OutExpo, 0.5f), 0.96875f, 1e-5f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
    EXPECT_LT(EaseValue(Ease::InOutBack, 0.1f), 0);  // overshoots at both ends
    EXPECT_GT(EaseValue(Ease::InOutBack, 0.9f), 1);
    EXPECT_GT(EaseValue(kDefaultEase, 0.5f), 0.5f);  // an ease-out
}

}  // namespace
}  // namespace bumpfall
