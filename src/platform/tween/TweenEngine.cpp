/*
 * Drives tweens kept in pooled slots, each addressed by slot index and generation. Update adds the
 * frame time to a top-level tween's elapsed time, and Goto turns that total into a loop number and
 * an eased progress, writes the value and, for a sequence, plays the entries at their own local
 * times. Setters and callbacks may kill or create tweens in the middle of this, so the code looks
 * a tween up again by generation afterwards. Released slots keep their contents until Recycle,
 * which Update calls after its loop.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/tween/TweenPool.h"

namespace bumpfall {
namespace detail {

// Takes a freed slot if there is one, else adds a new one. The data sits behind unique_ptr, so
// references to a TweenData stay valid when slots grows.
std::uint32_t TweenPool::Allocate() {
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back(std::make_unique<TweenData>());
    }
    TweenData& d = *slots[slot];
    // The generation must survive the reset. A slot released at generation 1 stands at 2; going
    // back to 1 would make handles of its former tween resolve again.
    const std::uint32_t generation = d.generation;
    std::vector<SequenceEntry> entries = std::move(d.entries);
    d = TweenData{};
    d.generation = generation;
    d.entries = std::move(entries);  // keeps its capacity
    d.entries.clear();
    d.alive = true;
    return slot;
}

// Ends a tween without running its callbacks. The new generation makes Get fail for existing
// handles at once, but value and callbacks stay in place for callers still working on the data.
// The alive check makes a second release do nothing, so a slot is queued for reuse once.
void TweenPool::Release(std::uint32_t slot) {
    TweenData& d = *slots[slot];
    if (!d.alive) {
        return;
    }
    d.alive = false;
    ++d.generation;
    released.push_back(slot);
    // A sequence takes its nested tweens with it, at any depth.
    for (const SequenceEntry& e : d.entries) {
        if (!e.callback && Get(e.slot, e.generation)) {
            Release(e.slot);
        }
    }
}

// Destroys what the released tweens held and makes their slots available. During an update this
// has to wait for the end of the loop, as a tween may be released while its own Goto is still
// running.
void TweenPool::Recycle() {
    for (std::uint32_t slot : released) {
        TweenData& d = *slots[slot];
        d.value.reset();
        d.onUpdate = nullptr;
        d.onComplete = nullptr;
        d.entries.clear();
        freeSlots.push_back(slot);
    }
    released.clear();
}

void TweenPool::RunCallback(TweenData& d, std::function<void()> TweenData::*which) {
    if (!(d.*which)) {
        return;
    }
    // Moved out while it runs: the callback may kill its own tween, which clears the slot.
    const std::uint32_t generation = d.generation;
    std::function<void()> action = std::move(d.*which);
    action();
    // Put back for the next call only if the tween is still the same one and the callback did not
    // install a successor.
    if (d.alive && d.generation == generation && !(d.*which)) {
        d.*which = std::move(action);
    }
}

// Works from absolute time, not a step, so it can jump anywhere. With delay 1, duration 2 and 3
// loops, t = 4.5 gives local 3.5, loop 1 and p 0.75; with yoyo, loop 1 runs backwards and eases
// 0.25.
bool TweenPool::Goto(TweenData& d, float t) {
    if (t < d.delay) {
        return false;
    }
    // Captured when the delay is over, so the tween starts from the value of that moment. Later
    // loops reuse this start.
    if (!d.started) {
        d.started = true;
        if (d.value) {
            d.value->Capture();
        }
    }
    const float local = t - d.delay;
    const bool endless = d.loops < 0;
    const int loops = d.loops < 1 ? 1 : d.loops;
    bool finished;
    int loop;
    float p;
    // Avoids dividing by zero: the tween goes straight to the end of its last loop. An endless one
    // finishes here too.
    if (d.duration <= 0) {
        finished = true;
        loop = endless ? 0 : loops - 1;
        p = 1;
    } else {
        finished = !endless && local >= d.duration * static_cast<float>(loops);
        // Pinned to the end of the last loop. With duration 2 and 3 loops, local 6 would otherwise
        // floor to loop 3, one past the last. A yoyo of 2 loops ends on odd loop 1 with progress
        // 0, back at its start.
        if (finished) {
            loop = loops - 1;
            p = 1;
        } else {
            loop = static_cast<int>(std::floor(local / d.duration));
            p = (local - static_cast<float>(loop) * d.duration) / d.duration;
        }
    }
    // currentLoop begins at 0, so the first loop is no restart. A long frame that goes from loop 0
    // to loop 2 counts as one restart.
    const bool restarted = loop != d.currentLoop;
    d.currentLoop = loop;
    // Sequences always play forwards; yoyo applies to simple tweens.
    const bool backwards = !d.isSequence && d.loopType == LoopType::Yoyo && loop % 2 == 1;
    const float eased = EaseValue(d.ease, backwards ? 1 - p : p);
    if (d.value) {
        d.value->Apply(eased);
    }
    if (d.isSequence) {
        GotoSequence(d, eased * d.duration, restarted);
    }
    return finished;
}

// Plays the entries already reached, in list order. Each child gets the time since its own
// position: at 2.5 seconds, an entry placed at 2 plays its tween at 0.5.
void TweenPool::GotoSequence(TweenData& d, float seconds, bool restarted) {
    const std::uint32_t generation = d.generation;
    if (restarted) {
        for (SequenceEntry& e : d.entries) {
            e.done = false;
        }
    }
    for (std::size_t i = 0; i < d.entries.size(); ++i) {
        if (d.entries[i].done || seconds < d.entries[i].position) {
            continue;
        }
        if (d.entries[i].callback) {
            d.entries[i].done = true;
            // Runs a copy, because a looping sequence needs the callback again and the entry may
            // move if the callback changes the list.
            std::function<void()> action = d.entries[i].callback;
            action();
        } else {
            SequenceEntry& e = d.entries[i];
            TweenData* child = Get(e.slot, e.generation);
            // A child killed on its own is skipped, and the rest of the sequence plays on.
            if (!child) {
                e.done = true;
                continue;
            }
            const bool finished = Goto(*child, seconds - e.position);
            if (child->started) {
                RunCallback(*child, &TweenData::onUpdate);
            }
            // The update callback may have killed the child, in which case its completion must not
            // run.
            if (finished && Get(d.entries[i].slot, d.entries[i].generation)) {
                d.entries[i].done = true;
                RunCallback(*child, &TweenData::onComplete);
            }
        }
        if (!d.alive || d.generation != generation) {
            return;  // a callback killed the sequence
        }
    }
}

// Searches nested sequences as well. A null target matches tweens whose target was never set.
bool TweenPool::Targets(const TweenData& d, const void* target) {
    if (d.target == target) {
        return true;
    }
    for (const SequenceEntry& e : d.entries) {
        const TweenData* child = e.callback ? nullptr : Get(e.slot, e.generation);
        if (child && Targets(*child, target)) {
            return true;
        }
    }
    return false;
}

// Jumps to the end, runs onComplete and releases the tween. An endless tween has no end to jump
// to, so its value stays where it is, but onComplete still runs.
void TweenPool::Finish(std::uint32_t slot) {
    TweenData& d = *slots[slot];
    const std::uint32_t generation = d.generation;
    if (std::isfinite(Span(d))) {
        Goto(d, Span(d));
    }
    if (d.alive && d.generation == generation) {
        RunCallback(d, &TweenData::onComplete);
    }
    if (d.alive && d.generation == generation) {
        Release(slot);
    }
}

}  // namespace detail

TweenEngine::TweenEngine() : pool(std::make_shared<detail::TweenPool>()) {}

TweenEngine::~TweenEngine() = default;

TweenEngine& TweenEngine::Instance() {
    return Engine::Current().Service<TweenEngine>();
}

Tween TweenEngine::Create(std::unique_ptr<detail::TweenValue> value, float duration) {
    const std::uint32_t slot = pool->Allocate();
    detail::TweenData& d = *pool->slots[slot];
    d.value = std::move(value);
    d.duration = std::max(duration, 0.0f);
    pool->active.push_back({slot, d.generation});
    return Tween(pool, slot, d.generation);
}

Tween TweenEngine::Interval(float duration) {
    return Create(nullptr, duration).SetEase(Ease::Linear);
}

Sequence TweenEngine::NewSequence() {
    Tween t = Create(nullptr, 0);
    detail::TweenData& d = *pool->slots[t.slot];
    d.isSequence = true;
    // Linear keeps sequence time true to the clock: halfway through 4 seconds, the entries are
    // played at 2.
    d.ease = Ease::Linear;
    return Sequence(pool, t.slot, t.generation);
}

int TweenEngine::Kill(const void* target, bool complete) {
    int killed = 0;
    // Completing runs callbacks that may add tweens, so walk by index over the entries present now.
    const std::size_t n = pool->active.size();
    for (std::size_t i = 0; i < n; ++i) {
        const detail::ActiveEntry a = pool->active[i];
        detail::TweenData* d = pool->Get(a.slot, a.generation);
        // Nested tweens are not killed by themselves here; Targets finds them through their
        // sequence, which then goes as a whole and counts as one.
        if (!d || d->nested || !pool->Targets(*d, target)) {
            continue;
        }
        ++killed;
        if (complete) {
            pool->Finish(a.slot);
        } else {
            pool->Release(a.slot);
        }
    }
    return killed;
}

void TweenEngine::KillAll() {
    for (const detail::ActiveEntry& a : pool->active) {
        if (pool->Get(a.slot, a.generation)) {
            pool->Release(a.slot);
        }
    }
    // Update is still indexing the active list when a callback gets here, so the cleanup is left
    // to the end of that update.
    if (!pool->updating) {
        pool->active.clear();
        pool->Recycle();
    }
}

int TweenEngine::ActiveCount() const {
    int count = 0;
    for (const detail::ActiveEntry& a : pool->active) {
        const detail::TweenData* d = pool->Get(a.slot, a.generation);
        count += d && !d->nested ? 1 : 0;
    }
    return count;
}

void TweenEngine::Update(float deltaTime, float unscaledDeltaTime) {
    detail::TweenPool& p = *pool;
    // A callback that calls Update again would advance tweens twice in a frame.
    if (p.updating) {
        return;
    }
    p.updating = true;
    const std::size_t n = p.active.size();
    for (std::size_t i = 0; i < n; ++i) {
        const detail::ActiveEntry a = p.active[i];
        detail::TweenData* d = p.Get(a.slot, a.generation);
        if (!d || d->nested || d->paused) {
            continue;
        }
        d->elapsed += d->ignoreTimeScale ? unscaledDeltaTime : deltaTime;
        const bool finished = p.Goto(*d, d->elapsed);
        // No update callback while the tween is still in its delay.
        if (d->started && p.Get(a.slot, a.generation)) {
            p.RunCallback(*d, &detail::TweenData::onUpdate);
        }
        if (finished && p.Get(a.slot, a.generation)) {
            p.RunCallback(*d, &detail::TweenData::onComplete);
            if (p.Get(a.slot, a.generation)) {
                p.Release(a.slot);
            }
        }
    }
    p.updating = false;
    // Besides dead tweens, this drops those that have joined a sequence since their creation, as
    // the sequence now drives them.
    std::erase_if(p.active, [&p](const detail::ActiveEntry& a) {
        const detail::TweenData* d = p.Get(a.slot, a.generation);
        return !d || d->nested;
    });
    p.Recycle();
}

}  // namespace bumpfall
