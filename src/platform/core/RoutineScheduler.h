#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace bumpfall {

class Component;
struct TimeState;

// Owns the suspended routines of every component and resumes those that are due, once per frame.
// Slots are reused; a handle's generation tells a live routine from an ended one.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Takes the routine and runs it up to its first wait. The handle is already stale if the
    // routine ended without waiting.
    RoutineHandle Start(Component& owner, Routine routine);
    // Stopping a routine that is running right now (it stopped itself) takes effect when it next
    // waits. Stale handles are ignored.
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    void ResumeDue(const TimeState& time);
    int activeCount() const { return active; }

private:
    struct Slot {
        Routine::Handle coroutine;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        bool running = false;
        bool cancelled = false;
    };

    bool IsDue(std::uint32_t index, const TimeState& time);
    // Resumes the routine in slot `index` and releases the slot if it ended or was stopped.
    void Step(std::uint32_t index);
    void Cancel(std::uint32_t index);
    void Release(std::uint32_t index);

    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    int active = 0;
};

}  // namespace bumpfall
