#include "platform/nav/NavGeometry.h"

#include <algorithm>
#include <array>

namespace eng {

namespace {

// Corner i of the unit box: bit 0 picks +x, bit 1 +y, bit 2 +z.
glm::vec3 unitCorner(int i) {
    return {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
}

// The corners of each face, in order around it (the winding is settled per face below).
constexpr std::array<std::array<int, 4>, 6> kFaces = {{
    {0, 4, 5, 1}, // -y
    {2, 3, 7, 6}, // +y
    {0, 1, 3, 2}, // -z
    {4, 6, 7, 5}, // +z
    {0, 2, 6, 4}, // -x
    {1, 5, 7, 3}, // +x
}};

} // namespace

void NavGeometry::addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Kind kind) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    indices_.push_back(base);
    indices_.push_back(base + 1);
    indices_.push_back(base + 2);
    kinds_.push_back(kind);
}

void NavGeometry::addBox(const glm::mat4& toWorld, glm::vec3 center, glm::vec3 size, Kind kind) {
    std::array<glm::vec3, 8> world;
    for (int i = 0; i < 8; ++i) {
        world[static_cast<std::size_t>(i)] =
            glm::vec3(toWorld * glm::vec4(center + unitCorner(i) * size, 1.f));
    }
    const glm::vec3 mid = glm::vec3(toWorld * glm::vec4(center, 1.f));
    for (const auto& face : kFaces) {
        glm::vec3 q[4];
        for (std::size_t k = 0; k < 4; ++k) {
            q[k] = world[static_cast<std::size_t>(face[k])];
        }
        // Recast takes a face as floor only when its winding gives an upward normal, so fix the order from
        // the face's real outward side (a mirrored transform reverses it).
        const glm::vec3 normal = glm::cross(q[1] - q[0], q[2] - q[0]);
        const glm::vec3 out = (q[0] + q[2]) * 0.5f - mid;
        if (glm::dot(normal, out) < 0.f) {
            std::swap(q[1], q[3]);
        }
        addTriangle(q[0], q[1], q[2], kind);
        addTriangle(q[0], q[2], q[3], kind);
    }
}

void NavGeometry::clear() {
    vertices_.clear();
    indices_.clear();
    kinds_.clear();
}

bool NavGeometry::hasWalkable() const {
    return std::find(kinds_.begin(), kinds_.end(), Kind::Walkable) != kinds_.end();
}

} // namespace eng
