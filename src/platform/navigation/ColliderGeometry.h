#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/physics/PhysicsTypes.h"

namespace bumpfall {

// Appends the triangles of a collider shape placed by localToWorld (scale included): boxes, cylinders
// and meshes as they are, spheres and capsules as the cylinder around them.
void AppendShapeTriangles(const ShapeDef& shape, const Matrix4x4& localToWorld, NavMeshGeometry& out);

}  // namespace bumpfall
