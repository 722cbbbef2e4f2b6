// A shooter NPC's two deaths: the many-body one with the kill bookkeeping, and the single-body one that swaps
// in a dead replacement.
#include "shooter/CharacterDamage.h"

#include "flow/GameStat.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/TweenSystem.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayAudioAtPos.h"
#include "props/PropKit.h"
#include "shooter/AI.h"
#include "shooter/EnemyKills.h"
#include "shooter/NPCAttack.h"
#include "shooter/NPCRegistry.h"

#include <glm/gtx/norm.hpp>

namespace {

constexpr float kFighterDeathDelay = 0.15f; // real seconds
constexpr float kForceDelay = 0.02f;
// Taken off the attacker's height so that a blast pushes upward: from 2.5 units beside the body at
// equal height, the direction rises at 45 degrees.
constexpr float kBlastLift = 2.5f;
constexpr float kTinyDistance = 0.00001f;
constexpr float kDieSoundVolume = 0.3f;
constexpr float kSoundMaxDistance = 500.f; // the positional die sound's reach
constexpr float kCastRadius = 0.2f;
constexpr float kCastLength = 750.f;
constexpr float kShotPush = 10.f;

// Points nearly on top of each other give a zero vector, which means no push, instead of a
// division by zero.
glm::vec3 directionOrZero(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    return len <= kTinyDistance ? glm::vec3(0.f) : d / len;
}

} // namespace

// What both deaths share: the level's notice, the dead object, the animator's death, the voice and bullet
// time.
void CharacterDamage::die(bool isPlayer) {
    // The reference relies on ApplyDamage having checked AIComponent before it calls here.
    AI& brain = *AIComponent;
    if (GameStat* level = GameStat::instance.get(); level && !level->OnEnemyDie.empty()) {
        level->OnEnemyDie.raise();
    }
    if (deadObject) {
        // Placed before its own steps run, so they see where it stands.
        world().instantiate(deadObject, transform().position(), transform().rotation());
    }
    if (eng::Animator* animator = brain.AnimatorComponent.get()) {
        animator->setBool("Death", true);
        if (!isGenericTenvikEnemy) {
            animator->setInteger("AnimState", 6);
        }
    }
    onDie.invoke();
    if (brain.vocalFx) {
        brain.vocalFx->stop();
    }
    // fighterDeath reads this field when its delayed call fires, so it has to be set before that
    // call is scheduled.
    anim = brain.AnimatorComponent;
    if (brain.isfighterEnemy) {
        fighterDeath();
    }
    // The draw is made whoever the killer is, but only a kill by the player can start bullet time:
    // with a chance of 0.2, a draw of 0.15 does and 0.3 does not.
    const float draw = world().random().value();
    if (isPlayer && draw <= sloMoDeathChance) {
        bulletTime(sloMoDeathTime);
    }
}

void CharacterDamage::fighterDeath() {
    // The delay runs on unscaled time, so bullet time does not stretch it. The callback captures
    // this, which is why the call is given the component as its owner, and it tests anim again
    // because the animator may be gone by then.
    world()
        .system<eng::TweenSystem>()
        .delayedCall(kFighterDeathDelay,
                     [this] {
                         if (anim) {
                             anim->setInteger("AnimState", 100);
                             anim->play("Death");
                         }
                     })
        .setUpdate(true)
        .setOwner(eng::Ref<eng::Object>(this));
}

void CharacterDamage::unregister() {
    AI& brain = *AIComponent;
    if (brain.NPCRegistryComponent) {
        brain.NPCRegistryComponent->Unregister(brain);
    }
}

// The brain, its walk and its gun go quiet for good.
void CharacterDamage::silenceBrain() {
    AIComponent->silence();
}

// Plays at a point in the world rather than from a source on the NPC, since Die can destroy the
// NPC right afterwards.
void CharacterDamage::playDieSound() const {
    PlayAudioAtPos::PlayClipAt(dieSound, transform().position(), 1.f, 1.f, 1.f, 1.f, kSoundMaxDistance);
}

