/*
 * Builds a slab mesh from a flat outline with holes. TriangulatePolygon joins the holes to the
 * outline in a single ring and cuts ears off it; ExtrudePolygon uses the resulting indices for
 * both the top and the bottom face, then adds a bevel band and a wall along the rings' edges. Both
 * functions number points the same way, outline first and then the holes in their given order, and
 * the faces are only right while that numbering agrees. The 2D helpers share one sign rule:
 * positive means counter-clockwise.
 */
#include "platform/render/Extrusion.h"

#include <algorithm>
#include <cmath>
#include <list>

namespace bumpfall {
namespace {

// Sums over the edges from the previous point j to point i, so the closing edge is included. The
// square (0,0), (1,0), (1,1), (0,1) gives 1, and the same points in reverse give -1. An empty ring
// gives 0, since the loop does not run.
float SignedArea(const std::vector<Vector2>& ring) {
    float area = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        area += (ring[j].x * ring[i].y - ring[i].x * ring[j].y);
    }
    return area * 0.5f;
}

// Twice the signed area of triangle o, a, b: above zero when b lies left of the line from o to a,
// zero when the three are in line.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c in counter-clockwise order; the other order would reject inner points. Points on
// an edge count as inside.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// True only for a proper crossing, where each segment's ends lie strictly on opposite sides of the
// other. A shared end point gives a zero and does not count, which lets a bridge touch the edges
// that meet at its own ends.
bool SegmentsCross(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
    float d1 = Cross(c, d, a);
    float d2 = Cross(c, d, b);
    float d3 = Cross(a, b, c);
    float d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

void Paint(Vertex& v, const Color& c) {
    v.color[0] = Byte(c.r);
    v.color[1] = Byte(c.g);
    v.color[2] = Byte(c.b);
    v.color[3] = Byte(c.a);
}

}  // namespace

std::vector<std::uint32_t> TriangulatePolygon(const PolygonShape& shape) {
    std::vector<Vector2> points = shape.outline;
    if (points.size() < 3) {
        return {};
    }
    // Work on one ring with counter-clockwise outline; holes run clockwise and are spliced in.
    std::vector<std::uint32_t> ring(points.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        ring[i] = static_cast<std::uint32_t>(i);
    }
    // Only the indices are reversed; the points stay put, so the result still refers to the
    // caller's order.
    if (SignedArea(shape.outline) < 0) {
        std::reverse(ring.begin(), ring.end());
    }
    // Holes with the rightmost point first are bridged first, so later bridges cannot cross them.
    std::vector<size_t> order(shape.holes.size());
    for (size_t h = 0; h < order.size(); ++h) {
        order[h] = h;
    }
    // Offsets are recorded for skipped holes as well, so each hole keeps its place in the
    // concatenation.
    std::vector<std::uint32_t> holeStart;
    for (const auto& hole : shape.holes) {
        holeStart.push_back(static_cast<std::uint32_t>(points.size()));
        points.insert(points.end(), hole.begin(), hole.end());
    }
    auto rightmost = [&](size_t h) {
        const auto& hole = shape.holes[h];
        return static_cast<size_t>(
            std::max_element(hole.begin(), hole.end(),
                             [](const Vector2& a, const Vector2& b) { return a.x < b.x; }) -
            hole.begin());
    };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return shape.holes[a][rightmost(a)].x > shape.holes[b][rightmost(b)].x;
    });
    for (size_t h : order) {
        const auto& hole = shape.holes[h];
        if (hole.size() < 3) {
            continue;
        }
        std::vector<std::uint32_t> holeRing(hole.size());
        for (size_t i = 0; i < hole.size(); ++i) {
            holeRing[i] = holeStart[h] + static_cast<std::uint32_t>(i);
        }
        if (SignedArea(hole) > 0) {
            std::reverse(holeRing.begin(), holeRing.end());
        }
        size_t startInHole = 0;
        // hp is an index into points, while startInHole is its place in holeRing, searched for
        // here because a reversal may have moved it.
        std::uint32_t hp = holeStart[h] + static_cast<std::uint32_t>(rightmost(h));
        for (size_t i = 0; i < holeRing.size(); ++i) {
            if (holeRing[i] == hp) {
                startInHole = i;
            }
        }
        // Bridge to the nearest ring point that sees the hole's rightmost point without crossing an edge.
        size_t best = ring.size();
        float bestDistance = 1e30f;
        for (size_t i = 0; i < ring.size(); ++i) {
            const Vector2& candidate = points[ring[i]];
            float d = (candidate - points[hp]).sqrMagnitude();
            if (d >= bestDistance) {
                continue;
            }
            bool blocked = false;
            for (size_t e = 0; e < ring.size() && !blocked; ++e) {
                blocked = SegmentsCross(points[hp], candidate, points[ring[e]],
                                        points[ring[(e + 1) % ring.size()]]);
            }
            for (size_t e = 0; e < holeRing.size() && !blocked; ++e) {
                blocked = SegmentsCross(points[hp], candidate, points[holeRing[e]],
                                        points[holeRing[(e + 1) % holeRing.size()]]);
            }
            if (!blocked) {
                best = i;
                bestDistance = d;
            }
        }
        if (best == ring.size()) {
            continue;
        }
        std::vector<std::uint32_t> spliced(ring.begin(),
                                           ring.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        // The <= walks the hole once round and back to its start; ring[best] is then repeated, so
        // the bridge is walked both ways and the ring stays closed. A 4-point outline with a
        // 4-point hole becomes 4 + 5 + 1 = 10 entries, which clip into 8 triangles.
        for (size_t i = 0; i <= holeRing.size(); ++i) {
            spliced.push_back(holeRing[(startInHole + i) % holeRing.size()]);
        }
        spliced.push_back(ring[best]);
        spliced.insert(spliced.end(), ring.begin() + static_cast<std::ptrdiff_t>(best) + 1, ring.end());
        ring = std::move(spliced);
    }

    std::vector<std::uint32_t> triangles;
    std::list<std::uint32_t> remaining(ring.begin(), ring.end());
    auto next = [&](std::list<std::uint32_t>::iterator it) {
        return ++it == remaining.end() ? remaining.begin() : it;
    };
    auto prev = [&](std::list<std::uint32_t>::iterator it) {
        return it == remaining.begin() ? std::prev(remaining.end()) : std::prev(it);
    };
    // Each failed try only moves on by one point, so without this limit a ring with no ear left
    // would loop forever. When it runs out, the triangles found so far are returned.
    size_t guard = remaining.size() * remaining.size() + 8;
    auto it = remaining.begin();
    while (remaining.size() > 3 && guard-- > 0) {
        auto ip = prev(it);
        auto in = next(it);
        const Vector2& a = points[*ip];
        const Vector2& b = points[*it];
        const Vector2& c = points[*in];
        // The ring is counter-clockwise, so a left turn is a convex corner; straight and inward
        // corners are not ears.
        bool ear = Cross(a, b, c) > 1e-9f;
        for (auto o = remaining.begin(); ear && o != remaining.end(); ++o) {
            if (o == ip || o == it || o == in) {
                continue;
            }
            const Vector2& p = points[*o];
            // Bridge points repeat; a copy of a corner does not block its own ear.
            if ((p - a).sqrMagnitude() < 1e-12f || (p - b).sqrMagnitude() < 1e-12f ||
                (p - c).sqrMagnitude() < 1e-12f) {
                continue;
            }
            ear = !InTriangle(p, a, b, c);
        }
        if (ear) {
            triangles.insert(triangles.end(), {*ip, *it, *in});
            // With the tip gone its two neighbours become adjacent, and the search goes on from
            // the following point.
            it = remaining.erase(it);
            if (it == remaining.end()) {
                it = remaining.begin();
            }
        } else {
            it = in;
        }
    }
    if (remaining.size() == 3) {
        auto a = remaining.begin();
        triangles.insert(triangles.end(), {*a, *std::next(a), *std::next(a, 2)});
    }
    return triangles;
}

