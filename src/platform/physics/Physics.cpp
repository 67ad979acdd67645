#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace bumpfall {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    Engine* engine = Engine::CurrentOrNull();
    return engine != nullptr &&
           PhysicsSystem::Of(*engine).Raycast(origin, direction, hit, maxDistance, layerMask);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        PhysicsSystem::Of(*engine).world().SetLayerCollision(layerA, layerB, !ignore);
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    Engine* engine = Engine::CurrentOrNull();
    return engine != nullptr && !PhysicsSystem::Of(*engine).world().GetLayerCollision(layerA, layerB);
}

bool Physics::queriesHitTriggers() {
    Engine* engine = Engine::CurrentOrNull();
    return engine == nullptr || PhysicsSystem::Of(*engine).world().GetQueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        PhysicsSystem::Of(*engine).world().SetQueriesHitTriggers(hit);
    }
}

}  // namespace bumpfall
