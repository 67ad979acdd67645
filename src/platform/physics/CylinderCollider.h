#pragma once

#include "platform/physics/Collider.h"

namespace bumpfall {

// Upright (along y), centred on the object.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    ShapeDef Shape() const override {
        ShapeDef shape;
        shape.type = ShapeType::Cylinder;
        shape.radius = radius;
        shape.height = height;
        return shape;
    }
};

}  // namespace bumpfall
