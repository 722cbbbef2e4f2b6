#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/nav/NavHit.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/NavTiles.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

class Collider;
class NavAgent;
class World;

struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
};
struct DetourCrowdDeleter {
    void operator()(dtCrowd* crowd) const;
};

// The navigation mesh of the loaded scenes, built in tiles from their colliders marked walkable or obstacle
// once after scenes load. Obstacles small enough for the tile cache are its run-time obstacles: when one is
// shown, hidden, enabled, disabled, moved, changed or destroyed, the next query rebuilds only the tiles under
// it (a door that opens lets paths through). A change to any other marked collider builds the whole mesh
// again at the next query. Agents move on it after the every-frame pass and keep apart through a Detour
// crowd; they find their place again after a change before they move.
class NavMesh : public Subsystem {
public:
    static constexpr int AllAreas = -1;
    // The most polygons a path search walks, so the most corners a path has.
    static constexpr int kMaxPathPolys = 512;

    explicit NavMesh(World& world);
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    bool hasMesh();
    // The nearest mesh point within maxDistance (true distance, not the search box) of source.
    bool samplePosition(glm::vec3 source, float maxDistance, NavHit& out, int areaMask = AllAreas);
    // True with a complete or partial path; both ends must lie near the mesh.
    bool calculatePath(glm::vec3 from, glm::vec3 to, NavPath& path, int areaMask = AllAreas);
    // Builds again now from every loaded scene (after a scene's settings or static colliders changed).
    void rebuild();

    const NavAgentShape& agentShape() const { return shape_; }
    // Bumps with every build and obstacle change; agents find their place again when it changes.
    std::uint32_t generation() const { return generation_; }
    // The Detour objects underneath; null without a mesh.
    const dtNavMesh* detourMesh() const { return tiles_ ? &tiles_->mesh() : nullptr; }
    const dtNavMeshQuery* detourQuery() const { return tiles_ ? query_.get() : nullptr; }
    // The run-time obstacles the tile cache holds now.
    std::size_t obstacleCount() const { return blockers_.size(); }

    void afterUpdate() override;
    void sceneLoaded(const char* name) override;

    // --- for agents: they join on enable, leave on disable, and move in the order they joined.
    struct Placement {
        std::uint32_t poly = 0;
        glm::vec3 position{0.f};
    };
    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    // How far from the mesh an agent may stand and still be put on it.
    glm::vec3 placementExtents() const;
    // The nearest mesh point inside the box of half size `extents` around p.
    bool nearest(glm::vec3 p, glm::vec3 extents, Placement& out, int areaMask = AllAreas);
    // Corners from a placed start toward `to`; false when no mesh lies near `to`.
    bool findCorners(const Placement& from, glm::vec3 to, NavPath& path, int areaMask = AllAreas);
    // Slides over the mesh from a placed point toward `to`, ending on the surface; false when `from` is
    // stale.
    bool moveAlong(const Placement& from, glm::vec3 to, Placement& out);

    // --- the crowd that keeps agents apart. Each frame every placed agent is put at its place with the
    // velocity it wants (zero: it stands, and others go around it), the crowd moves the walkers by it, pushed
    // off each other, and each walker takes its new place back.
    struct CrowdSlot {
        int index = -1;
        std::uint32_t epoch = 0; // slots of an older crowd are stale
    };
    // A slot for the agent standing at `at`; stale when the crowd cannot take it.
    CrowdSlot joinCrowd(NavAgent& agent, const Placement& at);
    void leaveCrowd(CrowdSlot& slot);
    bool inCrowd(const CrowdSlot& slot) const;
    // Agents near the walker at `pos` that already rest at an end near its own `end`, or stand on it:
    // Touching when one of them touches it and is closer to the end (the end is taken: the walker stops
    // there).
    enum class EndCrowd { None, Near, Touching };
    EndCrowd othersAtEnd(const CrowdSlot& slot, glm::vec3 pos, glm::vec3 end) const;
    void steer(const CrowdSlot& slot, const Placement& at, glm::vec3 velocity, EndCrowd others);
    bool crowdPlace(const CrowdSlot& slot, Placement& out) const;

private:
    // A collider the tile cache holds as an obstacle, as it stood when last looked at.
    struct Blocker {
        Ref<Collider> collider;
        NavObstacleBox box;
        std::uint32_t ref = 0;
        bool seen = false;
    };
    struct WantedBlocker {
        Collider* collider = nullptr;
        NavObstacleBox box;
    };
    // A collider built into the tiles, as it stood then.
    struct Baked {
        Ref<Collider> collider;
        glm::vec3 center{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 half{0.f};
        NavGeometry::Kind kind = NavGeometry::Kind::Walkable;
        bool seen = false;
        bool sameAs(const Baked& o) const {
            return center == o.center && rotation == o.rotation && half == o.half && kind == o.kind;
        }
    };
    struct Bounds {
        glm::vec3 lo{0.f}, hi{0.f};
    };

    bool ready(); // builds or updates first when something changed
    void build();
    void refresh();
    bool placeBlockers(bool renew);
    void addBox(const Baked& b);
    static Bounds bounds(const Baked& b);
    std::uint64_t geometryVersion() const;
    void prepareCrowd();
    dtQueryFilter& filterFor(int areaMask);
    bool survey(bool atBuild);
    void readSettings();
    glm::vec3 pathEndExtents() const;
    std::uint32_t nearestReachable(glm::vec3 to, const dtQueryFilter& filter, std::uint32_t best,
                                   glm::vec3& goal);

    World& world_;
    std::unique_ptr<NavTiles> tiles_;
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    NavAgentShape shape_;
    std::uint32_t generation_ = 0;
    std::uint32_t builds_ = 0;
    std::uint64_t builtVersion_ = 0; // of the colliders the mesh was last brought up to
    bool dirty_ = true;
    bool announce_ = false; // the next build says so in the log
    NavGeometry geometry_; // what the tiles are built from: walkables and the obstacles the cache cannot take
    std::vector<Baked> baked_;
    std::vector<Bounds> rebake_;
    std::vector<WantedBlocker> wanted_;
    std::vector<Blocker> blockers_;
    std::vector<Ref<NavAgent>> agents_;
    std::unique_ptr<dtCrowd, DetourCrowdDeleter> crowd_;
    std::vector<Ref<NavAgent>> crowdAgents_; // by crowd slot
    std::uint32_t crowdEpoch_ = 0;
    std::uint32_t crowdBuild_ = 0;     // the build the crowd runs on
    std::vector<std::uint32_t> polys_; // path scratch
    std::vector<float> straight_;      // straight path scratch, xyz per corner
};

} // namespace eng
