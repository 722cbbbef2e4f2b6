#pragma once

#include "platform/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
    ENG_CLASS(SphereCollider, Collider)
public:
    float radius = 0.5f; // scaled by the largest axis of the object's scale

    void setRadius(float r) {
        radius = r;
        fieldsChanged();
    }

    ColliderShape shape() const override { return ColliderShape::Sphere; }
    ShapeDims scaledDims() const override;
    std::string dataProblem() const override;
};

} // namespace eng
