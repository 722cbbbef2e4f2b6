/*
 * Turns the radius and the object's scale into sphere dimensions, and words any problem with the
 * radius. Radius -0.5 under scale (1, -3, 2) gives 0.5 * 3 = 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Transform.h"

namespace eng {

ShapeDims SphereCollider::scaledDims() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    ShapeDims d;
    d.shape = ColliderShape::Sphere;
    d.radius = std::abs(radius) * std::max(s.x, std::max(s.y, s.z));
    d.halfExtents = glm::vec3(d.radius);
    return d;
}

std::string SphereCollider::dataProblem() const {
    if (!std::isfinite(radius)) {
        return "has a radius that is not a number";
    }
    return radius < 0.f ? "has a negative size; using its absolute value" : std::string();
}

} // namespace eng
