/*
 * Describes a box by its full edge lengths, which BulletShape halves for Bullet and scales with
 * the object.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace bumpfall {

class BoxCollider : public Collider {
public:
    Vector3 size{1.0f, 1.0f, 1.0f};  // full extents

    ShapeDef Shape() const override {
        ShapeDef shape;
        shape.type = ShapeType::Box;
        shape.size = size;
        return shape;
    }
};

}  // namespace bumpfall
