/*
 * Builds what the player sees of the ground: a thick slab extruded from the map's pieces, and a
 * coloured band along its drop-off. Both meshes are made in layout units from the same outlines as
 * the collider, and hang under one object whose scale converts them to the ground's local units.
 * Nothing here takes part in physics.
 */
#include "maps/GroundVisual.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "looks/ArenaLook.h"
#include "maps/GroundMesh.h"
#include "maps/GroundRim.h"
#include "maps/MapLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Extrusion.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace bumpfall {

namespace {

GameObject* Child(Transform& parent, const char* name) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(&parent, false);
    return object;
}

// The layout's z becomes the outline's second coordinate, and the corner order is kept.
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
            // Without the hole a ring would be drawn as a full disc, covering a gap that has no
            // collider.
            shape.holes.push_back(ToOutline(Outline(piece, piece.innerRadius)));
        }
        // The outline already contains the piece's centre and angle, so no further transform is
        // needed.
        slab->Append(*ArenaLook::PlatformMesh(shape, kGroundThickness), Matrix4x4::identity);
    }
    slab->MarkChanged();
    return slab;
}

// The drop-off's striped band, a hair above the floor.
std::shared_ptr<Mesh> GroundRimMesh(const MapLayout& layout) {
    // Level with the floor, the band and the slab would compete for the same depth and flicker.
    constexpr float kLift = 0.02f;
    constexpr std::uint8_t kPlain[3] = {255, 255, 255};
    constexpr std::uint8_t kStripe[3] = {255, 112, 92};
    auto mesh = std::make_shared<Mesh>();
    for (const RimQuad& quad : BuildGroundRim(layout)) {
        // The inner corners are taken in reverse so that the four run round the quad. In stored
        // order the outline would cross itself and the two triangles would not fill it.
        const MapPoint corners[4] = {quad.edge[0], quad.edge[1], quad.inner[1], quad.inner[0]};
        const std::uint8_t* rgb = quad.stripe ? kStripe : kPlain;
        // Read before the quad's own vertices are added. The second quad starts at 4, so its
        // indices are 4 5 6 and 4 6 7.
        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        for (const MapPoint& p : corners) {
            Vertex v;
            v.position[0] = p.x;
            v.position[1] = kGroundTop + kLift;
            v.position[2] = p.z;
            std::copy(rgb, rgb + 3, v.color);
            mesh->vertices.push_back(v);
        }
        for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh->indices.push_back(first + i);
        }
    }
    // Winding differs between quads: along a ring's outer edge the inner side lies towards the
    // centre, along its hole away from it. The fixed index pattern above cannot suit both.
    mesh->OrientToNormals();
    mesh->MarkChanged();
    return mesh;
}

const std::shared_ptr<Material>& RimMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->rimStrength = 0;
        m->specular = 0;
        m->emission = Color(0.12f, 0.08f, 0.06f, 1);
        return m;
    }();
    return material;
}

}  // namespace

void AddGroundVisual(GameObject& ground, const MapLayout& layout) {
    GameObject* slab = Child(ground.transform(), "Slab");
    // The slab is made in layout units: undo the ground's reference scale.
    const float unit = GroundLocalPerWorld();
    slab->transform().SetLocalScale(Vector3(unit, 1, unit));
    slab->AddComponent<MeshFilter>(GroundSlab(layout));
    slab->AddComponent<MeshRenderer>(ArenaLook::FloorMaterials()[0]);
    // A child of the slab, not of the ground, so that it takes on the same unit scale.
    GameObject* rim = Child(slab->transform(), "Rim");
    rim->AddComponent<MeshFilter>(GroundRimMesh(layout));
    rim->AddComponent<MeshRenderer>(RimMaterial());
}

}  // namespace bumpfall
