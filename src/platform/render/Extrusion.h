#pragma once

#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Mesh.h"

namespace bumpfall {

// A flat shape in the ground plane: Vector2 (x, y) is world (x, z). Either winding is accepted.
struct PolygonShape {
    std::vector<Vector2> outline;
    std::vector<std::vector<Vector2>> holes;  // each inside the outline, not touching it or each other
};

struct ExtrusionDef {
    float depth = 1;           // the top face is at y = 0, the bottom at y = -depth
    float bevel = 0.25f;       // height of the softened top edge, in world units
    float bottomInset = 0.1f;  // the side slopes inwards by this share of the depth (floating-island look)
    float uvTile = 4;          // world units per texture repeat on the top face
    Color topColor{1, 1, 1, 1};
    Color sideTopColor{0.85f, 0.8f, 0.9f, 1};
    Color sideBottomColor{0.55f, 0.5f, 0.65f, 1};
};

// Triangulates a polygon with holes (ear clipping; holes are joined to the outline by bridges).
// Returns indices into the concatenation outline + holes; empty when the shape is degenerate.
std::vector<std::uint32_t> TriangulatePolygon(const PolygonShape& shape);

// A platform slab: the shape's top face, sides sloping down to a smaller bottom face, with a
// rounded-looking top edge and a colour gradient down the sides.
std::shared_ptr<Mesh> ExtrudePolygon(const PolygonShape& shape, const ExtrusionDef& def);

}  // namespace bumpfall
