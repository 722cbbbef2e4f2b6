/*
 * Carries the player's body along a navigation agent's path, then turns it to a given facing.
 * MoveTo places the agent at the body, asks for a path and makes the body kinematic; lateUpdate
 * then copies the agent's position each frame until Stop or a lost link ends the leg. moving_ and
 * turning_ choose the frame's work, and a leg goes before a turn. The body's earlier kinematic
 * state is kept for the whole leg and put back at its end.
 */
#include "shooter/MovePlayerAndCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"
#include "player/WeaponBehavior.h"

namespace {

constexpr float kFacedDegrees = 0.1f;

glm::quat yawOf(glm::quat rotation) {
    glm::vec3 fwd = rotation * eng::math::forward();
    fwd.y = 0.f;
    // Looking straight up or down leaves no flat direction to normalize, so the yaw falls back to
    // identity.
    if (eng::math::sqrMagnitude(fwd) < 1e-6f) {
        return eng::math::identity();
    }
    return eng::math::lookRotation(glm::normalize(fwd));
}

} // namespace

void MovePlayerAndCamera::findLinks() {
    if (!PlayerScr) {
        PlayerScr = getComponent<FPSPlayer>();
    }
    if (!MouseLook) {
        MouseLook = world().findObjectOfType<SmoothMouseLook>();
    }
}

bool MovePlayerAndCamera::MoveTo(eng::NavAgent& agent, glm::vec3 target) {
    findLinks();
    FPSPlayer* body = PlayerScr.get();
    ENG_FAIL_IF_V(!body, false, "MovePlayerAndCamera on '{}': no FPSPlayer to carry; the leg is skipped",
                  name());
    WeaponBehavior* weapon = body->PlayerWeaponsComponent
                                 ? body->PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get()
                                 : nullptr;
    if (weapon) {
        weapon->CancelWeaponPull(false);
    }
    eng::NavAgent* previous = agent_.get();
    // Only one agent may walk at a time, so the one from an earlier leg is switched off before the
    // new one starts.
    if (previous && previous != &agent) {
        previous->setEnabled(false);
    }
    eng::Transform& player = body->transform();
    agent.transform().setPositionAndRotation(player.position(), yawOf(player.rotation()));
    agent.setEnabled(true);
    if (!agent.setDestination(target)) {
        agent.setEnabled(false);
        endLeg(); // a leg under way has lost its agent's way too
        return false;
    }
    agent_ = &agent;
    // Measured after the agent has been enabled and may have settled on the mesh: a body centre at
    // height 1 over an agent at 0 gives a lift of 1.
    lift_ = player.position() - agent.transform().position();
    // Must come before moving_ is set, because holdBody saves the body's kinematic state only
    // while no leg is under way.
    holdBody(true);
    moving_ = true;
    turning_ = false;
    return true;
}

void MovePlayerAndCamera::Stop(glm::quat facing) {
    if (eng::NavAgent* agent = agent_.get()) {
        agent->setEnabled(false);
    }
    endLeg();
    facing_ = yawOf(facing);
    turning_ = true;
}

void MovePlayerAndCamera::endLeg() {
    agent_ = eng::Ref<eng::NavAgent>();
    // Without a leg there is nothing to release, and holdBody would zero the velocities of a
    // freely moving body.
    if (moving_) {
        holdBody(false);
    }
    moving_ = false;
}

// Carried, the body is kinematic: its walker's velocities and gravity wait for the end of the leg.
void MovePlayerAndCamera::holdBody(bool hold) {
    eng::Rigidbody* rb = PlayerScr ? PlayerScr->getComponent<eng::Rigidbody>() : nullptr;
    if (!rb) {
        return;
    }
    if (hold && !moving_) {
        bodyWasKinematic_ = rb->isKinematic; // a leg started during a leg finds the body held already
    }
    // On release this restores the saved state, so a body that was kinematic before the leg stays
    // so.
    rb->isKinematic = hold || bodyWasKinematic_;
    rb->setVelocity(glm::vec3(0.f));
    rb->setAngularVelocity(glm::vec3(0.f));
}

void MovePlayerAndCamera::lateUpdate() {
    const float dt = world().time().deltaTime();
    if (moving_) {
        carry(dt);
    } else if (turning_) {
        turnTo(dt);
    }
}

void MovePlayerAndCamera::carry(float dt) {
    const eng::NavAgent* agent = agent_.get();
    // If the agent or the player goes away in mid-leg, the leg ends on the spot and no turn
    // follows.
    if (!agent || !PlayerScr) {
        moving_ = false;
        holdBody(false);
        return;
    }
    eng::Transform& player = PlayerScr->transform();
    player.setPositionAndRotation(
        agent->transform().position() + lift_,
        eng::math::rotateTowards(player.rotation(), yawOf(agent->transform().rotation()), faceSpeed * dt));
    if (MouseLook) {
        // At 60 degrees per second, a pitch of 30 takes half a second to level.
        MouseLook->inputY = eng::math::moveTowards(MouseLook->inputY, 0.f, levelSpeed * dt);
    }
}

void MovePlayerAndCamera::turnTo(float dt) {
    if (!PlayerScr) {
        turning_ = false;
        return;
    }
    eng::Transform& player = PlayerScr->transform();
    player.setRotation(eng::math::rotateTowards(player.rotation(), facing_, faceSpeed * dt));
    // The turn counts as done within a tenth of a degree, since an exact match of rotations may
    // never come.
    turning_ = eng::math::angle(player.rotation(), facing_) > kFacedDegrees;
}
