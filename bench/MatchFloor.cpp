/*
 * Drives a shrinking platform with moving fighters straight through Bullet, Recast and Detour, so
 * the same load can be timed again and again. Each frame may rebuild the navigation mesh, may take
 * one physics step, then casts rays and sets the fighters' velocities; those velocities take
 * effect in the next physics step. The current platform scale is shared state: physics shapes,
 * navigation triangles and random points all derive from it. Query results, new contacts and
 * positions feed one sum that callers read. Timing is done per block of frames after a warm-up,
 * and the median block is returned.
 */
#include "MatchFloor.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace bumpfall::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr float kPlatformRadius = 12.5f;  // full size: 25 units across
constexpr float kPlatformHalfHeight = 0.5f;
// At this rate the scale needs about 3500 steps to go from 1 to 0.3, since 0.7 / 0.0002 = 3500.
constexpr float kShrinkPerStep = 0.0002f;  // 0.002 of a scale of 10
constexpr float kFinalFactor = 0.3f;
constexpr float kFighterRadius = 0.5f;
constexpr float kSpeed = 4.0f;
constexpr int kMeshUpdateFrames = 50;
constexpr int kCylinderSegments = 32;
constexpr int kMaxPolys = 128;
constexpr int kMaxCorners = 32;
// Half-sizes of the box in which Detour looks for the polygon nearest to a point: 2 units to each
// side, 4 up and down.
constexpr float kExtents[3] = {2.0f, 4.0f, 2.0f};

// A small deterministic generator; the floor must do the same work on every run.
struct Lcg {
    uint32_t s = 12345;
    float Next01() {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        s = s * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result stays in [0, 1) and never rounds up
        // to 1.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

// x and z are the position at full size. Each step multiplies them by the current factor, so
// rounding errors don't build up in the body's own transform.
struct Obstacle {
    btRigidBody* body;
    btBoxShape* shape;
    float x, z;
};

}  // namespace

// Members are built in declaration order and destroyed in reverse. The world keeps pointers to the
// four objects above it, so it has to stay below them.
struct MatchFloor::State {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    btSphereShape sphere{kFighterRadius};
    btCylinderShape cylinder{btVector3(kPlatformRadius, kPlatformHalfHeight, kPlatformRadius)};
    // The triangle-mesh ground: the same cylinder as triangles, rescaled through a scaled wrapper.
    std::vector<float> meshVerts;
    // These arrays are separate from verts and tris because Bullet's vertex array points into them
    // without copying, while verts and tris are refilled on every navigation rebuild.
    std::vector<int> meshTris;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    std::unique_ptr<btScaledBvhTriangleMeshShape> scaledMesh;
    // The shape that is rescaled each step: the cylinder by default, or the scaled triangle
    // wrapper for mesh ground.
    btCollisionShape* groundShape = &cylinder;
    btBoxShape triggerShape{btVector3(kPlatformRadius + 4.0f, 1.0f, kPlatformRadius + 4.0f)};
    std::vector<btBoxShape*> boxShapes;
    std::vector<btRigidBody*> fighters;
    std::vector<Obstacle> obstacles;
    btRigidBody* platform = nullptr;
    btRigidBody* trigger = nullptr;

    // Sorted keys of the pairs in contact after the last step and after the current one. They swap
    // roles each step, so their storage is reused.
    std::vector<uint64_t> touching, touchingNow;
    int beginEvents = 0;

    // Passing false turns off Recast's logging and timers, which would otherwise add to the
    // measured cost.
    rcContext rc{false};
    dtNavMesh* navMesh = nullptr;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<btVector3> targets;

    Lcg random;
    float factor = 1.0f;
    float accumulator = 0.0f;
    int frame = 0;
    float checksum = 0.0f;

