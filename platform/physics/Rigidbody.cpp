/*
 * Turns calls on a rigid body into requests kept in its state, which the physics world reads
 * around each step. Velocities, move targets and summed forces wait there, while the plain
 * position and rotation calls go straight to the object's transform. Enabling and disabling add
 * the body to the physics world and take it out.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"

#include <cmath>

namespace eng {

namespace {

// The mode's value is the index into the four-element force and torque arrays, so a new mode needs
// larger arrays.
std::size_t modeIndex(ForceMode m) {
    return static_cast<std::size_t>(m);
}

} // namespace

void Rigidbody::onEnable() {
    world().system<Physics>().addBody(*this);
}

void Rigidbody::onDisable() {
    if (slot.index >= 0) {
        world().system<Physics>().removeBody(*this);
    }
}

void Rigidbody::setVelocity(glm::vec3 v) {
    ENG_FAIL_IF(!allFinite(v), "Rigidbody: velocity must be finite");
    if (isKinematic) {
        return;
    }
    state.velocity = v;
    // One flag covers both linear and angular velocity; velocity() returns the new value even
    // before the step.
    state.velocityDirty = true;
}

void Rigidbody::setAngularVelocity(glm::vec3 w) {
    ENG_FAIL_IF(!allFinite(w), "Rigidbody: angular velocity must be finite");
    if (isKinematic) {
        return;
    }
    state.angularVelocity = w;
    state.velocityDirty = true;
}

glm::vec3 Rigidbody::position() const {
    return transform().position();
}
glm::quat Rigidbody::rotation() const {
    return transform().rotation();
}
void Rigidbody::setPosition(glm::vec3 p) {
    transform().setPosition(p);
}
void Rigidbody::setRotation(glm::quat q) {
    transform().setRotation(q);
}

void Rigidbody::movePosition(glm::vec3 p) {
    ENG_FAIL_IF(!allFinite(p), "Rigidbody: movePosition needs a finite position");
    state.movePosition = p;
    state.hasMovePosition = true;
}

void Rigidbody::moveRotation(glm::quat q) {
    state.moveRotation = glm::normalize(q);
    state.hasMoveRotation = true;
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    ENG_FAIL_IF(!allFinite(force), "Rigidbody: addForce needs a finite force");
    // Calls add up per mode, so a NaN let in would stay in the sum.
    state.force[modeIndex(mode)] += force;
}

void Rigidbody::addTorque(glm::vec3 torque, ForceMode mode) {
    ENG_FAIL_IF(!allFinite(torque), "Rigidbody: addTorque needs a finite torque");
    state.torque[modeIndex(mode)] += torque;
}

void Rigidbody::addForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    ENG_FAIL_IF(!allFinite(force) || !allFinite(position),
                "Rigidbody: addForceAtPosition needs finite values");
    addForce(force, mode);
    // The lever arm runs from the centre of mass: a force (0, 0, 10) applied at offset (2, 0, 0)
    // adds torque (0, -20, 0).
    addTorque(glm::cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::addExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    ENG_FAIL_IF(!std::isfinite(force) || !allFinite(position) || !std::isfinite(radius) ||
                    !std::isfinite(upwardsModifier),
                "Rigidbody: addExplosionForce needs finite values");
    const Physics& physics = world().system<Physics>();
    const glm::vec3 com = worldCenterOfMass();
    const float dist = glm::length(physics.closestPointOfBody(*this, position) - position);
    if (radius > 0.f && dist > radius) {
        return;
    }
    // Fades linearly to zero at the radius: at distance 4 of 10, a force of 50 pushes with 30.
    const float falloff = radius > 0.f ? 1.f - dist / radius : 1.f;
    const glm::vec3 from = position - glm::vec3(0.f, upwardsModifier, 0.f);
    glm::vec3 dir = com - from;
    // Normalizing a zero vector would give NaN, so a blast centred on the centre of mass pushes
    // straight up.
    dir = glm::dot(dir, dir) > 0.f ? glm::normalize(dir) : glm::vec3(0.f, 1.f, 0.f);
    addForce(dir * (force * falloff), mode);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    return world().system<Physics>().centerOfMass(*this);
}

void Rigidbody::wakeUp() {
    state.wakeAsked = true;
    // Cleared here too, so isSleeping() is false before the next step.
    state.sleeping = false;
}

} // namespace eng
