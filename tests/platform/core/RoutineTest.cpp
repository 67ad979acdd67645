/*
 * Checks routines: when a delayed call runs, what cancels it, and how each kind of wait resumes.
 * The fixture owns an engine and an object with one component, and the tests start routines on a
 * component and then play frames of fixed length by hand. Because frames advance only through
 * StepFrame, the exact frame in which a routine resumes can be asserted. Cancellation is covered
 * by a table of cases that share one timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

constexpr float kFrame = 0.01f;

struct Owner : Component {};

class RoutineTest : public ::testing::Test {
public:
    // Must stay the first member: members are initialised in declaration order, and the objects
    // below are created in this engine.
    Engine engine;
    GameObject* go = GameObject::Create("owner");
    Owner* owner = go->AddComponent<Owner>();

    // Plays frames until game time reaches `seconds` (frames of kFrame).
    void PlayUntil(float seconds) {
        // The small tolerance absorbs rounding: five steps of 0.01f can add up to slightly less
        // than 0.05f, which would otherwise play a sixth frame.
        while (engine.time().time + 1e-7 < seconds) {
            engine.StepFrame(kFrame);
        }
    }
};

// The cancellation rules of a delayed call of 0.1 s started at time 0.
struct CancelCase {
    const char* name;
    std::function<void(RoutineTest&, RoutineHandle)> at005;  // acts at 0.05 s
    // May be null when a case has nothing to do at this time.
    std::function<void(RoutineTest&)> at006;                 // acts at 0.06 s
    bool runs;
};

class DelayedCallCancel : public RoutineTest, public ::testing::WithParamInterface<CancelCase> {};

// The call is due at 0.1 s, so both actions happen while it is still pending. Playing on to 0.3 s
// also catches a call that was merely postponed.
TEST_P(DelayedCallCancel, FollowsTheOwner) {
    const CancelCase& c = GetParam();
    int calls = 0;
    const RoutineHandle handle = owner->StartRoutine(DelayedCall([&] { ++calls; }, 0.1f));
    PlayUntil(0.05f);
    c.at005(*this, handle);
    PlayUntil(0.06f);
    if (c.at006) {
        c.at006(*this);
    }
    PlayUntil(0.3f);
    EXPECT_EQ(calls, c.runs ? 1 : 0);
}

// A routine depends on its object being active, not on its component being enabled. Deactivating
// the object or its parent ends the call for good: reactivating at 0.06 s, before the due time,
// does not bring it back. The last argument turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Rules, DelayedCallCancel,
    ::testing::Values(
        CancelCase{"Untouched", [](RoutineTest&, RoutineHandle) {}, nullptr, true},
        CancelCase{"OwnerDeactivatedAndReactivated",
                   [](RoutineTest& fixture, RoutineHandle) { fixture.go->SetActive(false); },
                   [](RoutineTest& fixture) { fixture.go->SetActive(true); }, false},
        CancelCase{"ParentDeactivated",
                   [](RoutineTest& fixture, RoutineHandle) {
                       GameObject* parent = GameObject::Create("parent");
                       fixture.go->transform().SetParent(&parent->transform());
                       parent->SetActive(false);
                   },
                   nullptr, false},
        CancelCase{"OwnerDestroyed", [](RoutineTest& fixture, RoutineHandle) { Object::Destroy(fixture.go); },
                   nullptr, false},
        CancelCase{"StopAllRoutines",
                   [](RoutineTest& fixture, RoutineHandle) { fixture.owner->StopAllRoutines(); }, nullptr,
                   false},
        CancelCase{"StopRoutineByHandle",
                   [](RoutineTest& fixture, RoutineHandle h) { fixture.owner->StopRoutine(h); }, nullptr,
                   false},
        CancelCase{"OwnerComponentDisabledOnly",
                   [](RoutineTest& fixture, RoutineHandle) { fixture.owner->SetEnabled(false); }, nullptr,
                   true}),
    [](const ::testing::TestParamInfo<CancelCase>& param) { return std::string(param.param.name); });

TEST_F(RoutineTest, DelayedCallRunsAtTheDueFrameAndNeverInTheFrameOfTheCall) {
    // Brings the frame count to 1, so the calls started below are expected in frame 2. A negative
    // delay acts like zero.
    engine.StepFrame(kFrame);
    std::vector<int> frames;
    owner->StartRoutine(DelayedCall([&] { frames.push_back(Time::frameCount()); }, 0.0f));
    owner->StartRoutine(DelayedCall([&] { frames.push_back(Time::frameCount()); }, -1.0f));
    EXPECT_TRUE(frames.empty());
    engine.StepFrame(kFrame);
    EXPECT_EQ(frames, (std::vector<int>{2, 2}));

    float ranAt = -1.0f;
    owner->StartRoutine(DelayedCall([&] { ranAt = Time::time(); }, 0.05f));
    PlayUntil(0.2f);
    // Two frames have passed when this call starts, so it is due at 0.07 s, not at 0.05 s.
    EXPECT_NEAR(ranAt, 0.02f + 0.05f, 1e-4f);
}

TEST_F(RoutineTest, DelayedCallStartedInsideUpdateWaitsForTheNextFrame) {
    struct Starter : Component {
        int ranInFrame = 0;
        bool begun = false;
        void Update() override {
            // std::exchange returns the old value, so only the first Update starts a call.
            if (!std::exchange(begun, true)) {
                StartRoutine(DelayedCall([this] { ranInFrame = Time::frameCount(); }, 0.0f));
            }
        }
    };
    auto* starter = go->AddComponent<Starter>();
    engine.StepFrame(kFrame);
    EXPECT_EQ(starter->ranInFrame, 0);
    engine.StepFrame(kFrame);
    EXPECT_EQ(starter->ranInFrame, 2);
}

TEST_F(RoutineTest, MissingActionEndsQuietly) {
    const RoutineHandle h = owner->StartRoutine(DelayedCall(nullptr, 0.0f));
    // Even with no action the routine stays alive until the next frame, then ends without calling
    // anything.
    EXPECT_TRUE(owner->IsRoutineRunning(h));
    engine.StepFrame(kFrame);
    EXPECT_FALSE(owner->IsRoutineRunning(h));
}

TEST_F(RoutineTest, StaleHandleDoesNotStopTheRoutineThatReusedItsSlot) {
    const RoutineHandle first = owner->StartRoutine(DelayedCall(nullptr, 0.0f));
    engine.StepFrame(kFrame);
    int calls = 0;
    const RoutineHandle second = owner->StartRoutine(DelayedCall([&] { ++calls; }, 0.0f));
    // The finished routine's slot is used again, so both handles carry the same index. Stopping by
    // index alone would cancel the second call and leave calls at 0.
    EXPECT_EQ(first.index, second.index);
    owner->StopRoutine(first);
    engine.StepFrame(kFrame);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, StartOnInactiveObjectRunsNothing) {
    go->SetActive(false);
    int calls = 0;
    const RoutineHandle h = owner->StartRoutine(DelayedCall([&] { ++calls; }, 0.0f));
    // The start is refused, not postponed: the handle is invalid and activating the object later
    // runs nothing.
    EXPECT_FALSE(h.valid());
    go->SetActive(true);
    PlayUntil(0.1f);
    EXPECT_EQ(calls, 0);
}

struct Waiter : Component {
    std::vector<std::string> events;
    bool open = false;

    // Each event records the frame in which the body resumed, so the journal shows how long each
    // wait took.
    Routine Steps() {
        events.push_back("begin:" + std::to_string(Time::frameCount()));
        co_await WaitForNextFrame();
        events.push_back("frame:" + std::to_string(Time::frameCount()));
        co_await WaitUntil([this] { return open; });
        events.push_back("open:" + std::to_string(Time::frameCount()));
        co_await WaitForSecondsRealtime(0.05f);
        events.push_back("real:" + std::to_string(Time::frameCount()));
    }
    Routine StopsItself() {
        // Stopping does not unwind the running body. It goes on to the next co_await and is not
        // resumed from there.
        StopAllRoutines();
        events.push_back("continues until its next wait");
        co_await WaitForNextFrame();
        events.push_back("never");
    }
};

TEST_F(RoutineTest, WaitsResumeAfterTheirCondition) {
    auto* w = go->AddComponent<Waiter>();
    engine.StepFrame(kFrame);     // frame 1
    w->StartRoutine(w->Steps());  // runs its first part now
    engine.StepFrame(kFrame);     // frame 2: next frame
    engine.StepFrame(kFrame);     // frame 3: predicate false
    w->open = true;
    engine.StepFrame(kFrame);  // frame 4: predicate true
    Time::SetTimeScale(0.0f);  // real-time waits ignore the scale
    for (int i = 0; i < 6; ++i) {
        engine.StepFrame(kFrame);  // frames 5..10
    }
    // The real-time wait begins in frame 4 and needs five frames of 0.01 s, so it ends in frame 9
    // although game time stands still.
    EXPECT_EQ(w->events, (std::vector<std::string>{"begin:1", "frame:2", "open:4", "real:9"}));
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    auto* w = go->AddComponent<Waiter>();
    const RoutineHandle h = w->StartRoutine(w->StopsItself());
    // The first part ran inside StartRoutine and stopped everything, so the handle is already dead
    // when it is returned.
    EXPECT_FALSE(w->IsRoutineRunning(h));
    engine.StepFrame(kFrame);
    EXPECT_EQ(w->events, (std::vector<std::string>{"continues until its next wait"}));
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScale) {
    Time::SetTimeScale(0.5f);
    float realAt = -1.0f;
    owner->StartRoutine(DelayedCall([&] { realAt = Time::unscaledTime(); }, 0.1f));
    for (int i = 0; i < 40; ++i) {
        engine.StepFrame(kFrame);
    }
    // At half speed each frame adds 0.005 s of game time, so a 0.1 s delay takes 20 frames, or 0.2
    // s of real time.
    EXPECT_NEAR(realAt, 0.2f, 1e-4f);
}

}  // namespace
}  // namespace bumpfall
