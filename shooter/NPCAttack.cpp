/*
 * Fires an NPC's shots in bursts and deals their damage by the layer of what they hit. A call to
 * Fire opens a burst; update then keeps calling Fire until the shots are used up or the target is
 * lost, and a new burst needs another call from outside. FireOneShot picks an aim point, casts a
 * ray and passes the first foreign hit to dealDamage. shootStartTime paces the shots and also
 * times the muzzle flash in lateUpdate. Apart from this, Crouch and Stand schedule each other in
 * an endless cycle.
 */
#include "shooter/NPCAttack.h"

#include "flow/LayersAndTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DamageIndicator.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/LeanColliderDamage.h"
#include "player/WeaponBehavior.h"
#include "shooter/AI.h"
#include "shooter/CharacterDamage.h"
#include "shooter/LocationDamage.h"

#include <glm/glm.hpp>

namespace {

using Kind = WeaponHitReceiver::Kind;

constexpr float kPointBlank = 2.5f;
constexpr float kTinyDistance = 0.00001f;
constexpr float kFlashShare = 0.33f;
constexpr float kSniperFlashTime = 0.1f;
constexpr float kShotVolume = 0.8f;
constexpr float kForceDivisor = 100.f;
constexpr float kTracerDist = -3.f; // the tracer starts behind the muzzle

bool isOwnPart(const eng::Transform* t, const eng::Transform& self) {
    return t && (t == &self || t->isChildOf(self));
}

} // namespace

void NPCAttack::bindMethods(eng::MethodTable<NPCAttack>& t) {
    ENG_BIND(t, Crouch);
    ENG_BIND(t, Stand);
    ENG_BIND(t, OffMuzzle);
    ENG_BIND(t, Fire);
}

double NPCAttack::now() const {
    return world().time().time();
}

void NPCAttack::onEnable() {
    myTransform = &gameObject();
    AIComponent = getComponent<AI>();
    CameraControl* cam = FPSPlayer::findMainCameraControl(world());
    playerObj = cam ? cam->playerObj : eng::Ref<eng::GameObject>();
    FPSWalker = playerObj ? playerObj->getComponent<FPSRigidBodyWalker>() : nullptr;
    const FPSPlayer* body = playerObj ? playerObj->getComponent<FPSPlayer>() : nullptr;
    const eng::GameObject* weapons = cam && cam->weaponObj ? cam->weaponObj.get() : nullptr;
    // A component that is already set is kept. Otherwise the weapons object is asked first and the
    // player's body only when there is no weapons object.
    if (!WeaponEffectsComponent && (weapons || body)) {
        const eng::GameObject& holder = weapons ? *weapons : body->gameObject();
        WeaponEffectsComponent = holder.getComponent<WeaponImpactEffects>();
    }
    aSource = getComponent<eng::AudioSource>();
    // Backdated by two intervals, so that no wait is pending and lateUpdate sees no recent shot to
    // flash for.
    shootStartTime = now() - 2.0 * fireRate;
}

void NPCAttack::start() {
    invoke(&NPCAttack::Crouch, TimeToOnCrouchState);
}

void NPCAttack::Crouch() {
    if (AIComponent) {
        AIComponent->isCrouchState = true;
    }
    invoke(&NPCAttack::Stand, TimeToOnStandState);
}

void NPCAttack::Stand() {
    if (AIComponent) {
        AIComponent->isCrouchState = false;
    }
    invoke(&NPCAttack::Crouch, TimeToOnCrouchState);
}

void NPCAttack::OffMuzzle() {
    if (muzzleFlash) {
        muzzleFlash->setActive(false);
    }
}

void NPCAttack::Fire() {
    // A reload blocks the shot but leaves shotsFired and doneShooting alone, so an open burst goes
    // on afterwards.
    if (reloading) {
        shooting = false;
        return;
    }
    if (shooting) {
        // This call only clears the flag; the shot itself comes with the next call. In update the
        // flag is cleared beforehand, so there the shot is not put off by a frame.
        if (shootStartTime + fireRate < now()) {
            shooting = false;
        }
        return;
    }
    FireOneShot();
    // Stamped after the shot, so that if enabling the component in FireOneShot runs onEnable, the
    // backdated time set there is overwritten.
    shootStartTime = now();
    shooting = true;
    doneShooting = false;
}

