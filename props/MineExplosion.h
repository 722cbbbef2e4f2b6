#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit.h"
#include "platform/time/Routine.h"
#include "player/WeaponBehavior.h"

// A mine: a shot on it or a blast detonates it at once; the player, an NPC or a loose body stepping into
// its radius child beeps it, and after `damageDelay` it goes off. The blast hurts everything it can see
// within 1.5 x `radius` with the full damage, the player included. The radius child carries a second
// copy of this component (`isRadiusCollider`) that only passes the step on.
class MineExplosion : public WeaponHitReceiver {
    ENG_CLASS(MineExplosion, WeaponHitReceiver)
public:
    eng::Ref<WeaponImpactEffects> WeaponEffectsComponent;
    float explosionDamage = 200.f;
    float damageDelay = 0.2f;
    float blastForce = 15.f;
    eng::AudioClip explosionFX;
    eng::AudioClip beepFx;
    float radius = 0.f; // the radius child's sphere radius, taken before the first frame
    bool isRadiusCollider = false;
    int blastMask = 0;
    int initPosMask = 0;
    eng::Ref<eng::GameObject> myTransform;
    bool audioPlayed = false;
    bool triggered = false; // stepped on
    bool detonated = false;
    bool inPosition = false; // not read
    eng::RaycastHit hit;
    float randomSpawnChance = 1.f;

    void ApplyDamage(float damage);
    eng::Routine Detonate();
    eng::Routine DetectDestroyed();

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
    void writeState(eng::StateWriter& out) const override;

    Kind hitKind() const override { return Kind::Mine; }
    void takeWeaponHit(const WeaponHit& h) override { ApplyDamage(h.damage); }

    static void bindMethods(eng::MethodTable<MineExplosion>& t);

private:
    MineExplosion* parentMine() const;
    void alignToGround();
    void explode();
    void blast();
};
