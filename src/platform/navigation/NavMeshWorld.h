#pragma once

#include <memory>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"

namespace bumpfall {

// The navigation mesh of the running scene and its queries (main thread only).
//
// Updates are asynchronous and reproducible: BeginUpdate() snapshots the geometry and rebuilds it on a
// worker thread; the new mesh replaces the old one in the Tick() that comes swapDelayFrames ticks after
// BeginUpdate, waiting for the worker only if it has not finished by then. Until that tick every query
// sees the previous mesh, however fast the worker is.
class NavMeshWorld {
public:
    static constexpr int kDefaultSwapDelayFrames = 25;  // half the arena's 50-frame update period

    explicit NavMeshWorld(const NavMeshSettings& settings = {},
                          int swapDelayFrames = kDefaultSwapDelayFrames);
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    // Replaces the mesh at once; a pending update is finished first so that it cannot land later.
    // False (and no mesh) when the geometry holds nothing walkable.
    bool Build(const NavMeshGeometry& geometry);
    // Starts an asynchronous rebuild; a rebuild still pending is swapped in first.
    void BeginUpdate(const NavMeshGeometry& geometry);
    // Once per frame; swaps in a finished update when its frame has come.
    void Tick();
    void Clear();

    bool HasMesh() const;
    bool IsUpdatePending() const;
    // Counts the meshes put in place by Build and by updates.
    unsigned Version() const;
    const NavMeshSettings& Settings() const;

    // Nearest point of the mesh within maxDistance of the point.
    bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) const;
    // Whether an agent standing at the point is on the mesh.
    bool IsOnMesh(const Vector3& point) const;
    // Path over the mesh; false (status PathInvalid, no corners) when there is none.
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const;
    // Straight walkability: true when the line from `from` towards `to` leaves the walkable surface; the
    // hit then tells where.
    bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace bumpfall
