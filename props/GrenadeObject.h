#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "player/WeaponBehavior.h"

// A thrown grenade from the object pool: fuseTimeAmt seconds after it is handed out (the throw writes the
// fuse right after) it explodes once, with the explosion particles and a blast by radius and line of sight,
// and goes back to its pool entry.
class GrenadeObject : public WeaponGrenadeProjectile {
    ENG_CLASS(GrenadeObject, WeaponGrenadeProjectile)
public:
    float explosionDamage = 200.f; // at the centre, falling to 0 at `radius`
    float radius = 7.f;
    float blastForce = 15.f;              // push per unit of mass
    int blastMask = (1 << 0) | (1 << 13); // props and the tactical hit boxes, the NPCs' bodies
    bool hurtPlayer = false;              // the player's body is on layer 11, outside the mask
    int objectPoolIndex = 0;              // its entry in the pool, set by the scene
    eng::Ref<WeaponImpactEffects> WeaponEffectsComponent; // found before it explodes
    eng::Ref<eng::GameObject> thrower;                    // the player, handed to the NPCs it hurts

    void onEnable() override;

    // The fuse, started each time the pool hands the grenade out.
    eng::Routine Fuse();
    void Explode();

    static void bindMethods(eng::MethodTable<GrenadeObject>& t);

private:
    void returnToPool();

    bool exploded_ = false;
};
