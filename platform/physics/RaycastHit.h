#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace eng {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggers : unsigned char { Ignore, Collide };

struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
    Ref<Rigidbody> rigidbody;
    // The rigid body's transform when the collider has one, else the collider's; valid while `collider` is.
    Transform* transform = nullptr;
};

} // namespace eng
