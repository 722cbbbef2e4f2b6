/*
 * Stores a box as two opposite corners and derives centre, size and half-size from them on demand;
 * points on a face count as contained.
 */
#pragma once

#include <glm/glm.hpp>

namespace eng {

// Axis-aligned box in world space.
struct Bounds {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};

    // Extents are half sizes and must not be negative, or min would exceed max.
    static Bounds fromCenterExtents(glm::vec3 center, glm::vec3 extents) {
        return {center - extents, center + extents};
    }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(glm::vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

} // namespace eng
