/*
 * Runs a fuse from the moment the object is enabled, then explodes it and gives it back to the
 * pool. onEnable starts Fuse, Fuse calls Explode, and exploded_ ties them together so that one
 * hand-out gives one explosion.
 */
#include "props/GrenadeObject.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "player/FPSPlayer.h"
#include "props/ExplosionBlast.h"

void GrenadeObject::bindMethods(eng::MethodTable<GrenadeObject>& t) {
    ENG_BIND(t, Fuse);
    ENG_BIND(t, Explode);
}

void GrenadeObject::onEnable() {
    // The same object is used again, so a flag left set from the last turn would make Explode
    // return early.
    exploded_ = false;
    startRoutine(&GrenadeObject::Fuse);
}

// Measured from the hand-out, so the fuse the throw writes a moment later counts from the throw.
eng::Routine GrenadeObject::Fuse() {
    const double launched = world().time().time();
    // fuseTimeAmt is read anew at each check, which a fixed wait would not do: enabled at 10 with
    // 3 written just after, it explodes at the first check from 13 on.
    co_await eng::waitUntil([this, launched] { return world().time().time() - launched >= fuseTimeAmt; });
    Explode();
}

void GrenadeObject::Explode() {
    if (exploded_) {
        return;
    }
    exploded_ = true;
    eng::World& w = world();
    const glm::vec3 at = transform().position();
    if (!WeaponEffectsComponent) {
        WeaponEffectsComponent = w.findObjectOfType<WeaponImpactEffects>();
    }
    if (WeaponImpactEffects* effects = WeaponEffectsComponent.get()) {
        effects->ExplosionEffect(at);
    }
    if (!thrower) {
        if (FPSPlayer* player = w.findObjectOfType<FPSPlayer>()) {
            thrower = &player->gameObject();
        }
    }
    ExplosionBlast blast;
    blast.centre = at;
    blast.radius = radius;
    blast.damage = explosionDamage;
    blast.force = blastForce;
    blast.blastMask = blastMask;
    blast.hurtPlayer = hurtPlayer;
    blast.source = &gameObject();
    blast.attacker = thrower;
    blast.apply(w);
    // Comes last, since going back may switch this object off.
    returnToPool();
}

// A grenade that no pool holds is hidden instead, so it cannot go off again.
void GrenadeObject::returnToPool() {
    WeaponObjectPool* pool = world().findObjectOfType<WeaponObjectPool>();
    if (pool && pool->RecyclePooledObj(objectPoolIndex, gameObject())) {
        return;
    }
    eng::logWarningF("GrenadeObject on '{}': no pool entry {} holds it; hidden", name(), objectPoolIndex);
    gameObject().setActive(false);
}
