#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

class Collider;

// Bits as in the usual engine layout, so that FreezeRotation | FreezePositionY reads as expected.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

// Makes the collider on the same object a moving body: simulated, or kinematic (moved only by its
// transform, pushing simulated bodies aside). The simulation writes the body's position and rotation
// back to the transform after every physics step; a transform moved by code moves the body.
// Fields are applied at the next physics step, and at once by velocity() and SetVelocity().
class Rigidbody : public Component {
public:
    bool isKinematic = false;
    float mass = 1.0f;  // kilograms
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    void OnEnable() override;
    void OnDestroy() override;

    // World velocity in metres per second; zero while kinematic.
    Vector3 velocity() const;
    // Replaces the velocity; the next step integrates it as it is. Ignored while kinematic.
    void SetVelocity(const Vector3& value);

private:
    friend class Collider;
    friend class PhysicsSystem;

    Collider* collider = nullptr;  // the collider on the same object, while it is enabled
};

}  // namespace bumpfall
