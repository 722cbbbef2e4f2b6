#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

class InputControl;
class Ironsights;
class SmoothMouseLook;

namespace eng {
class Transform;
}

// On the weapon root: keeps it at the camera, offset by the sights, and lags the weapon's angles behind
// the turn of the view so it sways.
class WeaponPivot : public eng::Component {
    ENG_CLASS(WeaponPivot, eng::Component)
public:
    // Links, found at start when not set.
    eng::Ref<Ironsights> IronsightsComponent;
    eng::Ref<SmoothMouseLook> MouseLookComponent;
    eng::Ref<InputControl> InputComponent;

    glm::vec3 animOffsetTarg{0.f}; // degrees the view adds to the weapon: y lags the turn, z rolls with it
    bool deadzoneZooming = false;  // zoomed while aiming with the dead-zone crosshair

    // Tuning.
    float swayAngle = 1.5f; // degrees of lag per unit of look input
    float rollAngle = 2.f;
    float maxSwayAngle = 6.f;
    float swaySmooth = 10.f; // share per second the lag catches up

    // Places the weapon root at the camera; the camera calls it after it has moved.
    void follow(const eng::Transform& camera);

    void start() override;
    void update() override;
};
