/*
 * Computes a box's scaled half extents and describes bad sizes. Mirrored scale is made positive:
 * size (1, 2, 1) at scale (-2, 1, 1) gives (1, 1, 0.5).
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"

namespace eng {

ShapeDims BoxCollider::scaledDims() const {
    ShapeDims d;
    d.shape = ColliderShape::Box;
    d.halfExtents = glm::abs(size * transform().lossyScale()) * 0.5f;
    return d;
}

std::string BoxCollider::dataProblem() const {
    if (!allFinite(size)) {
        return "has a size that is not a number";
    }
    if (size.x < 0.f || size.y < 0.f || size.z < 0.f) {
        return "has a negative size; using its absolute value";
    }
    return {};
}

} // namespace eng
