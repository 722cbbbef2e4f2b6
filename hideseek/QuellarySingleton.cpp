/*
 * Starts and stops play in a round, holds game time at zero while it is locked, and plays the
 * pickup, door and win sounds. awake() claims the shared instance and may lock time; start() then
 * looks for the player and begins play through startingGame(). The immediate, delayed and
 * wait-for-player starts end in startPlay(), which sets GameplayStarted, drops the lock and
 * restores a time scale of 1. While _timeLocked is set, update() and lateUpdate() put the scale
 * back to 0 if holdPauseWhileLocked allows it.
 */
#include "hideseek/QuellarySingleton.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "hideseek/GameplayTimerController.h"
#include "hideseek/NoRepeatPick.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "player/FPSPlayer.h"

namespace {

const eng::StaticsReset kStaticsReset([] { QuellarySingleton::instance.reset(); });

constexpr int kCoinRedraws = 10; // draws after the first while the pick repeats the last coin clip

} // namespace

void QuellarySingleton::bindMethods(eng::MethodTable<QuellarySingleton>& t) {
    ENG_BIND(t, startingGame);
    ENG_BIND(t, startAi);
    ENG_BIND(t, startAiFromQuellarySignlton);
    // By name the delay comes from the listener's argument; none reads as 0, which starts at once like the
    // form without a delay.
    t.bind("StartGameplayAfterDelay",
           static_cast<void (QuellarySingleton::*)(float)>(&QuellarySingleton::StartGameplayAfterDelay));
    ENG_BIND(t, StopGameplay);
    ENG_BIND(t, BeginGame);
    ENG_BIND(t, StopTime);
    ENG_BIND(t, ReleaseTimeLock);
    ENG_BIND(t, PlayCoinPickup);
    ENG_BIND(t, PlayDoorOpen);
    ENG_BIND(t, PlayKeyPickup);
    ENG_BIND(t, PlayWinAudio);
}

bool QuellarySingleton::musicOn(eng::World& world) {
    // A missing setting counts as on, since the default equals the value compared with; any other
    // stored text counts as off.
    return world.store().getString(keys::Music, keys::MusicOn) == keys::MusicOn;
}

// ---------------------------------------------------------------- life cycle

void QuellarySingleton::awake() {
    // The first instance stays. Returning here keeps a duplicate from locking time or setting the
    // volume.
    if (instance && instance.get() != this) {
        eng::logWarningF("QuellarySingleton: a second round control on '{}' removes itself", name());
        world().destroy(gameObject());
        return;
    }
    instance = this;
    if (lockTimeScaleAtStart) {
        lockTime();
    }
    eng::AudioListener::setVolume(world(), musicOn(world()) ? 1.f : 0.f);
}

void QuellarySingleton::start() {
    if (lockTimeScaleAtStart) {
        lockTime();
    }
    if (GameStat* flow = GameStat::instance.get()) {
        if (FPSPlayer* body = flow->PlayerScr.get()) {
            PlayerScr = &body->gameObject();
        }
    }
    warnMissingReferences();
    // Lifts the lock again through startPlay(), so the lock taken in awake() lasts no longer than
    // this call.
    startingGame();
}

void QuellarySingleton::update() {
    holdLock();
}

// Again after the frame's calls, routines and tweens, so a component that runs later in the frame cannot
// carry a running time scale into the next frame's clocks.
void QuellarySingleton::lateUpdate() {
    holdLock();
}

void QuellarySingleton::warnMissingReferences() const {
    // Only reports: startingGame() tests the timer and skips what is not set.
    if (!gameplayTimerController) {
        eng::logErrorF("QuellarySingleton on '{}': no gameplayTimerController; the round has no timer",
                       name());
    }
    if (!indicatorCanvas || !choicePanel || !killAllMonsterPanel) {
        eng::logWarningF("QuellarySingleton on '{}': indicatorCanvas, choicePanel or killAllMonsterPanel is "
                         "missing; the start of play skips it",
                         name());
    }
}

// ---------------------------------------------------------------- play

void QuellarySingleton::startingGame() {
    if (GameplayTimerController* timer = gameplayTimerController.get()) {
        timer->StartInitialCountdown();
    }
    setActiveIfSet(choicePanel, false);
    startPlay();
    setEnabledIfSet(indicatorCanvas, true);
    setActiveIfSet(killAllMonsterPanel, false);
}

