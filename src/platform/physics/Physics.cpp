/*
 * Forwards static calls to the physics of the current engine. Reads use Existing(), which gives
 * null without an engine or a physics system, and then return a fixed answer. Setters use
 * PhysicsSystem::Of, which adds the system, so a setting can be made before the first collider
 * exists.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace bumpfall {
namespace {

// Queries never create the physics: they may run while the engine walks its systems.
const PhysicsSystem* Existing() {
    Engine* engine = Engine::CurrentOrNull();
    return engine != nullptr ? engine->GetSystem<PhysicsSystem>() : nullptr;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    const PhysicsSystem* system = Existing();
    return system != nullptr && system->Raycast(origin, direction, hit, maxDistance, layerMask);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        // The world stores whether two layers collide, the opposite of ignoring, hence the
        // negation here and in GetIgnoreLayerCollision.
        PhysicsSystem::Of(*engine).world().SetLayerCollision(layerA, layerB, !ignore);
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    const PhysicsSystem* system = Existing();
    return system != nullptr && !system->world().GetLayerCollision(layerA, layerB);
}

bool Physics::queriesHitTriggers() {
    const PhysicsSystem* system = Existing();
    // Without physics this answers true, while the other two reads answer false.
    return system == nullptr || system->world().GetQueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        PhysicsSystem::Of(*engine).world().SetQueriesHitTriggers(hit);
    }
}

}  // namespace bumpfall
