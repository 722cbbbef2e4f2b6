#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"

namespace eng {

ShapeDims BoxCollider::scaledDims() const {
    ShapeDims d;
    d.shape = ColliderShape::Box;
    d.halfExtents = glm::abs(size * transform().lossyScale()) * 0.5f;
    return d;
}

bool BoxCollider::hasNegativeSize() const {
    return size.x < 0.f || size.y < 0.f || size.z < 0.f;
}

} // namespace eng
