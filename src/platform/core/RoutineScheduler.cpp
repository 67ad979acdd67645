/*
 * Runs routines in reusable slots from start to end. Start fills a slot and steps it at once;
 * ResumeDue then asks the live slots whether their wait is over and steps those that are due; a
 * step that finds the routine ended or cancelled releases the slot. Game code run from here can
 * start or stop routines, so slots are looked up again by index after it returns.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace bumpfall {

namespace {
// Frames are at least a millisecond apart; this only absorbs rounding in the summed clocks.
constexpr double kDueTolerance = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (Slot& slot : slots) {
        if (slot.coroutine) {
            slot.coroutine.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle coroutine = routine.Release();
    if (!coroutine) {
        return {};
    }
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& slot = slots[index];
    slot.coroutine = coroutine;
    slot.owner = &owner;
    slot.cancelled = false;
    ++owner.routineCount;
    ++active;
    // Built before the step: a routine that ends during it raises the slot's generation, say from
    // 0 to 1, and the handle {3, 0} is stale at once.
    const RoutineHandle handle{index, slot.generation};
    Step(index);
    return handle;
}

void RoutineScheduler::Step(std::uint32_t index) {
    slots[index].running = true;
    slots[index].coroutine.resume();
    // The routine may have started others: the vector may have moved.
    Slot& slot = slots[index];
    slot.running = false;
    if (slot.cancelled || slot.coroutine.done()) {
        Release(index);
    }
}

// Clears the slot and frees its index before destroying the frame, because destructors of the
// routine's locals may call back into the scheduler.
void RoutineScheduler::Release(std::uint32_t index) {
    Slot& slot = slots[index];
    Routine::Handle coroutine = slot.coroutine;
    --slot.owner->routineCount;
    --active;
    slot.coroutine = {};
    slot.owner = nullptr;
    ++slot.generation;
    freeSlots.push_back(index);
    coroutine.destroy();
}

void RoutineScheduler::Cancel(std::uint32_t index) {
    Slot& slot = slots[index];
    // A coroutine must not be destroyed while it runs; Step or IsDue releases the slot once
    // control is back.
    if (slot.running) {
        slot.cancelled = true;
    } else {
        Release(index);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.index < slots.size() && slots[handle.index].generation == handle.generation &&
           slots[handle.index].coroutine && !slots[handle.index].cancelled;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (IsRunning(handle)) {
        Cancel(handle.index);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    // A routine counts until its slot is released, so 0 means there is nothing to look for.
    if (owner.routineCount == 0) {
        return;
    }
    for (std::uint32_t i = 0; i < slots.size(); ++i) {
        if (slots[i].owner == &owner && slots[i].coroutine && !slots[i].cancelled) {
            Cancel(i);
        }
    }
}

bool RoutineScheduler::IsDue(std::uint32_t index, const TimeState& time) {
    const Routine::Wait& wait = slots[index].coroutine.promise().wait;
    if (time.frameCount <= wait.afterFrame) {
        return false;
    }
    switch (wait.kind) {
        case Routine::Wait::Kind::GameTime:
            // An end time of 2.0 is met by a clock at 1.9999995.
            return time.time + kDueTolerance >= wait.until;
        case Routine::Wait::Kind::RealTime:
            return time.unscaledTime + kDueTolerance >= wait.until;
        case Routine::Wait::Kind::Until: {
            if (!wait.predicate) {
                return true;
            }
            // The predicate is game code: it may stop this very routine, whose frame holds it.
            const bool wanted = wait.predicateWanted;
            // Makes Cancel only mark the slot, so the frame outlives the call.
            slots[index].running = true;
            const bool value = wait.predicate();
            slots[index].running = false;
            if (slots[index].cancelled) {
                Release(index);
                return false;
            }
            return value == wanted;
        }
        // NextFrame needs no more than the frame test above.
        default:
            return true;
    }
}

void RoutineScheduler::ResumeDue(const TimeState& time) {
    // Routines started during this pass wait at least until the next frame, so the slots past
    // `count` need no look.
    const auto count = static_cast<std::uint32_t>(slots.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const Slot& slot = slots[i];
        // IsDue comes last: its predicate may grow the vector and leave the slot reference
        // dangling.
        if (slot.coroutine && !slot.running && !slot.cancelled && IsDue(i, time)) {
            Step(i);
        }
    }
}

}  // namespace bumpfall
