#pragma once

#include "platform/nav/NavAgentShape.h"
#include "platform/nav/NavGeometry.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

class dtNavMesh;

namespace eng {

// A box that blocks the mesh where it stands: its centre, half size and turn about the up axis (radians).
struct NavObstacleBox {
    glm::vec3 center{0.f};
    glm::vec3 halfExtents{0.f};
    float yaw = 0.f;

    bool operator==(const NavObstacleBox&) const = default;
};

// The navigation mesh in square tiles, beside the tile cache they are built from: an obstacle added or
// removed rebuilds only the tiles under it. Every polygon gets area 0 and flag bit 0.
class NavTiles {
public:
    // Tiles are at least this wide (m), so an obstacle the cache takes stays within 2 x 2 of them.
    static constexpr float kTileWidth = 12.f;

    // Null, with the reason logged, when nothing walkable comes out. Room for `obstacles` obstacles.
    static std::unique_ptr<NavTiles> build(const NavGeometry& geometry, const NavAgentShape& shape,
                                           int obstacles);
    // Whether a box is small enough for the cache (it marks only so many tiles per obstacle).
    static bool takes(const NavObstacleBox& box, const NavAgentShape& shape);

    ~NavTiles();
    NavTiles(const NavTiles&) = delete;
    NavTiles& operator=(const NavTiles&) = delete;

    dtNavMesh& mesh();
    const dtNavMesh& mesh() const;
    int tileCount() const;
    // 0 when the cache holds no more. Agents keep `radius` from the box, as from walls.
    std::uint32_t addObstacle(const NavObstacleBox& box);
    void removeObstacle(std::uint32_t ref);
    // Builds the tiles that geometry in the box [lo, hi] reaches again from `geometry` (the same as the
    // build's but for colliders taken out). Obstacles over them must be added again: the cache forgets them
    // there.
    void rebake(const NavGeometry& geometry, glm::vec3 lo, glm::vec3 hi);
    // Rebuilds every tile under the obstacles added or removed since the last update.
    void update();

private:
    struct Parts;
    explicit NavTiles(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

} // namespace eng