std::shared_ptr<Mesh> ExtrudePolygon(const PolygonShape& shape, const ExtrusionDef& def) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<std::uint32_t> cap = TriangulatePolygon(shape);
    // A shape without triangles gives an empty mesh, not null.
    if (cap.empty()) {
        return mesh;
    }
    // The outline has to come first: the side loop below tells it from the holes by index 0.
    std::vector<const std::vector<Vector2>*> rings = {&shape.outline};
    for (const auto& hole : shape.holes) {
        rings.push_back(&hole);
    }
    // Centre of the outline: the bottom face shrinks towards it.
    Vector2 centre;
    for (const Vector2& p : shape.outline) {
        centre = centre + p;
    }
    centre = centre / static_cast<float>(shape.outline.size());
    float inset = std::clamp(def.bottomInset, 0.0f, 0.9f);
    // Holes move towards the outline's centre too, not their own. With inset 0.1, a point 5 units
    // from the centre ends up 4.5 units away.
    auto bottomPoint = [&](const Vector2& p) { return centre + (p - centre) * (1 - inset); };

    // Scales the normal to length 1, so the calls below can pass rough directions, but not a zero
    // one.
    auto addVertex = [&](float x, float y, float z, float nx, float ny, float nz, float u, float v,
                         const Color& c) {
        Vertex out;
        out.position[0] = x;
        out.position[1] = y;
        out.position[2] = z;
        float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        out.normal[0] = nx / len;
        out.normal[1] = ny / len;
        out.normal[2] = nz / len;
        out.uv[0] = u;
        out.uv[1] = v;
        Paint(out, c);
        mesh->vertices.push_back(out);
        return static_cast<std::uint32_t>(mesh->vertices.size() - 1);
    };

    // Top and bottom faces share the triangulation.
    std::vector<Vector2> flat;
    for (const auto* ring : rings) {
        flat.insert(flat.end(), ring->begin(), ring->end());
    }
    auto topBase = static_cast<std::uint32_t>(mesh->vertices.size());
    for (const Vector2& p : flat) {
        addVertex(p.x, 0, p.y, 0, 1, 0, p.x / def.uvTile, p.y / def.uvTile, def.topColor);
    }
    auto bottomBase = static_cast<std::uint32_t>(mesh->vertices.size());
    for (const Vector2& p : flat) {
        Vector2 b = bottomPoint(p);
        addVertex(b.x, -def.depth, b.y, 0, -1, 0, b.x / def.uvTile, b.y / def.uvTile, def.sideBottomColor);
    }
    for (std::uint32_t i : cap) {
        mesh->indices.push_back(topBase + i);
    }
    // The bottom reuses the top's index order although its normals point the other way, so the
    // winding is not settled here; OrientToNormals runs once the sides are in as well.
    for (std::uint32_t i : cap) {
        mesh->indices.push_back(bottomBase + i);
    }

    // Sides: per edge, a bevel band (normal tilted up) above a wall band down to the bottom.
    for (size_t r = 0; r < rings.size(); ++r) {
        const auto& ring = *rings[r];
        if (ring.size() < 3) {
            continue;
        }
        // The outward side of an edge: right of the direction for a counter-clockwise outline, and
        // the other way round for holes (whose material lies outside them).
        float area = SignedArea(ring);
        // A counter-clockwise outline and a clockwise hole give 1, the other two cases -1. On a
        // counter-clockwise outline an edge along +x gets the normal (0, -1), away from the
        // material; on a counter-clockwise hole it gets (0, 1), into the opening.
        float sign = (area > 0) == (r == 0) ? 1.0f : -1.0f;
        float run = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const Vector2& a = ring[i];
            const Vector2& b = ring[(i + 1) % ring.size()];
            Vector2 d = b - a;
            float len = d.magnitude();
            // A repeated point makes an edge with no direction, and its length is divided by
            // below.
            if (len < 1e-6f) {
                continue;
            }
            Vector2 n(d.y / len * sign, -d.x / len * sign);
            Vector2 ab = bottomPoint(a);
            Vector2 bb = bottomPoint(b);
            // Capped at half the depth so that a wall remains: bevel 0.25 with depth 0.3 gives
            // -0.15.
            float bevelY = -std::min(def.bevel, def.depth * 0.5f);
            // The distance walked so far carries the texture on round the ring: with uvTile 4, two
            // edges of length 4 get u 0..1 and then 1..2.
            float u0 = run / def.uvTile;
            float u1 = (run + len) / def.uvTile;
            run += len;
            // The wall slopes inwards; its normal leans down accordingly.
            float slope = (a - centre).magnitude() * inset / def.depth;
            // The row at bevelY is stored twice, with an upward normal for the band and a wall
            // normal below it, so the lighting can break there. The band itself is upright; only
            // its normals suggest the rounding.
            std::uint32_t q[8] = {
                addVertex(a.x, 0, a.y, n.x * 0.5f, 1, n.y * 0.5f, u0, 0, def.topColor),
                addVertex(b.x, 0, b.y, n.x * 0.5f, 1, n.y * 0.5f, u1, 0, def.topColor),
                addVertex(a.x, bevelY, a.y, n.x, 0.35f, n.y, u0, 0.1f, def.sideTopColor),
                addVertex(b.x, bevelY, b.y, n.x, 0.35f, n.y, u1, 0.1f, def.sideTopColor),
                addVertex(a.x, bevelY, a.y, n.x, -slope * 0.5f, n.y, u0, 0.1f, def.sideTopColor),
                addVertex(b.x, bevelY, b.y, n.x, -slope * 0.5f, n.y, u1, 0.1f, def.sideTopColor),
                addVertex(ab.x, -def.depth, ab.y, n.x, -slope * 0.5f, n.y, u0, 1, def.sideBottomColor),
                addVertex(bb.x, -def.depth, bb.y, n.x, -slope * 0.5f, n.y, u1, 1, def.sideBottomColor),
            };
            mesh->indices.insert(mesh->indices.end(), {q[0], q[1], q[3], q[0], q[3], q[2]});
            mesh->indices.insert(mesh->indices.end(), {q[4], q[5], q[7], q[4], q[7], q[6]});
        }
    }
    mesh->OrientToNormals();
    mesh->MarkChanged();
    return mesh;
}

}  // namespace bumpfall
