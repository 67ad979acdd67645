/*
 * Turns a map's pieces into flat triangles at the height of the ground top. Outline gives a
 * piece's corners in layout units, AddPiece joins them into triangles, and Builder collects these
 * while converting x and z to the ground object's local units. Pieces are handled one by one and
 * not merged, so where two overlap their triangles overlap too.
 */
#include "maps/GroundMesh.h"

#include <cmath>

#include "match/ArenaRules.h"

namespace bumpfall {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    GroundTriangles out;
    float unit = GroundLocalPerWorld();

    // Height stays unscaled because the ground object is scaled in x and z only. The result is the
    // new vertex's index: three floats stored give 0, six give 1.
    int Vertex(float x, float y, float z) {
        out.positions.push_back(x * unit);
        out.positions.push_back(y);
        out.positions.push_back(z * unit);
        return static_cast<int>(out.positions.size() / 3 - 1);
    }

    void Triangle(int a, int b, int c) {
        out.indices.push_back(a);
        out.indices.push_back(b);
        out.indices.push_back(c);
    }

    // A triangle of the top face, its corners given in increasing angle order; it faces up.
    void Top(const MapPoint& a, const MapPoint& b, const MapPoint& c) {
        const int ia = Vertex(a.x, kGroundTop, a.z);
        const int ib = Vertex(b.x, kGroundTop, b.z);
        const int ic = Vertex(c.x, kGroundTop, c.z);
        // The last two corners are swapped because angles grow from +x towards +z, and x cross z
        // points down. Passing them in the given order would turn the face over.
        Triangle(ia, ic, ib);
    }
};

MapPoint OnCircle(const MapPoint& centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.z + radius * std::sin(angle)};
}

}  // namespace

std::vector<MapPoint> Outline(const GroundPiece& piece, float radius) {
    std::vector<MapPoint> corners;
    if (piece.kind == GroundPiece::Kind::Box) {
        const float a = piece.angle * kPi / 180;
        const float c = std::cos(a);
        const float s = std::sin(a);
        const float local[4][2] = {{piece.halfX, piece.halfZ},
                                   {-piece.halfX, piece.halfZ},
                                   {-piece.halfX, -piece.halfZ},
                                   {piece.halfX, -piece.halfZ}};
        for (const auto& p : local) {
            // Turns the corner about the piece's centre. A half size of 10.5 by 10.5 at 45 degrees
            // sends the first corner to about (0, 14.85).
            corners.push_back({piece.center.x + p[0] * c - p[1] * s, piece.center.z + p[0] * s + p[1] * c});
        }
        return corners;
    }
    const float first = piece.angle * kPi / 180;
    for (int i = 0; i < piece.sides; ++i) {
        corners.push_back(OnCircle(
            piece.center, radius, first + 2 * kPi * static_cast<float>(i) / static_cast<float>(piece.sides)));
    }
    return corners;
}

namespace {

void AddPiece(Builder& builder, const GroundPiece& piece) {
    const std::vector<MapPoint> outer = Outline(piece, piece.radius);
    const std::size_t n = outer.size();
    if (piece.kind == GroundPiece::Kind::Ring) {
        const std::vector<MapPoint> inner = Outline(piece, piece.innerRadius);
        for (std::size_t i = 0; i < n; ++i) {
            // Wraps to corner 0 so that the last segment closes the ring. Both outlines have the
            // same count and start angle, so equal indices face each other across the band.
            const std::size_t j = (i + 1) % n;
            builder.Top(inner[i], outer[i], outer[j]);
            builder.Top(inner[i], outer[j], inner[j]);
        }
        return;
    }
    // A fan from corner 0, which works because discs and boxes are convex. Four corners give two
    // triangles; fewer than three give none.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        builder.Top(outer[0], outer[i], outer[i + 1]);
    }
}

}  // namespace

float GroundLocalPerWorld() {
    return 1 / (kMapFullScale * kReferenceGroundScale);
}

GroundTriangles BuildGroundSurface(const MapLayout& layout) {
    Builder builder;
    for (const GroundPiece& piece : layout.pieces) {
        AddPiece(builder, piece);
    }
    return builder.out;
}

}  // namespace bumpfall
