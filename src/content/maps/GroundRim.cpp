#include "maps/GroundRim.h"

#include <algorithm>
#include <cmath>

#include "maps/GroundMesh.h"

namespace bumpfall {

namespace {

constexpr float kProbe = 0.05f;  // how far off the edge a point is looked for ground

MapPoint Lerp(const MapPoint& a, const MapPoint& b, float t) {
    return {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
}

// One closed outline, cut into steps; each step is kept where the ground ends just outside it.
void AddOutline(const MapLayout& layout, const std::vector<MapPoint>& corners, std::vector<RimQuad>& out) {
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const MapPoint& a = corners[i];
        const MapPoint& b = corners[(i + 1) % n];
        const float length = std::hypot(b.x - a.x, b.z - a.z);
        if (length <= 0) {
            continue;
        }
        // The normal that points off the ground; the corners may run either way round.
        MapPoint off{(b.z - a.z) / length, (a.x - b.x) / length};
        const MapPoint middle = Lerp(a, b, 0.5f);
        if (IsOnGround(layout, middle.x + off.x * kProbe, middle.z + off.z * kProbe, 0)) {
            off = {-off.x, -off.z};
        }
        const int steps = std::max(1, static_cast<int>(std::round(length / kRimStep)));
        for (int s = 0; s < steps; ++s) {
            const MapPoint p = Lerp(a, b, static_cast<float>(s) / static_cast<float>(steps));
            const MapPoint q = Lerp(a, b, static_cast<float>(s + 1) / static_cast<float>(steps));
            const MapPoint mid = Lerp(p, q, 0.5f);
            if (IsOnGround(layout, mid.x + off.x * kProbe, mid.z + off.z * kProbe, 0)) {
                continue;  // a seam inside the ground
            }
            RimQuad quad;
            quad.edge[0] = p;
            quad.edge[1] = q;
            quad.inner[0] = {p.x - off.x * kRimWidth, p.z - off.z * kRimWidth};
            quad.inner[1] = {q.x - off.x * kRimWidth, q.z - off.z * kRimWidth};
            quad.stripe = (out.size() % 2) == 1;
            out.push_back(quad);
        }
    }
}

}  // namespace

std::vector<RimQuad> BuildGroundRim(const MapLayout& layout) {
    std::vector<RimQuad> quads;
    for (const GroundPiece& piece : layout.pieces) {
        AddOutline(layout, Outline(piece, piece.radius), quads);
        if (piece.kind == GroundPiece::Kind::Ring) {
            AddOutline(layout, Outline(piece, piece.innerRadius), quads);
        }
    }
    return quads;
}

}  // namespace bumpfall
