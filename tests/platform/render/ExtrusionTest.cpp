/*
 * Checks how flat polygons, with or without holes, are cut into triangles and extruded into slabs.
 * The helpers build rings of points and measure their area, and the parameterised test compares
 * the area covered by the triangles with that of the shape. The extrusion tests look at the extent
 * of the finished mesh and at an outline too short to enclose anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/Extrusion.h"

namespace bumpfall {
namespace {

// Uses the shoelace formula, with j trailing i by one so that the last corner joins the first. A 4
// by 4 square sums to 32 and gives 16. The absolute value makes the direction of the ring
// irrelevant, and an empty ring gives 0 because the loop never runs.
float Area(const std::vector<Vector2>& ring) {
    float area = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        area += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
    }
    return std::abs(area) * 0.5f;
}

// Gives n corners without repeating the first at the end. Counting n - i makes the angle fall
// instead of rise, which reverses the ring.
std::vector<Vector2> Circle(float cx, float cy, float r, int n, bool clockwise) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        float a =
            2 * std::numbers::pi_v<float> * static_cast<float>(clockwise ? n - i : i) / static_cast<float>(n);
        out.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return out;
}

// Joins the outline and then the holes in their order. The triangle indices count through this
// same sequence, so another order would look up the wrong corners.
std::vector<Vector2> All(const PolygonShape& shape) {
    std::vector<Vector2> points = shape.outline;
    for (const auto& hole : shape.holes) {
        points.insert(points.end(), hole.begin(), hole.end());
    }
    return points;
}

struct ShapeCase {
    const char* name;
    PolygonShape shape;
};

class TriangulationTest : public testing::TestWithParam<ShapeCase> {};

// The triangles must cover exactly the shape: their areas add up to the outline minus the holes,
// and no triangle lies in a hole.
TEST_P(TriangulationTest, CoversTheShapeWithoutItsHoles) {
    const PolygonShape& shape = GetParam().shape;
    auto triangles = TriangulatePolygon(shape);
    ASSERT_FALSE(triangles.empty());
    ASSERT_EQ(triangles.size() % 3, 0u);
    auto points = All(shape);
    // For the cross this is 20: two bars of 6 by 2 that share a 2 by 2 middle.
    float expected = Area(shape.outline);
    for (const auto& hole : shape.holes) {
        expected -= Area(hole);
    }
    float covered = 0;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        std::vector<Vector2> tri = {points[triangles[t]], points[triangles[t + 1]], points[triangles[t + 2]]};
        covered += Area(tri);
        // Equal areas alone could hide an error, such as one triangle filling a hole while another
        // part is left out. The centroid of each triangle is therefore also tested against every
        // hole.
        Vector2 centroid = (tri[0] + tri[1] + tri[2]) / 3.0f;
        for (const auto& hole : shape.holes) {
            bool inside = false;
            for (size_t i = 0, j = hole.size() - 1; i < hole.size(); j = i++) {
                // Even-odd test: each edge crossed to the right of the centroid toggles inside.
                // The first condition holds only if the edge's ends lie on different sides of the
                // centroid's height, which also keeps the division below from meeting a zero for
                // level edges.
                if ((hole[i].y > centroid.y) != (hole[j].y > centroid.y) &&
                    centroid.x <
                        (hole[j].x - hole[i].x) * (centroid.y - hole[i].y) / (hole[j].y - hole[i].y) +
                            hole[i].x) {
                    inside = !inside;
                }
            }
            EXPECT_FALSE(inside) << GetParam().name << ": a triangle lies in a hole";
        }
    }
    EXPECT_NEAR(covered, expected, expected * 1e-4f) << GetParam().name;
}

// The shapes mix ring directions: the cross runs clockwise, and the two holes of the last shape
// run opposite ways. The names use underscores because gtest does not accept spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriangulationTest,
    testing::Values(ShapeCase{"square", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {}}},
                    ShapeCase{"clockwise_cross",
                              {{{-1, -3},
                                {-1, -1},
                                {-3, -1},
                                {-3, 1},
                                {-1, 1},
                                {-1, 3},
                                {1, 3},
                                {1, 1},
                                {3, 1},
                                {3, -1},
                                {1, -1},
                                {1, -3}},
                               {}}},
                    ShapeCase{"ring", {Circle(0, 0, 10, 48, false), {Circle(0, 0, 4, 24, false)}}},
                    ShapeCase{"two_holes",
                              {{{-8, -5}, {8, -5}, {8, 5}, {-8, 5}},
                               {{{-6, -2}, {-2, -2}, {-2, 2}, {-6, 2}}, Circle(4, 0, 2, 16, true)}}}),
    [](const testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

TEST(ExtrusionTest, SlabSpansTheDepthAndShrinksTowardsItsBottom) {
    PolygonShape square{{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, {}};
    ExtrusionDef def;
    def.depth = 2;
    // The inset is a share of the size: the half width 5 shrinks to 5 * (1 - 0.2) = 4 at the
    // bottom.
    def.bottomInset = 0.2f;
    auto mesh = ExtrudePolygon(square, def);
    float top = -1e9f;
    float bottom = 1e9f;
    float widestBottom = 0;
    for (const Vertex& v : mesh->vertices) {
        top = std::max(top, v.position[1]);
        bottom = std::min(bottom, v.position[1]);
        // Picks just the vertices on the bottom at -2, with a small margin for rounding. Those
        // higher up may be wider and would spoil the measurement.
        if (v.position[1] < -1.99f) {
            widestBottom = std::max(widestBottom, std::abs(v.position[0]));
        }
    }
    EXPECT_FLOAT_EQ(top, 0);
    EXPECT_FLOAT_EQ(bottom, -2);
    EXPECT_NEAR(widestBottom, 4, 1e-4f);
}

// Two points enclose no area. The result is still a mesh that can be asked for its triangle count,
// not a null pointer.
TEST(ExtrusionTest, DegenerateOutlineGivesAnEmptyMesh) {
    PolygonShape line{{{0, 0}, {1, 0}}, {}};
    EXPECT_EQ(ExtrudePolygon(line, ExtrusionDef{})->TriangleCount(), 0);
}

}  // namespace
}  // namespace bumpfall
