/*
 * Works out a collider's geometry afresh from its fields and transform on each call, and reports
 * enabling, disabling and field changes to Physics. A slot index of zero or more marks a collider
 * that the physics world holds; change and removal notices are sent only then.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

ShapePose Collider::worldPose() const {
    const Transform& t = transform();
    // The centre takes the object's full transform, scale included; the pose has no scale, which
    // scaledDims applies to the sizes instead.
    return {t.transformPoint(center), t.rotation()};
}

Bounds Collider::bounds() const {
    return shape::worldBounds(scaledDims(), worldPose());
}

glm::vec3 Collider::closestPoint(glm::vec3 p) const {
    return shape::closestWorld(scaledDims(), worldPose(), p);
}

bool Collider::containsPoint(glm::vec3 p) const {
    return shape::contains(scaledDims(), worldPose(), p);
}

// Walks from the own object upwards, so a disabled body is passed over in favour of an enabled one
// higher up.
Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        Rigidbody* found = nullptr;
        o->forEachComponent<Rigidbody>([&found](Rigidbody& rb) {
            // The visit can't be stopped early, so this keeps the first enabled body.
            if (!found && rb.enabled()) {
                found = &rb;
            }
        });
        if (found) {
            return found;
        }
    }
    return nullptr;
}

void Collider::setTrigger(bool on) {
    isTrigger = on;
    fieldsChanged();
}

void Collider::setCenter(glm::vec3 c) {
    center = c;
    fieldsChanged();
}

void Collider::fieldsChanged() {
    if (slot.index >= 0) {
        world().system<Physics>().colliderChanged(*this);
    }
}

void Collider::onEnable() {
    world().system<Physics>().addCollider(*this);
}

void Collider::onDisable() {
    if (slot.index >= 0) {
        world().system<Physics>().removeCollider(*this);
    }
}

} // namespace eng
