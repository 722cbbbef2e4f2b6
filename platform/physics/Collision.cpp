#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

GameObject* Collision::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    if (rigidbody) {
        return &rigidbody->transform();
    }
    return collider ? &collider->transform() : nullptr;
}

} // namespace eng