// The many-body death keeps the NPC's object as the corpse. It takes the NPC out of the registry,
// sets the death animation, counts the kill, silences the brain and finally raises ragdollActive,
// which updateBodies acts on. The two parameters have no effect; the push comes from the stored
// attack data.
void CharacterDamage::RagDollDie(eng::Rigidbody* hitBody, float bodyForce) {
    (void)hitBody;
    (void)bodyForce;
    AI& brain = *AIComponent;
    if (dieSound) {
        playDieSound();
        // A second, quieter playback from a source on the corpse itself, next to the positional
        // one above.
        auto& source = gameObject().addComponent<eng::AudioSource>();
        source.setVolume(kDieSoundVolume);
        source.setLoop(false);
        source.setPlayOnAwake(false);
        source.setClip(dieSound);
        source.play();
    }
    unregister();
    eng::Animator* animator = brain.AnimatorComponent.get();
    if (brain.isCrouchState) {
        TryPlayDeath();
    } else if (animator) {
        animator->setBool("Death2", true);
    }
    if (brain.GenericAnimator) {
        brain.GenericAnimator->play("Death");
    }
    if (animator) {
        if (brain.isfighterEnemy) {
            if (!isGenericTenvikEnemy) {
                animator->setInteger("AnimState", 6);
            }
            animator->setBool("Death", true);
        } else {
            animator->setInteger("AnimState", 100);
        }
    }
    if (DeathSound) {
        world().instantiate(DeathSound);
    }
    // This is the component's own flag; takesShots goes by the brain's.
    if (isEnemy) {
        countKill();
    }
    silenceBrain();
    startRoutine(ApplyForce(nullptr, 0.f), "ApplyForce");
    if (removeBody) {
        world().destroy(gameObject(), bodyStayTime);
    }
    // The bodies go physical from the next frame on.
    ragdollActive = true;
    // Raised last, so listeners find the brain silenced and ragdollActive already set.
    OnDeath.invoke();
}

void CharacterDamage::countKill() {
    if (killCounted) {
        return;
    }
    // Set before the tally is called, so a nested call cannot count the same kill twice.
    killCounted = true;
    kills::enemyDied(world());
}

eng::Routine CharacterDamage::ApplyForce(eng::Rigidbody* body, float force) {
    (void)body;
    (void)force;
    // An impulse does not move a kinematic body, and these are released only by updateBodies after
    // the death, hence the short wait.
    co_await eng::waitSeconds(kForceDelay);
    // Only a blast throws the parts; after any other hit the body simply falls.
    if (!explosionCheck) {
        co_return;
    }
    const glm::vec3 dir =
        directionOrZero(attackerPos2 - glm::vec3(0.f, kBlastLift, 0.f), transform().position());
    for (const eng::Ref<eng::Rigidbody>& b : bodies) {
        if (b) {
            // The strength is drawn anew for each body, between 2.5 and 4.5, so the parts fly
            // unevenly.
            b->addForce(dir * world().random().range(2.5f, 4.5f), eng::ForceMode::Impulse);
        }
    }
}

// The single-body death: the NPC is silenced, then a copy of deadReplacement takes over its place
// and pose, receives the push, and the NPC's object is destroyed. Without a replacement it ends
// after the silencing.
void CharacterDamage::Die() {
    AI& brain = *AIComponent;
    eng::Animator* animator = brain.AnimatorComponent.get();
    if (brain.isfighterEnemy && animator) {
        if (!isGenericTenvikEnemy) {
            animator->setInteger("AnimState", 6);
        }
        animator->setBool("Death", true);
        animator->play("Death");
    }
    if (dieSound) {
        playDieSound();
    }
    unregister();
    if (brain.agent) {
        brain.agent->setStopped(true);
    }
    // Without a replacement the NPC stays: its brain and gun must not go on fighting.
    silenceBrain();
    if (!deadReplacement) {
        return;
    }
    // The arrows stuck in the NPC drop off rather than go with it.
    props::releaseProjectiles(gameObject());
    eng::GameObject& copy = world().instantiate(deadReplacement);
    copy.transform().setPositionAndRotation(transform().position(), transform().rotation());
    dead = &copy;
    // The pose must be copied while the NPC still exists and before the push, so that the push
    // acts on the body where it fell.
    CopyTransformsRecurse(transform(), copy.transform());
    const FPSRigidBodyWalker* walker = brain.FPSWalker.get();
    if (walker && walker->capsule) {
        // Inactive children are included so that parts switched on later also ignore the player's
        // capsule.
        for (eng::Collider* c : copy.getComponentsInChildren<eng::Collider>(eng::Include::Inactive)) {
            world().system<eng::Physics>().ignoreCollision(*c, *walker->capsule);
        }
    }
    pushReplacement(copy);
    if (removeBody) {
        world().destroy(copy, bodyStayTime);
    }
    eng::GameObject* doomed = &gameObject();
    // With notParent set, the parent is destroyed instead, and everything else under it goes too.
    if (notParent && doomed->parent()) {
        doomed = doomed->parent();
    }
    world().destroy(*doomed);
}

