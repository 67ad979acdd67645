#pragma once

#include <memory>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace bumpfall {

// A rigid-body world on Bullet, stepped in fixed steps (0.02 s) with no internal substeps. Single
// threaded and deterministic: the same calls in the same order give the same results.
//
// Layers 0 to 31 collide with each other unless the layer matrix says otherwise. Contact and trigger
// events of a step are collected by Step() and read through ContactEvents() until the next step; bodies
// may be created, destroyed or changed while the events are being handled.
class PhysicsWorld {
public:
    static constexpr float kFixedStep = 0.02f;  // seconds
    static constexpr int kLayerCount = 32;
    static constexpr unsigned kAllLayers = 0xffffffffu;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Returns an empty handle (and creates nothing) when the description is unusable.
    BodyHandle CreateBody(const BodyDef& def);
    void DestroyBody(BodyHandle body);
    bool IsValid(BodyHandle body) const;

    // A disabled body stays owned by the world but takes no part in steps, events or ray casts.
    void SetEnabled(BodyHandle body, bool enabled);
    bool IsEnabled(BodyHandle body) const;

    // The kinematic switch: a dynamic body made kinematic stops; made dynamic again it falls from rest.
    void SetBodyType(BodyHandle body, BodyType type);
    BodyType GetBodyType(BodyHandle body) const;

    // Places the body at once (a teleport: no velocity comes of it).
    void SetPose(BodyHandle body, const Vector3& position, const Quaternion& rotation);
    Vector3 GetPosition(BodyHandle body) const;
    Quaternion GetRotation(BodyHandle body) const;

    // Rescales the body's shape; its bounds follow at once.
    void SetScale(BodyHandle body, const Vector3& scale);
    Vector3 GetScale(BodyHandle body) const;

    // Metres per second; written velocities are integrated as they are by the next step.
    void SetVelocity(BodyHandle body, const Vector3& velocity);
    Vector3 GetVelocity(BodyHandle body) const;

    void SetLayer(BodyHandle body, int layer);
    int GetLayer(BodyHandle body) const;
    void SetTrigger(BodyHandle body, bool isTrigger);
    bool IsTrigger(BodyHandle body) const;
    // Per world axis, 0 locks and 1 frees movement along it and rotation about it.
    void SetAxisFactors(BodyHandle body, const Vector3& linear, const Vector3& angular);
    void SetUseGravity(BodyHandle body, bool useGravity);
    void SetMass(BodyHandle body, float mass);
    void* GetUserData(BodyHandle body) const;

    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    // Whether ray casts report triggers (they do by default).
    void SetQueriesHitTriggers(bool hit);
    bool GetQueriesHitTriggers() const;

    void SetGravity(const Vector3& gravity);

    // Advances the world by one step of `seconds` and collects the pairs that began touching.
    void Step(float seconds = kFixedStep);
    const std::vector<ContactEvent>& ContactEvents() const;

    // Closest hit along the ray within maxDistance on the layers of layerMask. A ray that starts inside a
    // body does not hit that body. The direction need not be unit length.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                 BodyRaycastHit& hit) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace bumpfall
