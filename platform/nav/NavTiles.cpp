/*
 * Triangles become a tiled Detour mesh in two stages: Recast voxelises them into floor layers per
 * tile, which the tile cache keeps, and the cache turns those layers into mesh tiles with the
 * obstacles cut out. Since the layers stay in memory, an obstacle change needs no rasterising,
 * while rebake goes back to the triangles for the tiles a geometry change reaches. Both routes run
 * on the grid fixed in build, so tile coordinates mean the same square throughout. Adding or
 * removing an obstacle merely queues a request; update must run before the mesh shows it.
 */
#include "platform/nav/NavTiles.h"

#include "platform/log/Log.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace eng {

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "Recast reads the vertices as packed floats");

namespace {

// A large level would need a huge voxel grid at the finest cell size; past this many columns the cells grow.
constexpr double kMaxColumns = 4.0e6;
// Floors stacked over one tile that the cache keeps apart.
constexpr int kMaxLayers = 4;
// In cells, not metres: how far a simplified outline may stray from the voxel edge.
constexpr float kMaxEdgeError = 1.3f;
// Poly references are 32 bits: tile and polygon numbers share what the salt leaves.
constexpr int kTileAndPolyBits = 22;
// The turned box of an obstacle is marked through its bounding square: half of it is up to sqrt(2) times
// the box's larger half side.
constexpr float kTurnReach = 1.415f;

// Recast's errors go to the engine log; its progress lines do not.
class BuildLog : public rcContext {
public:
    // True switches logging on; with false, rcContext drops messages before they reach doLog.
    BuildLog() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) {
            logErrorF("NavMesh: Recast: {}", std::string_view(msg, static_cast<std::size_t>(len)));
        }
    }
};

// The cached layers stay as they are: they are small, and a copy is faster than any packing.
struct PlainLayers : dtTileCacheCompressor {
    // Detour sizes the output buffer by this answer, and a plain copy needs exactly the input's
    // size.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// A tile rebuild's scratch comes from one buffer made with the cache, so rebuilds allocate nothing.
class TileScratch : public dtTileCacheAlloc {
public:
    explicit TileScratch(std::size_t bytes) : buffer_(bytes) {}
    // The cache calls this before it builds a tile, so whatever the previous tile allocated is
    // void from here on.
    void reset() override { top_ = 0; }
    void* alloc(const std::size_t size) override {
        // Rounds up to a multiple of 16 so that the next block starts aligned: 20 bytes take 32,
        // 16 take 16.
        const std::size_t rounded = (size + 15) & ~std::size_t(15);
        // A full buffer yields null, which Detour reports as a failed tile build; the buffer does
        // not grow, because earlier blocks are still in use by address.
        if (top_ + rounded > buffer_.size()) {
            return nullptr;
        }
        void* p = buffer_.data() + top_;
        top_ += rounded;
        return p;
    }
    // Single blocks are not given back; reset releases them all together.
    void free(void* /*ptr*/) override {}

private:
    std::vector<unsigned char> buffer_;
    std::size_t top_ = 0;
};

// The cache calls this on a tile's polygons just before it makes the mesh data from them. The area
// must be read before it is overwritten, as it alone tells floor from the rest: a walkable polygon
// leaves with flag 1 and area 0, another with flag 0, which a Detour filter's include flags can't
// match.
struct WalkableFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? 1 : 0;
            polyAreas[i] = 0;
        }
    }
};

// One tile's Recast buffers, from voxels to layers. Owning them here frees them on every way out,
// including a step that fails halfway.
struct Heightfields {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();

    Heightfields() = default;
    Heightfields(const Heightfields&) = delete;
    Heightfields& operator=(const Heightfields&) = delete;
    ~Heightfields() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeHeightfieldLayerSet(layers);
    }
};

struct Grid {
    rcConfig cfg{}; // the whole level's bounds; width and height are one tile's with its border
    float tileWidth = 0.f;
    int tilesX = 0, tilesZ = 0;
};