bool NPCAttack::burstTargetHeld() const {
    const AI* brain = AIComponent.get();
    if (!brain || !brain->target) {
        return false;
    }
    if (brain->target == brain->playerTransform) {
        return true;
    }
    if (FPSWalker && FPSWalker->leanObj && brain->target == FPSWalker->leanObj) {
        return true;
    }
    // An NPC target holds the burst only while its brain is enabled, so shooting stops once that
    // is switched off.
    return brain->TargetAIComponent && brain->TargetAIComponent->enabled();
}

void NPCAttack::update() {
    if (now() > shootStartTime + fireRate) {
        shooting = false;
    }
    if (!doneShooting && shotsFired < burstShots + randShotsAmt && burstTargetHeld()) {
        Fire();
        // The extra shots are drawn once per burst and kept until it ends: burstShots of 3 and a
        // draw of 2 end it after 5 shots.
        if (!randBurstState) {
            randShotsAmt = world().random().range(0, randomShots);
            randBurstState = true;
        }
        return;
    }
    // Reached when the burst is used up, its target is lost or none is open; the count starts from
    // 0 for the next one.
    shotsFired = 0;
    doneShooting = true;
    randBurstState = false;
}

glm::vec3 NPCAttack::aimPoint() {
    const AI& brain = *AIComponent;
    const glm::vec3 p = brain.lastVisibleTargetPosition;
    // At close range the aim is exact, with neither scatter nor eye height added.
    if (glm::distance(transform().position(), p) <= kPointBlank) {
        return p;
    }
    eng::Random& rnd = world().random();
    // Each axis scatters on its own, so an inaccuracy of 0.5 can miss by up to about 0.87 along
    // the diagonal.
    glm::vec3 aim = p + glm::vec3(rnd.range(-inaccuracy, inaccuracy), rnd.range(-inaccuracy, inaccuracy),
                                  rnd.range(-inaccuracy, inaccuracy));
    const bool lowered = FPSWalker && (FPSWalker->crouched || FPSWalker->prone);
    // Eye height is added only when the target has no AI of its own, taken to be the player, and
    // the player neither crouches nor lies prone.
    if (!brain.TargetAIComponent && !lowered && playerObj) {
        aim += playerObj->transform().up() * brain.targetEyeHeight;
    }
    return aim;
}

void NPCAttack::FireOneShot() {
    if (!AIComponent) {
        return;
    }
    const AI& brain = *AIComponent;
    targetPos = aimPoint();
    rayOrigin = transform().position() + glm::vec3(0.f, brain.eyeHeight, 0.f);
    const float dist = glm::distance(rayOrigin, targetPos);
    // A target at the ray's origin gives a zero direction instead of a division by zero.
    targetDir = dist <= kTinyDistance ? glm::vec3(0.f) : (targetPos - rayOrigin) / dist;
    if (muzzleFlash && WeaponEffectsComponent) {
        WeaponEffectsComponent->BulletTracers(targetDir, muzzleFlash->transform().position(), kTracerDist,
                                              0.f, false);
    }
    // The ray is only as long as the distance to the aim point, so nothing beyond that point is
    // hit.
    world().system<eng::Physics>().raycastAll(hits, rayOrigin, targetDir, dist, brain.searchMask);
    hitObject = false;
    // Points into hits, so that list must not be refilled or changed before the shot has been
    // dealt with.
    const eng::RaycastHit* shot = nullptr;
    for (const eng::RaycastHit& h : hits) {
        // The NPC's own colliders are passed over. No distances are compared, so the loop counts
        // on the hits being listed nearest first.
        if (h.collider && !isOwnPart(&h.collider->transform(), transform())) {
            shot = &h;
            hitObject = true;
            break;
        }
    }
    if (shot) {
        eng::Collider& col = *shot->collider;
        eng::GameObject& obj = col.gameObject();
        if (eng::Rigidbody* body = col.attachedRigidbody()) {
            const float step = world().time().fixedDeltaTime();
            // Dividing by the step keeps the push the same at any physics rate: force 20 at a step
            // of 0.02 gives 10, which over that step is an impulse of 0.2, or 20 / 100.
            body->addForceAtPosition(targetDir * (force / (step * kForceDivisor)), shot->point);
        }
        if (obj.layer() != layers::Player && obj.layer() != layers::PlayerBody && WeaponEffectsComponent) {
            WeaponEffectsComponent->ImpactEffects(col, shot->point, true, isMeleeAttack, shot->normal);
        }
        // A base damage of 10 lands between 10 and 20.
        damageAmt = world().random().range(damage, 2.f * damage);
        dealDamage(obj);
    }
    playShot();
    mFlashState = true;
    ++shotsFired;
    // Lets a shot fired while the component is disabled switch it on, since update must run to
    // carry the burst on.
    setEnabled(true);
}