    // Creates enemies + 1 fighters; index 0 is the player. The order of the random draws, position
    // then target for each fighter, is part of the repeatable workload.
    State(int enemies, FloorGround ground) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // The cylinder's origin is its centre, so lowering it by its half height puts the top
        // surface at y = 0.
        btVector3 platformAt(0, -kPlatformHalfHeight, 0);
        if (ground == FloorGround::Mesh) {
            GroundTriangles();
            meshVerts = verts;
            meshTris = tris;
            meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(meshTris.size() / 3), meshTris.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(meshVerts.size() / 3), meshVerts.data(),
                static_cast<int>(3 * sizeof(float)));
            meshShape = std::make_unique<btBvhTriangleMeshShape>(meshArrays.get(), true);
            scaledMesh = std::make_unique<btScaledBvhTriangleMeshShape>(meshShape.get(), btVector3(1, 1, 1));
            groundShape = scaledMesh.get();
            platformAt = btVector3(0, 0, 0);  // the triangles carry the height
        }
        platform = AddBody(groundShape, 0.0f, platformAt, true);
        trigger = AddBody(&triggerShape, 0.0f, btVector3(0, -4.0f, 0), true);
        // Without contact response the trigger still produces contact points, which Step counts,
        // but fighters fall through it. It spans y from -5 to -3, above the height of -6 at which
        // Frame puts a fallen fighter back.
        trigger->setCollisionFlags(trigger->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        for (int i = 0; i < 4; ++i) {
            // Four boxes a quarter turn apart, 6 units from the centre. Their half height of 0.75
            // equals their y position, so they stand on the surface at y = 0.
            float angle = static_cast<float>(i) * SIMD_HALF_PI + 0.4f;
            auto* shape = new btBoxShape(btVector3(0.75f, 0.75f, 0.75f));
            boxShapes.push_back(shape);
            float x = std::cos(angle) * 6.0f, z = std::sin(angle) * 6.0f;
            obstacles.push_back({AddBody(shape, 0.0f, btVector3(x, 0.75f, z), true), shape, x, z});
        }
        for (int i = 0; i <= enemies; ++i) {
            btRigidBody* body = AddBody(&sphere, 1.0f, RandomPoint(kFighterRadius + 0.05f), false);
            // A zero angular factor stops contacts from spinning the sphere, so its motion comes
            // from the velocity set each frame.
            body->setAngularFactor(0.0f);
            fighters.push_back(body);
            targets.push_back(RandomPoint(0.0f));
        }
        touching.reserve(256);
        touchingNow.reserve(256);
        RebuildNavMesh();
    }

