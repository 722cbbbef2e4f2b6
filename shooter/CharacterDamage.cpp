// A shooter NPC's hit points: set-up, the health bars and the body switch each frame, and the damage entry.
#include "shooter/CharacterDamage.h"

#include "flow/GameStat.h"
#include "flow/Multiplayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/StateWriter.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayerWeapons.h"
#include "shooter/AI.h"

#include <algorithm>

namespace {

constexpr float kPlayerRetargetBelow = 0.65f; // share of the hit points under which a player hit retargets
constexpr float kPlayerEyeShare = 0.25f;      // of the player's capsule height
// Hit points added to the yellow bar's target to hold it ahead of the red one: at 40 of 100 the
// yellow heads for 0.55, the red for 0.40.
constexpr float kBarLag = 15.f;
constexpr float kGunForward = 0.45f;

void fillToward(const eng::Ref<eng::GameObject>& bar, float target, float t) {
    eng::Image* img = bar ? bar->getComponent<eng::Image>() : nullptr;
    if (img) {
        img->setFillAmount(img->fillAmount() + (target - img->fillAmount()) * t);
    }
}

} // namespace

void CharacterDamage::onEnable() {
    myTransform = &gameObject();
    if (!AIComponent) {
        AIComponent = getComponent<AI>();
    }
    // The hit points held at this moment become the full mark for the bars and for the retarget
    // share, so hitPoints must be set before the component is enabled.
    initialHitPoints = hitPoints;
    takeBodies();
}

// Clears first because it runs on enabling and again at start. The count matters beyond the list
// itself: two or more bodies select the ragdoll death, fewer the replacement death.
void CharacterDamage::takeBodies() {
    bodies.clear();
    for (eng::Rigidbody* body : gameObject().getComponentsInChildren<eng::Rigidbody>()) {
        bodies.emplace_back(body);
    }
}

void CharacterDamage::onDisable() {
    onDie.removeAllListeners();
    OnDeath.removeAllListeners();
}

// A copy made from a template is enabled while its tree is still being built: the parts are all there now.
void CharacterDamage::start() {
    HealthDivisor = hitPoints / 100.f;
    takeBodies();
}

void CharacterDamage::update() {
    if (HealthCanvas) {
        updateBars();
    }
    if (bodies.size() >= 2) {
        updateBodies();
    }
}

void CharacterDamage::writeState(eng::StateWriter& out) const {
    out.write("hitPoints", hitPoints);
    out.write("isEnemy", isEnemy);
    out.write("ragdollActive", ragdollActive);
}

void CharacterDamage::updateBars() {
    // The cap keeps a long frame from overshooting the target: 0.016 s gives 0.032, and from 0.5 s
    // on the bar lands exactly on it.
    const float t = std::min(2.f * world().time().deltaTime(), 1.f);
    const float full = initialHitPoints != 0.f ? initialHitPoints : 1.f;
    fillToward(YellowBar, (hitPoints + kBarLag) / full, t);
    fillToward(RedBar, hitPoints / full, t);
}

// Animated while alive; physical once the death has switched the ragdoll on.
void CharacterDamage::updateBodies() {
    AI* brain = AIComponent.get();
    eng::Animator* animator = brain ? brain->AnimatorComponent.get() : nullptr;
    // ragdollActive is the request and ragdollState the latch. Both begin false, so the first
    // update sets up the living pose once and raises the latch. After a death has raised the
    // request, the lower half runs once and drops the latch; then neither half matches and later
    // frames do nothing.
    if (!ragdollActive && !ragdollState) {
        makeKinematic(true);
        if (animator) {
            animator->setEnabled(true);
        }
        if (gunObj) {
            gunObj->setActive(true);
        }
        if (gunInst) {
            world().destroy(*gunInst);
        }
        ragdollState = true;
        return;
    }
    if (!ragdollActive || !ragdollState) {
        return;
    }
    if (animator) {
        animator->setEnabled(false);
    }
    const FPSRigidBodyWalker* walker = brain ? brain->FPSWalker.get() : nullptr;
    // The pairs are ignored before the bodies go physical, so the falling body does not collide
    // with the player's capsule.
    if (walker && walker->gameObject().activeInHierarchy() && walker->capsule) {
        for (const eng::Ref<eng::Collider>& c : brain->colliders) {
            if (c) {
                world().system<eng::Physics>().ignoreCollision(*c, *walker->capsule);
            }
        }
    }
    makeKinematic(false);
    if (gunObj) {
        dropGun();
    }
    ragdollState = false;
}

void CharacterDamage::makeKinematic(bool kinematic) {
    for (const eng::Ref<eng::Rigidbody>& body : bodies) {
        if (body) {
            body->isKinematic = kinematic;
        }
    }
}

// The held gun is hidden and a loose copy falls beside the body.
void CharacterDamage::dropGun() {
    gunObj->setActive(false);
    // Without a gun template the held gun is just hidden and no loose copy appears.
    if (!gunItem) {
        return;
    }
    eng::GameObject& copy = world().instantiate(gunItem);
    // The copy takes only its position from the held gun and keeps its own rotation, to which
    // gunItemRotation is added further down.
    const glm::quat itemRotation = copy.transform().rotation();
    copy.transform().setPositionAndRotation(gunObj->transform().position(), itemRotation);
    gunInst = &copy;
    if (AI* brain = AIComponent.get()) {
        // The copy appears where the NPC's own colliders are, so those pairs are ignored to keep
        // them from pushing each other apart.
        if (eng::Collider* gunCol = copy.getComponent<eng::Collider>()) {
            for (const eng::Ref<eng::Collider>& c : brain->colliders) {
                if (c) {
                    world().system<eng::Physics>().ignoreCollision(*c, *gunCol);
                }
            }
        }
    }
    copy.transform().rotate(gunItemRotation);
    copy.transform().setPosition(copy.transform().position() + transform().forward() * kGunForward);
    // Zero or a negative time, such as the default -1, leaves the loose gun in the world.
    if (gunStayTime > 0.f) {
        world().destroy(copy, gunStayTime);
    }
}

