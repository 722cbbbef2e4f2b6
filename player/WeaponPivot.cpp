/*
 * Turns look input into a smoothed sway angle each frame and, separately, puts the weapon root at
 * the camera when follow is called. The sway is only stored in animOffsetTarg; follow does not
 * apply it.
 */
#include "player/WeaponPivot.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/SmoothMouseLook.h"

#include <algorithm>

void WeaponPivot::start() {
    if (!IronsightsComponent) {
        IronsightsComponent = world().findObjectOfType<Ironsights>();
    }
    if (!MouseLookComponent) {
        MouseLookComponent = world().findObjectOfType<SmoothMouseLook>();
    }
    if (!InputComponent) {
        InputComponent = world().findObjectOfType<InputControl>();
    }
}

void WeaponPivot::update() {
    float look = 0.f;
    if (InputComponent) {
        InputComponent->poll();
        look = InputComponent->lookX;
    }
    const bool zoomHeld = InputComponent && InputComponent->zoomHold;
    deadzoneZooming = MouseLookComponent && MouseLookComponent->dzAiming && zoomHeld;
    // The lag goes against the turn and the roll with it, each held within maxSwayAngle. With the
    // default tuning a look of 2 gives -3 and 4 degrees; a look of 5 would give -7.5 and 10, held
    // to -6 and 6.
    const glm::vec3 wanted(0.f, eng::math::clamp(-look * swayAngle, -maxSwayAngle, maxSwayAngle),
                           eng::math::clamp(look * rollAngle, -maxSwayAngle, maxSwayAngle));
    // Capped at 1 so that a long frame lands on the target and does not overshoot: at 10 per
    // second, 0.02 s closes a fifth of the gap and 0.1 s or more closes all of it.
    const float share = std::min(1.f, swaySmooth * world().time().deltaTime());
    animOffsetTarg += (wanted - animOffsetTarg) * share;
}

void WeaponPivot::follow(const eng::Transform& camera) {
    // The offset is in the camera's own axes, so it is turned by the camera's rotation before it
    // is added.
    const glm::vec3 offset = IronsightsComponent ? IronsightsComponent->weaponOffset() : glm::vec3(0.f);
    transform().setPositionAndRotation(camera.position() + camera.rotation() * offset, camera.rotation());
}
