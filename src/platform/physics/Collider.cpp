/*
 * Enabling registers the collider with its engine's physics, adding that system if needed;
 * disabling withdraws a registered collider.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"

namespace bumpfall {

void Collider::OnEnable() {
    PhysicsSystem::Of(gameObject().engine()).Register(*this);
}

void Collider::OnDisable() {
    if (system != nullptr) {
        system->Unregister(*this);
    }
}

}  // namespace bumpfall
