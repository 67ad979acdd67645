#pragma once

#include <memory>

#include "platform/physics/Collider.h"

namespace bumpfall {

// Triangles for static and kinematic objects (a dynamic Rigidbody leaves it without a body).
class MeshCollider : public Collider {
public:
    std::shared_ptr<const TriangleMesh> sharedMesh;

    ShapeDef Shape() const override {
        ShapeDef shape;
        shape.type = ShapeType::Mesh;
        shape.mesh = sharedMesh;
        return shape;
    }
};

}  // namespace bumpfall
