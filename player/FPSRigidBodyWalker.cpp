/*
 * Moves the player's rigid body: walking, sprinting, crouching and jumping, plus the eye height
 * and the distance fallen. Every frame update latches button presses and eases camHeight; a
 * physics step in fixedUpdate then uses those presses. The order inside the step matters: the
 * ground probe sets grounded and moving, crouch and sprint decide the speed, and only then do
 * move, jump and trackFall read them. start must find the Rigidbody and the capsule first,
 * otherwise fixedUpdate does nothing.
 */
#include "player/FPSRigidBodyWalker.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"

#include <array>
#include <cmath>

namespace {

constexpr glm::vec3 kDown{0.f, -1.f, 0.f};
constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
constexpr float kInputDeadZone = 0.05f;
constexpr float kMaxGripLoss = 0.5f;

glm::vec2 horizontal(glm::vec3 v) {
    return {v.x, v.z};
}

glm::vec3 flatten(glm::vec3 v) {
    return eng::math::safeNormalize(glm::vec3(v.x, 0.f, v.z));
}

} // namespace

void FPSRigidBodyWalker::start() {
    eng::GameObject& self = gameObject();
    if (!InputComponent) {
        InputComponent = self.getComponent<InputControl>();
    }
    if (!IronsightsComponent) {
        IronsightsComponent = self.getComponent<Ironsights>();
    }
    if (!RigidbodyComponent) {
        RigidbodyComponent = self.getComponent<eng::Rigidbody>();
    }
    if (!capsule) {
        capsule = self.getComponent<eng::CapsuleCollider>();
    }
    ENG_FAIL_IF(
        !RigidbodyComponent || !capsule,
        "FPSRigidBodyWalker on '{}': needs a Rigidbody and a CapsuleCollider; the player will not move",
        name());
    // The capsule stays upright: turning is the look control's job.
    RigidbodyComponent->freezeRotation = true;
    // Comes before the standing size is saved, so standing up again restores the modified height.
    // The centre stays put, so the capsule grows by half the modifier at each end, the same half
    // that targetCamHeight adds.
    capsule->height += playerHeightMod;
    standHeight_ = capsule->height;
    standCenterY_ = capsule->center.y;
    camHeight = targetCamHeight();
    midPos = capsule->worldPose().center;
    airTopY_ = transform().position().y;
}

glm::vec3 FPSRigidBodyWalker::eyePosition() const {
    return transform().position() + kUp * camHeight;
}

float FPSRigidBodyWalker::targetCamHeight() const {
    return crouched ? crouchingCamHeight : standingCamHeight + playerHeightMod * 0.5f;
}

// Null without a weapon, with a disabled one, or when the component is no HeldWeapon; callers must
// check.
FPSRigidBodyWalker::HeldWeapon* FPSRigidBodyWalker::heldWeapon() const {
    if (!IronsightsComponent) {
        return nullptr;
    }
    eng::Component* weapon = IronsightsComponent->WeaponBehaviorComponent.get();
    if (!weapon || !weapon->isActiveAndEnabled()) {
        return nullptr;
    }
    return dynamic_cast<HeldWeapon*>(weapon);
}

bool FPSRigidBodyWalker::isOwnCollider(const eng::Collider& c) const {
    if (&c.gameObject() == &gameObject()) {
        return true;
    }
    return RigidbodyComponent && c.attachedRigidbody() == RigidbodyComponent.get();
}

// Skips the player's own colliders, which a ray starting inside the capsule could otherwise
// report. hit is written only when the result is true.
bool FPSRigidBodyWalker::castPastSelf(glm::vec3 origin, glm::vec3 direction, float distance,
                                      eng::RaycastHit& hit) const {
    eng::Physics& physics = world().system<eng::Physics>();
    physics.raycastAll(probeHits_, origin, direction, distance, groundMask, eng::QueryTriggers::Ignore);
    for (const eng::RaycastHit& h : probeHits_) {
        if (h.collider && !isOwnCollider(*h.collider)) {
            hit = h;
            return true;
        }
    }
    return false;
}

// Presses last one frame but physics steps do not run every frame: keep each until a step takes it.
void FPSRigidBodyWalker::latchPresses() {
    if (!InputComponent || !InputComponent->isActiveAndEnabled()) {
        return;
    }
    // Both update and fixedUpdate call this, but only the first call in a frame gets through.
    // Otherwise a jump already used by a physics step would be queued again in the same frame.
    const std::uint64_t frame = world().time().frameCount();
    if (frame == latchedFrame_) {
        return;
    }
    latchedFrame_ = frame;
    InputControl& in = *InputComponent;
    in.poll();
    jumpQueued_ = jumpQueued_ || in.jumpPress;
    crouchQueued_ = crouchQueued_ || in.crouchPress;
    reloadQueued_ = reloadQueued_ || in.reloadPress;
}