// ---------------------------------------------------------------- damage

bool CharacterDamage::takesShots() const {
    // Reads the brain's isEnemy flag, not the field of the same name on this component.
    const AI* brain = AIComponent.get();
    return brain && brain->enabled() && brain->isEnemy;
}

// A body takes an arrow while its brain is on, whether it is an enemy or not.
bool CharacterDamage::takesArrow() const {
    return AIComponent && AIComponent->enabled();
}

void CharacterDamage::stopEnemy() {
    if (AI* brain = AIComponent.get()) {
        brain->StopWalk();
    }
}

void CharacterDamage::takeWeaponHit(const WeaponHit& hit) {
    ApplyDamage(hit.damage, hit.attackDir, hit.attackerPos, hit.attacker, hit.isPlayer, hit.isExplosion);
}

// Sets the animator state, lets the hit change the brain's target, takes off the damage and, at
// zero or below, runs the shared death steps and then one of the two deaths. An NPC already at
// zero is left alone, so a late hit cannot start a second death.
void CharacterDamage::ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos,
                                  eng::Transform* attacker, bool isPlayer, bool isExplosion,
                                  eng::Rigidbody* hitBody, float bodyForce) {
    if (!AIComponent) {
        AIComponent = getComponent<AI>();
    }
    AI* brain = AIComponent.get();
    if (!brain || hitPoints <= 0.f) {
        return;
    }
    if (eng::Animator* animator = brain->AnimatorComponent.get()) {
        if (brain->isCrouchState) {
            animator->setInteger("AnimState", 7);
        } else if (!isGenericTenvikEnemy) {
            animator->setInteger("AnimState", 6);
        }
    }
    retarget(attacker, isPlayer, isExplosion);
    // The plain damage is tested first, so a hit that kills without the backstab factor gets
    // neither the factor nor its bullet time. Otherwise a backstab of 10 takes 320, which can
    // leave the hit points negative; the check below treats that as dead too.
    if (hitPoints - damage <= 0.f) {
        hitPoints = 0.f;
    } else if (isPlayer && !isExplosion && backstab()) {
        hitPoints -= kBackstabFactor * damage;
        if (sloMoBackstab) {
            bulletTime(sloMoBackstabTime);
        }
    } else {
        hitPoints -= damage;
    }
    // Kept for the death steps, which read these fields rather than arguments, so they must be
    // stored before die and the two deaths run.
    attackDir2 = attackDir;
    attackerPos2 = attackerPos;
    explosionCheck = isExplosion;
    brain->attackedTime = world().time().time();
    if (hitPoints > 0.f) {
        return;
    }
    die(isPlayer);
    if (bodies.size() < 2) {
        Die();
        return;
    }
    if (ragdollActive) {
        return;
    }
    RagDollDie(hitBody, bodyForce);
    Multiplayer::reportKill(world(), *brain, attacker, isPlayer);
}

// The test reads the hit points before this hit.
void CharacterDamage::retarget(eng::Transform* attacker, bool isPlayer, bool isExplosion) {
    AI& brain = *AIComponent;
    if (!isPlayer) {
        // Another NPC's hit takes over the target at any level of hit points. A null attacker
        // clears the target and its AI but still marks the brain as damaged.
        brain.target = attacker ? &attacker->gameObject() : nullptr;
        AI* other = attacker ? attacker->gameObject().getComponent<AI>() : nullptr;
        brain.TargetAIComponent = other;
        if (other) {
            brain.targetEyeHeight = other->eyeHeight;
        }
        brain.damaged = true;
        return;
    }
    const float share = initialHitPoints != 0.f ? hitPoints / initialHitPoints : 0.f;
    // A player's hit changes the target only below 65 percent: at 70 of 100 it does not, at 60 it
    // can. The damaged flag, raised by either branch, blocks further changes by the player until
    // it is cleared.
    if (brain.damaged || brain.huntPlayer || share >= kPlayerRetargetBelow || !attacker || isExplosion ||
        brain.ignoreFriendlyFire || !brain.playerObj) {
        return;
    }
    brain.target = brain.playerObj;
    const FPSRigidBodyWalker* walker = brain.FPSWalker.get();
    brain.targetEyeHeight = walker && walker->capsule ? kPlayerEyeShare * walker->capsule->height : 0.f;
    // The target is now the player, so the AI of an earlier NPC target must not remain beside it.
    brain.TargetAIComponent.reset();
    brain.playerAttacked = true;
    brain.damaged = true;
}

// Only the player's own stab counts: standing behind the NPC with a melee weapon in hand.
bool CharacterDamage::backstab() const {
    const AI& brain = *AIComponent;
    if (!brain.playerIsBehind || !brain.PlayerWeaponsComponent) {
        return false;
    }
    const WeaponBehavior* held = brain.PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get();
    return held && (held->meleeSwingDelay > 0.f || held->meleeActive);
}

void CharacterDamage::bulletTime(float seconds) {
    AI* brain = AIComponent.get();
    PlayerWeapons* weapons = brain ? brain->PlayerWeaponsComponent.get() : nullptr;
    FPSPlayer* player = weapons ? weapons->FPSPlayerComponent.get() : nullptr;
    if (player) {
        // The routine is started on the player, not on this NPC, whose object may be destroyed by
        // the same hit.
        player->startRoutine(player->ActivateBulletTime(seconds));
    }
}
