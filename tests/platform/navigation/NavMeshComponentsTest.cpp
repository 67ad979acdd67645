/*
 * Builds navigation meshes from colliders in a scene and checks them through the agent component
 * and the static queries. Each test parents its colliders under the object that holds the surface,
 * sets their size by transform scale and then builds. Frames are stepped because a mesh update
 * takes effect some frames after it is asked for, and to show that an agent leaves its object in
 * place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace bumpfall {
namespace {

// A flat ring of unit outer radius at y = 0, holed to `inner`.
std::shared_ptr<TriangleMesh> RingMesh(float inner) {
    // Each segment adds an inner vertex at an even index and an outer one at the next odd index.
    constexpr int kSegments = 48;
    auto mesh = std::make_shared<TriangleMesh>();
    for (int i = 0; i < kSegments; ++i) {
        float a = 6.28318531f * static_cast<float>(i) / kSegments;
        mesh->vertices.push_back({inner * std::cos(a), 0.0f, inner * std::sin(a)});
        mesh->vertices.push_back({std::cos(a), 0.0f, std::sin(a)});
    }
    for (int i = 0; i < kSegments; ++i) {
        // The modulo joins the last segment to the first: for i = 47 the pairs are 94, 95 and 0,
        // 1.
        int in0 = 2 * i, out0 = in0 + 1, in1 = 2 * ((i + 1) % kSegments), out1 = in1 + 1;
        // Wound so that the face normals point to +y, which makes the ring ground and not a
        // ceiling.
        mesh->indices.insert(mesh->indices.end(), {in0, in1, out0, out0, in1, out1});
    }
    return mesh;
}

class NavMeshComponents : public ::testing::Test {
protected:
    Engine engine;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.StepFrame(1.0f / 60.0f);
        }
    }
};

TEST_F(NavMeshComponents, Agent_on_a_ring_plans_round_the_hole_and_never_moves) {
    GameObject* arena = engine.CreateGameObject("arena");
    auto* surface = arena->AddComponent<NavMeshSurface>();
    GameObject* ground = engine.CreateGameObject("ground");
    ground->transform().SetParent(&arena->transform());
    // The unit ring becomes one of outer radius 10 with a hole of radius 0.4 * 10 = 4.
    ground->transform().SetLocalScale({10.0f, 1.0f, 10.0f});
    ground->AddComponent<MeshCollider>()->sharedMesh = RingMesh(0.4f);
    // A trigger over the hole and a fighter standing in it add nothing walkable.
    GameObject* trigger = engine.CreateGameObject("trigger");
    trigger->transform().SetParent(&arena->transform());
    auto* box = trigger->AddComponent<BoxCollider>();
    // This reaches 5 units each way and so covers the hole. If it counted as ground, the straight
    // route across would open up.
    box->size = {10.0f, 0.2f, 10.0f};
    box->isTrigger = true;
    GameObject* fighter = engine.CreateGameObject("fighter");
    fighter->transform().SetParent(&arena->transform());
    fighter->AddComponent<BoxCollider>()->size = {10.0f, 0.2f, 10.0f};
    // The Rigidbody is what sets this box apart from fixed ground; the box itself is as large as
    // the trigger.
    fighter->AddComponent<Rigidbody>()->useGravity = false;
    surface->BuildNavMesh();

    GameObject* enemy = engine.CreateGameObject("enemy");
    // Radius 7 is halfway between the hole's edge at 4 and the rim at 10. The half unit of height
    // still finds the mesh below.
    enemy->transform().SetPosition({-7.0f, 0.5f, 0.0f});
    auto* agent = enemy->AddComponent<NavMeshAgent>();
    agent->updatePosition = false;
    EXPECT_TRUE(agent->isOnNavMesh());

    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath({7.0f, 0.5f, 0.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Both ends plus at least one bend, since the direct line is blocked.
    ASSERT_GE(path.corners.size(), 3u);
    for (const Vector3& corner : path.corners) {
        // The hole's edge at 4 is pushed out by the agent radius to about 4.5; 4.4 leaves some
        // room for the mesh's coarseness.
        EXPECT_GE(std::hypot(corner.x, corner.z), 4.4f);  // every corner on the ring, none in the hole
    }
    NavMeshHit hit;
    // True means that the ray was blocked.
    EXPECT_TRUE(NavMesh::Raycast({-7.0f, 0.5f, 0.0f}, {7.0f, 0.5f, 0.0f}, hit, NavMesh::AllAreas));

    // The simulated position moves; the object does not.
    agent->nextPosition = {0.0f, 0.5f, -7.0f};
    Frames(30);
    EXPECT_FLOAT_EQ(enemy->transform().position().x, -7.0f);
    ASSERT_TRUE(agent->CalculatePath({0.0f, 0.5f, 7.0f}, path));
    // The path starts from the simulated position at z = -7, not from the object, which is still
    // at x = -7.
    EXPECT_NEAR(path.corners.front().z, -7.0f, 0.01f);

    enemy->GetComponent<NavMeshAgent>()->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->CalculatePath({7.0f, 0.5f, 0.0f}, path));
    // The path still held a complete result from before, so a failed call has to overwrite the
    // status.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshComponents, Update_after_a_shrink_lands_on_its_frame_and_blocks_past_the_new_edge) {
    GameObject* map = engine.CreateGameObject("map");
    auto* surface = map->AddComponent<NavMeshSurface>();
    GameObject* ground = engine.CreateGameObject("ground");
    ground->transform().SetParent(&map->transform());
    // Half the height of 1 lies above the centre, so the top face is at y = 0.
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    auto* cylinder = ground->AddComponent<CylinderCollider>();
    cylinder->radius = 0.5f;
    cylinder->height = 1.0f;
    map->transform().SetLocalScale({20.0f, 1.0f, 20.0f});  // radius 10
    surface->BuildNavMesh();

    NavMeshHit hit;
    Vector3 centre{0.0f, 0.5f, 0.0f}, pastEdge{7.0f, 0.5f, 0.0f};
    EXPECT_FALSE(NavMesh::Raycast(centre, pastEdge, hit, NavMesh::AllAreas));

    map->transform().SetLocalScale({10.0f, 1.0f, 10.0f});  // radius 5
    // Asks for the new mesh without putting it in place; the old one answers queries until the
    // delay has run out.
    surface->UpdateNavMesh();
    Frames(NavMeshWorld::kDefaultSwapDelayFrames - 1);
    EXPECT_FALSE(NavMesh::Raycast(centre, pastEdge, hit, NavMesh::AllAreas));  // still the old mesh
    Frames(1);
    ASSERT_TRUE(NavMesh::Raycast(centre, pastEdge, hit, NavMesh::AllAreas));
    // The new radius of 5 less the agent radius puts the edge near 4.5.
    EXPECT_NEAR(hit.position.x, 4.5f, 0.3f);
}

}  // namespace
}  // namespace bumpfall
