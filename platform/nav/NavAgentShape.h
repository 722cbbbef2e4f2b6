#pragma once

namespace eng {

// The agents a mesh is built for: it keeps `radius` from walls, needs `height` of clearance, steps over
// `climb` and walks slopes up to `maxSlope` degrees.
struct NavAgentShape {
    float radius = 0.5f;
    float height = 2.0f;
    float climb = 0.4f;
    float maxSlope = 45.0f;

    bool operator==(const NavAgentShape&) const = default;
};

} // namespace eng
