/*
 * Both accessors go through the other collider, so its pointer must be set, as
 * PhysicsSystem::Deliver does.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace bumpfall {

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}
Transform& Collision::transform() const {
    return collider->transform();
}

}  // namespace bumpfall