// Chooses the cell size and derives the tile layout from it. The default agent (radius 0.5, height
// 2, climb 0.4) gets cells of 0.167 m and 0.083 m high, so a height of 24 cells, a climb of 4, a
// radius of 3, a border of 6, and tiles of 72 cells (12 m) rasterised as 84 x 84. The geometry
// needs at least one vertex, since the bounds are read from the first one on.
Grid makeGrid(const NavGeometry& geometry, const NavAgentShape& shape) {
    Grid g;
    rcConfig& cfg = g.cfg;
    rcCalcBounds(&geometry.vertices()[0].x, static_cast<int>(geometry.vertices().size()), cfg.bmin, cfg.bmax);
    // A third of the radius keeps the walls where they are to within a few centimetres.
    float cs = std::clamp(shape.radius / 3.f, 0.05f, 0.5f);
    const double area = double(cfg.bmax[0] - cfg.bmin[0]) * double(cfg.bmax[2] - cfg.bmin[2]);
    // A level of 400 x 400 m at 0.167 m would need 5.76 million columns, so its cells grow to
    // sqrt(160000 / 4000000) = 0.2 m. This may pass the 0.5 m limit of the clamp above.
    if (area / double(cs * cs) > kMaxColumns) {
        cs = static_cast<float>(std::sqrt(area / kMaxColumns));
        logInfoF("NavMesh: the level is large; voxels of {:.2f} m", cs);
    }
    cfg.cs = cs;
    cfg.ch = cs * 0.5f;
    cfg.walkableSlopeAngle = std::clamp(shape.maxSlope, 0.f, 89.f);
    // Height and radius round up and climb rounds down, so rounding to cells makes the agent more
    // demanding and does not open a gap or step it can't manage. Recast needs a height of at least
    // 3 cells.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(shape.height / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(shape.climb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(shape.radius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = kMaxEdgeError;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // A layer is at most 255 cells across.
    cfg.tileSize = std::min(255, static_cast<int>(std::ceil(NavTiles::kTileWidth / cs)));
    // Erosion treats the grid's edge as a wall and eats walkableRadius cells inward. The border
    // takes that loss and is cut off when the layers are made, so floors meet at tile seams.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.width;
    g.tileWidth = float(cfg.tileSize) * cs;
    // A level with no extent along an axis still gets one tile there.
    g.tilesX = std::max(1, static_cast<int>(std::ceil((cfg.bmax[0] - cfg.bmin[0]) / g.tileWidth)));
    g.tilesZ = std::max(1, static_cast<int>(std::ceil((cfg.bmax[2] - cfg.bmin[2]) / g.tileWidth)));
    return g;
}

