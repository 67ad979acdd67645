/*
 * Creates the objects of one map from its layout: a scaled root, the ground with its look,
 * collider and bumpers, two wide boxes below it, and the groups of start points. The root's and
 * the ground's scales multiply, and lengths placed under the ground are first multiplied by
 * GroundLocalPerWorld so that they come out at layout size. Heights are used as they are, since
 * both scales are 1 in y.
 */
#include "maps/MapBuilder.h"

#include <memory>

#include "looks/SceneVisuals.h"
#include "maps/GroundMesh.h"
#include "maps/GroundVisual.h"
#include "maps/MapLayout.h"
#include "match/ArenaRules.h"
#include "match/Infomation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"

namespace bumpfall {

namespace {

// Height of a point above the ground's top: a fighter of radius 0.5 placed there stands on it.
constexpr float kPointHeight = 0.55f;

GameObject* Child(Transform& parent, const char* name) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(&parent, false);
    return object;
}

std::shared_ptr<const TriangleMesh> ColliderMesh(const GroundTriangles& triangles) {
    auto mesh = std::make_shared<TriangleMesh>();
    // Vertices keep their order, so the indices can be copied unchanged. The i + 2 test also ends
    // the loop at once for an empty list, where subtracting from the unsigned size would wrap.
    for (std::size_t i = 0; i + 2 < triangles.positions.size(); i += 3) {
        mesh->vertices.push_back(
            Vector3(triangles.positions[i], triangles.positions[i + 1], triangles.positions[i + 2]));
    }
    mesh->indices = triangles.indices;
    return mesh;
}

void AddBumper(Transform& ground, const Bumper& bumper) {
    const float unit = GroundLocalPerWorld();
    GameObject* object = Child(ground, "Bumper");
    object->tag = "ObstacleBounce";
    // The object sits at the cylinder's middle, half its height above the ground top, so that the
    // base rests on the floor. AddBumperVisual counts on this when it lowers the post by the same
    // half.
    object->transform().SetLocalPosition(
        Vector3(bumper.center.x * unit, kGroundTop + kBumperHeight / 2, bumper.center.z * unit));
    auto* collider = object->AddComponent<CylinderCollider>();
    collider->radius = bumper.radius * unit;
    collider->height = kBumperHeight;
    object->AddComponent<Infomation>();
    AddBumperVisual(*object, bumper.radius * unit, kBumperHeight);
}

// A wide flat box under the platform; its top at `top`, half extents in map-root units.
GameObject* AddBelowPlatform(Transform& root, const char* name, const char* tag, float top, float thickness,
                             bool isTrigger) {
    GameObject* object = Child(root, name);
    object->tag = tag;
    // The box is centred on its object, so half the thickness is taken off to bring its upper face
    // to `top`. The sheet, 0.5 thick, is centred 0.25 below its top.
    object->transform().SetLocalPosition(Vector3(0, top - thickness / 2, 0));
    auto* box = object->AddComponent<BoxCollider>();
    box->size = Vector3(2 * kBelowPlatformHalfExtent, thickness, 2 * kBelowPlatformHalfExtent);
    box->isTrigger = isTrigger;
    return object;
}

// Places points in the ground's local units although the group is not under the ground. The
// holder's own transforms have to supply the matching scale for the points to land on their layout
// spots. Child order follows the list.
void AddPoints(Transform& group, const std::vector<MapPoint>& points) {
    const float unit = GroundLocalPerWorld();
    for (const MapPoint& p : points) {
        Child(group, "Point")->transform().SetLocalPosition(Vector3(p.x * unit, kPointHeight, p.z * unit));
    }
}

}  // namespace

BuiltMap BuildMap(const MapLayout& layout, Transform& mapGround, Transform& enemyPointHolder,
                  Transform& playerPointHolder) {
    BuiltMap built;
    GameObject* root = Child(mapGround, layout.name.c_str());
    root->transform().SetLocalScale(Vector3(kMapFullScale, 1, kMapFullScale));
    built.root = &root->transform();

    // Has to be created before the boxes below, because the ground is expected as the root's first
    // child.
    GameObject* ground = Child(*built.root, "Ground");
    const float s = kReferenceGroundScale;
    ground->transform().SetLocalScale(Vector3(s, 1, s));
    AddGroundVisual(*ground, layout);
    auto* collider = ground->AddComponent<MeshCollider>();
    // Only the top faces collide; the slab's visible sides have no collider of their own.
    collider->sharedMesh = ColliderMesh(BuildGroundSurface(layout));
    for (const Bumper& bumper : layout.bumpers) {
        AddBumper(ground->transform(), bumper);
    }

    // The sheet is a trigger, so bodies pass through it, while the zone is solid and gets its own
    // layer.
    AddBelowPlatform(*built.root, "DeadSheet", "dead", kDeadSheetTop, 0.5f, true);
    GameObject* zone =
        AddBelowPlatform(*built.root, "EliminationZone", "destroyenemy", kEliminationZoneTop, 2, false);
    zone->layer = kBelowPlatformLayer;

    GameObject* enemyGroup = Child(enemyPointHolder, layout.name.c_str());
    AddPoints(enemyGroup->transform(), layout.enemyPoints);
    built.enemyPoints = &enemyGroup->transform();
    GameObject* playerGroup = Child(playerPointHolder, layout.name.c_str());
    AddPoints(playerGroup->transform(), layout.playerPoints);
    built.playerPoints = &playerGroup->transform();
    // The result holds plain pointers into the scene and owns nothing; they are valid only while
    // those objects exist.
    return built;
}

}  // namespace bumpfall
