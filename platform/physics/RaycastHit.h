#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace eng {

class Collider;
class Rigidbody;
class Transform;

// What a query does with trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggers : unsigned char { UseGlobal, Ignore, Collide };

// A hit holds only handles and values, so it may be kept after what it names is gone.
struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
    Ref<Rigidbody> rigidbody;

    // The rigid body's transform when the collider has one, else the collider's; null once they are gone.
    Transform* transform() const;
};

} // namespace eng