// Walkable triangles are floor where their slope and upward winding allow; obstacle triangles stay
// RC_NULL_AREA, so they block (and their tops carry no floor) without ever being walked on.
std::vector<unsigned char> triangleAreas(rcContext& ctx, const NavGeometry& geometry, float slope) {
    const std::size_t n = geometry.triangleCount();
    std::vector<unsigned char> areas(n, RC_NULL_AREA);
    std::vector<unsigned char> marked(n, RC_NULL_AREA);
    // Recast judges slope and winding for all triangles alike, obstacles included, hence the
    // separate array from which only the walkable kind is copied. The walkable value it writes
    // equals the tile cache's own, so it passes through the layers unchanged to WalkableFlags.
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

// Compares bounding rectangles in x and z. Height is left out because a tile spans the level's
// full height, and a triangle that passes without touching the tile is clipped away by the
// rasteriser. Touching edges count as overlap.
bool overlapsFlat(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const float* bmin,
                  const float* bmax) {
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minZ = std::min({a.z, b.z, c.z}), maxZ = std::max({a.z, b.z, c.z});
    return maxX >= bmin[0] && minX <= bmax[0] && maxZ >= bmin[2] && minZ <= bmax[2];
}

// The floor layers of one tile, from the triangles over it and its border.
bool rasterizeTile(rcContext& ctx, const Grid& g, const NavGeometry& geometry,
                   const std::vector<unsigned char>& areas, int tx, int tz, Heightfields& h) {
    const rcConfig& cfg = g.cfg;
    const float border = float(cfg.borderSize) * cfg.cs;
    // With 12 m tiles and a 1 m border, tile 1 covers 11 m to 25 m from the level's origin: 14 m,
    // which is the 84 cells of cfg.width.
    float bmin[3] = {cfg.bmin[0] + float(tx) * g.tileWidth - border, cfg.bmin[1],
                     cfg.bmin[2] + float(tz) * g.tileWidth - border};
    float bmax[3] = {cfg.bmin[0] + float(tx + 1) * g.tileWidth + border, cfg.bmax[1],
                     cfg.bmin[2] + float(tz + 1) * g.tileWidth + border};
    if (!rcCreateHeightfield(&ctx, *h.solid, cfg.width, cfg.height, bmin, bmax, cfg.cs, cfg.ch)) {
        return false;
    }
    const std::vector<glm::vec3>& v = geometry.vertices();
    const std::vector<int>& idx = geometry.indices();
    for (std::size_t t = 0; t < geometry.triangleCount(); ++t) {
        const glm::vec3& a = v[static_cast<std::size_t>(idx[3 * t])];
        const glm::vec3& b = v[static_cast<std::size_t>(idx[3 * t + 1])];
        const glm::vec3& c = v[static_cast<std::size_t>(idx[3 * t + 2])];
        // Obstacle triangles are rasterised too, with the null area: left out, the floor beneath
        // them would stay open.
        if (overlapsFlat(a, b, c, bmin, bmax) &&
            !rcRasterizeTriangle(&ctx, &a.x, &b.x, &c.x, areas[t], *h.solid, cfg.walkableClimb)) {
            return false;
        }
    }
    // The order matters: this filter can make spans walkable again, so it must run before the two
    // that clear ledges and low ceilings, or it would undo part of their work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *h.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *h.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *h.solid);
    // Each step reads the result of the one before, and && stops at the first failure. The agent's
    // radius is eroded from static walls here, before caching, so the cached layers already carry
    // that margin; obstacles added later don't, and padded supplies it for them.
    return rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *h.solid, *h.compact) &&
           rcErodeWalkableArea(&ctx, cfg.walkableRadius, *h.compact) &&
           rcBuildHeightfieldLayers(&ctx, *h.compact, cfg.borderSize, cfg.walkableHeight, *h.layers);
}

// Hands the floor layers of one rasterised tile to the cache.
bool cacheLayers(dtTileCache& cache, dtTileCacheCompressor& comp, const Heightfields& h, int tx, int tz) {
    // Layers past kMaxLayers are dropped: of six, numbers 0 to 3 are cached. The tile count in
    // build and the arrays in rebake are sized by the same limit.
    for (int i = 0; i < std::min(h.layers->nlayers, kMaxLayers); ++i) {
        const rcHeightfieldLayer& layer = h.layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour's tile y is the level's z.
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // The header holds cell counts in single bytes, which is why makeGrid caps tileSize at
        // 255.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        // Once addTile succeeds, the cache owns data and frees it with the tile. After a failure
        // it is still ours to free, or null if the layer was never built.
        if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons,
                                                 &data, &size)) ||
            dtStatusFailed(cache.addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            logError("NavMesh: the tile cache refused a tile");
            return false;
        }
    }
    return true;
}

} // namespace

// Everything the cache works with, in one place. The cache keeps raw pointers to layers, scratch
// and flags, so a Parts must not be copied or moved; it lives behind a unique_ptr, and the
// destructor's body frees the cache while those members still exist.
struct NavTiles::Parts {
    explicit Parts(std::size_t scratchBytes) : scratch(scratchBytes) {}
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;
    ~Parts() {
        dtFreeTileCache(cache); // before the mesh: it holds no pointer into it, but keep the order plain
        dtFreeNavMesh(mesh);
    }