void FPSRigidBodyWalker::update() {
    // No physics step runs while the game is paused: a press then would jump on resuming.
    if (world().time().timeScale() <= 0.f) {
        jumpQueued_ = crouchQueued_ = reloadQueued_ = false;
        return;
    }
    latchPresses();
    camHeight =
        eng::math::moveTowards(camHeight, targetCamHeight(), camHeightSpeed * world().time().deltaTime());
}

void FPSRigidBodyWalker::fixedUpdate() {
    eng::Rigidbody* rb = RigidbodyComponent.get();
    if (!rb || !capsule) {
        return;
    }
    midPos = capsule->worldPose().center;
    // A frozen body (death, cut scenes) is left where it is, and what was pressed meanwhile is dropped.
    if (rb->isKinematic) {
        jumpQueued_ = crouchQueued_ = reloadQueued_ = false;
        return;
    }
    latchPresses();
    readInput();
    probeGround();
    updateCrouch();
    updateSprint();
    move(world().time().deltaTime());
    jump();
    trackFall();
    // Presses that found no use are dropped too: a jump pressed in the air does not wait for the
    // landing.
    jumpQueued_ = crouchQueued_ = reloadQueued_ = false;
}

void FPSRigidBodyWalker::readInput() {
    if (!InputComponent || !InputComponent->isActiveAndEnabled()) {
        return;
    }
    inputX = InputComponent->moveX;
    inputY = InputComponent->moveY;
}

void FPSRigidBodyWalker::probeGround() {
    const eng::ShapeDims dims = capsule->scaledDims();
    const float radius = dims.radius;
    const float half = dims.halfSegment + dims.radius;
    const glm::vec3 centre = capsule->worldPose().center;
    // The middle and four points around it, so an edge under one side still holds the player up.
    const float off = radius * 0.5f;
    // Side rays are shorter because the capsule's bottom is round. With radius 0.4 and half 0.9
    // the middle depth is 0.9, while at offset 0.2 it is 0.5 + sqrt(0.16 - 0.04), about 0.85.
    const std::array<glm::vec2, 5> offsets{{{0.f, 0.f}, {off, 0.f}, {-off, 0.f}, {0.f, off}, {0.f, -off}}};
    bool hitGround = false;
    eng::Ref<eng::Rigidbody> groundBody;
    for (const glm::vec2& o : offsets) {
        // Depth of the capsule's bottom below the centre at this offset.
        const float depth = half - radius + std::sqrt(radius * radius - glm::dot(o, o));
        eng::RaycastHit hit;
        if (castPastSelf(centre + glm::vec3(o.x, 0.f, o.y), kDown, depth + groundCheckMargin, hit)) {
            hitGround = true;
            groundBody = hit.rigidbody;
            break;
        }
    }
    // Right after a jump the rays still reach the floor. Without this test the next step would
    // ground the player and clear jumping. Walking up a slope also rises, but jumping is false
    // there, so the player stays grounded.
    const bool rising = RigidbodyComponent->velocity().y > 0.1f;
    grounded = hitGround && !(jumping && rising);
    playerParented = grounded && static_cast<bool>(groundBody);
    if (grounded) {
        jumping = false;
    }
    moving = grounded && glm::length(glm::vec2(inputX, inputY)) > kInputDeadZone;
}

void FPSRigidBodyWalker::updateCrouch() {
    if (!crouchQueued_) {
        return;
    }
    if (crouched) {
        // Under a low ceiling the press is spent and the player stays crouched.
        if (roomToStand()) {
            setCrouched(false);
        }
        return;
    }
    if (!prone) {
        setCrouched(true);
    }
}

void FPSRigidBodyWalker::setCrouched(bool on) {
    crouched = on;
    // The feet stay where they are: the capsule shrinks towards them.
    capsule->height = on ? crouchHeight : standHeight_;
    // With standing height 2, crouch height 1 and centre 0, the centre drops to -0.5, so the
    // bottom stays at -1.
    capsule->center.y = on ? standCenterY_ - (standHeight_ - crouchHeight) * 0.5f : standCenterY_;
    if (on) {
        sprintActive = false;
    }
}

bool FPSRigidBodyWalker::roomToStand() const {
    const glm::vec3 centre = capsule->worldPose().center;
    const glm::vec3 origin = transform().position();
    // Built from the saved standing size, since the capsule is in its crouched shape now. Only a
    // collider in groundMask above the middle of the capsule blocks standing.
    const float standTop = origin.y + standCenterY_ + standHeight_ * 0.5f;
    eng::RaycastHit hit;
    return !castPastSelf(centre, kUp, standTop - centre.y, hit);
}

