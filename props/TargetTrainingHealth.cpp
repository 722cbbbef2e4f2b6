/*
 * Uses the component's enabled state as the target's fallen state. A hit that empties HP enables
 * it, onEnable notes the pose and starts both the fall and the timer, and the timer's DisableThis
 * leads to onDisable, which restores hit points, pose and animator.
 */
#include "props/TargetTrainingHealth.h"

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>

namespace {
constexpr float kFallSeconds = 0.5f;
constexpr float kDownSeconds = 3.f;
constexpr float kFallAngle = -90.f; // about its own x axis: over onto its back
} // namespace

void TargetTrainingHealth::bindMethods(eng::MethodTable<TargetTrainingHealth>& t) {
    ENG_BIND(t, DisableThis);
    ENG_BIND(t, FallOver);
}

void TargetTrainingHealth::takeWeaponHit(const WeaponHit& hit) {
    HP -= hit.damage;
    if (HP <= 0.f) {
        setEnabled(true);
    }
}

void TargetTrainingHealth::onEnable() {
    if (Anim) {
        Anim->setEnabled(false);
    }
    standing_ = transform().rotation();
    down_ = true;
    startRoutine(&TargetTrainingHealth::FallOver);
    invoke(&TargetTrainingHealth::DisableThis, kDownSeconds);
}

eng::Routine TargetTrainingHealth::FallOver() {
    const glm::quat from = transform().rotation();
    const glm::quat to = from * glm::angleAxis(glm::radians(kFallAngle), glm::vec3(1.f, 0.f, 0.f));
    for (float t = 0.f; t < kFallSeconds;) {
        transform().setRotation(glm::slerp(from, to, t / kFallSeconds));
        co_await eng::nextFrame();
        t += world().time().deltaTime();
    }
    // The loop ends without drawing the full angle: a last step at t = 0.49 s reaches only 98% of
    // it.
    transform().setRotation(to);
}

void TargetTrainingHealth::DisableThis() {
    setEnabled(false);
}

void TargetTrainingHealth::onDisable() {
    HP = kFullHP;
    // Stopped before the pose is restored, or a fall still under way would turn the target again.
    stopRoutine(&TargetTrainingHealth::FallOver);
    if (down_) {
        transform().setRotation(standing_);
        down_ = false;
    }
    if (Anim) {
        Anim->setEnabled(true);
    }
}
