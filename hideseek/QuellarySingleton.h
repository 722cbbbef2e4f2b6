#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

#include <vector>

namespace eng {
class AudioSource;
class Canvas;
} // namespace eng

class GameplayTimerController;

// The hide-mode round control of a level scene: the two play gates the mode's actors obey (room NPCs and the
// round timer read GameplayStarted, the AI seeker GameplayStartSeeker), the time lock that holds the time
// scale at 0 before the round starts and after play stops, the start of play and the mode's sound cues.
class QuellarySingleton : public eng::Component {
    ENG_CLASS(QuellarySingleton, eng::Component)

    // Set when a round control is created, never cleared: reads empty once that one is gone.
    static inline eng::Ref<QuellarySingleton> instance;

    // --- gates and time lock
    bool GameplayStarted = false;
    bool GameplayStartSeeker = false;
    bool lockTimeScaleAtStart = true; // lock at creation, and lock again when play stops
    bool holdPauseWhileLocked = true; // while locked, put the time scale back to 0 every frame
    bool _timeLocked = false;

    // --- scene references
    std::vector<eng::Ref<eng::GameObject>> patrolPoints; // the AI seeker's patrol route
    eng::Ref<GameplayTimerController> gameplayTimerController;
    eng::Ref<eng::GameObject> PlayerScr; // the player body's object, taken from the level flow at start
    eng::Ref<eng::Canvas> indicatorCanvas;
    eng::Ref<eng::GameObject> killAllMonsterPanel;
    eng::Ref<eng::GameObject> choicePanel;

    // --- cues
    eng::Ref<eng::AudioSource> doorAudioSource; // door and key cues
    eng::AudioClip doorOpenClip;
    eng::AudioClip keyPickupClip;
    eng::Ref<eng::AudioSource> uiAudioSource; // coin and win cues
    std::vector<eng::AudioClip> coinPickupClip;
    int _lastCoinIndex = -1;
    eng::AudioClip winAudioClip;

    // --- life cycle
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void writeState(eng::StateWriter& out) const override; // in RoundState.cpp

    // --- play
    void startingGame();
    void startAi() { startPlay(); }
    void startAiFromQuellarySignlton() { startPlay(); }
    void StartGameplayAfterDelay() { startPlay(); }
    // Closes the gate at once and opens it after delaySeconds of game time (at once for 0 or less).
    void StartGameplayAfterDelay(float delaySeconds);
    // Closes the gate, waits minDelay seconds of game time, then opens it once the player is known or after
    // maxWait seconds of real time. Three arguments, so code only: scene wiring cannot call it by name.
    void StartGameplayWhenReady(float minDelay, float maxWait, bool requirePlayer);
    void StopGameplay();
    void BeginGame() {}

    // --- time lock
    void StopTime();
    void ReleaseTimeLock(bool resumeTime);

    // --- cues
    void PlayCoinPickup();
    void PlayDoorOpen();
    void PlayKeyPickup();
    void PlayWinAudio();

    // The sound gate: "Music" reads "MusicOn" (a missing key counts as on).
    static bool musicOn(eng::World& world);

    static void bindMethods(eng::MethodTable<QuellarySingleton>& t);

private:
    void lockTime();
    void holdLock();
    // Gate open, lock off, time running.
    void startPlay();
    void playGated(const eng::Ref<eng::AudioSource>& source, const eng::AudioClip& clip);
    int pickCoinClip();
    void warnMissingReferences() const;
    eng::Routine startAfterDelay(float delaySeconds);
    eng::Routine startWhenReady(float minDelay, float maxWait, bool requirePlayer);
};
