#pragma once

#include "platform/physics/Collider.h"

namespace eng {

// A capsule along one local axis. `height` is the full length, caps included; a height below twice the radius
// makes a sphere. The radius scales with the larger of the two other axes of the object's scale.
class CapsuleCollider : public Collider {
    ENG_CLASS(CapsuleCollider, Collider)
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1; // 0 x, 1 y, 2 z

    void setRadius(float r) {
        radius = r;
        fieldsChanged();
    }

    ColliderShape shape() const override { return ColliderShape::Capsule; }
    ShapeDims scaledDims() const override;
    std::string dataProblem() const override;
};

} // namespace eng
