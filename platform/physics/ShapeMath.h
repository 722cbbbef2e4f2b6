#pragma once

#include "platform/physics/Bounds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace eng {

enum class ColliderShape : unsigned char { Box, Sphere, Capsule };

// A collider's shape after its object's scale, centred on the origin of its own frame. Every size is >= 0.
struct ShapeDims {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 halfExtents{0.5f}; // box: half edges; sphere and capsule: the box around them
    float radius = 0.f;          // sphere, capsule
    float halfSegment = 0.f;     // capsule: half the length between the cap centres
    int axis = 1;                // capsule: 0 x, 1 y, 2 z

    bool operator==(const ShapeDims&) const = default;
};

// A shape placed in the world: the frame of its centre.
struct ShapePose {
    glm::vec3 center{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

inline bool allFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

namespace shape {

struct CastHit {
    float distance = 0.f;
    glm::vec3 point{0.f};  // on the shape
    glm::vec3 normal{0.f}; // unit, away from the shape
};

// The point of the shape nearest to p (in the shape's frame); p itself when inside.
glm::vec3 closestLocal(const ShapeDims& d, glm::vec3 p);
glm::vec3 closestWorld(const ShapeDims& d, const ShapePose& pose, glm::vec3 p);
bool contains(const ShapeDims& d, const ShapePose& pose, glm::vec3 p);
// Distance from p to the shape; 0 inside.
float distance(const ShapeDims& d, const ShapePose& pose, glm::vec3 p);
Bounds worldBounds(const ShapeDims& d, const ShapePose& pose);
// True when the two shapes touch or overlap.
bool overlap(const ShapeDims& a, const ShapePose& pa, const ShapeDims& b, const ShapePose& pb);
float volume(const ShapeDims& d);
// The radius of the largest ball round the shape's centre that fits inside it.
float innerRadius(const ShapeDims& d);
// The first touch of a ray (radius 0) or of a swept sphere with a box, within `length` along the unit
// direction `dir`. The start must lie beyond the sphere's reach of the box (casts pass such boxes by).
bool castBox(const ShapeDims& box, const ShapePose& pose, glm::vec3 origin, glm::vec3 dir, float length,
             float radius, CastHit& hit);
// The first touch of a ray with a sphere or capsule within `length` along the unit direction `dir`. The start
// must lie outside the shape (rays pass the shapes they start in by).
bool castRound(const ShapeDims& round, const ShapePose& pose, glm::vec3 origin, glm::vec3 dir, float length,
               CastHit& hit);

} // namespace shape
} // namespace eng
