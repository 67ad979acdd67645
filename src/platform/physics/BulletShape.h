#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>

#include "platform/physics/PhysicsTypes.h"

namespace bumpfall {

// The Bullet shape of one body, built from a ShapeDef and rescaled in place as its object scales.
class BulletShape {
public:
    // Null when the description is unusable (non-positive sizes, an empty or out-of-range mesh).
    static std::unique_ptr<BulletShape> Create(const ShapeDef& def);
    ~BulletShape();
    BulletShape(const BulletShape&) = delete;
    BulletShape& operator=(const BulletShape&) = delete;

    btCollisionShape* Get() const { return shape.get(); }
    bool IsMesh() const { return def.type == ShapeType::Mesh; }

    // Applies the object's scale; does nothing when the scale is unchanged.
    void SetScale(const Vector3& scale);
    const Vector3& GetScale() const { return scale; }

private:
    explicit BulletShape(const ShapeDef& def);

    ShapeDef def;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;  // unscaled; shared by nothing else
    std::unique_ptr<btCollisionShape> shape;
};

}  // namespace bumpfall
