#pragma once

// Internal to platform/tween: the storage behind Tween handles.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

namespace bumpfall::detail {

struct SequenceEntry {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    float position = 0;              // seconds from the start of the sequence
    std::function<void()> callback;  // set for callback entries, which have no tween
    bool done = false;               // reached its end (or fired) in the current loop
};

struct TweenData {
    std::uint32_t generation = 1;
    bool alive = false;

    std::unique_ptr<TweenValue> value;  // null for intervals and sequences
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // seconds since creation, delay included
    Ease ease = kDefaultEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool paused = false;
    bool started = false;  // start value captured
    bool nested = false;   // driven by a sequence
    int currentLoop = 0;
    const void* target = nullptr;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    bool isSequence = false;
    std::vector<SequenceEntry> entries;
    float lastAppendPosition = 0;
};

struct ActiveEntry {
    std::uint32_t slot;
    std::uint32_t generation;
};

struct TweenPool {
    std::vector<std::unique_ptr<TweenData>> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> released;  // killed this update; reusable once it ends
    std::vector<ActiveEntry> active;      // top-level tweens in creation order
    bool updating = false;

    TweenData* Get(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= slots.size()) {
            return nullptr;
        }
        TweenData* d = slots[slot].get();
        return d->alive && d->generation == generation ? d : nullptr;
    }

    // Total seconds a tween plays, delay included; infinity for endless loops.
    static float Span(const TweenData& d) {
        if (d.loops < 0) {
            return std::numeric_limits<float>::infinity();
        }
        return d.delay + d.duration * static_cast<float>(d.loops < 1 ? 1 : d.loops);
    }

    std::uint32_t Allocate();
    void Release(std::uint32_t slot);
    void Recycle();
    // Plays d at time t (seconds since its start, delay included); true once it has reached its end.
    bool Goto(TweenData& d, float t);
    // Runs d's OnComplete, unless the callback kills or replaces it.
    void RunCallback(TweenData& d, std::function<void()> TweenData::*which);
    void Finish(std::uint32_t slot);
    // d or a tween nested in it has the target.
    bool Targets(const TweenData& d, const void* target);

private:
    void GotoSequence(TweenData& d, float seconds, bool restarted);
};

}  // namespace bumpfall::detail
