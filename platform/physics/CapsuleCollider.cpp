/*
 * Turns the capsule's fields and the object's scale into non-negative world dimensions, and words
 * the log message for bad fields; both clamp the direction to 0..2 in the same way.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Transform.h"

namespace eng {

ShapeDims CapsuleCollider::scaledDims() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    ShapeDims d;
    d.shape = ColliderShape::Capsule;
    d.axis = direction < 0 ? 0 : (direction > 2 ? 2 : direction);
    const float side = std::max(s[(d.axis + 1) % 3], s[(d.axis + 2) % 3]);
    d.radius = std::abs(radius) * side;
    // The length never drops below the two caps, so halfSegment cannot go negative. Radius 0.5 and
    // height 2 along y at scale (2, 1, 1) give radius 1, full 2 and halfSegment 0.
    const float full = std::max(std::abs(height) * s[d.axis], 2.f * d.radius);
    d.halfSegment = full * 0.5f - d.radius;
    d.halfExtents = glm::vec3(d.radius);
    d.halfExtents[d.axis] = full * 0.5f;
    return d;
}

std::string CapsuleCollider::dataProblem() const {
    if (!std::isfinite(radius) || !std::isfinite(height)) {
        return "has a radius or height that is not a number";
    }
    std::string problem;
    if (radius < 0.f || height < 0.f) {
        problem = "has a negative size; using its absolute value";
    }
    if (direction < 0 || direction > 2) {
        problem += (problem.empty() ? "has direction " : "; direction ") + std::to_string(direction) +
                   " outside 0..2; using " + std::to_string(direction < 0 ? 0 : 2);
    }
    return problem;
}

} // namespace eng