// Tries a sphere cast along the attack first and pushes the body it meets. Failing that, a blast
// pushes every body of the copy, while any other attack pushes only the one named "Chest", away
// from the attacker.
void CharacterDamage::pushReplacement(eng::GameObject& copy) {
    eng::RaycastHit hit;
    // Normalizing a zero vector would give NaN, so a hit without a direction casts with zero.
    const glm::vec3 dir = glm::length2(attackDir2) > 0.f ? glm::normalize(attackDir2) : glm::vec3(0.f);
    if (world().system<eng::Physics>().sphereCast(attackerPos2, kCastRadius, dir, kCastLength, hit,
                                                  raymask) &&
        hit.rigidbody && attackDir2.x != 0.f) {
        // The stored direction is used at its own length: (0.6, 0, 0.8) gives an impulse of (6, 0,
        // 8).
        hit.rigidbody->addForce(attackDir2 * kShotPush, eng::ForceMode::Impulse);
        return;
    }
    const glm::vec3 at = transform().position();
    for (eng::Rigidbody* b : copy.getComponentsInChildren<eng::Rigidbody>(eng::Include::Inactive)) {
        if (explosionCheck) {
            const glm::vec3 d = directionOrZero(attackerPos2 - glm::vec3(0.f, kBlastLift, 0.f), at);
            b->addForce(d * world().random().range(4.5f, 7.5f), eng::ForceMode::Impulse);
        } else if (b->gameObject().name() == "Chest") {
            b->addForce(directionOrZero(attackerPos2, at) * kShotPush, eng::ForceMode::Impulse);
        }
    }
}

void CharacterDamage::TryPlayDeath() {
    AI& brain = *AIComponent;
    eng::Animator* animator = brain.AnimatorComponent.get();
    if (!brain.isCrouchState || !animator) {
        return;
    }
    // Does nothing if layer 0 lacks the state, already plays it or is in a transition, so the
    // crossfade is not restarted; the two bools then stay untouched as well.
    if (!animator->hasState(0, "Base Layer.Death") ||
        animator->currentStateInfo(0).isName("Base Layer.Death") || animator->isInTransition(0)) {
        return;
    }
    animator->crossFade("Base Layer.Death", 0.05f, 0, 0.f);
    animator->setBool("Death", true);
    animator->setBool("Death2", true);
    if (brain.isfighterEnemy) {
        animator->play("Death");
    }
}

// Copies the pose in world space from the top down, because moving a parent afterwards would shift
// the children already placed. Children are matched by name, not by index; one of dst without a
// match keeps its local pose, with all below it.
void CharacterDamage::CopyTransformsRecurse(const eng::Transform& src, eng::Transform& dst) {
    dst.setPositionAndRotation(src.position(), src.rotation());
    for (std::size_t i = 0; i < dst.childCount(); ++i) {
        eng::Transform* d = dst.child(i);
        for (std::size_t j = 0; j < src.childCount(); ++j) {
            const eng::Transform* s = src.child(j);
            if (s->gameObject().name() == d->gameObject().name()) {
                CopyTransformsRecurse(*s, *d);
                // The first source child of that name wins; later ones with the same name are
                // ignored.
                break;
            }
        }
    }
}
