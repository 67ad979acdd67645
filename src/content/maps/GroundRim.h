#pragma once

#include <vector>

#include "maps/MapLayout.h"

namespace bumpfall {

// A band along the drop-off of a map's ground: where the ground ends and a fighter falls, never along the
// seams where its pieces overlap. Quads of about kRimStep along the edge, alternately striped.
struct RimQuad {
    MapPoint edge[2];   // on the drop-off, in the layout's world units
    MapPoint inner[2];  // kRimWidth inwards
    bool stripe = false;
};

inline constexpr float kRimWidth = 0.7f;
inline constexpr float kRimStep = 1.1f;

std::vector<RimQuad> BuildGroundRim(const MapLayout& layout);

}  // namespace bumpfall