void QuellarySingleton::startPlay() {
    GameplayStarted = true;
    // The lock must go along with the raised scale; if it stayed set, holdLock() could return the
    // scale to 0.
    _timeLocked = false;
    world().time().setTimeScale(1.f);
}

void QuellarySingleton::StartGameplayAfterDelay(float delaySeconds) {
    startRoutine(&QuellarySingleton::startAfterDelay, delaySeconds);
}

eng::Routine QuellarySingleton::startAfterDelay(float delaySeconds) {
    // Play counts as not started during the wait. A delay of zero or less skips the wait
    // altogether.
    GameplayStarted = false;
    if (delaySeconds > 0.f) {
        co_await eng::waitSeconds(delaySeconds);
    }
    startPlay();
}

void QuellarySingleton::StartGameplayWhenReady(float minDelay, float maxWait, bool requirePlayer) {
    startRoutine(&QuellarySingleton::startWhenReady, minDelay, maxWait, requirePlayer);
}

eng::Routine QuellarySingleton::startWhenReady(float minDelay, float maxWait, bool requirePlayer) {
    GameplayStarted = false;
    if (minDelay > 0.f) {
        co_await eng::waitSeconds(minDelay);
    }
    // Waiting for the player counts real time: a held time scale must not stall the start for ever.
    float waited = 0.f;
    // Play starts anyway once maxWait is used up: with maxWait 1 and frames of 0.25 seconds, four
    // passes bring waited to 1 and the loop ends without a player.
    while (requirePlayer && !PlayerScr && waited < maxWait) {
        waited += world().time().unscaledDeltaTime();
        co_await eng::nextFrame();
    }
    startPlay();
}

void QuellarySingleton::StopGameplay() {
    GameplayStarted = false;
    // Time stops only for rounds set up with the lock; otherwise the time scale stays as it is
    // after play ends.
    if (lockTimeScaleAtStart) {
        lockTime();
    }
}

// ---------------------------------------------------------------- time lock

void QuellarySingleton::lockTime() {
    _timeLocked = true;
    world().time().setTimeScale(0.f);
}

void QuellarySingleton::holdLock() {
    // With holdPauseWhileLocked off, a scale changed by other code during a lock is left alone.
    if (_timeLocked && holdPauseWhileLocked && world().time().timeScale() != 0.f) {
        world().time().setTimeScale(0.f);
    }
}

// Works only under a lock, so a call during free play does not freeze the game.
void QuellarySingleton::StopTime() {
    if (_timeLocked) {
        world().time().setTimeScale(0.f);
    }
}

// With resumeTime false the scale keeps its value, so a scale of 0 stays 0 until something else
// raises it.
void QuellarySingleton::ReleaseTimeLock(bool resumeTime) {
    _timeLocked = false;
    if (resumeTime) {
        world().time().setTimeScale(1.f);
    }
}

// ---------------------------------------------------------------- cues

void QuellarySingleton::PlayCoinPickup() {
    // The empty test also serves pickCoinClip(), which needs at least one clip to draw an index
    // for.
    if (!uiAudioSource || coinPickupClip.empty()) {
        return;
    }
    const int index = pickCoinClip();
    // Remembered even with music off, so the no-repeat rule carries on from the last pick.
    _lastCoinIndex = index;
    uiAudioSource->setClip(coinPickupClip[static_cast<std::size_t>(index)]);
    if (musicOn(world())) {
        uiAudioSource->play();
    }
}

// No immediate repeat, within a bounded number of draws.
int QuellarySingleton::pickCoinClip() {
    // A repeat stays possible: with two clips and even draws, the first draw and all ten redraws
    // match the last clip once in 2048 times.
    return pickNoRepeat(world().random(), static_cast<int>(coinPickupClip.size()), _lastCoinIndex,
                        kCoinRedraws);
}

void QuellarySingleton::PlayDoorOpen() {
    playGated(doorAudioSource, doorOpenClip);
}

void QuellarySingleton::PlayKeyPickup() {
    playGated(doorAudioSource, keyPickupClip);
}

void QuellarySingleton::PlayWinAudio() {
    playGated(uiAudioSource, winAudioClip);
}

void QuellarySingleton::playGated(const eng::Ref<eng::AudioSource>& source, const eng::AudioClip& clip) {
    if (!source || !clip || !musicOn(world())) {
        return;
    }
    // The clip goes along with the call, so the code here does not replace the clip that
    // PlayCoinPickup sets on uiAudioSource.
    source->playOneShot(clip);
}
