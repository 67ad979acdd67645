#pragma once

#include "platform/physics/PhysicsTypes.h"

namespace bumpfall {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter learns about the other side of a contact that has just begun.
class Collision {
public:
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's rigidbody, if it has one
    Vector3 relativeVelocity;        // this body's velocity minus the other's, metres per second

    GameObject& gameObject() const;
    Transform& transform() const;
    int contactCount() const { return count; }
    // Normals point from the other collider towards this one.
    const ContactPoint& GetContact(int index) const { return contacts[index]; }

private:
    friend class PhysicsSystem;

    ContactPoint contacts[ContactEvent::kMaxPoints];
    int count = 0;
};

}  // namespace bumpfall
