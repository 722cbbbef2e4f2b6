// The body's every-frame work: movement and attack animation, and the monster's attack sound.
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"

#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

// The order matters: the previous movement state is kept before the new one is read, and both are
// settled before animateBody compares them.
void MonsterTransformManager::update() {
    if (!playerWeapons && fpsPlayer) {
        playerWeapons = fpsPlayer->PlayerWeaponsComponent;
    }
    // Keeps the last weapon seen, because a null CurrentWeaponBehaviorComponent does not clear the
    // reference.
    if (playerWeapons && playerWeapons->CurrentWeaponBehaviorComponent) {
        currentWeaponBehavior = playerWeapons->CurrentWeaponBehaviorComponent;
    }

    wasMoving = isMoving;
    if (fpsWalker) {
        // Either axis is enough, in either direction: -0.4 on inputX counts as moving at a
        // threshold of 0.15, while a value exactly at the threshold does not.
        isMoving = std::fabs(fpsWalker->inputX) > movementThreshold ||
                   std::fabs(fpsWalker->inputY) > movementThreshold;
    }
    if (isMoving != wasMoving) {
        debugLog(std::string("Movement state changed: ") + (isMoving ? "True" : "False"));
    }

    if (currentWeaponBehavior) {
        const bool shooting = currentWeaponBehavior->shooting;
        // Fires on the change from not shooting to shooting, so a held trigger starts one attack
        // animation; attackSoundRoutine repeats the sound for as long as it is held.
        if (shooting && !wasShooting) {
            TriggerAttackAnimation();
        }
        wasShooting = shooting;
    }

    if (currentRole == PlayerRole::Monster) {
        if (MonsterData* m = currentMonster(); m && m->monsterAnimator) {
            animateBody(*m->monsterAnimator, m->moveAnimationName, m->idleAnimationName);
        }
    } else if (HumanData* h = currentHuman(); h && h->humanAnimator) {
        animateBody(*h->humanAnimator, h->moveAnimationName, h->idleAnimationName);
    }
}

void MonsterTransformManager::animateBody(eng::Animator& animator, const std::string& moveAnimation,
                                          const std::string& idleAnimation) {
    // In this mode both flags are written on each call, and an empty parameter name leaves its
    // flag out.
    if (useAnimatorParameters) {
        if (!moveParameterName.empty()) {
            animator.setBool(moveParameterName, isMoving);
        }
        if (!idleParameterName.empty()) {
            animator.setBool(idleParameterName, !isMoving);
        }
        return;
    }
    // The older body rigs only hear about changes.
    if (isMoving && !wasMoving && !moveAnimation.empty()) {
        // The animation name only enables the change; the parameter set is isRun, whatever the
        // name says.
        animator.setBool("isRun", true);
    } else if (wasMoving && !isMoving && !idleAnimation.empty()) {
        animator.setBool("isRun", false);
    }
}

// ---------------------------------------------------------------- attack

void MonsterTransformManager::StartAttacking() {
    TriggerAttackAnimation();
}

// Needs a current monster with an animator; without one there is neither sound nor animation.
void MonsterTransformManager::TriggerAttackAnimation() {
    MonsterData* m = currentMonster();
    if (!m || !m->monsterAnimator) {
        return;
    }
    PlayAttackSound();
    if (useAnimatorParameters) {
        if (!attackTriggerName.empty()) {
            m->monsterAnimator->setTrigger(attackTriggerName);
            debugLog("Triggered attack animation");
        }
        return;
    }
    if (!m->attackAnimationName.empty()) {
        m->monsterAnimator->setTrigger("hit");
    }
}

eng::AudioClip MonsterTransformManager::attackClip() const {
    const MonsterData* m = currentMonster();
    return m && m->attackAudioClip ? m->attackAudioClip : defaultAttackAudioClip;
}

void MonsterTransformManager::PlayAttackSound() {
    const eng::AudioClip clip = attackClip();
    // The music setting is checked when an attack asks for sound; a routine already running does
    // not check it again.
    if (!clip || !attackAudioSource || !QuellarySingleton::musicOn(world())) {
        return;
    }
    // A burst of attacks plays one sound after another, never on top of each other.
    if (isRoutineRunning(attackAudioCoroutine)) {
        // A flag, not a counter: three attacks during a 0.5-second clip lead to one more play when
        // it ends, unless shooting goes on.
        attackAudioQueued = true;
        return;
    }
    attackAudioCoroutine = startRoutine(&MonsterTransformManager::attackSoundRoutine, attackAudioSource, clip);
}

eng::Routine MonsterTransformManager::attackSoundRoutine(eng::Ref<eng::AudioSource> source,
                                                         eng::AudioClip clip) {
    attackAudioQueued = false;
    while (clip && source) {
        source->setClip(clip);
        source->play();
        // The floor of 0.01 seconds keeps a zero-length clip from looping with a zero wait.
        co_await eng::waitSeconds(std::max(clip.length(), 0.01f));
        const bool stillShooting = currentWeaponBehavior && currentWeaponBehavior->shooting;
        if (!attackAudioQueued && !stillShooting) {
            break;
        }
        attackAudioQueued = false;
        // Picked afresh for each round, so a changed clip is heard next and an empty one ends the
        // loop.
        clip = attackClip();
    }
    attackAudioCoroutine = {};
}

// Prefers the monster's own source, then the shared one, and only then one on the model, which is
// added when missing. Null means that neither source is set and there is no model to carry one.
eng::AudioSource* MonsterTransformManager::GetAttackAudioSource() {
    MonsterData* m = currentMonster();
    if (m && m->attackAudioSource) {
        return m->attackAudioSource.get();
    }
    if (attackAudioSource) {
        return attackAudioSource.get();
    }
    if (!m || !m->monsterModel) {
        return nullptr;
    }
    eng::GameObject& model = *m->monsterModel;
    // A cached source on another model would sound from the wrong body, so it is dropped and
    // looked up again.
    if (runtimeAttackAudioSource && &runtimeAttackAudioSource->gameObject() != &model) {
        runtimeAttackAudioSource.reset();
    }
    if (!runtimeAttackAudioSource) {
        eng::AudioSource* source = model.getComponent<eng::AudioSource>();
        if (!source) {
            source = &model.addComponent<eng::AudioSource>();
            source->setPlayOnAwake(false);
            source->setSpatialBlend(1.f); // heard from where the monster is
        }
        runtimeAttackAudioSource = source;
    }
    return runtimeAttackAudioSource.get();
}

void MonsterTransformManager::disableattacklayer() {
    MonsterData* m = currentMonster();
    if (!m || !m->monsterAnimator) {
        return;
    }
    const int layer = m->monsterAnimator->getLayerIndex("Attack hand");
    // A negative index means that this animator has no such layer, so there is no weight to
    // change.
    if (layer >= 0) {
        m->monsterAnimator->setLayerWeight(layer, 0.f);
    }
}
