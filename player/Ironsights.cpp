/*
 * Eases the weapon's sideways sway and the field of view a step each frame, and adds the sway, the
 * climb and switch drops and the animated position into one offset on request.
 */
#include "player/Ironsights.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "player/CamAndWeapAnims.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/SmoothMouseLook.h"

#include <algorithm>

void Ironsights::start() {
    eng::GameObject& self = gameObject();
    if (!FPSWalkerComponent) {
        FPSWalkerComponent = self.getComponent<FPSRigidBodyWalker>();
    }
    if (!InputComponent) {
        InputComponent = self.getComponent<InputControl>();
    }
    if (!MouseLookComponent) {
        MouseLookComponent = world().findObjectOfType<SmoothMouseLook>();
    }
    if (!CamAndWeapAnimsComponent) {
        CamAndWeapAnimsComponent = world().findObjectOfType<CamAndWeapAnims>();
    }
    currentFov = defaultFov;
}

void Ironsights::update() {
    const float dt = world().time().deltaTime();
    float look = 0.f;
    if (InputComponent) {
        // Polling here makes the look input current even if this update runs before the
        // controller's own.
        InputComponent->poll();
        look = InputComponent->lookX;
    }
    const float wanted = eng::math::clamp(-look * swayAmount, -maxSide, maxSide);
    // Closes a share of the gap each frame. At the default tuning, look 1 wants -0.1, and a 0.02 s
    // frame covers 0.16 of the way, from 0 to -0.016. The cap at 1 stops a long frame from
    // overshooting.
    side += (wanted - side) * std::min(1.f, swaySmooth * dt);
    currentFov = eng::math::moveTowards(currentFov, defaultFov, fovSpeed * dt);
}

glm::vec3 Ironsights::weaponOffset() const {
    glm::vec3 offset(side * sideShift, climbMove + switchMove, 0.f);
    if (CamAndWeapAnimsComponent) {
        offset += CamAndWeapAnimsComponent->weapPosAnim;
    }
    return offset;
}
