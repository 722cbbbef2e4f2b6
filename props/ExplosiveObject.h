#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "player/WeaponBehavior.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {
class AudioSource;
class Collider;
class Rigidbody;
} // namespace eng

// A barrel-type prop that detonates at 0 hit points: its tyres go, one pick-up drops out, and after
// `damageDelay` the blast hurts what it can see within `radius`, less with the distance (never the player).
// It goes once its sound has ended; a pooled one goes back to its pool intact instead.
class ExplosiveObject : public WeaponHitReceiver {
    ENG_CLASS(ExplosiveObject, WeaponHitReceiver)
public:
    eng::Ref<eng::GameObject> Tyres;          // hidden when the detonation starts
    eng::Ref<eng::GameObject> PickupsObjects; // one random child shown, the holder detached
    eng::Ref<WeaponImpactEffects> WeaponEffectsComponent;
    float hitPoints = 100.f;
    float initialHitPoints = 100.f;
    float explosionDamage = 200.f;
    float damageDelay = 0.2f;
    float explosionDamageAmt = 0.f;
    float blastForce = 15.f;
    float radius = 7.f;
    int blastMask = 0;
    int obstructionMask = 0; // not read
    eng::Ref<eng::GameObject> myTransform;
    bool detonated = false;
    bool audioPlayed = false;
    int objectPoolIndex = 0; // 0: not pooled
    eng::Ref<eng::AudioSource> aSource;
    eng::Ref<eng::Collider> hitCollider;
    eng::Ref<eng::Rigidbody> hitRigidbody;

    void ApplyDamage(float damage);
    void ResetExplosiveObject();
    eng::Routine Detonate();
    eng::Routine DetectDestroyed();

    void start() override;
    void writeState(eng::StateWriter& out) const override;

    Kind hitKind() const override { return Kind::Explosive; }
    void takeWeaponHit(const WeaponHit& hit) override { ApplyDamage(hit.damage); }

    static void bindMethods(eng::MethodTable<ExplosiveObject>& t);

private:
    void dropPickup();
    void explode();
    void blast();
    void finish();

    // Where the pick-up holder sat, to put it back when a pooled explosive is reset.
    eng::Ref<eng::GameObject> pickupsHome_;
    glm::vec3 pickupsLocalPos_{0.f};
    glm::quat pickupsLocalRot_{1.f, 0.f, 0.f, 0.f};
};
