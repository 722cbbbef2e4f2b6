/*
 * Declares the link between a weapon's hit on a limb and the NPC's brain and hit points, along
 * with the settings for headshot markers and kill cues.
 */
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "player/WeaponBehavior.h"

namespace eng {
class Rigidbody;
class Transform;
} // namespace eng

class AI;

// One body part of a shooter NPC (layer 13): passes the hit to the NPC's hit points with the part's
// multiplier.
class LocationDamage : public WeaponHitReceiver {
    ENG_CLASS(LocationDamage, WeaponHitReceiver)

    eng::Ref<AI> AIComponent;
    // Applied to the player's hits only; damage from others passes unscaled.
    float damageMultiplier = 1.f;
    float damageForce = 2.75f;
    eng::AudioClip headShot;
    // Set once the kill cue has played, so later hits on the corpse stay silent; onEnable clears
    // it.
    bool headShotState = false;
    float sloMoKillChance = 0.f;
    float sloMoTime = 0.9f;
    eng::Ref<eng::GameObject> myTransform;
    eng::Ref<eng::Rigidbody> thisRigidBody;
    // Drives the marker prefab and headshot(); the kill cue depends on the headShot clip instead.
    bool isHeadshot = false;
    eng::Template HeadshotPrefab;

    void onEnable() override;
    void onCollisionEnter(const eng::Collision& c) override;

    void ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, eng::Transform* attacker,
                     bool isPlayer, bool isExplosion);

    Kind hitKind() const override { return Kind::Location; }
    bool takesShots() const override;
    void stopEnemy() override;
    bool headshot() const override { return isHeadshot; }
    void takeWeaponHit(const WeaponHit& hit) override;

private:
    void headKillCue();
};