    NavAgentShape shape;
    Grid grid;
    PlainLayers layers;
    TileScratch scratch;
    WalkableFlags flags;
    // Either allocation can come back null; build checks both before first use.
    dtNavMesh* mesh = dtAllocNavMesh();
    dtTileCache* cache = dtAllocTileCache();
};

NavTiles::NavTiles(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// Defined here because unique_ptr needs the complete Parts to delete it.
NavTiles::~NavTiles() = default;

dtNavMesh& NavTiles::mesh() {
    return *parts_->mesh;
}
const dtNavMesh& NavTiles::mesh() const {
    return *parts_->mesh;
}

int NavTiles::tileCount() const {
    int n = 0;
    const dtNavMesh& m = *parts_->mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        // getMaxTiles counts slots, used or not; a free slot has no header.
        n += t && t->header ? 1 : 0;
    }
    return n;
}

std::unique_ptr<NavTiles> NavTiles::build(const NavGeometry& geometry, const NavAgentShape& shape,
                                          int obstacles) {
    if (!geometry.hasWalkable()) {
        logInfo("NavMesh: no walkable geometry in the loaded scenes; no navigation mesh");
        return nullptr;
    }
    BuildLog ctx;
    const Grid g = makeGrid(geometry, shape);
    const rcConfig& cfg = g.cfg;
    const int maxTiles = g.tilesX * g.tilesZ * kMaxLayers;
    // Tile numbers take the bits they need and polygons get the rest, up to 16. A 100 x 100 m
    // level with 12 m tiles has 9 x 9 x 4 = 324 tiles: 9 bits, leaving 13, or 8192 polygons per
    // tile. Beyond 16384 tiles fewer than 8 bits would remain, and the build gives up.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(maxTiles))));
    const int polyBits = std::min(16, kTileAndPolyBits - tileBits);
    ENG_FAIL_IF_V(polyBits < 8, nullptr, "NavMesh: the level needs more tiles than a mesh can number");

    // Room for one tile's layer and what is built from it, several times over.
    const std::size_t layerCells =
        static_cast<std::size_t>(cfg.tileSize) * static_cast<std::size_t>(cfg.tileSize);
    // 64 bytes per cell: about 332 kB for tiles of 72 x 72 cells.
    auto parts = std::make_unique<Parts>(layerCells * 64);
    parts->shape = shape;
    parts->grid = g;

    dtNavMeshParams meshParams{};
    rcVcopy(meshParams.orig, cfg.bmin);
    meshParams.tileWidth = g.tileWidth;
    meshParams.tileHeight = g.tileWidth;
    meshParams.maxTiles = maxTiles;
    meshParams.maxPolys = 1 << polyBits;
    ENG_FAIL_IF_V(!parts->mesh || dtStatusFailed(parts->mesh->init(&meshParams)), nullptr,
                  "NavMesh: Detour could not start the tiled mesh");

    dtTileCacheParams cacheParams{};
    // The same origin and tile width as the mesh, so that (tx, tz) names the same square in both.
    rcVcopy(cacheParams.orig, cfg.bmin);
    cacheParams.cs = cfg.cs;
    cacheParams.ch = cfg.ch;
    cacheParams.width = cfg.tileSize;
    cacheParams.height = cfg.tileSize;
    // The cache takes these in metres, where rcConfig holds them in cells.
    cacheParams.walkableHeight = shape.height;
    cacheParams.walkableRadius = shape.radius;
    cacheParams.walkableClimb = shape.climb;
    cacheParams.maxSimplificationError = kMaxEdgeError;
    cacheParams.maxTiles = maxTiles;
    // The pool does not grow later; once it is full, addObstacle returns 0.
    cacheParams.maxObstacles = std::max(1, obstacles);
    ENG_FAIL_IF_V(!parts->cache || dtStatusFailed(parts->cache->init(&cacheParams, &parts->scratch,
                                                                     &parts->layers, &parts->flags)),
                  nullptr, "NavMesh: Detour could not start the tile cache");

    const std::vector<unsigned char> areas = triangleAreas(ctx, geometry, cfg.walkableSlopeAngle);
    for (int tz = 0; tz < g.tilesZ; ++tz) {
        for (int tx = 0; tx < g.tilesX; ++tx) {
            // Made anew per tile, so one tile's voxels at most are in memory at a time.
            Heightfields h;
            ENG_FAIL_IF_V(!rasterizeTile(ctx, g, geometry, areas, tx, tz, h), nullptr,
                          "NavMesh: the Recast build failed");
            if (!cacheLayers(*parts->cache, parts->layers, h, tx, tz)) {
                return nullptr;
            }
        }
    }
    int polys = 0;
    for (int tz = 0; tz < g.tilesZ; ++tz) {
        for (int tx = 0; tx < g.tilesX; ++tx) {
            ENG_FAIL_IF_V(dtStatusFailed(parts->cache->buildNavMeshTilesAt(tx, tz, parts->mesh)), nullptr,
                          "NavMesh: a tile could not be built (too many polygons for one tile?)");
        }
    }
    for (int i = 0; i < parts->mesh->getMaxTiles(); ++i) {
        // The cast picks the public const getTile; the non-const overload is private.
        const dtMeshTile* t = static_cast<const dtNavMesh*>(parts->mesh)->getTile(i);
        polys += t && t->header ? t->header->polyCount : 0;
    }
    // A tile without floor adds no polygons and is no error by itself. Only when the whole level
    // has none does the build return null, so a fresh NavTiles has some floor.
    if (polys == 0) {
        logWarning("NavMesh: the walkable geometry leaves no floor for the agent (too small, too steep, "
                   "faces pointing down or covered); no navigation mesh");
        return nullptr;
    }
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<NavTiles>(new NavTiles(std::move(parts)));
}

