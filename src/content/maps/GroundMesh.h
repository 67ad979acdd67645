#pragma once

#include <vector>

#include "content/maps/MapLayout.h"

namespace bumpfall {

// Triangles of a map's ground in the ground object's local units (a layout length divided by the
// full map scale times kReferenceGroundScale). The cross product (b - a) x (c - a) of every
// triangle points out of the solid.
struct GroundTriangles {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<int> indices;      // three per triangle
};

// The walkable top faces only: what the collider and the navigation mesh are built from.
GroundTriangles BuildGroundSurface(const MapLayout& layout);

// The closed slab, top, sides and bottom, for drawing.
GroundTriangles BuildGroundSolid(const MapLayout& layout);

// Local units of the ground object per world unit at the reference size.
float GroundLocalPerWorld();

}  // namespace bumpfall
