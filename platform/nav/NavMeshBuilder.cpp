/*
 * Turns a triangle soup into a navigation mesh in three stages. makeConfig converts the agent's
 * sizes from metres to voxel counts, buildPolys runs the Recast stages from heightfield to detail
 * mesh, and toDetour packs the polygons into one Detour tile. RecastParts holds the intermediate
 * results, so an early return from any stage frees them. Failure and an empty result both come
 * back as a null pointer after a log line.
 */
#include "platform/nav/NavMeshBuilder.h"

#include "platform/log/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "Recast reads the vertices as packed floats");

namespace {

// A large level would need a huge voxel grid at the finest cell size; past this many columns the cells grow.
constexpr double kMaxColumns = 4.0e6;
// Floor islands smaller than this (m^2) are dropped; regions below the merge size join a neighbour.
constexpr float kMinIslandArea = 0.5f;
constexpr float kMergeRegionArea = 6.0f;

// Recast's errors go to the engine log; its progress lines do not.
class BuildLog : public rcContext {
public:
    BuildLog() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) {
            logErrorF("NavMesh: Recast: {}", std::string_view(msg, static_cast<std::size_t>(len)));
        }
    }
};

// Owns the output of the Recast stages. The pointers are raw and freed in the destructor, so a
// copy would free them twice; hence the deleted copy operations.
struct RecastParts {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();

