#include "combat/SmoothMouseLook.h"

#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "flow/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <cmath>

namespace {
// A fresh install reads the settings' own default: the slider only offers 0.2 to 2.5.
constexpr float kDefaultSensitivity = 1.f;
constexpr float kMinSensitivity = 0.2f;
constexpr float kMaxSensitivity = 2.5f;
// Less than this between the yaw written and the yaw read back is rounding, not a turn by other code.
constexpr float kTurnedByOthers = 0.01f; // degrees
} // namespace

void SmoothMouseLook::start() {
    // A hand-edited save may hold anything: keep to the slider's range.
    sensitivityAmt = std::clamp(world().store().getFloat(keys::SensitivitySlider, kDefaultSensitivity),
                                kMinSensitivity, kMaxSensitivity);
    sensitivity = sensitivityAmt;
    world().system<eng::Device>().setCursorVisible(false);
    if (!FPSWalkerComponent) {
        FPSWalkerComponent = world().findObjectOfType<FPSRigidBodyWalker>();
    }
    if (!InputComponent && FPSWalkerComponent) {
        InputComponent = FPSWalkerComponent->gameObject().getComponent<InputControl>();
    }
    // Keep the pose the scene starts in.
    if (FPSWalkerComponent) {
        inputX = FPSWalkerComponent->transform().eulerAngles().y;
    }
    writtenYaw_ = inputX;
    inputY = eng::math::clamp(-eng::math::deltaAngle(0.f, transform().eulerAngles().x), minimumY, maximumY);
}

glm::quat SmoothMouseLook::lookRotation() const {
    return eng::math::fromEuler({-inputY, inputX, 0.f});
}

void SmoothMouseLook::update() {
    // A paused game does not turn.
    if (world().time().timeScale() <= 0.f) {
        return;
    }
    followBodyTurn();
    if (InputComponent && InputComponent->isActiveAndEnabled()) {
        InputControl& in = *InputComponent;
        in.poll();
        if (in.deadzonePress) {
            dzAiming = !dzAiming;
        }
        inputX += in.lookX * sensitivity;
        inputY += in.lookY * sensitivity;
    }
    applyKick(world().time().deltaTime());
    inputX = eng::math::repeat(inputX, 360.f);
    inputY = eng::math::clamp(inputY, minimumY, maximumY);
    turnBody();
    transform().setRotation(lookRotation());
}

// A body yaw other than the one written last was set by other code since (a spawn point, a teleport):
// the look goes on from it instead of turning the body back.
void SmoothMouseLook::followBodyTurn() {
    if (!FPSWalkerComponent) {
        return;
    }
    const float yaw = FPSWalkerComponent->transform().eulerAngles().y;
    if (std::abs(eng::math::deltaAngle(writtenYaw_, yaw)) > kTurnedByOthers) {
        inputX = yaw;
    }
}

void SmoothMouseLook::applyKick(float dt) {
    const float share = std::min(1.f, recoilSpeed * dt);
    const float x = recoilX * share;
    const float y = recoilY * share;
    inputX += x;
    inputY += y;
    recoilX -= x;
    recoilY -= y;
}

void SmoothMouseLook::turnBody() {
    if (!FPSWalkerComponent) {
        return;
    }
    writtenYaw_ = inputX;
    const glm::quat yaw = eng::math::angleAxis(inputX, eng::math::up());
    if (eng::Rigidbody* rb = FPSWalkerComponent->RigidbodyComponent.get()) {
        rb->setRotation(yaw);
        return;
    }
    FPSWalkerComponent->transform().setRotation(yaw);
}
