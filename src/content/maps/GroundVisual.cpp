#include "maps/GroundVisual.h"

#include <memory>
#include <vector>

#include "looks/ArenaLook.h"
#include "maps/GroundMesh.h"
#include "maps/MapLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Extrusion.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace bumpfall {

namespace {

std::vector<Vector2> ToOutline(const std::vector<MapPoint>& corners) {
    std::vector<Vector2> outline;
    for (const MapPoint& p : corners) {
        outline.emplace_back(p.x, p.z);
    }
    return outline;
}

// One slab per piece, merged: overlapping pieces share the floor material and hide each other's sides.
std::shared_ptr<Mesh> GroundSlab(const MapLayout& layout) {
    auto slab = std::make_shared<Mesh>();
    for (const GroundPiece& piece : layout.pieces) {
        PolygonShape shape;
        shape.outline = ToOutline(Outline(piece, piece.radius));
        if (piece.kind == GroundPiece::Kind::Ring) {
            shape.holes.push_back(ToOutline(Outline(piece, piece.innerRadius)));
        }
        slab->Append(*ArenaLook::PlatformMesh(shape, kGroundThickness), Matrix4x4::identity);
    }
    slab->MarkChanged();
    return slab;
}
}  // namespace

void AddGroundVisual(GameObject& ground, const MapLayout& layout) {
    GameObject* slab = GameObject::Create("Slab");
    slab->transform().SetParent(&ground.transform(), false);
    // The slab is made in layout units: undo the ground's reference scale.
    const float unit = GroundLocalPerWorld();
    slab->transform().SetLocalScale(Vector3(unit, 1, unit));
    slab->AddComponent<MeshFilter>(GroundSlab(layout));
    slab->AddComponent<MeshRenderer>(ArenaLook::FloorMaterials()[0]);
}

}  // namespace bumpfall
