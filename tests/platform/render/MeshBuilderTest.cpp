/*
 * Checks the meshes made by the shape builders for the facing of their triangles, their outer size
 * and how they merge. One parameterised test builds each convex shape and compares every
 * triangle's normal with the direction from a given centre. The remaining tests measure a rounded
 * box and a mesh put together from two placed copies of a sphere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/Extrusion.h"
#include "platform/render/MeshBuilder.h"

namespace bumpfall {
namespace {

struct Vec {
    float x, y, z;
};

Vec Position(const Mesh& mesh, std::uint32_t i) {
    const float* p = mesh.vertices[i].position;
    return {p[0], p[1], p[2]};
}

// Front faces, in the game's left-handed world, have corners that turn clockwise seen from outside:
// their right-handed cross product points inwards.
Vec FrontNormal(const Mesh& mesh, size_t t) {
    Vec a = Position(mesh, mesh.indices[t]);
    Vec b = Position(mesh, mesh.indices[t + 1]);
    Vec c = Position(mesh, mesh.indices[t + 2]);
    Vec e1{b.x - a.x, b.y - a.y, b.z - a.z};
    Vec e2{c.x - a.x, c.y - a.y, c.z - a.z};
    // The result is not normalised: its length is twice the triangle's area, which the caller uses
    // to recognise collapsed triangles.
    return {-(e1.y * e2.z - e1.z * e2.y), -(e1.z * e2.x - e1.x * e2.z), -(e1.x * e2.y - e1.y * e2.x)};
}

// Holds a function instead of a finished mesh, so the shape is built when its test runs. The
// centre must lie behind every face of the shape, or correct triangles would count as inward.
struct ConvexCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    Vec centre;
};

class ConvexMeshTest : public testing::TestWithParam<ConvexCase> {};

TEST_P(ConvexMeshTest, EveryTriangleFacesAwayFromTheCentre) {
    auto mesh = GetParam().build();
    ASSERT_GT(mesh->TriangleCount(), 0);
    // The indices are checked first, and fatally, because Position reads the vertices without a
    // bounds check.
    for (std::uint32_t i : mesh->indices) {
        ASSERT_LT(i, mesh->vertices.size());
    }
    Vec centre = GetParam().centre;
    // Counted over the whole mesh, so a wrongly turned shape gives one failure with a number
    // instead of one for each triangle.
    int inward = 0;
    int faces = 0;
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        Vec n = FrontNormal(*mesh, t);
        if (std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) < 1e-7f) {
            continue;  // collapsed triangles at poles
        }
        Vec a = Position(*mesh, mesh->indices[t]);
        Vec b = Position(*mesh, mesh->indices[t + 1]);
        Vec c = Position(*mesh, mesh->indices[t + 2]);
        // Runs from the shape's centre to the middle of the triangle. On a convex shape an outward
        // normal has a positive dot product with it.
        Vec mid{(a.x + b.x + c.x) / 3 - centre.x, (a.y + b.y + c.y) / 3 - centre.y,
                (a.z + b.z + c.z) / 3 - centre.z};
        ++faces;
        // Zero counts as inward too: the face would then lie edge-on to the centre.
        if (n.x * mid.x + n.y * mid.y + n.z * mid.z <= 0) {
            ++inward;
        }
    }
    // Guards against a mesh made up solely of collapsed triangles, which would otherwise pass with
    // no face checked.
    EXPECT_GT(faces, 0);
    EXPECT_EQ(inward, 0) << GetParam().name;
}

// The centre is not the origin for every shape. A flat plane has no inside, so its centre is put
// below it; a point within the plane would give a dot product of zero for each triangle. For the
// slab it lies below the top at height 0.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ConvexMeshTest,
    testing::Values(ConvexCase{"sphere", [] { return MeshBuilder::Sphere(0.5f); }, {0, 0, 0}},
                    ConvexCase{"ellipsoid", [] { return MeshBuilder::Ellipsoid(1, 0.5f, 2); }, {0, 0, 0}},
                    ConvexCase{"capsule", [] { return MeshBuilder::Capsule(0.3f, 2); }, {0, 0, 0}},
                    ConvexCase{"cylinder", [] { return MeshBuilder::Cylinder(1, 3); }, {0, 0, 0}},
                    ConvexCase{"cone", [] { return MeshBuilder::Cone(1, 2); }, {0, 0.5f, 0}},
                    ConvexCase{"box", [] { return MeshBuilder::Box(1, 2, 3); }, {0, 0, 0}},
                    ConvexCase{
                        "rounded box", [] { return MeshBuilder::RoundedBox(2, 1, 3, 0.3f, 3); }, {0, 0, 0}},
                    ConvexCase{"plane", [] { return MeshBuilder::Plane(2, 2); }, {0, -1, 0}},
                    ConvexCase{"sphere cap", [] { return MeshBuilder::SphereCap(1, 60); }, {0, 0, 0}},
                    ConvexCase{"square slab",
                               [] {
                                   PolygonShape square{{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {}};
                                   return ExtrudePolygon(square, ExtrusionDef{});
                               },
                               {0, -0.5f, 0}}),
    [](const testing::TestParamInfo<ConvexCase>& param) {
        // Test names may hold only letters, digits and underscores, so "rounded box" becomes
        // "rounded_box".
        std::string name = param.param.name;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

TEST(MeshBuilderTest, RoundedBoxKeepsItsOuterSize) {
    // Half sizes are 1, 0.5 and 2. Less the radius 0.25, the inner box has its corner at (0.75,
    // 0.25, 1.75), about 1.92 from the centre, which makes the bounds radius about 2.17. Sharp
    // corners would reach sqrt(5.25), about 2.29, well beyond the tolerance.
    auto mesh = MeshBuilder::RoundedBox(2, 1, 4, 0.25f, 4);
    float hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const Vertex& v : mesh->vertices) {
        for (int k = 0; k < 3; ++k) {
            hi[k] = std::max(hi[k], v.position[k]);
        }
    }
    EXPECT_NEAR(hi[0], 1.0f, 1e-5f);
    EXPECT_NEAR(hi[1], 0.5f, 1e-5f);
    EXPECT_NEAR(hi[2], 2.0f, 1e-5f);
    // Corners are round: the farthest point is the inner box's corner plus the radius.
    EXPECT_NEAR(mesh->BoundsRadius(), std::sqrt(0.75f * 0.75f + 0.25f * 0.25f + 1.75f * 1.75f) + 0.25f,
                0.01f);
}

TEST(MeshBuilderTest, AppendMovesAndScalesTheOtherMesh) {
    Mesh merged;
    auto unit = MeshBuilder::Sphere(1, 8, 6);
    // Turning a sphere about its own centre hardly changes its bounds, so what remains to be seen
    // is the move to x = 10 and the radius growing from 1 to 2.
    Matrix4x4 placement = Matrix4x4::TRS(Vector3(10, 0, 0), Quaternion::Euler(0, 30, 0), Vector3(2, 2, 2));
    merged.Append(*unit, placement);
    // Put in the same place as the first copy: the triangle count doubles while the bounds stay as
    // they were.
    merged.Append(*unit, placement);
    EXPECT_EQ(merged.TriangleCount(), unit->TriangleCount() * 2);
    EXPECT_NEAR(merged.BoundsCenter()[0], 10, 1e-4f);
    EXPECT_NEAR(merged.BoundsRadius(), 2, 1e-3f);
}

}  // namespace
}  // namespace bumpfall
