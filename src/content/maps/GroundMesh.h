#pragma once

#include <vector>

#include "maps/MapLayout.h"

namespace bumpfall {

// Triangles of a map's ground in the ground object's local units (a layout length divided by the
// full map scale times kReferenceGroundScale). The cross product (b - a) x (c - a) of every
// triangle points up.
struct GroundTriangles {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<int> indices;      // three per triangle
};

// The walkable top faces only: what the collider and the navigation mesh are built from.
GroundTriangles BuildGroundSurface(const MapLayout& layout);

// Corners of a piece's outline at `radius` (Disc and Ring; a Box ignores it), in increasing angle
// order, in the layout's world units.
std::vector<MapPoint> Outline(const GroundPiece& piece, float radius);

// Local units of the ground object per world unit at the reference size.
float GroundLocalPerWorld();

}  // namespace bumpfall
