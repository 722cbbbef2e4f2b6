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

} // namespace eng
