#pragma once

#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "player/WeaponBehavior.h"

#include <glm/gtc/quaternion.hpp>

namespace eng {
class Animator;
}

// The shooting range's target. It stands while this component is off; the shot that takes `HP` to 0 or
// below switches it on, which knocks the target over in half a second and stands it up again 3 s later with
// full hit points. Hits while it is down lower `HP` further without knocking it down again.
class TargetTrainingHealth : public WeaponHitReceiver {
    ENG_CLASS(TargetTrainingHealth, WeaponHitReceiver)
public:
    static constexpr float kFullHP = 150.f;

    eng::Ref<eng::Animator> Anim;
    float HP = kFullHP;

    void DisableThis();
    eng::Routine FallOver();

    void onEnable() override;
    void onDisable() override;
    void writeState(eng::StateWriter& out) const override;

    Kind hitKind() const override { return Kind::TrainingTarget; }
    void takeWeaponHit(const WeaponHit& hit) override;

    static void bindMethods(eng::MethodTable<TargetTrainingHealth>& t);

private:
    // The pose it fell from: the engine's animator holds no pose, so standing up puts this back.
    glm::quat standing_{1.f, 0.f, 0.f, 0.f};
    bool down_ = false;
};
