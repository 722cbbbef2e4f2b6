#pragma once

#include "platform/math/Mathf.h"

#include <glm/glm.hpp>

namespace eng {

// Result of sampling the navigation mesh: the nearest mesh point and how far it is from the sampled point.
struct NavHit {
    glm::vec3 position{0.f};
    float distance = math::Infinity;
    int mask = 0; // area bit of the polygon found
    bool hit = false;
};

} // namespace eng
