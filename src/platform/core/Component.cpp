/*
 * Forwards a component's requests to its owner and, through it, to the engine, which handles
 * enabling and routines. Apart from SetEnabled, the methods that go through the owner need the
 * component to be attached.
 */
#include "platform/core/Component.h"

#include <atomic>

#include "platform/core/Engine.h"

namespace bumpfall {

std::uint32_t NextComponentTypeOrder() {
    // fetch_add returns the value before the addition, so the first caller gets 0.
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1);
}

Component::~Component() = default;

void Component::OnCollisionEnter(const Collision& collision) {
    (void)collision;
}

void Component::OnTriggerEnter(Collider& other) {
    (void)other;
}

Transform& Component::transform() const {
    return owner->transform();
}

bool Component::CompareTag(std::string_view tag) const {
    return owner->CompareTag(tag);
}

void Component::SetEnabled(bool value) {
    if (enabledSelf == value) {
        return;
    }
    enabledSelf = value;
    // Before attachment just the flag is stored.
    if (owner) {
        owner->engine().OnEnabledChanged(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The component's own enabled flag is not tested, so a disabled one can still start routines.
    if (!owner->activeInHierarchy() || owner->isDestroyPending() || destroyRequested) {
        Log::Warning("Routine not started: '" + owner->name + "' is inactive or being destroyed");
        return {};
    }
    return owner->engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    owner->engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    owner->engine().routines().StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return owner->engine().routines().IsRunning(handle);
}

}  // namespace bumpfall
