#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

enum class ForceMode : unsigned char {
    Force,          // mass-scaled, over the step
    Acceleration,   // over the step, mass ignored
    Impulse,        // mass-scaled, at once
    VelocityChange, // at once, mass ignored
};

enum class Interpolation : unsigned char { None, Interpolate, Extrapolate };

// Moves its object (and the colliders on it and on children without a rigid body of their own) by the physics
// step. The settings are plain fields, picked up before each step; velocity and forces go through the calls
// and act at the next step. Drag divides the velocity by (1 + drag * step) each step. A mass of zero or less
// is logged and taken as 0.0001. Kinematic bodies ignore velocities and forces and are pushed by nothing;
// they go where their object is put, or sweep to movePosition targets.
class Rigidbody : public Component {
    ENG_CLASS(Rigidbody, Component)
public:
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    // While kinematic, its colliders are found by rays, casts and overlaps but meet no trigger and no body:
    // parts that only follow an animation, so moving them costs no pair search. A dynamic body ignores it.
    bool queryOnlyWhenKinematic = false;
    // Kept for renderers: the engine draws nothing between steps, so poses are always the step's own.
    Interpolation interpolation = Interpolation::None;

    glm::vec3 velocity() const { return state.velocity; }
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const { return state.angularVelocity; } // radians per second
    void setAngularVelocity(glm::vec3 w);

    // The body's pose is its object's pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat q);
    // Kinematic bodies reach the pose at the next step, pushing what is in the way; others are placed there.
    void movePosition(glm::vec3 p);
    void moveRotation(glm::quat q);

    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    // Pushes away from `position`, weaker with distance, none beyond `radius` (0: no limit). The upwards
    // modifier moves the push's origin that far down, so the push lifts.
    void addExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    glm::vec3 worldCenterOfMass() const;

    bool isSleeping() const { return state.sleeping; }
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

    // Engine internals: what the physics world reads and writes around each step.
    struct State {
        glm::vec3 force[4] = {}; // by ForceMode, applied at the next step
        glm::vec3 torque[4] = {};
        glm::vec3 movePosition{0.f};
        glm::quat moveRotation{1.f, 0.f, 0.f, 0.f};
        bool hasMovePosition = false;
        bool hasMoveRotation = false;
        bool velocityDirty = false;
        bool sleepAsked = false;
        bool wakeAsked = false;
        glm::vec3 velocity{0.f};
        glm::vec3 angularVelocity{0.f};
        bool sleeping = false;
    };
    State state;
    PhysicsSlot slot;
};

} // namespace eng
