/*
 * Turns the trigger contacts of the player's body into level progress by dispatching on the tag of
 * the object touched. Coins and doors are handled on the spot, while a task runs through a
 * callback: entering starts the fill meter, and a full meter comes back to complete the task. Two
 * conditions lead to the win: the isntered flag set on entering a task, and a winning door enabled
 * when the task completes. The level's singletons are looked up at each use and tested for null,
 * so a scene lacking one skips just that step.
 */
#include "hideseek/AutoDetection.h"

#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "flow/LevelSceneContext.h"
#include "flow/PrefKeys.h"
#include "hideseek/GameplayTimerController.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/TweenAnimation.h"
#include "platform/time/TweenSystem.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "ui/CoinKeyUIManager.h"
#include "ui/FillImageManager.h"

namespace {

// Null when there is no GameStat or its PlayerScr is unset, so callers must test the result.
FPSPlayer* playerBody() {
    GameStat* flow = GameStat::instance.get();
    return flow ? flow->PlayerScr.get() : nullptr;
}

} // namespace

void AutoDetection::bindMethods(eng::MethodTable<AutoDetection>& t) {
    ENG_BIND(t, TurnOnPlayerDoor);
}

void AutoDetection::onEnable() {
    // A meter wired in the scene is kept. If neither it nor the singleton exists yet, the field
    // stays null until a later enable, and a task entered meanwhile starts no fill.
    if (!fillImageManager && FillImageManager::instance) {
        fillImageManager = FillImageManager::instance;
    }
}

void AutoDetection::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& obj = other.gameObject();
    if (obj.compareTag(tags::Coin)) {
        pickCoin(obj);
    }
    if (obj.compareTag(tags::Door)) {
        openDoor(other);
    }
    if (obj.compareTag(tags::Mission)) {
        enterTask();
    }
    // Touching the winning door before any task was entered does nothing; the player has to enter
    // its trigger again afterwards.
    if (obj.compareTag(tags::WinDoor) && isntered) {
        win(obj);
    }
}

void AutoDetection::onTriggerExit(eng::Collider& other) {
    (void)other;
    // The collider left is not examined, so leaving any trigger cancels the fill. isntered stays
    // set.
    if (fillImageManager) {
        fillImageManager->CancelFill();
    }
}

// ---------------------------------------------------------------- coins and doors

void AutoDetection::pickCoin(eng::GameObject& coin) {
    coin.setActive(false);
    if (QuellarySingleton* round = QuellarySingleton::instance.get()) {
        round->PlayCoinPickup();
    }
    eng::KeyValueStore& store = world().store();
    store.add(keys::Coins, kCoinsPerPickup);
    // Saved at each pickup, so the coins do not depend on a later save.
    store.save();
    // Off, then on again a moment later, so the effects play from their start.
    setActiveIfSet(particleEffect, false);
    setActiveIfSet(coinParticleEffect, false);
    // The delayed call captures these copies instead of this, so it reads no member when it runs.
    const eng::Ref<eng::GameObject> effect = particleEffect;
    const eng::Ref<eng::GameObject> coinEffect = coinParticleEffect;
    world()
        .system<eng::TweenSystem>()
        .delayedCall(kCoinEffectRestart,
                     [effect, coinEffect] {
                         setActiveIfSet(effect, true);
                         setActiveIfSet(coinEffect, true);
                     })
        .setUpdate(true)
        .setOwner(eng::Ref<eng::Object>(this));
    if (CoinKeyUIManager* wallet = CoinKeyUIManager::instance.get()) {
        wallet->AddCoins(1);
    }
}

void AutoDetection::openDoor(eng::Collider& door) {
    // With its collider off, the door cannot trigger a second opening.
    door.setEnabled(false);
    if (LevelSceneContext* env = LevelSceneContext::instance.get()) {
        if (eng::TweenAnimation* swing = env->closeDoorAnimation.get()) {
            swing->Play();
        }
    }
    if (QuellarySingleton* round = QuellarySingleton::instance.get()) {
        round->PlayDoorOpen();
    }
}

// ---------------------------------------------------------------- task

void AutoDetection::enterTask() {
    isntered = true;
    playCue(taskStartClip);
    if (!fillImageManager) {
        return;
    }
    // The meter fills over time and may outlast this component, so the callback holds a reference
    // and checks it before use.
    const eng::Ref<AutoDetection> self(this);
    fillImageManager->StartFill(
        [self] {
            if (AutoDetection* detection = self.get()) {
                detection->completeTask();
            }
        },
        false);
}

void AutoDetection::completeTask() {
    // Runs before TaskDone, so currentPlayerTask is read as it stood when the meter filled.
    TurnOnPlayerDoor();
    if (LevelSceneContext* env = LevelSceneContext::instance.get()) {
        env->TaskDone();
    }
    playCue(taskCompleteClip);
}

void AutoDetection::TurnOnPlayerDoor() {
    GameStat* flow = GameStat::instance.get();
    if (MonsterTransformManager* roles = GameStat::roleManager()) {
        roles->TurnOnCurrentHumansKey();
    }
    LevelSceneContext* env = LevelSceneContext::instance.get();
    // flow is only tested here: without a GameStat the winning door stays as it was and the task
    // is not disabled.
    if (env && flow) {
        env->EnableWinningDoor();
        env->DisbaleTask(env->currentPlayerTask);
    }
    FPSPlayer* body = playerBody();
    if (CameraControl* cam = body ? body->CameraControlComponent.get() : nullptr) {
        setActiveIfSet(cam->WeaponCamera, false);
    }
}

void AutoDetection::playCue(const eng::AudioClip& clip) {
    // Task cues follow the music setting, besides needing both a source and a clip.
    if (taskAudioSource && clip && QuellarySingleton::musicOn(world())) {
        taskAudioSource->playOneShot(clip);
    }
}

// ---------------------------------------------------------------- win

void AutoDetection::win(eng::GameObject& winDoor) {
    FPSPlayer* body = playerBody();
    FPSRigidBodyWalker* walker = body ? body->FPSWalkerComponent.get() : nullptr;
    if (eng::Rigidbody* rb = walker ? walker->RigidbodyComponent.get() : nullptr) {
        // A kinematic body ignores forces and gravity, so physics no longer moves the player
        // during the win scene.
        rb->isKinematic = true;
    }
    if (GameStat* flow = GameStat::instance.get()) {
        flow->CelebrationFunction();
        // front() on an empty vector is undefined, hence the test; only the first celebration
        // object is shown.
        if (!flow->CelebrationPrefab.empty()) {
            setActiveIfSet(flow->CelebrationPrefab.front(), true);
        }
    }
    QuellarySingleton* round = QuellarySingleton::instance.get();
    if (GameplayTimerController* timer = round ? round->gameplayTimerController.get() : nullptr) {
        setActiveIfSet(timer->joystickPanel, false);
        setActiveIfSet(timer->lookPadPanel, false);
    }
    if (LevelSceneContext* env = LevelSceneContext::instance.get()) {
        setActiveIfSet(env->winCamera, true);
        setActiveIfSet(env->deathPlayerOnStairs, true);
    }
    if (round) {
        round->PlayWinAudio();
    }
    // Hiding the door last keeps it from triggering another win.
    winDoor.setActive(false);
}
