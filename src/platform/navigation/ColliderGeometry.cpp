/*
 * Turns one collider shape into triangles and appends them to a shared vertex and index list, so
 * that many shapes can be gathered into one geometry. Each shape is laid out around its local
 * origin and sent through the matrix vertex by vertex. The list may already hold other shapes, so
 * indices are offset by the vertex count, which has to be read before the shape's first vertex is
 * pushed.
 */
#include "platform/navigation/ColliderGeometry.h"

#include <cmath>

namespace bumpfall {
namespace {

constexpr int kRoundSegments = 24;

void AppendBox(const Vector3& half, const Matrix4x4& toWorld, NavMeshGeometry& out) {
    int base = static_cast<int>(out.vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the positive side on x, y and z: corner 5 (binary 101) is +x,
        // -y, +z.
        Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        out.vertices.push_back(toWorld.MultiplyPoint3x4(corner));
    }
    // Corner numbers run round the rim of each face, so cutting from the first corner to the third
    // gives two triangles that cover it.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : kFaces) {
        out.indices.insert(out.indices.end(),
                           {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
    }
}

void AppendCylinder(float radius, float height, const Matrix4x4& toWorld, NavMeshGeometry& out) {
    int base = static_cast<int>(out.vertices.size());
    float half = height * 0.5f;
    // Vertices alternate top and bottom: segment i has its top at base + 2 * i and its bottom one
    // after.
    for (int i = 0; i < kRoundSegments; ++i) {
        float angle = 6.28318531f * static_cast<float>(i) / kRoundSegments;
        float x = radius * std::cos(angle), z = radius * std::sin(angle);
        out.vertices.push_back(toWorld.MultiplyPoint3x4({x, half, z}));
        out.vertices.push_back(toWorld.MultiplyPoint3x4({x, -half, z}));
    }
    for (int i = 0; i < kRoundSegments; ++i) {
        // The modulo closes the ring: after segment 23 comes segment 0.
        int top = base + 2 * i, next = base + 2 * ((i + 1) % kRoundSegments);
        out.indices.insert(out.indices.end(), {top, next, top + 1, next, next + 1, top + 1});
        // The caps are fans from the first top and first bottom vertex. Segments 0 and 23 touch
        // that vertex themselves and would give empty triangles, so each cap has 22.
        if (i > 0 && i + 1 < kRoundSegments) {
            out.indices.insert(out.indices.end(), {base, next, top, base + 1, top + 1, next + 1});
        }
    }
}

}  // namespace

void AppendShapeTriangles(const ShapeDef& shape, const Matrix4x4& localToWorld, NavMeshGeometry& out) {
    switch (shape.type) {
        case ShapeType::Box:
            AppendBox(shape.size * 0.5f, localToWorld, out);
            break;
        case ShapeType::Cylinder:
        case ShapeType::Capsule:
            AppendCylinder(shape.radius, shape.height, localToWorld, out);
            break;
        case ShapeType::Sphere:
            AppendCylinder(shape.radius, 2.0f * shape.radius, localToWorld, out);
            break;
        case ShapeType::Mesh:
            if (shape.mesh) {
                int base = static_cast<int>(out.vertices.size());
                for (const Vector3& v : shape.mesh->vertices) {
                    out.vertices.push_back(localToWorld.MultiplyPoint3x4(v));
                }
                for (int index : shape.mesh->indices) {
                    out.indices.push_back(base + index);
                }
            }
            break;
    }
}

}  // namespace bumpfall
