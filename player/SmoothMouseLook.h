#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class FPSRigidBodyWalker;
class InputControl;

// The look control on the main camera: the look input turns the player's body (yaw) and the camera
// (pitch), each frame by the input times `sensitivity` degrees. The weapon's kick adds to the turn.
// A body turned by other code (a spawn point, a teleport) keeps that yaw: the look goes on from it.
class SmoothMouseLook : public eng::Component {
    ENG_CLASS(SmoothMouseLook, eng::Component)
public:
    // Links, found at start when not set: the player's input and walker, whose object is turned.
    eng::Ref<InputControl> InputComponent;
    eng::Ref<FPSRigidBodyWalker> FPSWalkerComponent;

    float sensitivity = 1.f;    // degrees per frame per unit of look input, now
    float sensitivityAmt = 1.f; // the chosen sensitivity, which zooming scales `sensitivity` from
    float minimumY = -85.f;     // pitch limits, degrees
    float maximumY = 85.f;
    float inputX = 0.f;  // yaw, degrees
    float inputY = 0.f;  // pitch, degrees, negative looking down
    float recoilX = 0.f; // kick still to be turned, degrees (yaw, pitch)
    float recoilY = 0.f;
    float recoilSpeed = 15.f; // share of the kick turned per second
    bool dzAiming = false;    // aiming with the dead-zone crosshair

    // Yaw, then pitch.
    glm::quat lookRotation() const;

    void start() override;
    void update() override;

private:
    void followBodyTurn();
    void applyKick(float dt);
    void turnBody();

    float writtenYaw_ = 0.f; // the yaw last given to the body, degrees
};
