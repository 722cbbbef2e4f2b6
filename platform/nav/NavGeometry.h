#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace eng {

// The triangles a navigation mesh is built from. Walkable triangles become floor where they are flat enough
// and face up; obstacle triangles only block (they never carry floor, not even on their tops).
class NavGeometry {
public:
    enum class Kind : std::uint8_t { Walkable, Obstacle };

    void addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Kind kind);
    // A box given in the local space of `toWorld`; its faces wind outwards whatever the transform (mirrors
    // too).
    void addBox(const glm::mat4& toWorld, glm::vec3 center, glm::vec3 size, Kind kind);
    void clear();

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Kind>& kinds() const { return kinds_; }
    std::size_t triangleCount() const { return kinds_.size(); }
    bool hasWalkable() const;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_; // three per triangle
    std::vector<Kind> kinds_;  // one per triangle
};

} // namespace eng
