/*
 * Turns a triangle list into a Detour navigation mesh. The triangles are checked, marked walkable
 * or not by slope, and rasterized into a voxel field; the field is filtered, shrunk by the agent's
 * radius, split into regions, and traced into contours and polygons, which Detour packs into one
 * tile. Each stage reads what the one before it wrote, so the order is fixed, and a failure at any
 * stage gives a null mesh. The vertex and area buffers are members that Build overwrites, so two
 * builds must not run on one builder at the same time.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace bumpfall {
namespace {

// Owns the intermediate Recast objects so that each early return in Build frees them. An
// allocation can fail and leave a null pointer, so Allocated has to be checked before they are
// used.
struct RecastParts {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* mesh = rcAllocPolyMesh();

    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
    }
    bool Allocated() const { return solid && compact && contours && mesh; }
};

// Build and MarkWalkable index the vertices without further checks, so a stray index or an
// incomplete triangle has to be caught here.
bool ValidGeometry(const NavMeshGeometry& geometry) {
    if (geometry.indices.empty() || geometry.indices.size() % 3 != 0) {
        return false;
    }
    int count = static_cast<int>(geometry.vertices.size());
    return std::all_of(geometry.indices.begin(), geometry.indices.end(),
                       [count](int i) { return i >= 0 && i < count; });
}

// Walkable where the face is within the slope limit of level, whichever way it is wound: a closed
// solid's top wins its voxel column over its bottom anyway.
void MarkWalkable(const NavMeshGeometry& geometry, float minUpness, std::vector<unsigned char>& areas) {
    areas.resize(geometry.indices.size() / 3);
    for (size_t t = 0; t < areas.size(); ++t) {
        const Vector3& a = geometry.vertices[static_cast<size_t>(geometry.indices[3 * t])];
        const Vector3& b = geometry.vertices[static_cast<size_t>(geometry.indices[3 * t + 1])];
        const Vector3& c = geometry.vertices[static_cast<size_t>(geometry.indices[3 * t + 2])];
        float ex = b.x - a.x, ey = b.y - a.y, ez = b.z - a.z;
        float fx = c.x - a.x, fy = c.y - a.y, fz = c.z - a.z;
        // The cross product of two edges is the face normal, with a length of twice the triangle's
        // area.
        float nx = ey * fz - ez * fy, ny = ez * fx - ex * fz, nz = ex * fy - ey * fx;
        float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Comparing with minUpness * length saves normalizing. At a 45 degree limit minUpness is
        // about 0.707: a 30 degree slope (0.866) passes and a 60 degree one (0.5) does not. A
        // triangle without area has length 0 and is not walkable.
        areas[t] = length > 0.0f && std::fabs(ny) > minUpness * length ? RC_WALKABLE_AREA : RC_NULL_AREA;
    }
}

}  // namespace

// Detour allocates the mesh with its own allocator, so it has to go back through dtFreeNavMesh,
// not delete.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

NavMeshBuilder::NavMeshBuilder(const NavMeshSettings& buildSettings) : settings(buildSettings) {}

NavMeshPtr NavMeshBuilder::Build(const NavMeshGeometry& geometry) {
    if (!ValidGeometry(geometry)) {
        return nullptr;
    }
    // Recast takes flat arrays; the vertex records are packed the same way but are not arrays.
    vertices.resize(geometry.vertices.size() * 3);
    for (size_t i = 0; i < geometry.vertices.size(); ++i) {
        vertices[3 * i] = geometry.vertices[i].x;
        vertices[3 * i + 1] = geometry.vertices[i].y;
        vertices[3 * i + 2] = geometry.vertices[i].z;
    }
    int vertexCount = static_cast<int>(geometry.vertices.size());
    int triangleCount = static_cast<int>(geometry.indices.size() / 3);
    const int* triangles = geometry.indices.data();

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Agent sizes become whole voxels. Height and radius round up and climb rounds down, so
    // rounding makes the agent more restricted, not less. The default settings give 1.0 / 0.2 = 5
    // high, 0.4 / 0.2 = 2 climb and 0.5 / 0.25 = 2 radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // Counted in cells: 12 units at the default cell size of 0.25 are 48.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    rcCalcBounds(vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += settings.agentHeight;  // room above the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Width and height are the cell counts along x and z. Geometry thinner than half a cell on
    // either axis rounds to zero cells and cannot be built.
    if (cfg.width <= 0 || cfg.height <= 0) {
        return nullptr;
    }

    rcContext context(false);
    RecastParts parts;
    if (!parts.Allocated() || !rcCreateHeightfield(&context, *parts.solid, cfg.width, cfg.height, cfg.bmin,
                                                   cfg.bmax, cfg.cs, cfg.ch)) {
        return nullptr;
    }
    MarkWalkable(geometry, std::cos(settings.agentMaxSlope * 0.0174532925f), areas);
    // Steep faces are rasterized too: they carry no walkable area but still fill space. The climb
    // value is the merge threshold: where spans overlap and their tops lie within it, the walkable
    // mark is kept.
    if (!rcRasterizeTriangles(&context, vertices.data(), vertexCount, triangles, areas.data(), triangleCount,
                              *parts.solid, cfg.walkableClimb)) {
        return nullptr;
    }
    // This filter can make low obstacles walkable again, so it runs before the two that take away
    // ledges and spots with too little headroom; run later, it could undo the ledge filter.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *parts.solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *parts.solid);
    // Monotone regions: the fastest partition, and plain arenas need no better.
    if (!rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *parts.solid,
                                   *parts.compact) ||
        !rcErodeWalkableArea(&context, cfg.walkableRadius, *parts.compact) ||
        !rcBuildRegionsMonotone(&context, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&context, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                         *parts.contours) ||
        !rcBuildPolyMesh(&context, *parts.contours, cfg.maxVertsPerPoly, *parts.mesh)) {
        return nullptr;
    }
    rcPolyMesh& mesh = *parts.mesh;
    // Recast can succeed and still leave no polygons, for instance when erosion removes a platform
    // narrower than the agent.
    if (mesh.npolys == 0) {
        return nullptr;
    }
    for (int i = 0; i < mesh.npolys; ++i) {
        // Detour's default query filter passes only polygons with a flag set, so without this no
        // query would find anything.
        mesh.flags[i] = mesh.areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    }

    // Flat arenas need no detail mesh: Detour takes heights from the polygons.
    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return nullptr;
    }
    NavMeshPtr result(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh takes over the tile buffer once init succeeds. Until then
    // the buffer belongs to this function, which frees it on failure.
    if (!result || dtStatusFailed(result->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return result;
}

}  // namespace bumpfall
