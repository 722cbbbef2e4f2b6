/*
 * Turns a hit on one body part into damage on the NPC's shared CharacterDamage, which it reaches
 * through AIComponent. Weapon hits come in by takeWeaponHit, while NPC shots call ApplyDamage
 * directly, so both follow the same path. The brain's enabled flag serves as the sign of life for
 * taking shots and for collisions. A player's kill on a part with a headShot clip adds a sound and
 * perhaps slow motion.
 */
#include "shooter/LocationDamage.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/FPSPlayer.h"
#include "player/PlayAudioAtPos.h"
#include "player/PlayerWeapons.h"
#include "shooter/AI.h"
#include "shooter/CharacterDamage.h"

#include <glm/glm.hpp>

namespace {

constexpr float kHeadKillCueRange = 15.f;
constexpr float kHeadShotVolume = 0.6f;
constexpr float kHeadShotMaxDistance = 500.f;

} // namespace

void LocationDamage::onEnable() {
    myTransform = &gameObject();
    // Enabling the part again rearms the kill cue, which otherwise plays once.
    headShotState = false;
    thisRigidBody = getComponent<eng::Rigidbody>();
}

bool LocationDamage::takesShots() const {
    const AI* brain = AIComponent.get();
    return brain && brain->enabled();
}

void LocationDamage::stopEnemy() {
    if (AI* brain = AIComponent.get()) {
        brain->StopWalk();
    }
}

void LocationDamage::takeWeaponHit(const WeaponHit& hit) {
    ApplyDamage(hit.damage, hit.attackDir, hit.attackerPos, hit.attacker, hit.isPlayer, hit.isExplosion);
}

// A dead NPC's limbs no longer push the living.
void LocationDamage::onCollisionEnter(const eng::Collision& c) {
    const AI* brain = AIComponent.get();
    eng::Collider* other = c.collider.get();
    eng::Collider* own = getComponent<eng::Collider>();
    if (!brain || !brain->enabled() || !other || !own) {
        return;
    }
    const LocationDamage* part = other->gameObject().getComponent<LocationDamage>();
    // A part with no brain linked is not taken for dead, so its collisions stay on.
    if (part && part->AIComponent && !part->AIComponent->enabled()) {
        world().system<eng::Physics>().ignoreCollision(*other, *own);
    }
}

void LocationDamage::ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos,
                                 eng::Transform* attacker, bool isPlayer, bool isExplosion) {
    AI* brain = AIComponent.get();
    CharacterDamage* body = brain ? brain->CharacterDamageComponent.get() : nullptr;
    ENG_FAIL_IF(!body,
                "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI "
                "script component, please set reference in inspector.");
    // This marker needs no kill: it appears with each player hit on a flagged part of an enemy,
    // before the damage is dealt.
    if (brain->isEnemy && isHeadshot && isPlayer && HeadshotPrefab) {
        world().instantiate(HeadshotPrefab);
    }
    // Only the player's hits are scaled: with a multiplier of 3, damage 10 counts 30 from the
    // player and 10 from another NPC.
    if (!isPlayer) {
        body->ApplyDamage(damage, attackDir, attackerPos, attacker, false, false, thisRigidBody.get(),
                          damageForce);
        return;
    }
    body->ApplyDamage(damage * damageMultiplier, attackDir, attackerPos, attacker, true, isExplosion,
                      thisRigidBody.get(), damageForce);
    // hitPoints must be read after the damage above, or the killing hit would not be noticed. The
    // headShot clip, not the isHeadshot flag, decides whether this part has a cue.
    if (headShot && !headShotState && body->hitPoints <= 0.f && !isExplosion &&
        glm::distance(transform().position(), attackerPos) < kHeadKillCueRange) {
        headKillCue();
    }
}

void LocationDamage::headKillCue() {
    PlayAudioAtPos::PlayClipAt(headShot, transform().position(), kHeadShotVolume, 0.f, 1.f, 1.f,
                               kHeadShotMaxDistance);
    const float draw = world().random().value();
    if (draw <= sloMoKillChance) {
        PlayerWeapons* weapons = AIComponent->PlayerWeaponsComponent.get();
        if (FPSPlayer* player = weapons ? weapons->FPSPlayerComponent.get() : nullptr) {
            // The routine is started on the player, so it belongs to the player and not to a part
            // of the dead NPC.
            player->startRoutine(player->ActivateBulletTime(sloMoTime));
        }
    }
    headShotState = true;
}
