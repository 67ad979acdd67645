#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

// Refers to a body of a PhysicsWorld; a handle whose body was destroyed is detectably stale.
struct BodyHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation

    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyHandle&) const = default;
};

enum class ShapeType { Sphere, Box, Capsule, Cylinder, Mesh };

// Triangles in the body's local space; rays hit them from either side.
struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle
};

// A shape at scale 1. The body's scale multiplies it the way a scaled collider grows: box and mesh per
// axis, sphere by the largest axis, capsule and cylinder (both along y) by the largest of x and z for the
// radius and by y for the height.
struct ShapeDef {
    ShapeType type = ShapeType::Sphere;
    float radius = 0.5f;                       // sphere, capsule, cylinder
    float height = 2.0f;                       // capsule (caps included), cylinder
    Vector3 size{1.0f, 1.0f, 1.0f};            // box, full extents
    std::shared_ptr<const TriangleMesh> mesh;  // mesh; static or kinematic bodies only
};

// Static bodies never move by themselves (they may be moved and rescaled by hand); kinematic bodies are
// moved by hand and push dynamic ones; dynamic bodies are simulated.
enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
    ShapeDef shape;
    BodyType type = BodyType::Static;
    float mass = 1.0f;  // dynamic bodies
    bool isTrigger = false;
    int layer = 0;                   // 0 to 31
    bool freezeRotation = false;     // shorthand for an angular factor of zero
    Vector3 linearFactor{1, 1, 1};   // per world axis: 0 locks movement along it
    Vector3 angularFactor{1, 1, 1};  // per world axis: 0 locks rotation about it
    bool useGravity = true;
    float friction = 0.6f;
    float restitution = 0.0f;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    void* userData = nullptr;  // returned with events and hits, never dereferenced by the world
};

struct ContactPoint {
    Vector3 point;   // world space, between the two surfaces
    Vector3 normal;  // unit, pointing from the other body towards this one
};

// A pair that began touching during the last step. Points and normals are as seen from `a`.
struct ContactEvent {
    static constexpr int kMaxPoints = 4;

    BodyHandle a, b;
    bool isTrigger = false;  // one of the two is a trigger: no contact response
    int pointCount = 0;
    ContactPoint points[kMaxPoints];
    Vector3 relativeVelocity;  // velocity of `a` minus velocity of `b`, metres per second
};

struct BodyRaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;  // from the ray's origin, world units
    BodyHandle body;
    void* userData = nullptr;
};

}  // namespace bumpfall
