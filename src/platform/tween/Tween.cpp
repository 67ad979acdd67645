/*
 * Implements the handles through which callers configure, control and chain tweens. A handle holds
 * a weak pool reference, a slot and a generation, and each operation looks the data up again
 * through Data, so a stale handle does nothing. Sequence places its children on a timeline by
 * position and widens its own duration to cover them.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TweenPool.h"

namespace bumpfall {

// Null when the pool is gone or the pool no longer knows this slot under this generation. The
// pointer does not keep the pool alive, so use it at once and do not store it.
detail::TweenData* Tween::Data() const {
    std::shared_ptr<detail::TweenPool> p = pool.lock();
    return p ? p->Get(slot, generation) : nullptr;
}

bool Tween::IsActive() const {
    return Data() != nullptr;
}

bool Tween::IsPlaying() const {
    const detail::TweenData* d = Data();
    return d && !d->paused;
}

float Tween::Duration() const {
    const detail::TweenData* d = Data();
    return d ? d->duration : 0;
}

float Tween::Elapsed() const {
    const detail::TweenData* d = Data();
    // The stored time includes the delay: with a delay of 0.5, a stored 0.3 gives 0 and 0.8 gives
    // 0.3.
    return d ? std::max(d->elapsed - d->delay, 0.0f) : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (detail::TweenData* d = Data()) {
        d->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (detail::TweenData* d = Data()) {
        d->delay = std::max(seconds, 0.0f);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (detail::TweenData* d = Data()) {
        d->loops = loops;
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (detail::TweenData* d = Data()) {
        d->ignoreTimeScale = ignore;
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (detail::TweenData* d = Data()) {
        d->target = target;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action) {
    if (detail::TweenData* d = Data()) {
        d->onUpdate = std::move(action);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (detail::TweenData* d = Data()) {
        d->onComplete = std::move(action);
    }
    return *this;
}

void Tween::Pause() {
    if (detail::TweenData* d = Data()) {
        d->paused = true;
    }
}

void Tween::Play() {
    if (detail::TweenData* d = Data()) {
        d->paused = false;
    }
}

void Tween::Kill(bool complete) {
    std::shared_ptr<detail::TweenPool> p = pool.lock();
    // Finish and Release take only the slot, so the generation must be checked first or a stale
    // handle could end another tween.
    if (!p || !p->Get(slot, generation)) {
        return;
    }
    if (complete) {
        p->Finish(slot);
    } else {
        p->Release(slot);
    }
}

Sequence& Sequence::Insert(float position, Tween tween) {
    detail::TweenData* seq = Data();
    // Slots mean something only within one pool, so a tween from another engine counts as no
    // child.
    detail::TweenData* child = tween.pool.lock() == pool.lock() ? tween.Data() : nullptr;
    // Only a fresh tween of the same engine joins, and only one sequence.
    if (!seq || !child || child == seq || child->nested || child->started) {
        return *this;
    }
    child->nested = true;
    if (child->loops < 0) {
        child->loops = 1;  // an endless tween would never let the sequence end
    }
    position = std::max(position, 0.0f);
    seq->entries.push_back({tween.slot, tween.generation, position, nullptr, false});
    // Insert sets this too, so a Join after an Insert starts alongside the inserted tween.
    seq->lastAppendPosition = position;
    // With a duration of 1, a child of span 2 at 0.5 extends it to 2.5, while one of span 0.3
    // leaves it at 1. The span is taken now, so set the child's delay and loops before adding it.
    seq->duration = std::max(seq->duration, position + detail::TweenPool::Span(*child));
    return *this;
}

// Appending tweens of 1 and 2 seconds places them at 0 and 1, for a duration of 3; a Join then
// starts at 1.
Sequence& Sequence::Append(Tween tween) {
    const detail::TweenData* seq = Data();
    return Insert(seq ? seq->duration : 0, std::move(tween));
}

Sequence& Sequence::Join(Tween tween) {
    const detail::TweenData* seq = Data();
    return Insert(seq ? seq->lastAppendPosition : 0, std::move(tween));
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (detail::TweenData* seq = Data()) {
        // Only the end moves, so a Join after an interval still lines up with the previous tween.
        seq->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float position, std::function<void()> action) {
    detail::TweenData* seq = Data();
    if (seq && action) {
        position = std::max(position, 0.0f);
        // A callback entry refers to no tween and leaves the Join position alone. At 5 on a
        // timeline of 3 it extends the duration to 5.
        seq->entries.push_back({0, 0, position, std::move(action), false});
        seq->duration = std::max(seq->duration, position);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
    const detail::TweenData* seq = Data();
    return InsertCallback(seq ? seq->duration : 0, std::move(action));
}

}  // namespace bumpfall
