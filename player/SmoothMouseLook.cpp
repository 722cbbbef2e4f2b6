#include "player/SmoothMouseLook.h"

#include "flow/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"

#include <algorithm>
#include <cmath>

namespace {
// The look's own default for a fresh install; the settings slider keeps its own range and default.
constexpr float kDefaultSensitivity = 4.f;
// Less than this between the yaw written and the yaw read back is rounding, not a turn by other code.
constexpr float kTurnedByOthers = 0.01f; // degrees
} // namespace

void SmoothMouseLook::start() {
    // A hand-edited save may hold anything: a value that cannot turn the look (zero, negative, not a number)
    // falls back to the default. Any other value is the player's choice and stands as saved.
    float saved = world().store().getFloat(keys::SensitivitySlider, kDefaultSensitivity);
    if (!std::isfinite(saved) || saved <= 0.f) {
        eng::logWarningF("SmoothMouseLook: saved sensitivity {} cannot turn the look; using {}", saved,
                         kDefaultSensitivity);
        saved = kDefaultSensitivity;
    }
    sensitivityAmt = saved;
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