void NavTiles::rebake(const NavGeometry& geometry, glm::vec3 lo, glm::vec3 hi) {
    Parts& p = *parts_;
    const Grid& g = p.grid;
    // A tile rasterises its border too: geometry that far outside it shapes it.
    const float reach = float(g.cfg.borderSize) * g.cfg.cs;
    // Tile index along one axis, clamped to the grid: with 12 m tiles, 25 m from the origin is
    // tile 2 and -3 m is tile 0. With a reach of 1 m, a box from 12.5 to 13 m covers tiles 0 and
    // 1, since it lies in tile 0's border.
    auto tileOf = [&](float v, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / g.tileWidth)), 0, count - 1);
    };
    const int x0 = tileOf(lo.x - reach, g.cfg.bmin[0], g.tilesX),
              x1 = tileOf(hi.x + reach, g.cfg.bmin[0], g.tilesX);
    const int z0 = tileOf(lo.z - reach, g.cfg.bmin[2], g.tilesZ),
              z1 = tileOf(hi.z + reach, g.cfg.bmin[2], g.tilesZ);
    BuildLog ctx;
    // triangleAreas takes the address of the first vertex, so it is not called when no triangle is
    // left.
    const std::vector<unsigned char> areas = geometry.triangleCount()
                                                 ? triangleAreas(ctx, geometry, g.cfg.walkableSlopeAngle)
                                                 : std::vector<unsigned char>();
    for (int tz = z0; tz <= z1; ++tz) {
        for (int tx = x0; tx <= x1; ++tx) {
            dtCompressedTileRef cached[kMaxLayers];
            const int nc = p.cache->getTilesAt(tx, tz, cached, kMaxLayers);
            for (int i = 0; i < nc; ++i) {
                // The old layers must go first: the cache refuses a layer whose place is taken.
                // Null is passed for the data because the cache frees it itself.
                p.cache->removeTile(cached[i], nullptr, nullptr);
            }
            const dtMeshTile* built[kMaxLayers];
            // Mesh tiles are removed here as well because the new build may have fewer layers: if
            // a tile had two and now has one, the old upper floor would otherwise stay in the
            // mesh.
            const int nb = static_cast<const dtNavMesh*>(p.mesh)->getTilesAt(tx, tz, built, kMaxLayers);
            for (int i = 0; i < nb; ++i) {
                p.mesh->removeTile(p.mesh->getTileRef(built[i]), nullptr, nullptr);
            }
            Heightfields h;
            // A failure leaves this tile empty and the loop goes on, so the other tiles are still
            // rebuilt.
            if (!geometry.triangleCount() || !rasterizeTile(ctx, g, geometry, areas, tx, tz, h) ||
                !cacheLayers(*p.cache, p.layers, h, tx, tz) ||
                dtStatusFailed(p.cache->buildNavMeshTilesAt(tx, tz, p.mesh))) {
                logErrorF("NavMesh: tile ({}, {}) could not be built again; it has no floor now", tx, tz);
            }
        }
    }
}

