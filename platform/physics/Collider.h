#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/NavArea.h"
#include "platform/physics/ShapeMath.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace eng {

class Rigidbody;

// Link from a component to its slot in the physics world. Copies start unlinked (a clone registers itself).
struct PhysicsSlot {
    int index = -1;
    PhysicsSlot() = default;
    PhysicsSlot(const PhysicsSlot&) {}
    PhysicsSlot& operator=(const PhysicsSlot&) { return *this; }
};

// A shape on an object for queries, contacts and triggers. It takes part while it is enabled and its object
// is active. Its fields may be written at any time: the physics world reads them again at the start of each
// frame and before each step; the setters (and moving or re-layering the object) take effect at once, even
// for a query in the same call. Negative sizes are logged and used as their absolute value.
class Collider : public Component {
    ENG_CLASS(Collider, Component)
public:
    bool isTrigger = false;
    glm::vec3 center{0.f}; // in the object's local space
    NavArea navArea = NavArea::None;

    virtual ColliderShape shape() const = 0;
    // The shape after the object's scale, with sizes made non-negative.
    virtual ShapeDims scaledDims() const = 0;
    // What is wrong with the fields, for the log (empty when nothing is): negative sizes (used as their
    // absolute value), an axis out of range (the nearest is used), sizes that are not numbers (the collider
    // is left out of the physics world until they are).
    virtual std::string dataProblem() const = 0;

    // World-space box around the shape, from the object's transform now.
    Bounds bounds() const;
    // The point of the shape nearest to p (p itself when inside), in world space.
    glm::vec3 closestPoint(glm::vec3 p) const;
    bool containsPoint(glm::vec3 p) const;
    // The frame of the shape's centre in the world.
    ShapePose worldPose() const;
    // The rigid body that moves this collider: the own object's or the nearest parent's, while enabled.
    Rigidbody* attachedRigidbody() const;

    void setTrigger(bool on);
    void setCenter(glm::vec3 c);

    void onEnable() override;
    void onDisable() override;

    PhysicsSlot slot; // engine internal

protected:
    Collider() = default;
    Collider(const Collider&) = default;
    // Tells the physics world at once that a field changed.
    void fieldsChanged();
};

} // namespace eng
