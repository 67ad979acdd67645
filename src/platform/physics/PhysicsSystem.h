#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace bumpfall {

class Collider;
class Engine;

// The engine's physics: one PhysicsWorld, the colliders of the active objects, and the physics step.
// A step applies what changed on the objects (transforms, scales, fields) to the bodies, advances the
// world by the fixed step, writes the moving bodies back to their transforms, then delivers OnCollisionEnter
// and OnTriggerEnter for the pairs that began touching. Handlers may activate, deactivate and destroy
// objects: events of bodies gone meanwhile are dropped.
class PhysicsSystem : public EngineSystem {
public:
    // The physics of an engine, created with its first use. Not while the engine walks its systems
    // (inside another system's hook): colliders and settings create it, queries only look it up.
    static PhysicsSystem& Of(Engine& engine);

    PhysicsWorld& world() { return physicsWorld; }
    const PhysicsWorld& world() const { return physicsWorld; }
    void OnFixedStep(float fixedDeltaTime) override;
    void Step(float seconds = PhysicsWorld::kFixedStep);
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask) const;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // Builds the collider's body anew (its rigidbody came or went).
    void Rebuild(Collider& collider);
    // Applies pending field changes of the collider and its rigidbody now.
    void Apply(Collider& collider);

private:
    void CreateBody(Collider& collider);
    void WriteBack(Collider& collider);
    void Deliver(Collider& receiver, Collider& sender, const ContactEvent& event, float sign);

    PhysicsWorld physicsWorld;
    std::vector<Collider*> colliders;  // enabled colliders of active objects
};

}  // namespace bumpfall