    // Bodies go before the shapes they point to, and the query goes before the mesh it reads.
    // Walking the object list from the back keeps the remaining indices valid while entries are
    // removed.
    ~State() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* object = world.getCollisionObjectArray()[i];
            world.removeCollisionObject(object);
            delete object;
        }
        for (btBoxShape* shape : boxShapes) {
            delete shape;
        }
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(navMesh);
    }

    // The shape is borrowed and must outlive the body; the body itself is deleted by the
    // destructor through the world's object list. A mass of 0 keeps the inertia at zero, which
    // Bullet treats as not movable by forces.
    btRigidBody* AddBody(btCollisionShape* shape, float mass, const btVector3& position, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        auto* body = new btRigidBody(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        // Setting a velocity does not wake a sleeping body, so sleep is disabled; it also keeps
        // the load from dropping when bodies come to rest.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body);
        return body;
    }

    // The square root spreads points evenly over the disc's area instead of crowding them at the
    // centre. The 0.8 keeps them off the rim: at full size they lie within 10 of the 12.5 units,
    // and at factor 0.5 within 5.
    btVector3 RandomPoint(float height) {
        float angle = random.Next01() * SIMD_2_PI;
        float radius = std::sqrt(random.Next01()) * kPlatformRadius * factor * 0.8f;
        return btVector3(std::cos(angle) * radius, height, std::sin(angle) * radius);
    }

    // The ground's triangles at the current scale: a closed cylinder, as a map's ground mesh would be.
    void GroundTriangles() {
        // Vertices come in pairs: 2i is on the top rim and 2i + 1 directly below it. With 32
        // segments this gives 64 vertices and 124 triangles, 60 for the caps and 64 for the side.
        verts.clear();
        tris.clear();
        float radius = kPlatformRadius * factor;
        for (int i = 0; i < kCylinderSegments; ++i) {
            float angle = SIMD_2_PI * static_cast<float>(i) / kCylinderSegments;
            float x = std::cos(angle) * radius, z = std::sin(angle) * radius;
            verts.insert(verts.end(), {x, 0.0f, z, x, -2.0f * kPlatformHalfHeight, z});
        }
        for (int i = 0; i < kCylinderSegments; ++i) {
            int a = 2 * i, b = 2 * ((i + 1) % kCylinderSegments);
            // Both caps are fans from the first rim vertex. Segments 0 and 31 touch that vertex
            // themselves and would give triangles with no area.
            if (i > 0 && i + 1 < kCylinderSegments) {
                tris.insert(tris.end(), {0, b, a, 1, a + 1, b + 1});  // caps, counter-clockwise from above
            }
            tris.insert(tris.end(), {a, b, a + 1, b, b + 1, a + 1});
        }
    }

    // Runs the Recast pipeline on the ground at its current scale and replaces the Detour mesh.
    // The order is fixed, as each stage reads the result of the one before; intermediate
    // structures are freed once the next stage has used them.
    void RebuildNavMesh() {
        GroundTriangles();
        int vertexCount = static_cast<int>(verts.size() / 3);
        int triangleCount = static_cast<int>(tris.size() / 3);
        rcConfig cfg{};
        cfg.cs = 0.25f;
        cfg.ch = 0.2f;
        cfg.walkableSlopeAngle = 45.0f;
        // Height, climb and radius are in cells here: 5 x 0.2 = 1.0, 2 x 0.2 = 0.4 and 2 x 0.25 =
        // 0.5. They must agree with the world-unit values handed to Detour below.
        cfg.walkableHeight = 5;
        cfg.walkableClimb = 2;
        cfg.walkableRadius = 2;
        cfg.maxEdgeLen = 48;
        cfg.maxSimplificationError = 1.3f;
        cfg.minRegionArea = 8;
        cfg.mergeRegionArea = 400;
        cfg.maxVertsPerPoly = 6;
        rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
        // The ground is flat on top, so its bounds end at the surface; this adds room above it to
        // the grid.
        cfg.bmax[1] += 2.0f;
        // At full size the grid is about 100 cells across (25 / 0.25), at the smallest scale about
        // 30, so a rebuild gets cheaper as the platform shrinks.
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

        rcHeightfield* solid = rcAllocHeightfield();
        rcCreateHeightfield(&rc, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
        // The marking call only sets walkable triangles and leaves the others as they are, so the
        // reused array has to be cleared first.
        areas.assign(static_cast<size_t>(triangleCount), 0);
        rcMarkWalkableTriangles(&rc, cfg.walkableSlopeAngle, verts.data(), vertexCount, tris.data(),
                                triangleCount, areas.data());
        rcRasterizeTriangles(&rc, verts.data(), vertexCount, tris.data(), areas.data(), triangleCount, *solid,
                             cfg.walkableClimb);
        rcFilterLowHangingWalkableObstacles(&rc, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&rc, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&rc, cfg.walkableHeight, *solid);
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcBuildCompactHeightfield(&rc, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
        rcFreeHeightField(solid);
        // Pulls the walkable area in from the edges by the fighter's radius, so a path for its
        // centre keeps the body on the platform. This must precede region building.
        rcErodeWalkableArea(&rc, cfg.walkableRadius, *chf);
        rcBuildRegionsMonotone(&rc, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        rcContourSet* contours = rcAllocContourSet();
        rcBuildContours(&rc, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours);
        rcPolyMesh* mesh = rcAllocPolyMesh();
        rcBuildPolyMesh(&rc, *contours, cfg.maxVertsPerPoly, *mesh);
        rcFreeContourSet(contours);
        rcFreeCompactHeightfield(chf);
        for (int i = 0; i < mesh->npolys; ++i) {
            // The default query filter accepts a polygon only if it has some flag set, so a 0 here
            // shuts it out of all queries.
            mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
        }

        dtNavMeshCreateParams params{};
        params.verts = mesh->verts;
        params.vertCount = mesh->nverts;
        params.polys = mesh->polys;
        params.polyAreas = mesh->areas;
        params.polyFlags = mesh->flags;
        params.polyCount = mesh->npolys;
        params.nvp = mesh->nvp;
        params.walkableHeight = 1.0f;
        params.walkableRadius = kFighterRadius;
        params.walkableClimb = 0.4f;
        rcVcopy(params.bmin, mesh->bmin);
        rcVcopy(params.bmax, mesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        dtCreateNavMeshData(&params, &data, &size);
        // Detour has packed its own copy into data, so the Recast mesh can go.
        rcFreePolyMesh(mesh);

        // On the first call the pointer is null, which Detour accepts. From here until query->init
        // below, the query still refers to the freed mesh and must not be used.
        dtFreeNavMesh(navMesh);
        navMesh = dtAllocNavMesh();
        // The flag hands data over to the navigation mesh, which frees it along with the tile.
        navMesh->init(data, size, DT_TILE_FREE_DATA);
        query->init(navMesh, 2048);
    }

    // Rescales ground, trigger and obstacles to the new factor, advances physics once, then counts
    // the pairs that started touching.
    void Step() {
        factor = std::max(factor - kShrinkPerStep, kFinalFactor);
        if (factor <= kFinalFactor) {
            factor = 1.0f;  // start the next shrink; the floor keeps a match running
        }
        btTransform transform = platform->getWorldTransform();
        // Only x and z shrink; the height stays, so the surface remains at y = 0.
        groundShape->setLocalScaling(btVector3(factor, 1.0f, factor));
        world.updateSingleAabb(platform);
        triggerShape.setLocalScaling(btVector3(factor, 1.0f, factor));
        world.updateSingleAabb(trigger);
        for (Obstacle& obstacle : obstacles) {
            obstacle.shape->setLocalScaling(btVector3(factor, 1.0f, factor));
            transform = obstacle.body->getWorldTransform();
            transform.setOrigin(btVector3(obstacle.x * factor, 0.75f, obstacle.z * factor));
            obstacle.body->setWorldTransform(transform);
            world.updateSingleAabb(obstacle.body);
        }
        // Contact points of rescaled bodies describe surfaces that are gone: drop them, as the engine does.
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = manifold->getBody0();
            const btCollisionObject* b = manifold->getBody1();
            // Contacts between two fighters are kept, since neither of them was rescaled.
            if (a->isStaticOrKinematicObject() || b->isStaticOrKinematicObject()) {
                manifold->clearManifold();
            }
        }
        // With 0 substeps Bullet advances by exactly the given time in one go, without its own
        // accumulator; Frame does the accumulating.
        world.stepSimulation(kStep, 0);

        // A pair begins touching when it has contact points now and had none after the last step.
        touchingNow.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            if (manifold->getNumContacts() > 0) {
                auto a = reinterpret_cast<uintptr_t>(manifold->getBody0());
                auto b = reinterpret_cast<uintptr_t>(manifold->getBody1());
                // Taking the smaller address first gives a pair the same key whichever body the
                // manifold lists first.
                touchingNow.push_back(static_cast<uint64_t>(std::min(a, b) * 31 + std::max(a, b)));
            }
        }
        // Sorted for the binary search of the next step, when this list has become the previous
        // one.
        std::sort(touchingNow.begin(), touchingNow.end());
        for (uint64_t pair : touchingNow) {
            if (!std::binary_search(touching.begin(), touching.end(), pair)) {
                ++beginEvents;
            }
        }
        touching.swap(touchingNow);
    }

    void Frame() {
        // True for the very first frame too, then every 50th, so each run of 50 frames contains
        // one rebuild.
        if (frame % kMeshUpdateFrames == 0) {
            RebuildNavMesh();
        }
        ++frame;
        accumulator += kFrame;
        // A frame is shorter than a step, so one check is enough. The first frame reaches 0.0167
        // and takes no step; the second reaches 0.0333, steps and carries 0.0133 over. In the long
        // run that is five steps in six frames.
        if (accumulator >= kStep) {
            accumulator -= kStep;
            Step();
        }

        for (size_t i = 0; i < fighters.size(); ++i) {
            btRigidBody* body = fighters[i];
            btVector3 position = body->getWorldTransform().getOrigin();
            if (position.y() < -6.0f) {
                btTransform transform = body->getWorldTransform();
                transform.setOrigin(RandomPoint(kFighterRadius + 0.05f));
                body->setWorldTransform(transform);
                body->setLinearVelocity(btVector3(0, 0, 0));
                // A fighter that was put back skips its ray and its planning for this frame.
                continue;
            }

            btVector3 down = position - btVector3(0, i == 0 ? 20.0f : 1000.0f, 0);
            btCollisionWorld::ClosestRayResultCallback ray(position, down);
            world.rayTest(position, down, ray);
            // The fraction stays at 1 when the ray hits nothing.
            checksum += ray.m_closestHitFraction;

            if (i == 0) {
                continue;  // the player steers by input; the enemies plan on the navigation mesh
            }
            btVector3& target = targets[i];
            // Squared distance, so a new target is drawn within 2 units of the old one.
            if ((target - position).length2() < 4.0f) {
                target = RandomPoint(0.0f);
            }
            btVector3 heading = PlanHeading(position, target);
            // The vertical speed is kept, so gravity still acts on a fighter that has left the
            // edge.
            body->setLinearVelocity(
                btVector3(heading.x() * kSpeed, body->getLinearVelocity().y(), heading.z() * kSpeed));
        }
        // Turns by 0.01 radians a frame, a full circle in about 628 frames, at constant speed.
        btVector3 playerHeading(std::cos(frame * 0.01f), 0, std::sin(frame * 0.01f));
        btVector3 velocity = fighters[0]->getLinearVelocity();
        fighters[0]->setLinearVelocity(
            btVector3(playerHeading.x() * kSpeed, velocity.y(), playerHeading.z() * kSpeed));
    }

    // Path to the target (nearest polys, path, corners) and the straight walkability check towards it.
    btVector3 PlanHeading(const btVector3& from, const btVector3& to) {
        float start[3] = {from.x(), from.y(), from.z()}, end[3] = {to.x(), to.y(), to.z()};
        dtPolyRef startRef = 0, endRef = 0, polys[kMaxPolys];
        float startPos[3], endPos[3], corners[kMaxCorners * 3], t = 0.0f, normal[3];
        query->findNearestPoly(start, kExtents, &filter, &startRef, startPos);
        query->findNearestPoly(end, kExtents, &filter, &endRef, endPos);
        if (startRef == 0 || endRef == 0) {
            return btVector3(0, 0, 0);
        }
        int hitCount = 0;
        query->raycast(startRef, startPos, endPos, &filter, &t, normal, polys, &hitCount, kMaxPolys);
        // Detour reports the largest float when nothing blocks the way; the cap keeps that from
        // swamping the sum.
        checksum += std::min(t, 2.0f);
        int polyCount = 0, cornerCount = 0;
        // Reuses the array the raycast filled; only the path is needed from here on.
        query->findPath(startRef, endRef, startPos, endPos, &filter, polys, &polyCount, kMaxPolys);
        if (polyCount == 0) {
            return btVector3(0, 0, 0);
        }
        query->findStraightPath(startPos, endPos, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                                kMaxCorners);
        if (cornerCount < 2) {
            return btVector3(0, 0, 0);
        }
        // Corner 0 is the start itself, so the direction aims at corner 1, whose x and z are
        // elements 3 and 5.
        btVector3 heading(corners[3] - from.x(), 0, corners[5] - from.z());
        // A vector close to zero is returned as it is, because normalising it would divide by
        // almost nothing.
        return heading.fuzzyZero() ? heading : heading.normalized();
    }
};

MatchFloor::MatchFloor(int enemies, FloorGround ground) : state(std::make_unique<State>(enemies, ground)) {}
// Defined here because the unique_ptr needs the complete State type to delete it.
MatchFloor::~MatchFloor() = default;

void MatchFloor::Frame() {
    state->Frame();
}

float MatchFloor::Checksum() const {
    float sum = state->checksum + static_cast<float>(state->beginEvents);
    for (btRigidBody* body : state->fighters) {
        sum += body->getWorldTransform().getOrigin().x();
    }
    return sum;
}

// frames must be positive and is rounded up to whole blocks: 2000 gives 40 blocks, 120 gives 3.
double MeasureMatchFloorNs(int enemies, int frames, FloorGround ground) {
    MatchFloor floor(enemies, ground);
    // The 200 warm-up frames are a multiple of the rebuild interval, so each timed block starts
    // with its rebuild.
    for (int i = 0; i < kMeshUpdateFrames * 4; ++i) {
        floor.Frame();
    }
    // Blocks of 50 frames hold one mesh rebuild each, so a block's mean is the amortised frame cost.
    std::vector<double> blocks;
    for (int done = 0; done < frames; done += kMeshUpdateFrames) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMeshUpdateFrames; ++i) {
            floor.Frame();
        }
        std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        blocks.push_back(elapsed.count() / kMeshUpdateFrames);
    }
    // Only the middle element has to be in place, so a full sort isn't needed. With 40 blocks this
    // picks index 20, the upper of the two middle values.
    std::nth_element(blocks.begin(), blocks.begin() + static_cast<long>(blocks.size() / 2), blocks.end());
    return blocks[blocks.size() / 2];
}

}  // namespace bumpfall::bench
