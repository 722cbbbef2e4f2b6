#pragma once

#include <glm/vec2.hpp>

namespace eng {

// An axis-aligned rectangle: x, y is the minimum corner. Screen rectangles of the immediate-mode UI grow
// downwards from the top-left corner; a UI rectangle's local rect grows upwards from its pivot.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // A point given in 0..1 of the rectangle on each axis.
    glm::vec2 pointAt(glm::vec2 normalized) const { return min() + size() * normalized; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

} // namespace eng
