/*
 * Turns a ShapeDef into a Bullet shape and keeps that shape matched to its object's scale. Create
 * validates the description and builds the shape at scale 1; SetScale then works out each scaling
 * from the stored description, so repeated calls do not build on one another. A mesh shape reads
 * the triangle arrays in place, which is why the BulletShape keeps its own ShapeDef, and with it
 * the mesh, for as long as it lives.
 */
#include "platform/physics/BulletShape.h"

#include <algorithm>
#include <cmath>

namespace bumpfall {
namespace {

// Bullet divides by the previous scale when it rescales, so no axis may reach zero.
constexpr float kMinScale = 1e-4f;

// Drops the sign, so a mirrored object keeps its size: -2 gives 2, and 0 gives 0.0001.
float Axis(float value) {
    return std::max(std::fabs(value), kMinScale);
}

// Bullet gets raw pointers to these arrays, so whole triples and indices within the vertices are
// required here. As at least one valid index is needed, a mesh that passes also has the first
// vertex whose address Create takes.
bool ValidMesh(const TriangleMesh* mesh) {
    if (mesh == nullptr || mesh->indices.empty() || mesh->indices.size() % 3 != 0) {
        return false;
    }
    int count = static_cast<int>(mesh->vertices.size());
    return std::all_of(mesh->indices.begin(), mesh->indices.end(),
                       [count](int i) { return i >= 0 && i < count; });
}

// Capsule height without its two caps; Bullet sizes the cylinder part only.
float CapsuleCore(float height, float radius) {
    return std::max(height - 2.0f * radius, 0.0f);
}

}  // namespace

BulletShape::BulletShape(const ShapeDef& shapeDef) : def(shapeDef) {}
BulletShape::~BulletShape() = default;

std::unique_ptr<BulletShape> BulletShape::Create(const ShapeDef& def) {
    // Written as "greater than", so NaN fails too. Spheres need a positive height as well as a
    // radius.
    bool sized = def.type == ShapeType::Box ? def.size.x > 0 && def.size.y > 0 && def.size.z > 0
                                            : def.radius > 0 && def.height > 0;
    if (def.type == ShapeType::Mesh ? !ValidMesh(def.mesh.get()) : !sized) {
        return nullptr;
    }
    std::unique_ptr<BulletShape> result(new BulletShape(def));
    switch (def.type) {
        case ShapeType::Sphere:
            result->shape = std::make_unique<btSphereShape>(def.radius);
            break;
        case ShapeType::Box:
            // Bullet takes half extents: a size of 2 becomes 1.
            result->shape =
                std::make_unique<btBoxShape>(btVector3(def.size.x, def.size.y, def.size.z) * 0.5f);
            break;
        case ShapeType::Capsule:
            // A core of zero length cannot be rescaled, so a round capsule keeps a sliver of one.
            result->shape = std::make_unique<btCapsuleShape>(
                def.radius, std::max(CapsuleCore(def.height, def.radius), 1e-3f));
            break;
        case ShapeType::Cylinder:
            result->shape =
                std::make_unique<btCylinderShape>(btVector3(def.radius, def.height * 0.5f, def.radius));
            break;
        case ShapeType::Mesh: {
            const TriangleMesh& mesh = *def.mesh;
            // The strides are three ints per triangle and one Vector3 per vertex. The casts only
            // satisfy Bullet's non-const parameters.
            result->meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(mesh.indices.size() / 3), const_cast<int*>(mesh.indices.data()),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh.vertices.size()),
                const_cast<btScalar*>(&mesh.vertices[0].x), static_cast<int>(sizeof(Vector3)));
            result->meshShape = std::make_unique<btBvhTriangleMeshShape>(result->meshArrays.get(), true);
            // The wrapper carries the scale, so rescaling does not rebuild the tree of the mesh
            // below it.
            result->shape =
                std::make_unique<btScaledBvhTriangleMeshShape>(result->meshShape.get(), btVector3(1, 1, 1));
            break;
        }
    }
    return result;
}

void BulletShape::SetScale(const Vector3& newScale) {
    if (newScale.x == scale.x && newScale.y == scale.y && newScale.z == scale.z) {
        return;
    }
    scale = newScale;
    float x = Axis(scale.x), y = Axis(scale.y), z = Axis(scale.z);
    switch (def.type) {
        case ShapeType::Sphere: {
            // A sphere stays round and follows its largest axis: scale (1, 2, 0.5) doubles the
            // radius.
            float m = std::max({x, y, z});
            shape->setLocalScaling(btVector3(m, m, m));
            break;
        }
        case ShapeType::Box:
        case ShapeType::Mesh:
            shape->setLocalScaling(btVector3(x, y, z));
            break;
        case ShapeType::Capsule: {
            // Radius by the wider horizontal axis, total height by y: the core takes what the caps leave.
            float m = std::max(x, z);
            float unscaledCore = std::max(CapsuleCore(def.height, def.radius), 1e-3f);
            float core = std::max(CapsuleCore(def.height * y, def.radius * m), 1e-3f);
            // Bullet scales the core, not the total height. With height 2, radius 0.5 and scale
            // (1, 2, 1) the core grows from 1 to 4 - 1 = 3, so the factor is 3 and the total
            // height 4.
            shape->setLocalScaling(btVector3(m, core / unscaledCore, m));
            break;
        }
        case ShapeType::Cylinder: {
            float m = std::max(x, z);
            shape->setLocalScaling(btVector3(m, y, m));
            break;
        }
    }
}

}  // namespace bumpfall