void NPCAttack::dealDamage(eng::GameObject& obj) {
    switch (obj.layer()) {
    case layers::Default: {
        WeaponHit hit;
        hit.damage = damageAmt;
        hit.attackerPos = transform().position();
        hit.attacker = &transform();
        hit.isPlayer = false;
        // Handled apart from the kinds below, so an object may take this hit and one of theirs as
        // well.
        if (WeaponHitReceiver* apple = WeaponHitReceiver::findOn(obj, Kind::AppleFall)) {
            apple->takeWeaponHit(hit);
        }
        // The first kind found takes the hit and the rest are skipped, so the order here is the
        // priority.
        for (Kind kind : {Kind::Breakable, Kind::Explosive, Kind::Mine}) {
            if (WeaponHitReceiver* prop = WeaponHitReceiver::findOn(obj, kind)) {
                prop->takeWeaponHit(hit);
                break;
            }
        }
        break;
    }
    case layers::Player:
    case layers::PlayerBody:
        if (FPSPlayer* player = obj.getComponent<FPSPlayer>()) {
            player->ApplyDamage(damageAmt, &transform(), isMeleeAttack);
            eng::DamageIndicator* indicator = getComponent<eng::DamageIndicator>();
            // The indicator answers to hits on the Player layer only, not on PlayerBody.
            if (obj.layer() == layers::Player && indicator && indicator->enabled()) {
                indicator->indicate(obj);
            }
        }
        if (LeanColliderDamage* lean = obj.getComponent<LeanColliderDamage>()) {
            lean->ApplyDamage(damageAmt);
        }
        break;
    case layers::NpcBody: {
        const glm::vec3 from = transform().position();
        if (CharacterDamage* body = obj.getComponent<CharacterDamage>()) {
            body->ApplyDamage(damageAmt, glm::vec3(0.f), from, &transform(), false, false, nullptr, 0.f);
        }
        if (LocationDamage* part = obj.getComponent<LocationDamage>()) {
            // Passed as a hit not made by the player, so the part's own multiplier and headshot
            // cue stay out of it.
            part->ApplyDamage(damageAmt, glm::vec3(0.f), from, &transform(), false, false);
        }
        break;
    }
    default:
        break;
    }
}

void NPCAttack::playShot() {
    if (!aSource) {
        return;
    }
    aSource->setClip(firesnd);
    aSource->setPitch(world().random().range(fireFxRandPitch, 1.f));
    if (aSource->volume() > 0.f) {
        // The scale cancels the source's volume, so a shot plays at 0.8 overall: a volume of 0.5
        // gives a scale of 1.6. A volume of 0 is ruled out above because of the division.
        aSource->playOneShot(firesnd, kShotVolume / aSource->volume());
    }
}

void NPCAttack::lateUpdate() {
    if (!muzzleFlash) {
        return;
    }
    // The flash lasts a third of the firing interval: with a fireRate of 0.3 it is about 0.1
    // seconds.
    if (now() - shootStartTime < kFlashShare * fireRate) {
        // True only until the shot's flash has been shown, so the flash and its timer start once
        // per shot.
        if (mFlashState) {
            muzzleFlash->setActive(true);
            mFlashState = false;
            // A slow rate would keep the flash on too long: at a fireRate of 2 the window is 0.66
            // seconds, but this timer ends it after 0.1.
            if (isSniperEnemy) {
                invoke(&NPCAttack::OffMuzzle, kSniperFlashTime);
            }
        }
        return;
    }
    if (!mFlashState) {
        muzzleFlash->setActive(false);
    }
}
