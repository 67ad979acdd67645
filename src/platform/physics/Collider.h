#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace bumpfall {

class PhysicsSystem;
class Rigidbody;

// Base of the shapes an object collides with. Without a Rigidbody on the same object the collider is
// static: it never moves by itself but follows its transform, position, rotation and scale, at every
// physics step (a shrinking platform is a static collider). With one, the Rigidbody decides.
// Fields are applied at the next physics step.
class Collider : public Component {
public:
    bool isTrigger = false;  // reports OnTriggerEnter and lets bodies through
    // Surface friction, multiplied with the other surface's in a contact; read when the body is made.
    float friction = 0.6f;

    void OnEnable() override;
    void OnDisable() override;

    Rigidbody* attachedRigidbody() const { return rigidbody; }
    // The shape at scale 1, in the object's space.
    virtual ShapeDef Shape() const = 0;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    PhysicsSystem* system = nullptr;  // set while registered
    Rigidbody* rigidbody = nullptr;
    BodyHandle body;
    int registryIndex = -1;
    // What the body was last given, to tell changes made since.
    ShapeDef appliedShape;
    Vector3 appliedPosition;
    Quaternion appliedRotation;
    Vector3 appliedScale;
    BodyType appliedType = BodyType::Static;
    bool appliedTrigger = false;
    int appliedLayer = 0;
    float appliedMass = 0.0f;
    bool appliedGravity = true;
    int appliedConstraints = 0;
};

}  // namespace bumpfall
