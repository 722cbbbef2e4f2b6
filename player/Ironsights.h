#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

class CamAndWeapAnims;
class FPSRigidBodyWalker;
class InputControl;
class SmoothMouseLook;

namespace eng {
class GameObject;
}

// The weapon's place in view: sideways sway against the look, the drops while climbing and switching,
// the reload state shared with the weapon and the field of view the camera eases to.
class Ironsights : public eng::Component {
    ENG_CLASS(Ironsights, eng::Component)
public:
    // Links, found at start when not set.
    eng::Ref<CamAndWeapAnims> CamAndWeapAnimsComponent;
    eng::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    eng::Ref<InputControl> InputComponent;
    eng::Ref<SmoothMouseLook> MouseLookComponent;
    // The weapon in hand, set by the inventory when it selects one.
    eng::Ref<eng::GameObject> gun;
    eng::Ref<eng::GameObject> gunObj;
    eng::Ref<eng::Component> WeaponBehaviorComponent;

    bool reloading = false;         // a reload is running (the weapon sets and clears it)
    float climbMove = 0.f;          // drop of the weapon while climbing (metres)
    float switchMove = 0.f;         // drop of the weapon while it is switched
    float side = 0.f;               // sideways sway, -maxSide..maxSide; the weapon rolls with it
    glm::vec3 weapAngleBobAmt{1.f}; // share of the walk-bob angles the weapon takes, per axis
    float defaultFov = 60.f;        // field of view the camera returns to
    float currentFov = 60.f;

    // Tuning.
    float swayAmount = 0.1f; // sway per unit of look input
    float maxSide = 0.25f;
    float swaySmooth = 8.f;  // fraction per second the sway catches up
    float sideShift = 0.04f; // metres the weapon slides per unit of sway
    float fovSpeed = 120.f;  // degrees per second

    // Where the weapon sits below the camera, in the camera's space.
    glm::vec3 weaponOffset() const;

    void start() override;
    void update() override;
};
