/*
 * Drives the navigation world directly with generated triangle geometry and no scene objects. Flat
 * rings and discs are built, then queried by path, ray and nearest-point calls, whose results are
 * compared with distances known from the shapes. Walkable edges are expected about 0.5 inside the
 * real ones because of the agent radius. Updates follow a fixed sequence: BeginUpdate hands over
 * the geometry, and a set number of Tick calls later the new mesh replaces the old one.
 */
#include "platform/navigation/NavMeshWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bumpfall {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSegments = 48;

// A flat annulus at y = 0 centred on (cx, cz); inner radius 0 makes a disc.
void AddRing(NavMeshGeometry& g, float cx, float cz, float inner, float outer) {
    // Indices are offset by what is already there, so several rings can share one geometry, as the
    // two islands do.
    int base = static_cast<int>(g.vertices.size());
    for (int i = 0; i < kSegments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        // With an inner radius of 0 these vertices all sit at the centre. The first triangle of
        // each segment then has no area, and the second one forms the slice of the disc.
        g.vertices.push_back({cx + inner * std::cos(a), 0.0f, cz + inner * std::sin(a)});
        g.vertices.push_back({cx + outer * std::cos(a), 0.0f, cz + outer * std::sin(a)});
    }
    for (int i = 0; i < kSegments; ++i) {
        int in0 = base + 2 * i, out0 = in0 + 1;
        int in1 = base + 2 * ((i + 1) % kSegments), out1 = in1 + 1;
        // Counter-clockwise seen from above (+y): the faces point up.
        g.indices.insert(g.indices.end(), {in0, in1, out0, out0, in1, out1});
    }
}

NavMeshGeometry Disc(float radius) {
    NavMeshGeometry g;
    AddRing(g, 0.0f, 0.0f, 0.0f, radius);
    return g;
}

