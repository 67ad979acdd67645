#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/tween/Tween.h"

namespace bumpfall {

namespace detail {

// What a tween moves: reads its start value once, then writes eased values.
struct TweenValue {
    virtual ~TweenValue() = default;
    virtual void Capture() = 0;
    virtual void Apply(float eased) = 0;
};

template <class T>
T TweenLerp(const T& from, const T& to, float t) {
    if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(std::lround(static_cast<double>(from) + (static_cast<double>(to) - from) * t));
    } else {
        return from + (to - from) * t;
    }
}

template <class T>
struct GetSetValue final : TweenValue {
    GetSetValue(std::function<T()> g, std::function<void(T)> s, T e)
        : getter(std::move(g)), setter(std::move(s)), end(std::move(e)) {}
    void Capture() override { start = getter(); }
    void Apply(float eased) override { setter(TweenLerp(start, end, eased)); }

    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end;
};

}  // namespace detail

// Owns and drives every tween. Update() is called once per frame by the engine; tweens created during an
// update start moving in the next one. Steady-state updates do not allocate.
class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The game's tween engine, ticked by the frame loop.
    static TweenEngine& Instance();

    // Moves a value from what getter returns when the tween starts to end over duration seconds.
    template <class T>
    Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
        return Create(
            std::make_unique<detail::GetSetValue<T>>(std::move(getter), std::move(setter), std::move(end)),
            duration);
    }
    // A tween that moves nothing: a pause in a sequence, or a timer with callbacks.
    Tween Interval(float duration);
    Sequence NewSequence();

    // Kills every tween whose target is target, and every sequence holding one; returns how many.
    int Kill(const void* target, bool complete = false);
    void KillAll();
    // Running or paused tweens, sequences counted once with their nested tweens.
    int ActiveCount() const;

    // deltaTime in game seconds, unscaledDeltaTime in real seconds.
    void Update(float deltaTime, float unscaledDeltaTime);

private:
    Tween Create(std::unique_ptr<detail::TweenValue> value, float duration);

    std::shared_ptr<detail::TweenPool> pool;
};

}  // namespace bumpfall
