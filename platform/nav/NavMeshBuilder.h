#pragma once

#include "platform/nav/NavGeometry.h"

#include <memory>

class dtNavMesh;

namespace eng {

// The agents a mesh is built for: it keeps `radius` from walls, needs `height` of clearance, steps over
// `climb` and walks slopes up to `maxSlope` degrees.
struct NavAgentShape {
    float radius = 0.5f;
    float height = 2.0f;
    float climb = 0.4f;
    float maxSlope = 45.0f;
};

struct DetourMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;

// Recast over a triangle soup, into a single-tile Detour mesh. Every polygon gets area 0 and flag bit 0.
class NavMeshBuilder {
public:
    // Empty, with the reason logged, when nothing walkable comes out.
    static DetourMeshPtr build(const NavGeometry& geometry, const NavAgentShape& shape);
};

} // namespace eng