void FPSRigidBodyWalker::updateSprint() {
    const bool wanted = InputComponent && InputComponent->isActiveAndEnabled() && InputComponent->sprintHold;
    if (!wanted) {
        // Releasing the button lifts the cancel; holding it on after a reload does not resume the
        // run.
        cancelSprint = false;
    }
    // Forward-only accepts input up to 45 degrees off straight ahead: (0.5, 0.5) passes, (0.6,
    // 0.5) does not. It ignores the ground, so a sprint lasts through a jump, whereas moving is
    // false in the air and ends it.
    const bool forward = forwardSprintOnly ? inputY > 0.f && inputY >= std::abs(inputX) : moving;
    const bool allowed = wanted && !cancelSprint && !crouched && !prone && forward;
    if (!allowed) {
        sprintActive = false;
    } else if (!sprintActive && grounded) {
        sprintActive = true;
        // No weapon pull survives breaking into a run.
        if (HeldWeapon* weapon = heldWeapon()) {
            weapon->CancelWeaponPull(false);
        }
    }
    // Reloading needs the gun up: a reload that starts ends the sprint, unless the weapon reloads running.
    if (sprintActive && reloadQueued_ && !sprintReload) {
        HeldWeapon* weapon = heldWeapon();
        if (weapon && weapon->CheckForReload()) {
            sprintActive = false;
            cancelSprint = true;
        }
    }
}

float FPSRigidBodyWalker::speedNow() const {
    if (crouched) {
        return crouchSpeed;
    }
    return sprintActive ? sprintSpeed : walkSpeed;
}

// The floor's grip takes some speed in every physics step. What the last step took is given back, so the
// player covers ground at the speed asked; a wall in the way is not grip, hence the cap.
void FPSRigidBodyWalker::measureGrip(glm::vec2 current) {
    const float last = glm::length(lastSetVelocity_);
    if (!grounded || last <= 0.f) {
        gripLoss_ = 0.f;
        return;
    }
    // If 4 was set and 3.8 is left along that heading, 0.2 is given back. A wall that stops the
    // player would read 4 and is capped at 0.5; a gain in speed counts as 0.
    const float along = glm::dot(lastSetVelocity_ - current, lastSetVelocity_ / last);
    gripLoss_ = eng::math::clamp(along, 0.f, kMaxGripLoss);
}

void FPSRigidBodyWalker::move(float dt) {
    eng::Rigidbody& rb = *RigidbodyComponent;
    // Keeps diagonals from being faster: (1, 1) has length 1.41 and is cut to 1.
    glm::vec2 input = eng::math::clampMagnitude(glm::vec2(inputX, inputY), 1.f);
    if (glm::length(input) <= kInputDeadZone) {
        input = glm::vec2(0.f);
    }
    const glm::vec3 fwd = flatten(transform().forward());
    const glm::vec3 right = flatten(transform().right());
    glm::vec2 wanted = horizontal((right * input.x + fwd * input.y) * speedNow() * moveSpeedMult);
    const glm::vec3 v = rb.velocity();
    const glm::vec2 current = horizontal(v);
    measureGrip(current);
    const float speed = glm::length(wanted);
    if (speed > 0.f) {
        wanted += wanted / speed * gripLoss_;
    }
    const float accel = grounded ? groundAcceleration : airAcceleration;
    const glm::vec2 now = eng::math::moveTowards(current, wanted, accel * dt);
    // Stored even when nothing changes below, because measureGrip compares the next step's
    // velocity with it.
    lastSetVelocity_ = now;
    if (now == current) {
        return;
    }
    if (rb.isSleeping()) {
        rb.wakeUp();
    }
    rb.setVelocity({now.x, v.y, now.y});
}

void FPSRigidBodyWalker::jump() {
    if (!jumpQueued_ || !grounded) {
        return;
    }
    // From a crouch the jump button stands up first.
    if (crouched) {
        if (roomToStand()) {
            setCrouched(false);
        }
        // The press is used up either way; jumping takes another one.
        return;
    }
    eng::Rigidbody& rb = *RigidbodyComponent;
    if (rb.isSleeping()) {
        rb.wakeUp();
    }
    const glm::vec3 v = rb.velocity();
    // Replaces the vertical speed instead of adding to it, so earlier vertical motion does not
    // change the take-off speed.
    rb.setVelocity({v.x, jumpSpeed, v.z});
    jumping = true;
    grounded = false;
    moving = false;
}

void FPSRigidBodyWalker::trackFall() {
    const float y = transform().position().y;
    if (grounded) {
        airTopY_ = y;
        fallingDistance = 0.f;
        return;
    }
    // Measured from the highest point since leaving the ground: leaving at 10, peaking at 11 and
    // now at 9 gives 2. The step that finds ground resets it to 0.
    airTopY_ = std::max(airTopY_, y);
    fallingDistance = airTopY_ - y;
}
