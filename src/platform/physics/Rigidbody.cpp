/*
 * Ties a Rigidbody to the Collider on its object through pointers held on both sides, and reaches
 * the physics world through that collider's system. Without a collider that has a system,
 * velocity() returns zero and SetVelocity() drops the value.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace bumpfall {

void Rigidbody::OnEnable() {
    // Added after its collider: the static body becomes a moving one.
    Collider* own = GetComponent<Collider>();
    if (own != nullptr && own->system != nullptr && own->rigidbody != this) {
        own->rigidbody = this;
        collider = own;
        own->system->Rebuild(*own);
    }
}

void Rigidbody::OnDestroy() {
    if (collider != nullptr && collider->system != nullptr) {
        // Cleared before Rebuild, so the rebuild no longer finds this component through the
        // collider.
        collider->rigidbody = nullptr;
        collider->system->Rebuild(*collider);
    }
    collider = nullptr;
}

Vector3 Rigidbody::velocity() const {
    if (collider == nullptr || collider->system == nullptr) {
        return {};
    }
    collider->system->Apply(*collider);
    return collider->system->world().GetVelocity(collider->body);
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (collider != nullptr && collider->system != nullptr) {
        // Pending fields go in first, so the velocity is written after them.
        collider->system->Apply(*collider);
        collider->system->world().SetVelocity(collider->body, value);
    }
}

}  // namespace bumpfall