    RecastParts() = default;
    RecastParts(const RecastParts&) = delete;
    RecastParts& operator=(const RecastParts&) = delete;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Reads vertices()[0], so the geometry must hold at least one vertex; build() returns before this
// call when nothing is walkable. Recast counts most limits in cells (cs across the floor, ch in
// height), so cs has to be final before the values below are derived from it.
rcConfig makeConfig(const NavGeometry& geometry, const NavAgentShape& shape) {
    rcConfig cfg{};
    const float* verts = &geometry.vertices()[0].x;
    rcCalcBounds(verts, static_cast<int>(geometry.vertices().size()), cfg.bmin, cfg.bmax);
    // A third of the radius keeps the walls where they are to within a few centimetres.
    float cs = std::clamp(shape.radius / 3.f, 0.05f, 0.5f);
    const double area = double(cfg.bmax[0] - cfg.bmin[0]) * double(cfg.bmax[2] - cfg.bmin[2]);
    // The new size spreads the floor area over kMaxColumns and may exceed the 0.5 clamp above. A
    // 1000 by 1000 m level with radius 0.5 would need 36 million columns, so cs becomes sqrt(1e6 /
    // 4e6) = 0.5 m; a 4000 m square gives 2 m.
    if (area / double(cs * cs) > kMaxColumns) {
        cs = static_cast<float>(std::sqrt(area / kMaxColumns));
        logInfoF("NavMesh: the level is large; voxels of {:.2f} m", cs);
    }
    cfg.cs = cs;
    cfg.ch = cs * 0.5f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    cfg.walkableSlopeAngle = std::clamp(shape.maxSlope, 0.f, 89.f);
    // Rounding goes against the agent: clearance and radius round up, climb rounds down, so the
    // mesh does not promise room or steps the agent lacks. With radius 0.5, ch is about 0.083 m,
    // and a climb of 0.4 m is 4.8 steps, cut to 4. Recast needs a walkable height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(shape.height / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(shape.climb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(shape.radius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Square metres become cell counts: at cs 0.5 a cell covers 0.25 m^2, which gives 2 cells here
    // and 24 for merging.
    cfg.minRegionArea = static_cast<int>(kMinIslandArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

// Walkable triangles are floor where their slope and upward winding allow; obstacle triangles stay
// RC_NULL_AREA, so they block (and their tops carry no floor) without ever being walked on.
std::vector<unsigned char> triangleAreas(rcContext& ctx, const NavGeometry& geometry, float slope) {
    const std::size_t n = geometry.triangleCount();
    std::vector<unsigned char> areas(n, RC_NULL_AREA);
    std::vector<unsigned char> marked(n, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, slope, &geometry.vertices()[0].x,
                            static_cast<int>(geometry.vertices().size()), geometry.indices().data(),
                            static_cast<int>(n), marked.data());
    for (std::size_t i = 0; i < n; ++i) {
        if (geometry.kinds()[i] == NavGeometry::Kind::Walkable) {
            areas[i] = marked[i];
        }
    }
    return areas;
}

// Each stage reads what an earlier one wrote, so the order is fixed and the first failure ends the
// chain. On false the parts may be half filled and must not be used.
bool buildPolys(rcContext& ctx, const rcConfig& cfg, const NavGeometry& geometry, RecastParts& p) {
    if (!rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return false;
    }
    std::vector<unsigned char> areas = triangleAreas(ctx, geometry, cfg.walkableSlopeAngle);
    if (!rcRasterizeTriangles(&ctx, &geometry.vertices()[0].x, static_cast<int>(geometry.vertices().size()),
                              geometry.indices().data(), areas.data(), static_cast<int>(areas.size()),
                              *p.solid, cfg.walkableClimb)) {
        return false;
    }
    // Makes a blocked span walkable when its top is within walkableClimb of the walkable span
    // below, such as a kerb. The ledge filter has to follow, because this pass would otherwise
    // override its result.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);
    return rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.compact) &&
           rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.compact) &&
           rcBuildDistanceField(&ctx, *p.compact) &&
           rcBuildRegions(&ctx, *p.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
           rcBuildContours(&ctx, *p.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.contours) &&
           rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.polys) &&
           rcBuildPolyMeshDetail(&ctx, *p.polys, *p.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                 *p.detail);
}

DetourMeshPtr toDetour(const rcConfig& cfg, const NavAgentShape& shape, rcPolyMesh& pm,
                       rcPolyMeshDetail& dm) {
    for (int i = 0; i < pm.npolys; ++i) {
        // Read the area before the next line clears it. Polygons left with flag 0 fail the include
        // test of Detour's query filter.
        const bool walkable = pm.areas[i] == RC_WALKABLE_AREA;
        pm.areas[i] = 0;
        pm.flags[i] = walkable ? 1 : 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = dm.meshes;
    params.detailVerts = dm.verts;
    params.detailVertsCount = dm.nverts;
    params.detailTris = dm.tris;
    params.detailTriCount = dm.ntris;
    // Detour takes the agent in metres, so these come from shape and not from the voxel counts in
    // cfg.
    params.walkableHeight = shape.height;
    params.walkableRadius = shape.radius;
    params.walkableClimb = shape.climb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    ENG_FAIL_IF_V(!dtCreateNavMeshData(&params, &data, &size), nullptr,
                  "NavMesh: Detour refused the polygons (too many vertices for one tile?)");
    DetourMeshPtr mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds and frees it with itself.
    // If the mesh is null or init fails, the buffer still belongs to this function.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        logError("NavMesh: Detour could not load the built tile");
        return nullptr;
    }
    return mesh;
}

} // namespace

void DetourMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

DetourMeshPtr NavMeshBuilder::build(const NavGeometry& geometry, const NavAgentShape& shape) {
    if (!geometry.hasWalkable()) {
        logInfo("NavMesh: no walkable geometry in the loaded scenes; no navigation mesh");
        return nullptr;
    }
    BuildLog ctx;
    const rcConfig cfg = makeConfig(geometry, shape);
    RecastParts parts;
    ENG_FAIL_IF_V(!buildPolys(ctx, cfg, geometry, parts), nullptr, "NavMesh: the Recast build failed");
    // Recast reports success even when filtering and erosion leave no polygons, so the empty case
    // needs its own check.
    if (parts.polys->npolys == 0) {
        logWarning("NavMesh: the walkable geometry leaves no floor for the agent (too small, too steep, "
                   "faces pointing down or covered); no navigation mesh");
        return nullptr;
    }
    return toDetour(cfg, shape, *parts.polys, *parts.detail);
}

} // namespace eng
