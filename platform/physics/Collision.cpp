#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

namespace {

// The body's transform moves the collider when it has one.
Transform* movingTransform(const Ref<Rigidbody>& body, const Ref<Collider>& collider) {
    if (body) {
        return &body->transform();
    }
    return collider ? &collider->transform() : nullptr;
}

} // namespace

Transform* RaycastHit::transform() const {
    return movingTransform(rigidbody, collider);
}

} // namespace eng
