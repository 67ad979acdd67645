/*
 * Steps an engine with colliders and rigidbodies and checks where objects end up, which contacts
 * they hear of and what rays hit. The fixture builds a ground whose top is at y = 0 and balls that
 * come to rest with their centres at y = 0.5. A recorder component on an object logs its contact
 * and trigger starts, and tests read that log after stepping. Collider shapes, layers and body
 * settings are written on the components, then take effect through the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace bumpfall {
namespace {

// Records the contacts its object hears of; optionally takes its own object out on the first one.
class ContactRecorder : public Component {
public:
    // The other object's name is copied, so an entry does not depend on that object later. Trigger
    // entries leave point and normal at zero.
    struct Entry {
        std::string other;
        bool trigger;
        Vector3 point, normal;
        bool hasRigidbody;
    };
    std::vector<Entry> entries;
    bool deactivateOnContact = false;

    void OnCollisionEnter(const Collision& collision) override {
        Entry e{collision.gameObject().name, false, {}, {}, collision.rigidbody != nullptr};
        // With no contact points the entry keeps its zero point and normal.
        if (collision.contactCount() > 0) {
            e.point = collision.GetContact(0).point;
            e.normal = collision.GetContact(0).normal;
        }
        entries.push_back(e);
        if (deactivateOnContact) {
            // Runs inside the contact callback, so the object leaves while contacts are still
            // being handed out. The entry is stored first and survives that.
            gameObject().SetActive(false);
        }
    }
    void OnTriggerEnter(Collider& other) override {
        entries.push_back({other.gameObject().name, true, {}, {}, other.attachedRigidbody() != nullptr});
    }
};

class PhysicsComponents : public ::testing::Test {
protected:
    Engine engine;

    GameObject* Ground(const std::string& name = "ground") {
        GameObject* ground = engine.CreateGameObject(name);
        // Half of the box's height of 1 lies above its centre, which puts the top at y = 0.
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        auto* box = ground->AddComponent<BoxCollider>();
        box->size = {20.0f, 1.0f, 20.0f};
        return ground;
    }

    GameObject* Ball(const std::string& name, Vector3 position) {
        GameObject* ball = engine.CreateGameObject(name);
        ball->transform().SetPosition(position);
        ball->AddComponent<SphereCollider>();
        // Frozen rotation keeps a ball from rolling off the spot where a test expects it.
        ball->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
        return ball;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.StepFrame(0.02f);  // one physics step per frame
        }
    }
};

TEST_F(PhysicsComponents, Contact_reaches_both_objects_once_with_points_seen_from_each_side) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    GameObject* ball = Ball("ball", {0.0f, 1.0f, 0.0f});
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    Frames(150);

    // 150 steps are 3 seconds, most of them at rest on the ground, yet there is one entry: the
    // event marks the start of touching, not each step of it.
    ASSERT_EQ(ballLog->entries.size(), 1u);
    ASSERT_EQ(groundLog->entries.size(), 1u);
    EXPECT_EQ(ballLog->entries[0].other, "ground");
    EXPECT_FALSE(ballLog->entries[0].hasRigidbody);
    // The normal points towards the object that hears of the contact: up for the ball, down for
    // the ground.
    EXPECT_GT(ballLog->entries[0].normal.y, 0.9f);
    EXPECT_EQ(groundLog->entries[0].other, "ball");
    EXPECT_TRUE(groundLog->entries[0].hasRigidbody);
    EXPECT_LT(groundLog->entries[0].normal.y, -0.9f);
    EXPECT_NEAR(ballLog->entries[0].point.y, 0.0f, 0.05f);
    // The simulation moved the transform.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsComponents, Trigger_reaches_both_objects_and_stops_nothing) {
    GameObject* zone = Ground("zone");
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    GameObject* ball = Ball("ball", {0.0f, 1.0f, 0.0f});
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    Frames(60);

    ASSERT_EQ(ballLog->entries.size(), 1u);
    EXPECT_TRUE(ballLog->entries[0].trigger);
    EXPECT_EQ(ballLog->entries[0].other, "zone");
    ASSERT_EQ(zoneLog->entries.size(), 1u);
    EXPECT_EQ(zoneLog->entries[0].other, "ball");
    // The ball has fallen well below the zone's top, so touching a trigger did not hold it up.
    EXPECT_LT(ball->transform().position().y, -2.0f);
}

TEST_F(PhysicsComponents, Scaled_platform_drops_the_ball_on_its_edge) {
    GameObject* platform = engine.CreateGameObject("platform");
    platform->transform().SetPosition({0.0f, -0.5f, 0.0f});
    auto* cylinder = platform->AddComponent<CylinderCollider>();
    cylinder->radius = 0.5f;
    cylinder->height = 1.0f;
    platform->transform().SetLocalScale({10.0f, 1.0f, 10.0f});  // radius 5
    // At x = 4 the ball rests inside the platform's edge at 5.
    GameObject* edge = Ball("edge", {4.0f, 0.5f, 0.0f});
    GameObject* centre = Ball("centre", {0.0f, 0.5f, 0.0f});
    auto* centreLog = centre->AddComponent<ContactRecorder>();
    Frames(10);
    EXPECT_NEAR(edge->transform().position().y, 0.5f, 0.05f);

    // A shrinking parent scales the collider's world size too.
    GameObject* root = engine.CreateGameObject("map");
    // The new parent has the default pose, so the platform stays where it was until the scaling
    // starts.
    platform->transform().SetParent(&root->transform());
    for (int step = 0; step < 60; ++step) {
        // The scale runs from 0.99 down to 0.40, so the radius ends at 2. The edge passes x = 4
        // when the scale drops below 0.8, after about 20 frames, which leaves some 40 frames for
        // the fall.
        float s = 1.0f - 0.01f * static_cast<float>(step + 1);
        root->transform().SetLocalScale({s, 1.0f, s});
        Frames(1);
    }
    EXPECT_LT(edge->transform().position().y, -1.0f);
    EXPECT_NEAR(centre->transform().position().y, 0.5f, 0.05f);
    // Resizing the shape under a resting ball must not count as a new touching start.
    EXPECT_EQ(centreLog->entries.size(), 1u);  // resting on the shrinking ground all along: one contact
}

TEST_F(PhysicsComponents, Kinematic_field_and_velocity_written_in_the_same_frame) {
    Ground();
    GameObject* ball = Ball("ball", {0.0f, 0.5f, 0.0f});
    auto* rigidbody = ball->GetComponent<Rigidbody>();
    rigidbody->isKinematic = true;
    Frames(5);
    rigidbody->SetVelocity({3.0f, 0.0f, 0.0f});  // ignored while kinematic
    Frames(10);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-4f);

    // Moved by code while kinematic, then released and driven at once.
    ball->transform().SetPosition({-2.0f, 0.5f, 0.0f});
    // This is a plain field, so writing it tells the physics nothing by itself. The SetVelocity
    // call right after it has to take the new value into account, or the velocity would be ignored
    // as above.
    rigidbody->isKinematic = false;
    rigidbody->SetVelocity({2.0f, 0.0f, 0.0f});
    // Read before a frame has run, so the velocity is in force at once.
    EXPECT_NEAR(rigidbody->velocity().x, 2.0f, 1e-4f);
    Frames(1);
    // One step of 0.02 at speed 2 gives -1.96. It also shows that the body started from the
    // position written by code, not from its old one.
    EXPECT_NEAR(ball->transform().position().x, -2.0f + 2.0f * 0.02f, 0.01f);
}

TEST_F(PhysicsComponents, Object_deactivated_by_its_own_handler_leaves_and_can_return) {
    Ground();
    GameObject* ball = Ball("ball", {0.0f, 0.6f, 0.0f});
    auto* log = ball->AddComponent<ContactRecorder>();
    log->deactivateOnContact = true;
    // The centres are 1.1 apart, which leaves a gap of 0.1 between the balls, the same as between
    // the lower ball and the ground.
    GameObject* other = Ball("other", {0.0f, 1.7f, 0.0f});  // lands on the ball in the same steps
    auto* otherLog = other->AddComponent<ContactRecorder>();
    Frames(20);
    EXPECT_FALSE(ball->activeSelf());
    // The ball may meet both the ground and the other ball, but after the first entry it is
    // inactive and hears no more.
    EXPECT_EQ(log->entries.size(), 1u);
    // The ball is gone from the world: the other one falls through to the ground.
    Frames(60);
    EXPECT_NEAR(other->transform().position().y, 0.5f, 0.05f);
    ASSERT_FALSE(otherLog->entries.empty());
    // The last entry is checked because the other ball may have touched the first one before it
    // left.
    EXPECT_EQ(otherLog->entries.back().other, "ground");

    // Back again, somewhere free: a new body and a new touching start.
    log->deactivateOnContact = false;
    // Moved aside because the other ball now rests at x = 0.
    ball->transform().SetPosition({3.0f, 0.6f, 0.0f});
    ball->SetActive(true);
    Frames(20);
    ASSERT_EQ(log->entries.size(), 2u);
    EXPECT_EQ(log->entries[1].other, "ground");
}

TEST_F(PhysicsComponents, Raycast_names_the_collider_and_honours_the_layer_mask) {
    GameObject* ground = Ground();
    GameObject* fighter = Ball("fighter", {0.0f, 0.5f, 5.0f});
    fighter->layer = 8;
    RaycastHit hit;
    // No frame has run yet: a ray finds newly made colliders without a step.
    ASSERT_TRUE(Physics::Raycast({0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 20.0f));
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform, &ground->transform());
    EXPECT_NEAR(hit.distance, 3.0f, 0.05f);
    // A ray of length 2 from y = 3 ends at y = 1, short of the ground.
    EXPECT_FALSE(Physics::Raycast({0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 2.0f));

    Frames(1);  // the layer reaches the body at the next step
    // 768 is 256 + 512, the bits of layers 8 and 9, so the fighter on layer 8 is hit. Once it is
    // back on layer 0 the same ray misses it.
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, Physics::kInfinity, 768));
    EXPECT_EQ(hit.collider, fighter->GetComponent<SphereCollider>());
    EXPECT_EQ(hit.rigidbody, fighter->GetComponent<Rigidbody>());
    fighter->layer = 0;
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, Physics::kInfinity, 768));
}

TEST_F(PhysicsComponents, Rigidbody_added_after_its_collider_makes_it_fall) {
    Ground();
    GameObject* ball = engine.CreateGameObject("late");
    ball->transform().SetPosition({0.0f, 3.0f, 0.0f});
    ball->AddComponent<SphereCollider>();
    Frames(10);
    // A collider without a Rigidbody is fixed in place, so the height has not changed in 10 steps.
    EXPECT_FLOAT_EQ(ball->transform().position().y, 3.0f);
    // The existing collider has to join the new body for the ball to fall and then land on the
    // ground.
    ball->AddComponent<Rigidbody>();
    Frames(60);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace bumpfall
