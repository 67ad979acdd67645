#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

namespace bumpfall {

namespace detail {
struct TweenPool;
struct TweenData;
}  // namespace detail

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // odd loops run backwards
};

// A handle to a tween or a sequence. Copies refer to the same tween; once the tween has completed or been
// killed every operation on the handle is a no-op and IsActive() is false.
class Tween {
public:
    Tween() = default;

    // Not yet completed or killed (a paused tween is active).
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds of one loop, without the delay.
    float Duration() const;
    // Seconds played so far, delay excluded.
    float Elapsed() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops < 0 repeats for ever; 0 and 1 both play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Driven by real time, unaffected by the time scale.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // What TweenEngine::Kill(target) matches; usually the object whose value moves.
    Tween& SetTarget(const void* target);
    Tween& OnUpdate(std::function<void()> action);
    Tween& OnComplete(std::function<void()> action);

    void Pause();
    void Play();
    // Stops the tween where it stands; with complete, jumps to the end value and runs OnComplete first.
    void Kill(bool complete = false);

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.pool.lock() == b.pool.lock() && a.slot == b.slot && a.generation == b.generation;
    }

protected:
    friend class TweenEngine;
    friend class Sequence;
    Tween(std::weak_ptr<detail::TweenPool> p, std::uint32_t s, std::uint32_t g)
        : pool(std::move(p)), slot(s), generation(g) {}
    detail::TweenData* Data() const;

    std::weak_ptr<detail::TweenPool> pool;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

// A timeline of tweens and callbacks. Tweens added to a sequence are driven by it alone; each captures its
// start value when the timeline first reaches it, so appended moves continue from where the previous ended.
class Sequence : public Tween {
public:
    Sequence() = default;

    // After everything added so far.
    Sequence& Append(Tween tween);
    // At the same position as the last appended or joined tween.
    Sequence& Join(Tween tween);
    Sequence& Insert(float position, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> action);
    Sequence& InsertCallback(float position, std::function<void()> action);

private:
    friend class TweenEngine;
    using Tween::Tween;
};

}  // namespace bumpfall
