#include "content/maps/GroundMesh.h"

#include <cmath>

#include "match/ArenaRules.h"

namespace bumpfall {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    GroundTriangles out;
    float unit = GroundLocalPerWorld();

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

    // A horizontal triangle given in increasing angle order around its centre: facing up for the
    // top, down for the bottom.
    void Flat(const MapPoint& a, const MapPoint& b, const MapPoint& c, float y, bool up) {
        const int ia = Vertex(a.x, y, a.z);
        const int ib = Vertex(b.x, y, b.z);
        const int ic = Vertex(c.x, y, c.z);
        if (up) {
            Triangle(ia, ic, ib);
        } else {
            Triangle(ia, ib, ic);
        }
    }

    // A vertical wall under the outline edge from `a` to `b`, facing away from the solid when the
    // solid lies on the side of increasing angle.
    void Wall(const MapPoint& a, const MapPoint& b, float top, float bottom) {
        const int a0 = Vertex(a.x, top, a.z);
        const int b0 = Vertex(b.x, top, b.z);
        const int a1 = Vertex(a.x, bottom, a.z);
        const int b1 = Vertex(b.x, bottom, b.z);
        Triangle(a0, b0, a1);
        Triangle(b0, b1, a1);
    }
};

MapPoint OnCircle(const MapPoint& centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.z + radius * std::sin(angle)};
}

// Corners of a piece's outline in increasing angle order.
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

void AddPiece(Builder& builder, const GroundPiece& piece, bool solid) {
    const float top = kGroundTop;
    const float bottom = kGroundTop - kGroundThickness;
    const std::vector<MapPoint> outer = Outline(piece, piece.radius);
    const std::size_t n = outer.size();
    if (piece.kind == GroundPiece::Kind::Ring) {
        const std::vector<MapPoint> inner = Outline(piece, piece.innerRadius);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            builder.Flat(inner[i], outer[i], outer[j], top, true);
            builder.Flat(inner[i], outer[j], inner[j], top, true);
            if (solid) {
                builder.Flat(inner[i], outer[i], outer[j], bottom, false);
                builder.Flat(inner[i], outer[j], inner[j], bottom, false);
                builder.Wall(outer[i], outer[j], top, bottom);
                builder.Wall(inner[j], inner[i], top, bottom);
            }
        }
        return;
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        builder.Flat(outer[0], outer[i], outer[i + 1], top, true);
        if (solid) {
            builder.Flat(outer[0], outer[i], outer[i + 1], bottom, false);
        }
    }
    if (solid) {
        for (std::size_t i = 0; i < n; ++i) {
            builder.Wall(outer[i], outer[(i + 1) % n], top, bottom);
        }
    }
}

GroundTriangles Build(const MapLayout& layout, bool solid) {
    Builder builder;
    for (const GroundPiece& piece : layout.pieces) {
        AddPiece(builder, piece, solid);
    }
    return builder.out;
}

}  // namespace

float GroundLocalPerWorld() {
    return 1 / (kMapFullScale * kReferenceGroundScale);
}

GroundTriangles BuildGroundSurface(const MapLayout& layout) {
    return Build(layout, false);
}

GroundTriangles BuildGroundSolid(const MapLayout& layout) {
    return Build(layout, true);
}

}  // namespace bumpfall
