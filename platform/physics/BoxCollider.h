#pragma once

#include "platform/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
    ENG_CLASS(BoxCollider, Collider)
public:
    glm::vec3 size{1.f}; // full edge lengths in the object's local space

    void setSize(glm::vec3 s) {
        size = s;
        fieldsChanged();
    }

    ColliderShape shape() const override { return ColliderShape::Box; }
    ShapeDims scaledDims() const override;
    std::string dataProblem() const override;
};

} // namespace eng
