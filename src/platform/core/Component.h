#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace bumpfall {

class GameObject;
class Transform;
class Engine;
class Collision;  // defined by the physics layer
class Collider;   // defined by the physics layer

// A behaviour attached to a GameObject. Override the hooks you need; the engine calls them on
// the main thread in this order:
//
//   Awake       once, when the object is first active in the hierarchy (at AddComponent on an
//               active object; at the end of a scene build or ConstructionScope for built objects,
//               so builders can set fields first). Called even if the component is disabled.
//   OnEnable    after Awake, and whenever the component becomes enabled on an active object.
//   Start       once, before the component's first FixedUpdate/Update/LateUpdate, at the start
//               of the next frame phase after it was first enabled.
//   Per frame:  input -> 0..n fixed steps (FixedUpdate, then the physics step, which calls
//               OnCollisionEnter / OnTriggerEnter) -> Update -> routines due -> LateUpdate
//               -> rendering (OnGUI while the overlay is drawn).
//   OnDisable   when the component is disabled or its object leaves the active hierarchy;
//               deactivating an object also stops the routines of all its components and those
//               of its descendants.
//   OnDestroy   at the end of the frame in which Destroy was called (after OnDisable), only for
//               components that were awakened. A component whose destruction is pending gets no
//               further hooks besides these two.
//
// Components added or enabled during a phase join from the next phase (the engine walks flat
// lists that it rebuilds only between phases); one disabled or destroyed mid-phase is skipped at
// once. Within a phase, components run grouped by type (types in the order they were first
// attached), in creation order within a type. Disabled components keep their routines running,
// and still receive OnCollisionEnter / OnTriggerEnter.
// Use Awake rather than the constructor to reach the object: it is not attached yet there.
class Component : public Object {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& collision);
    virtual void OnTriggerEnter(Collider& other);
    virtual void OnGUI() {}

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    bool enabled() const { return enabledSelf; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const { return activeAndEnabled && !destroyRequested; }
    // True from a Destroy of it, its object or an ancestor until it is gone at the end of the frame.
    bool isDestroyPending() const { return destroyRequested; }
    bool CompareTag(std::string_view tag) const;

    // Starts a routine owned by this component and runs it up to its first wait. On an inactive
    // object nothing runs: a warning is logged and the handle is invalid.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // False for ended, stopped and stale handles.
    bool IsRoutineRunning(RoutineHandle handle) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class FrameDispatch;
    friend class RoutineScheduler;

    GameObject* owner = nullptr;
    std::uint32_t typeOrder = 0;
    std::uint8_t hooks = 0;
    bool enabledSelf = true;
    bool awakened = false;
    bool started = false;
    bool startQueued = false;
    bool wakeQueued = false;
    bool activeAndEnabled = false;
    bool destroyRequested = false;  // by itself or with its object
    bool destroyQueued = false;     // by itself
    bool dying = false;             // its memory is about to be freed
    int routineCount = 0;
};

}  // namespace bumpfall

// The templates above are defined with GameObject.
#include "platform/core/GameObject.h"