// ---------------------------------------------------------------- obstacles

namespace {

// The cache marks the box's cells as they are; agents must keep their radius from it, and a floor under it
// is covered when the box hangs lower than the agent's height above it.
NavObstacleBox padded(const NavObstacleBox& box, const NavAgentShape& shape) {
    // The radius is added along the box's own axes, so it holds at any yaw. In height only the
    // bottom moves: for an agent 2 m high, a box from 0 to 2 m becomes -2 to 2 m, so floor up to 2
    // m beneath it is blocked while its top stays put.
    NavObstacleBox out = box;
    out.halfExtents.x += shape.radius;
    out.halfExtents.z += shape.radius;
    out.halfExtents.y += shape.height * 0.5f;
    out.center.y -= shape.height * 0.5f;
    return out;
}

} // namespace

// Tests the padded box, as that is what gets marked. With a radius of 0.5 the longer side may be
// up to about 7.48 m: (3.74 + 0.5) x 2 x 1.415 is just under 12. A square no wider than a tile
// touches at most two tiles along each axis. Static, so boxes can be sorted before any tiles
// exist.
bool NavTiles::takes(const NavObstacleBox& box, const NavAgentShape& shape) {
    const NavObstacleBox p = padded(box, shape);
    return 2.f * kTurnReach * std::max(p.halfExtents.x, p.halfExtents.z) <= kTileWidth;
}

std::uint32_t NavTiles::addObstacle(const NavObstacleBox& box) {
    const NavObstacleBox p = padded(box, parts_->shape);
    dtObstacleRef ref = 0;
    dtStatus st = parts_->cache->addBoxObstacle(&p.center.x, &p.halfExtents.x, p.yaw, &ref);
    // Only a full queue is worth a second try; a full obstacle pool reports another status and
    // ends in 0.
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) { // the request queue is full: work it off first
        update();
        st = parts_->cache->addBoxObstacle(&p.center.x, &p.halfExtents.x, p.yaw, &ref);
    }
    return dtStatusSucceed(st) ? ref : 0;
}

void NavTiles::removeObstacle(std::uint32_t ref) {
    // 0 is what a failed addObstacle returned, so there is nothing to remove.
    if (ref == 0) {
        return;
    }
    // A full queue is worked off and the request repeated once, as in addObstacle; without that
    // the obstacle would go on blocking.
    if (dtStatusDetail(parts_->cache->removeObstacle(ref), DT_BUFFER_TOO_SMALL)) {
        update();
        parts_->cache->removeObstacle(ref);
    }
}

// The cache rebuilds one tile per call.
void NavTiles::update() {
    bool upToDate = false;
    // Runs until the cache reports no requests or tiles waiting, with a cap of getTileCount() + 2
    // calls so that it must end. A tile that fails is logged and the loop continues with the next.
    for (int guard = 0; !upToDate && guard <= parts_->cache->getTileCount() + 1; ++guard) {
        if (dtStatusFailed(parts_->cache->update(0.f, parts_->mesh, &upToDate))) {
            logError("NavMesh: a tile under an obstacle could not be built again");
        }
    }
}

} // namespace eng
