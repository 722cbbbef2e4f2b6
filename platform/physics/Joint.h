#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

#include <glm/glm.hpp>

namespace eng {

class Rigidbody;

// Joins the rigid body on its object to `connectedBody`, about `pivot` (a point in the object's own frame)
// and `axis` (a direction in that frame). The bodies are held as they stand when both first take part: that
// pose is the joint's rest. Two joined bodies do not collide with each other. The joint takes part while it
// is enabled, its object is active and both bodies are in the world; a kinematic pair holds nothing.
class Joint : public Component {
    ENG_CLASS(Joint, Component)
public:
    Ref<Rigidbody> connectedBody;
    glm::vec3 pivot{0.f};
    glm::vec3 axis{1.f, 0.f, 0.f};

    void onEnable() override;
    void onDisable() override;

    // Engine internals.
    enum class Kind : unsigned char { Hinge, ConeTwist };
    virtual Kind jointKind() const = 0;
    PhysicsSlot slot;
};

// Turns about `axis` only, between `minAngle` and `maxAngle` (degrees from the rest pose).
class HingeJoint : public Joint {
    ENG_CLASS(HingeJoint, Joint)
public:
    float minAngle = -90.f;
    float maxAngle = 90.f;
    Kind jointKind() const override { return Kind::Hinge; }
};

// A ball joint with limits: `axis` swings up to `swingSpan1` and `swingSpan2` degrees (about the two axes
// across it) and twists about itself up to `twistSpan` degrees either way.
class ConeTwistJoint : public Joint {
    ENG_CLASS(ConeTwistJoint, Joint)
public:
    float swingSpan1 = 30.f;
    float swingSpan2 = 30.f;
    float twistSpan = 20.f;
    Kind jointKind() const override { return Kind::ConeTwist; }
};

} // namespace eng
