#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class InputControl;
class Ironsights;

namespace eng {
class CapsuleCollider;
class GameObject;
class Collider;
class Rigidbody;
} // namespace eng

// Moves the player's capsule body: walks and sprints from the move input, falls under gravity, jumps and
// crouches. The object's origin is the capsule's centre; eye heights are measured from it.
// Swimming, climbing and prone are not built: their flags stay false unless another component writes them.
class FPSRigidBodyWalker : public eng::Component {
    ENG_CLASS(FPSRigidBodyWalker, eng::Component)
public:
    // What the walker asks of the weapon in hand. The weapon component implements it; while nothing that
    // implements it is in hand the calls are skipped.
    class HeldWeapon {
    public:
        virtual bool CheckForReload() = 0; // true when a reload started
        virtual void CancelWeaponPull(bool neutralAnim) = 0;

    protected:
        ~HeldWeapon() = default;
    };

    // Links, found on the own object at start when not set.
    eng::Ref<InputControl> InputComponent;
    eng::Ref<Ironsights> IronsightsComponent; // its WeaponBehaviorComponent is the weapon in hand
    eng::Ref<eng::Rigidbody> RigidbodyComponent;
    eng::Ref<eng::CapsuleCollider> capsule;
    eng::Ref<eng::GameObject>
        leanObj; // the lean collider's object, when the scene has one (leaning is not built)

    // Tuning.
    float walkSpeed = 4.f;
    float sprintSpeed = 8.f;
    float crouchSpeed = 2.f;
    float jumpSpeed = 4.5f;          // upward speed a jump starts with
    float groundAcceleration = 60.f; // how fast the feet reach the wanted speed
    float airAcceleration = 8.f;
    float moveSpeedMult = 1.f;      // bullet time speeds the player up
    float crouchHeight = 1.2f;      // capsule height while crouched
    float standingCamHeight = 0.9f; // eye above the origin
    float crouchingCamHeight = 0.1f;
    float camHeightSpeed = 3.f;       // metres per second the eye moves when crouching or standing
    float playerHeightMod = 0.f;      // added to the capsule height at start; lifts the eye by half
    float groundCheckMargin = 0.1f;   // gap under the capsule that still counts as standing
    int groundMask = eng::kAllLayers; // what can be stood on and bumped into overhead
    bool forwardSprintOnly = true;
    bool sprintReload = false; // the weapon reloads by itself while sprinting

    // State. The weapon and the body read it; `hideWeapon`, `inputX`, `inputY` and `cancelSprint` are
    // also written from outside.
    float inputX = 0.f; // move input, copied from the input controller every physics step when there is one
    float inputY = 0.f;
    bool moving = false; // grounded with move input
    bool grounded = false;
    bool jumping = false; // from the jump until landing
    bool crouched = false;
    bool prone = false;
    bool proneRisen = false;
    bool sprintActive = false;
    bool cancelSprint = false; // a sprint was ended (a reload began); cleared when the sprint input lets go
    bool hideWeapon = false;
    bool lowerGunForClimb = false;
    bool lowerGunForSwim = false;
    bool holdingObject = false;
    bool holdingBreath = false; // the head is under water
    bool drowning = false;
    bool playerParented = false; // standing on a rigid body
    float fallingDistance = 0.f; // drop since the highest point of this time in the air
    float camHeight = 0.9f;      // current eye height above the origin
    glm::vec3 midPos{0.f};       // world centre of the capsule at the last physics step

    glm::vec3 eyePosition() const;
    float targetCamHeight() const;
    // The weapon in hand as far as the walker needs it, or nothing.
    HeldWeapon* heldWeapon() const;
    // Whether a collider belongs to the player's own body.
    bool isOwnCollider(const eng::Collider& c) const;
    // The nearest solid hit along a ray that is not the player's own body.
    bool castPastSelf(glm::vec3 origin, glm::vec3 direction, float distance, eng::RaycastHit& hit) const;

    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    void latchPresses();
    void readInput();
    void probeGround();
    void updateCrouch();
    void updateSprint();
    void move(float dt);
    void measureGrip(glm::vec2 current);
    void jump();
    void trackFall();
    void setCrouched(bool on);
    bool roomToStand() const;
    float speedNow() const;

    glm::vec2 lastSetVelocity_{0.f}; // horizontal velocity given to the body at the last step
    float gripLoss_ = 0.f;           // speed the floor's grip took in the last step
    float standHeight_ = 2.f;
    float standCenterY_ = 0.f;
    float airTopY_ = 0.f;
    std::uint64_t latchedFrame_ = 0;
    bool jumpQueued_ = false;
    bool crouchQueued_ = false;
    bool reloadQueued_ = false;
    mutable std::vector<eng::RaycastHit> probeHits_; // scratch of one ground probe
};
