/*
 * Describes a sphere collider: each Shape() call copies the current radius into a new ShapeDef.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace bumpfall {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ShapeDef Shape() const override {
        ShapeDef shape;
        shape.type = ShapeType::Sphere;
        shape.radius = radius;
        return shape;
    }
};

}  // namespace bumpfall