float DistanceToSegment2D(float px, float pz, const Vector3& a, const Vector3& b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    float len2 = dx * dx + dz * dz;
    // The clamp keeps the nearest point between a and b. When both ends coincide the length is
    // zero, and t = 0 measures to a without dividing.
    float t = len2 > 0.0f ? std::clamp(((px - a.x) * dx + (pz - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
    float x = a.x + dx * t - px, z = a.z + dz * t - pz;
    return std::sqrt(x * x + z * z);
}

TEST(NavMeshWorld, Path_across_a_ring_goes_round_the_hole_through_corners) {
    NavMeshWorld nav;
    NavMeshGeometry ring;
    AddRing(ring, 0.0f, 0.0f, 4.0f, 10.0f);
    ASSERT_TRUE(nav.Build(ring));

    // The straight line between the two sides crosses the hole.
    NavMeshHit hit;
    EXPECT_TRUE(nav.Raycast({-7.0f, 0.5f, 0.0f}, {7.0f, 0.5f, 0.0f}, hit));
    EXPECT_NEAR(hit.position.x, -4.5f, 0.3f);  // the hole's edge, eroded by the agent radius

    NavMeshPath path;
    ASSERT_TRUE(nav.CalculatePath({-7.0f, 0.5f, 0.0f}, {7.0f, 0.5f, 0.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -7.0f, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 7.0f, 0.01f);
    float length = 0.0f;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        // Measures whole segments, because a line between two corners outside the hole could still
        // cut across it.
        EXPECT_GE(DistanceToSegment2D(0.0f, 0.0f, path.corners[i - 1], path.corners[i]), 4.4f);
        length +=
            std::hypot(path.corners[i].x - path.corners[i - 1].x, path.corners[i].z - path.corners[i - 1].z);
    }
    // The straight line would be 14 long. The shortest way round a hole of radius 4.5 is two
    // tangents of about 5.36 and an arc of about 6.28, some 17 in all.
    EXPECT_GT(length, 14.5f);
    EXPECT_LT(length, 20.0f);  // round the hole, not round the rim
}

TEST(NavMeshWorld, Update_swaps_in_at_its_frame_and_then_blocks_past_the_shrunken_edge) {
    constexpr int kDelay = 5;
    NavMeshWorld nav({}, kDelay);
    ASSERT_TRUE(nav.Build(Disc(10.0f)));
    NavMeshHit hit;
    Vector3 centre{0.0f, 0.5f, 0.0f}, pastEdge{7.0f, 0.5f, 0.0f};
    EXPECT_FALSE(nav.Raycast(centre, pastEdge, hit));

    nav.BeginUpdate(Disc(5.0f));
    // Read after BeginUpdate, so that the checks below compare the ticks alone.
    unsigned before = nav.Version();
    // Ticks 1 to 4 must leave the old mesh in use; the fifth one, after the loop, swaps.
    for (int frame = 1; frame < kDelay; ++frame) {
        nav.Tick();
        EXPECT_EQ(nav.Version(), before) << frame;
        EXPECT_FALSE(nav.Raycast(centre, pastEdge, hit)) << frame;
    }
    nav.Tick();
    EXPECT_EQ(nav.Version(), before + 1);
    EXPECT_FALSE(nav.IsUpdatePending());
    ASSERT_TRUE(nav.Raycast(centre, pastEdge, hit));
    EXPECT_NEAR(hit.position.x, 4.5f, 0.3f);
    EXPECT_TRUE(nav.IsOnMesh({3.0f, 0.5f, 0.0f}));
    EXPECT_FALSE(nav.IsOnMesh({7.0f, 0.5f, 0.0f}));

    NavMeshPath path;
    // A fighter on the real edge stands past the eroded one: its point snaps to the mesh.
    ASSERT_TRUE(nav.CalculatePath(centre, {5.2f, 0.5f, 0.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The target at 5.2 is about 0.7 from the edge at 4.5 and snaps to it. The next target, at 7,
    // is about 2.5 away and is refused.
    EXPECT_NEAR(path.corners.back().x, 4.5f, 0.3f);
    EXPECT_FALSE(nav.CalculatePath(centre, pastEdge, path));  // out of reach of the mesh
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST(NavMeshWorld, Seeded_updates_give_identical_results_on_every_run) {
    // Each run builds its own world from nothing, so a difference between two runs would come from
    // the world's own behaviour.
    auto run = [] {
        NavMeshWorld nav({}, 3);
        nav.Build(Disc(12.0f));
        std::vector<float> trace;
        NavMeshPath path;
        NavMeshHit hit;
        for (int frame = 0; frame < 120; ++frame) {
            // Updates begin at frames 0, 25, 50, 75 and 100, with radii from 12 down to 7. The
            // delay of 3 ticks lets each one swap in before the next begins.
            if (frame % 25 == 0) {
                nav.BeginUpdate(Disc(12.0f - 0.05f * static_cast<float>(frame)));
            }
            nav.Tick();
            Vector3 from{-8.0f + 0.1f * static_cast<float>(frame), 0.5f, 1.0f}, to{8.0f, 0.5f, -3.0f};
            // The result is ignored: whether the path is complete, partial or refused, it only has
            // to be the same in both runs.
            nav.CalculatePath(from, to, path);
            // Recording the version also pins the frame at which each swap happens.
            trace.push_back(static_cast<float>(nav.Version()));
            trace.push_back(static_cast<float>(path.corners.size()));
            for (const Vector3& c : path.corners) {
                trace.insert(trace.end(), {c.x, c.y, c.z});
            }
            // A clear ray is recorded as 0, so each frame adds an entry for it.
            trace.push_back(nav.Raycast(from, {11.0f, 0.5f, 0.0f}, hit) ? hit.position.x : 0.0f);
        }
        return trace;
    };
    // Compares the floats exactly, without a tolerance.
    EXPECT_EQ(run(), run());
}

TEST(NavMeshWorld, Path_to_another_island_is_partial) {
    NavMeshWorld nav;
    NavMeshGeometry islands;
    // Discs of radius 4 centred at -6 and 6 have facing edges at -2 and 2, with a gap of 4 between
    // them.
    AddRing(islands, -6.0f, 0.0f, 0.0f, 4.0f);
    AddRing(islands, 6.0f, 0.0f, 0.0f, 4.0f);
    ASSERT_TRUE(nav.Build(islands));
    NavMeshPath path;
    // A true result does not mean that the target was reached; the status tells a partial path
    // from a complete one.
    ASSERT_TRUE(nav.CalculatePath({-6.0f, 0.5f, 0.0f}, {6.0f, 0.5f, 0.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners.back().x, -2.5f, 0.4f);  // the first island's eroded edge
}

TEST(NavMeshWorld, Without_walkable_ground_queries_fail_safely) {
    NavMeshGeometry wall;  // vertical: nothing to stand on
    wall.vertices = {{0, 0, 0}, {0, 3, 0}, {0, 3, 5}, {0, 0, 5}};
    wall.indices = {0, 1, 2, 0, 2, 3};
    NavMeshGeometry broken;
    broken.vertices = {{0, 0, 0}};
    // Indices 1 and 2 point past the single vertex, and the build has to refuse them.
    broken.indices = {0, 1, 2};
    for (const NavMeshGeometry& g : {NavMeshGeometry{}, wall, broken}) {
        NavMeshWorld nav;
        EXPECT_FALSE(nav.Build(g));
        EXPECT_FALSE(nav.HasMesh());
        NavMeshPath path;
        EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {1, 0, 1}, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
        NavMeshHit hit;
        // Without a mesh a ray counts as blocked, so a caller can't take the missing mesh for a
        // clear way.
        EXPECT_TRUE(nav.Raycast({0, 0, 0}, {1, 0, 1}, hit));
        EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 5.0f, hit));
        EXPECT_FALSE(nav.IsOnMesh({0, 0, 0}));
    }
}

TEST(NavMeshWorld, Sample_position_finds_the_nearest_walkable_point_within_reach) {
    NavMeshWorld nav;
    ASSERT_TRUE(nav.Build(Disc(5.0f)));
    NavMeshHit hit;
    // The point is 6 - 4.5 = 1.5 from the walkable edge: within a reach of 2, but outside the
    // reach of 1 tried below.
    ASSERT_TRUE(nav.SamplePosition({6.0f, 0.0f, 0.0f}, 2.0f, hit));
    EXPECT_NEAR(hit.position.x, 4.5f, 0.3f);
    EXPECT_NEAR(hit.distance, 1.5f, 0.3f);
    EXPECT_FALSE(nav.SamplePosition({6.0f, 0.0f, 0.0f}, 1.0f, hit));
}

}  // namespace
}  // namespace bumpfall
