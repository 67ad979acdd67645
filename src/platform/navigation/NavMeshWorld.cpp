/*
 * Holds the current navigation mesh, answers queries on it, and replaces it either at once or
 * through a worker thread. Build runs on the calling thread; BeginUpdate copies the geometry for
 * the worker, and Tick counts down to the frame in which the result is installed. At most one
 * update is in flight: Build, BeginUpdate and Clear first finish a pending one. Queries begin by
 * snapping a point to a polygon, and that step also covers the case of having no mesh.
 */
#include "platform/navigation/NavMeshWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace bumpfall {
namespace {

// Size of the search's node pool. A path search that runs out of nodes ends with the best partial
// path it has.
constexpr int kMaxNodes = 2048;
// Longest polygon chain kept for a path. A longer one is cut off short of the destination and so
// reported as partial.
constexpr int kMaxPolys = 256;

void ToArray(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vector3 FromArray(const float* v) {
    return Vector3{v[0], v[1], v[2]};
}

float Distance(const Vector3& a, const Vector3& b) {
    float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

// The mesh, query, version and pending fields belong to the main thread; the worker touches only
// the job fields, the settings and its own builder. The worker holds a plain pointer to this
// object, so the destructor has to join it.
struct NavMeshWorld::Impl {
    NavMeshSettings settings;
    int swapDelayFrames;
    NavMeshBuilder builder;  // main thread
    NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{dtAllocNavMeshQuery(),
                                                                     dtFreeNavMeshQuery};
    dtQueryFilter filter;
    float searchExtents[3];
    unsigned version = 0;

    // The update in flight: main thread side.
    bool pending = false;
    int framesUntilSwap = 0;

    // Shared with the worker, under the lock.
    std::mutex lock;
    // Signals both ways, a job queued or a job done, hence notify_all and a predicate on each
    // wait.
    std::condition_variable wake;
    NavMeshGeometry jobGeometry;
    bool jobQueued = false;
    bool jobDone = false;
    bool stopping = false;
    NavMeshPtr jobResult;
    std::thread worker;

    Impl(const NavMeshSettings& buildSettings, int delay)
        : settings(buildSettings), swapDelayFrames(std::max(delay, 0)), builder(buildSettings) {
        // Fighters stand a radius above the floor and may stray past the eroded edge.
        searchExtents[0] = searchExtents[2] = settings.agentRadius * 4.0f;
        // With the default settings the search reaches 2 units on each axis: 0.5 * 4 sideways and
        // 1.0 * 2 up and down.
        searchExtents[1] = settings.agentHeight * 2.0f;
    }

    // The worker starts with the first update, so there may be none to join. A build already
    // running is finished first; a job still queued is dropped, because Work checks stopping
    // before it takes one.
    ~Impl() {
        if (worker.joinable()) {
            {
                std::lock_guard<std::mutex> guard(lock);
                stopping = true;
            }
            wake.notify_all();
            worker.join();
        }
    }

    void Work() {
        // A builder of its own, since the scratch buffers of the other one may be in use by Build
        // on the main thread.
        NavMeshBuilder workerBuilder(settings);
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [this] { return jobQueued || stopping; });
            if (stopping) {
                return;
            }
            jobQueued = false;
            // Unlocked while building, so that the main thread is not held up by the lock.
            // jobGeometry stays untouched meanwhile because BeginUpdate waits for jobDone before
            // it writes a new job.
            guard.unlock();
            NavMeshPtr built = workerBuilder.Build(jobGeometry);  // the main thread leaves the job alone
            guard.lock();
            jobResult = std::move(built);
            jobDone = true;
            wake.notify_all();
        }
    }

    // Frees the old mesh and points the query at the new one. A null mesh is accepted and leaves
    // the query uninitialized for it, so queries must go through Nearest first. The version rises
    // even for a failed build or a Clear.
    void Install(NavMeshPtr next) {
        mesh = std::move(next);
        if (mesh) {
            query->init(mesh.get(), kMaxNodes);
        }
        ++version;
    }

    // Waits for the worker and puts its mesh in place.
    void FinishUpdate() {
        NavMeshPtr built;
        {
            std::unique_lock<std::mutex> guard(lock);
            // Blocks if the worker is late: the frame of the swap depends on the count of ticks,
            // not on how fast the build ran.
            wake.wait(guard, [this] { return jobDone; });
            jobDone = false;
            built = std::move(jobResult);
        }
        pending = false;
        Install(std::move(built));
    }

    // Finds the polygon nearest to point inside a box reaching extents to each side of it. Returns
    // 0 when there is no mesh or no polygon; nearest may then be unset, so callers check the
    // result before reading it.
    dtPolyRef Nearest(const Vector3& point, const float* extents, float* nearest,
                      bool* over = nullptr) const {
        if (!mesh) {
            return 0;
        }
        float center[3];
        ToArray(point, center);
        dtPolyRef ref = 0;
        bool overPoly = false;
        query->findNearestPoly(center, extents, &filter, &ref, nearest, &overPoly);
        if (over != nullptr) {
            *over = overPoly;
        }
        return ref;
    }
};

NavMeshWorld::NavMeshWorld(const NavMeshSettings& settings, int swapDelayFrames)
    : impl(std::make_unique<Impl>(settings, swapDelayFrames)) {}

NavMeshWorld::~NavMeshWorld() = default;

// A pending update is installed first; left in flight, its older geometry would later replace this
// mesh. False means the build gave nothing, and the previous mesh is gone then too.
bool NavMeshWorld::Build(const NavMeshGeometry& geometry) {
    if (impl->pending) {
        impl->FinishUpdate();
    }
    impl->Install(impl->builder.Build(geometry));
    return impl->mesh != nullptr;
}

void NavMeshWorld::BeginUpdate(const NavMeshGeometry& geometry) {
    if (impl->pending) {
        // Waits for the earlier job and installs its mesh, which also frees jobGeometry for the
        // new one.
        impl->FinishUpdate();
    }
    if (!impl->worker.joinable()) {
        impl->worker = std::thread([state = impl.get()] { state->Work(); });
    }
    {
        std::lock_guard<std::mutex> guard(impl->lock);
        // Copied, so the caller may change its geometry as soon as this returns; assign reuses the
        // capacity of earlier jobs.
        impl->jobGeometry.vertices.assign(geometry.vertices.begin(), geometry.vertices.end());
        impl->jobGeometry.indices.assign(geometry.indices.begin(), geometry.indices.end());
        impl->jobQueued = true;
    }
    impl->wake.notify_all();
    impl->pending = true;
    impl->framesUntilSwap = impl->swapDelayFrames;
    // Without a delay there is no Tick to wait for, so the update completes here and blocks until
    // it is built.
    if (impl->framesUntilSwap == 0) {
        impl->FinishUpdate();
    }
}

void NavMeshWorld::Tick() {
    // With a delay of 3 the count goes 2, 1, 0 and the third Tick installs the mesh.
    if (impl->pending && --impl->framesUntilSwap <= 0) {
        impl->FinishUpdate();
    }
}

void NavMeshWorld::Clear() {
    if (impl->pending) {
        // Finished before clearing, or its mesh would appear again some frames later.
        impl->FinishUpdate();
    }
    impl->Install(nullptr);
}

bool NavMeshWorld::HasMesh() const {
    return impl->mesh != nullptr;
}
bool NavMeshWorld::IsUpdatePending() const {
    return impl->pending;
}
unsigned NavMeshWorld::Version() const {
    return impl->version;
}
const NavMeshSettings& NavMeshWorld::Settings() const {
    return impl->settings;
}

bool NavMeshWorld::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    float extents[3] = {maxDistance, maxDistance, maxDistance}, nearest[3];
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (!(maxDistance > 0.0f) || impl->Nearest(point, extents, nearest) == 0) {
        return false;
    }
    Vector3 position = FromArray(nearest);
    float distance = Distance(point, position);
    // The search volume is a box, so a hit can lie beyond the radius: with maxDistance 1, an
    // offset of 0.9 on both x and z is about 1.27 away.
    if (distance > maxDistance) {
        return false;
    }
    hit.position = position;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

// Tolerant by design of the box: a point slightly past the edge or above the floor still counts,
// as no exact distance is checked.
bool NavMeshWorld::IsOnMesh(const Vector3& point) const {
    const NavMeshSettings& s = impl->settings;
    float extents[3] = {s.agentRadius, s.agentHeight, s.agentRadius}, nearest[3];
    return impl->Nearest(point, extents, nearest) != 0;
}

bool NavMeshWorld::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const {
    path.status = NavMeshPathStatus::PathInvalid;
    path.ClearCorners();
    float startPos[3], endPos[3];
    dtPolyRef startRef = impl->Nearest(from, impl->searchExtents, startPos);
    dtPolyRef endRef = impl->Nearest(to, impl->searchExtents, endPos);
    if (startRef == 0 || endRef == 0) {
        return false;
    }
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    impl->query->findPath(startRef, endRef, startPos, endPos, &impl->filter, polys, &polyCount, kMaxPolys);
    if (polyCount == 0) {
        return false;
    }
    // findPath returns the chain that came closest when the goal cannot be reached, so a last
    // polygon other than endRef marks a partial path.
    bool partial = polys[polyCount - 1] != endRef;
    if (partial) {
        // The end has to lie on the last polygon of the chain, so it is pulled to the closest
        // point there before the corners are computed.
        impl->query->closestPointOnPoly(polys[polyCount - 1], endPos, endPos, nullptr);
    }
    float corners[NavMeshPath::kMaxCorners * 3];
    int cornerCount = 0;
    impl->query->findStraightPath(startPos, endPos, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                                  NavMeshPath::kMaxCorners);
    if (cornerCount == 0) {
        return false;
    }
    for (int i = 0; i < cornerCount; ++i) {
        // cornerCount is at most kMaxCorners, the capacity that a path reserves when it is
        // constructed.
        path.corners.push_back(FromArray(corners + 3 * i));
    }
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshWorld::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    float startPos[3];
    dtPolyRef startRef = impl->Nearest(from, impl->searchExtents, startPos);
    if (startRef == 0) {
        hit.position = from;  // off the mesh: blocked where it stands
        hit.hit = true;
        return true;
    }
    float endPos[3], t = 0.0f, normal[3] = {0.0f, 0.0f, 0.0f};
    ToArray(to, endPos);
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    impl->query->raycast(startRef, startPos, endPos, &impl->filter, &t, normal, polys, &polyCount, kMaxPolys);
    Vector3 start = FromArray(startPos);
    // Detour reports FLT_MAX when the ray reaches the end without meeting an edge; otherwise t is
    // the fraction of the way covered.
    if (t == FLT_MAX || t >= 1.0f) {
        hit.position = to;
        hit.distance = Distance(start, to);
        return false;
    }
    // Measured from the snapped start, not from the given point: from x = 0 to x = 10 with t = 0.3
    // the ray stops at x = 3.
    hit.position = Vector3{start.x + (to.x - start.x) * t, start.y + (to.y - start.y) * t,
                           start.z + (to.z - start.z) * t};
    hit.normal = FromArray(normal);
    hit.distance = Distance(start, hit.position);
    hit.hit = true;
    return true;
}

}  // namespace bumpfall
