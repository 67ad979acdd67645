#pragma once

#include <memory>
#include <vector>

#include "platform/render/Extrusion.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace bumpfall {

class GameObject;
class Transform;

// The arena's art: pastel floor materials, platform slabs, bouncy bumpers, the cloud-filled
// depth below the platform and the sky.
class ArenaLook {
public:
    // The floor materials an arena picks from: pastel colours with a soft tile pattern.
    static const std::vector<std::shared_ptr<Material>>& FloorMaterials();

    // A platform slab of the shape, its top at y = 0. Floor materials tint its top; the sides keep
    // an earthy gradient of their own.
    static std::shared_ptr<Mesh> PlatformMesh(const PolygonShape& shape, float depth = 1.6f);
    // A round shape of the radius with enough corners to look smooth.
    static PolygonShape Disc(float radius, int corners = 64);

    // A bumper visual under parent: a squat rounded post with a bright band, radius about 0.5 and
    // height 1 at scale 1, standing on y = 0.
    static GameObject* BuildBumper(Transform* parent);
    // Clouds drifting far below the platform, a soft floor for the fall.
    static GameObject* BuildDepth(Transform* parent);

    // Sky, light and fog that go with the arena.
    static RenderEnvironment Environment();
};

}  // namespace bumpfall
