#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace eng {

enum class NavPathStatus { Complete, Partial, Invalid };

// A path over the navigation mesh as its corner points, start and end included. A partial path ends at the
// mesh point nearest the requested end that can be reached.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<glm::vec3> corners;

    void clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
    }
    float length() const {
        float sum = 0.f;
        for (std::size_t i = 1; i < corners.size(); ++i) {
            sum += glm::distance(corners[i - 1], corners[i]);
        }
        return sum;
    }
};

} // namespace eng
