/*
 * Drives PhysicsWorld through its public calls and checks contact events, ray queries, body
 * switches, scaling, handle reuse and repeatability. The tests describe bodies with BodyDef
 * values, mostly from the Ground and Ball helpers, advance the world in fixed steps of 0.02 s, and
 * then read positions, velocities or contact events back. Contact events are read straight after
 * the step that raised them, before the next step is taken. Each test works on worlds of its own,
 * so bodies, handles and layer settings do not carry over from one test to another.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace bumpfall {
namespace {

// Size serves the box, radius and height serve the cylinder, so one description gives both shapes
// a top at y = 0: centre -0.5 plus half of the height 1. The box reaches out to x = 10 and the
// cylinder to x = 5, which the shrinking test relies on. Body type and layer stay at the defaults
// of BodyDef.
BodyDef Ground(ShapeType type = ShapeType::Box) {
    BodyDef def;
    def.shape.type = type;
    def.shape.size = {20.0f, 1.0f, 20.0f};
    def.shape.radius = 5.0f;
    def.shape.height = 1.0f;
    def.position = {0.0f, -0.5f, 0.0f};  // top face at y = 0
    return def;
}

// With radius 0.5, a ball at rest on the ground has its centre at y = 0.5, the height the tests
// compare with. Frozen rotation keeps it from rolling away from where it lands.
BodyDef Ball(Vector3 position) {
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.shape.radius = 0.5f;
    def.freezeRotation = true;
    def.position = position;
    return def;
}

void Steps(PhysicsWorld& world, int count) {
    for (int i = 0; i < count; ++i) {
        world.Step();
    }
}

// Steps the world and counts the begin events of one pair.
int EventsBetween(PhysicsWorld& world, BodyHandle a, BodyHandle b, int steps) {
    int count = 0;
    for (int i = 0; i < steps; ++i) {
        world.Step();
        for (const ContactEvent& e : world.ContactEvents()) {
            // Which body comes first in an event is not assumed, so both orders count; the bool
            // adds 0 or 1.
            count += (e.a == a && e.b == b) || (e.a == b && e.b == a);
        }
    }
    return count;
}

// The ball falls 1 m, which takes about 0.45 s or 23 steps, and rests for the remainder of the
// 300. A contact reported again on each resting step would push the count far above 1.
TEST(PhysicsWorld, Resting_contact_begins_once_with_upward_normal_on_the_ball) {
    PhysicsWorld world;
    BodyHandle ground = world.CreateBody(Ground());
    BodyHandle ball = world.CreateBody(Ball({0.0f, 1.5f, 0.0f}));

    const ContactEvent* first = nullptr;
    int count = 0;
    for (int i = 0; i < 300; ++i) {  // six seconds: lands, bounces off nothing, rests
        world.Step();
        for (const ContactEvent& e : world.ContactEvents()) {
            // Only the first event is examined, but later ones still raise the count, so a repeat
            // fails the check after the loop.
            if (count++ == 0) {
                first = &e;
                ASSERT_GT(e.pointCount, 0);
                // The normal points towards body a. It is taken as it stands when the ball is a
                // and negated when the ball is b, so that up on the ball is positive in both
                // cases.
                float normalY = e.a == ball ? e.points[0].normal.y : -e.points[0].normal.y;
                EXPECT_GT(normalY, 0.9f);
                EXPECT_NEAR(e.points[0].point.y, 0.0f, 0.05f);
                EXPECT_FALSE(e.isTrigger);
            }
        }
    }
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(world.GetPosition(ball).y, 0.5f, 0.05f);

    // Lifted clear and dropped again: a new touching start.
    world.SetPose(ball, {0.0f, 2.0f, 0.0f}, {});
    // The drop of 1.5 m takes about 28 steps, so 100 steps cover the landing and enough rest to
    // show that no second event follows.
    EXPECT_EQ(EventsBetween(world, ball, ground, 100), 1);
}

TEST(PhysicsWorld, Trigger_reports_entry_once_and_lets_the_body_through) {
    PhysicsWorld world;
    BodyDef zone = Ground();
    zone.isTrigger = true;
    BodyHandle trigger = world.CreateBody(zone);
    BodyHandle ball = world.CreateBody(Ball({0.0f, 1.5f, 0.0f}));

    int entries = 0;
    for (int i = 0; i < 100; ++i) {
        world.Step();
        for (const ContactEvent& e : world.ContactEvents()) {
            // The ball and the trigger are the only bodies, so an event of the other kind would
            // mean that the zone acted as solid.
            EXPECT_TRUE(e.isTrigger);
            entries += (e.a == trigger || e.b == trigger);
        }
    }
    EXPECT_EQ(entries, 1);
    // Two seconds of free fall cover about 19.6 m, which puts an unhindered ball near y = -18; a
    // solid zone would have held it at 0.5.
    EXPECT_LT(world.GetPosition(ball).y, -5.0f);
}

TEST(PhysicsWorld, Layers_that_do_not_collide_pass_through_each_other) {
    PhysicsWorld world;
    BodyDef floor = Ground();
    floor.layer = 9;
    BodyHandle ground = world.CreateBody(floor);
    BodyDef fighter = Ball({0.0f, 1.0f, 0.0f});
    fighter.layer = 8;
    BodyHandle ball = world.CreateBody(fighter);
    world.SetLayerCollision(8, 9, false);
    // The pair was set as (8, 9) and is asked for as (9, 8): the setting holds in both orders.
    // Layer 8 must still collide with itself.
    EXPECT_FALSE(world.GetLayerCollision(9, 8));
    EXPECT_TRUE(world.GetLayerCollision(8, 8));

    EXPECT_EQ(EventsBetween(world, ball, ground, 60), 0);
    // Sixty steps are 1.2 s, a fall of about 7 m from y = 1, so the limit of -2 leaves a wide
    // margin.
    EXPECT_LT(world.GetPosition(ball).y, -2.0f);

    // Moved to a colliding layer, the ball lands on the next ground it meets.
    world.SetPose(ball, {0.0f, 1.0f, 0.0f}, {});
    // Removes whatever speed the first fall left, so the second drop starts from rest. Its 0.5 m
    // then takes about 16 of the 60 steps.
    world.SetVelocity(ball, {});
    world.SetLayer(ball, 0);
    EXPECT_EQ(EventsBetween(world, ball, ground, 60), 1);
}

// Zone and wall stand one behind the other on the same ray, so the body that is hit tells which
// filter was applied: with triggers the zone at 2.5 comes first, without them the wall at 4.5.
TEST(PhysicsWorld, Raycast_respects_length_mask_and_triggers) {
    PhysicsWorld world;
    BodyDef wallDef;
    wallDef.shape.type = ShapeType::Box;
    wallDef.position = {0.0f, 0.0f, 5.0f};  // near face at z = 4.5
    wallDef.layer = 8;
    BodyHandle wall = world.CreateBody(wallDef);
    BodyDef zoneDef = wallDef;
    zoneDef.position = {0.0f, 0.0f, 3.0f};  // near face at z = 2.5
    zoneDef.isTrigger = true;
    zoneDef.layer = 2;
    BodyHandle zone = world.CreateBody(zoneDef);

    // An empty expected handle stands for no hit, and the distance is then not compared. Length 4
    // ends before the wall at 4.5 and length 2 before the zone at 2.5. Mask 768 is 256 + 512, the
    // bits of layers 8 and 9, so it leaves out the zone on layer 2.
    struct Case {
        float maxDistance;
        unsigned mask;
        bool hitTriggers;
        BodyHandle expected;
        float distance;
    } cases[] = {
        {10.0f, PhysicsWorld::kAllLayers, true, zone, 2.5f},
        {10.0f, PhysicsWorld::kAllLayers, false, wall, 4.5f},
        {10.0f, 1u << 8, true, wall, 4.5f},
        {10.0f, 1u << 9, true, {}, 0.0f},
        {4.0f, 1u << 8, true, {}, 0.0f},
        {2.0f, PhysicsWorld::kAllLayers, true, {}, 0.0f},
        {1e30f, 768u, true, wall, 4.5f},  // unlimited, fighters' layers 8 and 9
    };
    for (const Case& c : cases) {
        world.SetQueriesHitTriggers(c.hitTriggers);
        BodyRaycastHit hit;
        // The direction has length 2 on purpose: distances must come back in world units, 4.5 for
        // the wall, and not in multiples of the direction, which would give 2.25.
        bool found = world.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, c.maxDistance, c.mask, hit);
        EXPECT_EQ(found, static_cast<bool>(c.expected)) << c.maxDistance << " " << c.mask;
        if (found) {
            EXPECT_EQ(hit.body, c.expected);
            EXPECT_NEAR(hit.distance, c.distance, 0.05f);
            EXPECT_NEAR(hit.point.z, c.distance, 0.05f);
            // The normal faces back along the ray, out of the near face.
            EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        }
    }
}

TEST(PhysicsWorld, Ray_from_inside_a_body_skips_that_body) {
    PhysicsWorld world;
    BodyHandle ground = world.CreateBody(Ground());
    world.CreateBody(Ball({0.0f, 0.5f, 0.0f}));
    BodyRaycastHit hit;
    // The ray starts at the centre of the ball and points down, so the ball is the nearest body.
    // The hit must still be the ground half a metre below.
    ASSERT_TRUE(world.Raycast({0.0f, 0.5f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.body, ground);
}

TEST(PhysicsWorld, Kinematic_switch_holds_the_body_and_releases_it_from_rest) {
    PhysicsWorld world;
    BodyHandle ball = world.CreateBody(Ball({0.0f, 10.0f, 0.0f}));
    Steps(world, 10);
    // The ball is already falling when it is switched, so the checks cover both that the motion
    // stops and that the old speed does not return on release.
    world.SetBodyType(ball, BodyType::Kinematic);
    EXPECT_EQ(world.GetBodyType(ball), BodyType::Kinematic);
    float heldAt = world.GetPosition(ball).y;
    Steps(world, 50);
    EXPECT_FLOAT_EQ(world.GetPosition(ball).y, heldAt);

    world.SetBodyType(ball, BodyType::Dynamic);
    EXPECT_FLOAT_EQ(world.GetVelocity(ball).y, 0.0f);
    world.Step();
    EXPECT_LT(world.GetPosition(ball).y, heldAt);
    // One step of gravity from rest gives -9.81 * 0.02, about -0.196 m/s. The position has already
    // dropped in the same step, so the new velocity takes part in that step's movement.
    EXPECT_NEAR(world.GetVelocity(ball).y, -9.81f * PhysicsWorld::kFixedStep, 1e-3f);
}

TEST(PhysicsWorld, Kinematic_body_placed_by_hand_does_not_strike_with_the_jump) {
    PhysicsWorld world;
    world.CreateBody(Ground());
    BodyHandle ball = world.CreateBody(Ball({0.0f, 0.5f, 0.0f}));
    BodyDef pusher;
    pusher.type = BodyType::Kinematic;
    pusher.shape.type = ShapeType::Box;
    // Far outside the ground, whose edge is at x = 10, so the box touches nothing until it is
    // placed.
    pusher.position = {50.0f, 0.5f, 0.0f};
    BodyHandle box = world.CreateBody(pusher);
    Steps(world, 10);
    // The box is 1 wide, so its left face lands at x = 0.4 while the ball reaches 0.5. Were the
    // move of 49.1 m taken as motion within one step of 0.02 s, the box would strike at about
    // 2,455 m/s.
    world.SetPose(box, {0.9f, 0.5f, 0.0f}, {});  // overlaps the ball by a tenth
    world.Step();
    Vector3 v = world.GetVelocity(ball);
    EXPECT_LT(std::fabs(v.x), 10.0f);  // pushed out, not hit at 2,500 m/s
}

TEST(PhysicsWorld, Written_velocity_is_integrated_as_written) {
    PhysicsWorld world;
    BodyDef def = Ball({0.0f, 5.0f, 0.0f});
    def.useGravity = false;
    BodyHandle ball = world.CreateBody(def);
    world.SetVelocity(ball, {2.0f, 0.0f, -1.0f});
    // After one second the displacement equals the velocity, so the tolerances also rule out
    // noticeable damping. With gravity off, y must stay at 5.
    Steps(world, 50);  // one second
    Vector3 p = world.GetPosition(ball);
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    EXPECT_NEAR(p.z, -1.0f, 1e-3f);
}

// The last scale is 0.3, which leaves the cylinder a radius of 1.5 and the box a half width of 3,
// both short of the ball at x = 4. The cylinder edge passes that ball after step 20 and the box
// edge after step 60, so the 30 extra steps give the later fall time to show.
TEST(PhysicsWorld, Shrinking_ground_drops_what_stood_on_its_edge) {
    for (ShapeType type : {ShapeType::Cylinder, ShapeType::Box}) {
        PhysicsWorld world;
        BodyHandle ground = world.CreateBody(Ground(type));
        BodyHandle edge = world.CreateBody(Ball({4.0f, 0.5f, 0.0f}));
        BodyHandle centre = world.CreateBody(Ball({0.0f, 0.5f, 0.0f}));
        Steps(world, 20);

        // A little every step, as the arena shrinks: the edge goes, the centre stays.
        for (int step = 1; step <= 70; ++step) {
            float scale = 1.0f - 0.01f * static_cast<float>(step);
            // Height keeps scale 1, so the top stays at y = 0 and the centre ball must not move.
            world.SetScale(ground, {scale, 1.0f, scale});
            world.Step();
        }
        Steps(world, 30);
        EXPECT_LT(world.GetPosition(edge).y, -1.0f) << static_cast<int>(type);
        EXPECT_NEAR(world.GetPosition(centre).y, 0.5f, 0.05f);
    }
}

// No step is taken at all, so a query must see the new size as soon as SetScale returns. Radius 5
// shrinks to 1.5: the ray at x = 4 now misses, the one at x = 1 still hits.
TEST(PhysicsWorld, Rescaled_bounds_answer_rays_before_the_next_step) {
    PhysicsWorld world;
    BodyHandle ground = world.CreateBody(Ground(ShapeType::Cylinder));
    BodyRaycastHit hit;
    ASSERT_TRUE(world.Raycast({4.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, 1u, hit));
    world.SetScale(ground, {0.3f, 1.0f, 0.3f});
    EXPECT_FALSE(world.Raycast({4.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, 1u, hit));
    EXPECT_TRUE(world.Raycast({1.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, 1u, hit));
}

TEST(PhysicsWorld, Shapes_scale_like_scaled_colliders) {
    // Drop a ray onto each shape scaled by (2, 3, 1): its top tells the scaled height.
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Both triangles are wound so that their normals point up, towards the ray that is dropped on
    // them.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    struct Case {
        ShapeType type;
        float top;      // y of the highest point at the centre
        float sideHit;  // x where a horizontal ray from the +x side meets it at y = 0.1
    } cases[] = {
        {ShapeType::Sphere, 1.5f, 1.5f},    // radius 0.5 by the largest axis, 3
        {ShapeType::Box, 1.5f, 1.0f},       // 1 x 1 x 1 by axis
        {ShapeType::Capsule, 3.0f, 1.0f},   // height 2 by y, radius 0.5 by max(x, z)
        {ShapeType::Cylinder, 3.0f, 1.0f},  // height 2 by y, radius 0.5 by max(x, z)
        {ShapeType::Mesh, 0.0f, 0.0f},      // flat 2 x 2 quad, 4 x 2 scaled
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        BodyDef def;
        def.shape.type = c.type;
        def.shape.mesh = mesh;
        // Three different factors show which axis each shape uses. The capsule, for example, gets
        // height 2 * 3 = 6, so its top is at 3, and radius 0.5 * max(2, 1) = 1.
        def.scale = {2.0f, 3.0f, 1.0f};
        world.CreateBody(def);
        BodyRaycastHit hit;
        ASSERT_TRUE(world.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, 1u, hit));
        EXPECT_NEAR(hit.point.y, c.top, 0.06f) << static_cast<int>(c.type);
        // The flat quad has no side to hit, so its width is tested from above instead: x = 1
        // scaled by 2 ends at 2, between the rays at 1.9 and 2.1.
        if (c.type == ShapeType::Mesh) {
            EXPECT_TRUE(world.Raycast({1.9f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, 1u, hit));
            EXPECT_FALSE(world.Raycast({2.1f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, 1u, hit));
        } else {
            // At y = 0.1 the sphere is met at x = 1.497 and not exactly 1.5, which the tolerance
            // of 0.06 covers.
            ASSERT_TRUE(world.Raycast({10.0f, 0.1f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 20.0f, 1u, hit));
            EXPECT_NEAR(hit.point.x, c.sideHit, 0.06f) << static_cast<int>(c.type);
        }
    }
}

// Each description is meant to have a single flaw, so that one missing check in CreateBody shows
// up as a valid handle. Layers run from 0 to 31, one bit each in a query mask, which makes 32 the
// first bad value.
TEST(PhysicsWorld, Rejects_unusable_descriptions) {
    PhysicsWorld world;
    BodyDef badRadius = Ball({});
    badRadius.shape.radius = 0.0f;
    BodyDef badLayer = Ball({});
    badLayer.layer = 32;
    BodyDef noMass = Ball({});
    noMass.mass = 0.0f;
    BodyDef dynamicMesh = Ball({});
    dynamicMesh.shape.type = ShapeType::Mesh;
    // The triangle itself is valid, so what is refused here is the pairing of a mesh with a
    // dynamic body.
    dynamicMesh.shape.mesh =
        std::make_shared<TriangleMesh>(TriangleMesh{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}});
    BodyDef outOfRange = Ground(ShapeType::Mesh);
    // Index 2 points past the two vertices; accepting it would mean reading outside the vertex
    // list.
    outOfRange.shape.mesh = std::make_shared<TriangleMesh>(TriangleMesh{{{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}});
    for (const BodyDef& def : {badRadius, badLayer, noMass, dynamicMesh, outOfRange}) {
        EXPECT_FALSE(world.CreateBody(def));
    }
}

TEST(PhysicsWorld, Stale_handles_are_detected_also_while_events_are_handled) {
    PhysicsWorld world;
    BodyHandle ground = world.CreateBody(Ground());
    BodyHandle ball = world.CreateBody(Ball({0.0f, 0.6f, 0.0f}));
    BodyHandle replacement;
    // The ball falls 0.1 m and lands after about 7 steps, and the loop ends once the handler has
    // made a replacement.
    for (int i = 0; i < 20 && !replacement; ++i) {
        world.Step();
        for (const ContactEvent& e : world.ContactEvents()) {
            // Bodies are destroyed and created while the event list is being walked, so neither
            // call may change that list.
            world.DestroyBody(e.a == ground ? e.b : e.a);  // the handler removes the ball mid-dispatch
            replacement = world.CreateBody(Ball({0.0f, 0.6f, 0.0f}));
        }
    }
    ASSERT_TRUE(replacement);
    EXPECT_FALSE(world.IsValid(ball));
    EXPECT_TRUE(world.IsValid(replacement));
    EXPECT_EQ(replacement.index, ball.index);  // the slot is reused under a new generation
    // The stale handle has the same index as the replacement and differs in generation only. The
    // write must be ignored and must not reach the new body in the slot.
    world.SetVelocity(ball, {5.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(world.GetVelocity(replacement).x, 0.0f);
    // Had the new body inherited the touching state of the old one, no begin event would come and
    // the count would be 0.
    EXPECT_EQ(EventsBetween(world, replacement, ground, 20), 1);  // its own touching start
}

TEST(PhysicsWorld, Disabled_body_leaves_the_simulation_and_rejoins_it) {
    PhysicsWorld world;
    BodyHandle ground = world.CreateBody(Ground());
    BodyHandle ball = world.CreateBody(Ball({0.0f, 0.6f, 0.0f}));
    EXPECT_EQ(EventsBetween(world, ball, ground, 20), 1);
    world.SetEnabled(ball, false);
    BodyRaycastHit hit;
    // The ball lies between the start of the ray and the ground, so hitting the ground shows that
    // a disabled body is left out of queries.
    ASSERT_TRUE(world.Raycast({0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.body, ground);
    float y = world.GetPosition(ball).y;
    Steps(world, 20);
    EXPECT_FLOAT_EQ(world.GetPosition(ball).y, y);
    world.SetEnabled(ball, true);
    // The ball has not moved, yet enabling it must begin the contact anew, so its touching state
    // may not outlive the time it was disabled.
    EXPECT_EQ(EventsBetween(world, ball, ground, 20), 1);
}

TEST(PhysicsWorld, Same_inputs_give_identical_results) {
    // The world is created inside the lambda, so the two runs share no state. Twelve balls start
    // in three rows of four, 1 apart and thus a diameter from their neighbours, which gives many
    // contacts whose order could affect the result.
    auto run = [] {
        PhysicsWorld world;
        BodyHandle ground = world.CreateBody(Ground(ShapeType::Cylinder));
        std::vector<BodyHandle> balls;
        for (int i = 0; i < 12; ++i) {
            balls.push_back(
                world.CreateBody(Ball({static_cast<float>(i % 4) - 1.5f, 0.6f, static_cast<float>(i / 4)})));
        }
        std::vector<float> trace;
        for (int step = 0; step < 300; ++step) {
            float scale = 1.0f - 0.001f * static_cast<float>(step);
            world.SetScale(ground, {scale, 1.0f, scale});
            for (size_t i = 0; i < balls.size(); ++i) {
                float angle = static_cast<float>(i) + 0.01f * static_cast<float>(step);
                // Only x and z are driven; y is read back and written unchanged so that gravity
                // keeps acting on the balls.
                world.SetVelocity(balls[i], {3.0f * std::cos(angle), world.GetVelocity(balls[i]).y,
                                             3.0f * std::sin(angle)});
            }
            world.Step();
            // The trace holds 300 event counts followed by 12 * 3 coordinates, 336 floats, so a
            // difference in contacts shows even if the final positions agree.
            trace.push_back(static_cast<float>(world.ContactEvents().size()));
        }
        for (BodyHandle ball : balls) {
            Vector3 p = world.GetPosition(ball);
            trace.insert(trace.end(), {p.x, p.y, p.z});
        }
        return trace;
    };
    std::vector<float> first = run(), second = run();
    // The sizes must match first, because the comparison below reads the same number of bytes from
    // both vectors. It compares bits, with no tolerance.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace bumpfall
