#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace bumpfall {

// A timed routine: a coroutine owned by a component and resumed by the frame loop once per
// frame, after Update. Write one as a function returning Routine that co_awaits the waits below:
//
//     Routine Blink() {
//         while (true) {
//             co_await WaitForSeconds(0.5f);
//             Toggle();
//         }
//     }
//     StartRoutine(Blink());
//
// StartRoutine runs the body at once up to its first wait; a routine never resumes within the
// frame in which it began waiting. Routines die with their owner's object (deactivation or
// destruction), through StopAllRoutines and through their handle. Member-function routines may
// use `this` freely for that reason; lambdas must not be routines (their captures die first).
class Routine {
public:
    struct Wait {
        enum class Kind : std::uint8_t { None, NextFrame, GameTime, RealTime, Until };
        Kind kind = Kind::None;
        int afterFrame = 0;  // resumes only in a later frame than this one
        double until = 0.0;  // seconds on the game or real clock
        std::function<bool()> predicate;
        bool predicateWanted = true;  // Until resumes when predicate() equals this
    };

    struct promise_type {
        Wait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the engine's small-object pool: starting a routine in steady play
        // allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler, which then owns it.
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Identifies a started routine. The generation makes a handle stale once its routine has ended;
// stopping a stale handle does nothing.
struct RoutineHandle {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
};

namespace routine_detail {

// Shared shape of the waits: never ready at once, record the wait in the promise, resume empty.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

}  // namespace routine_detail

// Waits at least `seconds` of game (scaled) time, and at least until the next frame.
struct WaitForSeconds : routine_detail::WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
    float seconds;
};

// Waits at least `seconds` of unscaled time, and at least until the next frame.
struct WaitForSecondsRealtime : routine_detail::WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
    float seconds;
};

// Resumes in the next frame.
struct WaitForNextFrame : routine_detail::WaitBase {
    void await_suspend(Routine::Handle h) const;
};

// Resumes in the first later frame in which `predicate` returns true (checked once per frame).
struct WaitUntil : routine_detail::WaitBase {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Routine::Handle h);
    std::function<bool()> predicate;
};

// Resumes in the first later frame in which `predicate` returns false.
struct WaitWhile : routine_detail::WaitBase {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Routine::Handle h);
    std::function<bool()> predicate;
};

// Runs `action` (if any) once, in the first frame at or after `seconds` of game time from now;
// never in the current frame, so 0 or less means the next frame.
Routine DelayedCall(std::function<void()> action, float seconds);

}  // namespace bumpfall
