#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // from the other collider towards this one
    float separation = 0.f; // <= 0 while touching
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// A contact between two solid colliders, seen from one side: the fields name the other side.
struct Collision {
    Ref<Collider> collider;             // the other collider
    Ref<Rigidbody> rigidbody;           // the other collider's rigid body, if any
    glm::vec3 relativeVelocity{0.f};    // this side's velocity less the other's, going into the step
    std::vector<ContactPoint> contacts; // none on exit
};

} // namespace eng
