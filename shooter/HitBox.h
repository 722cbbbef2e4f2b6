/*
 * Adapts an agent's collider to the weapon code's WeaponHitReceiver interface, so that a weapon
 * hit, a direct ApplyDamage call and a call by bound name all end in Damage().
 */
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/time/Routine.h"
#include "player/WeaponBehavior.h"

#include <glm/glm.hpp>

namespace eng {
class Rigidbody;
}

namespace Skarvelund {

class HealthScript;

// One hit collider of a tactical agent (layer 0): scales the damage and hands it to the agent's health.
class HitBox : public WeaponHitReceiver {
    ENG_CLASS(HitBox, WeaponHitReceiver)

    float damageMultiplyer = 1.f;
    // While this is unset, Damage() drops the hit altogether and the running sum stays as it was.
    eng::Ref<HealthScript> myScript;
    float damageTakenThisFrame = 0.f;
    bool canDoSingleHealthBoxDamage = true;
    // Reported by headshot() until clearHeadshot() resets it and spawns the prefab, if one is set.
    bool isHeadshot = false;
    eng::Template HeadshotPrefab;
    eng::Ref<eng::Rigidbody> myRigidBody;
    glm::vec3 addForceVector{0.f};

    void Damage(float damage);
    void ApplyDamage(float damage) { Damage(damage); }
    eng::Routine StoreDamageTakenRecently(float damage);

    Kind hitKind() const override { return Kind::HitBox; }
    bool headshot() const override { return isHeadshot; }
    void clearHeadshot() override;
    void takeWeaponHit(const WeaponHit& hit) override { Damage(hit.damage); }

    static void bindMethods(eng::MethodTable<HitBox>& t);
};

} // namespace Skarvelund
