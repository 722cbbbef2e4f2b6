#pragma once

#include "flow/PlayerRole.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/time/Tween.h"

#include <glm/vec3.hpp>

#include <string>

namespace eng {
class AudioSource;
class RectTransform;
class Text;
} // namespace eng

class MonsterTransformManager;
class QuellarySingleton;

// The hide-mode round clock: a short countdown that opens the level and releases the AI seeker for a Human
// player, then the round itself, shown as "mm:ss" with a punch and a tick on every new second. When the round
// runs out play stops and OnTimerExpired is raised; what a lost round leads to is wired in the scene.
class GameplayTimerController : public eng::Component {
    ENG_CLASS(GameplayTimerController, eng::Component)

    static constexpr float kMinCountdownSeconds = 0.1f;
    static constexpr float kMinRoundSeconds = 1.f;
    static constexpr float kLastSecondsCue = 5.f;
    static constexpr float kClearClockDelay = 0.5f; // after a win, before the clock and controls go

    // --- scene references
    eng::Ref<MonsterTransformManager> monsterTransformManager; // the role; "PREF_ROLE" without it
    eng::Ref<QuellarySingleton> quellarySingleton;             // the round control whose gates this reads
    eng::Ref<eng::GameObject> joystickPanel;
    eng::Ref<eng::GameObject> lookPadPanel;

    // --- round
    float initialCountdownSeconds = 3.f;
    float roundDurationSeconds = 120.f;
    eng::Ref<eng::Text> timerText;
    bool stopGameplayOnExpire = true;
    eng::SceneEvent<> OnTimerExpired;

    // --- ticks
    eng::Ref<eng::RectTransform> tickTarget;
    float tickPunchScale = 1.15f; // the punch is this minus 1 on each axis
    float tickPunchDuration = 0.12f;
    eng::Ref<eng::AudioSource> tickAudioSource;
    eng::AudioClip tickClip;
    eng::AudioClip lastcountDownClip;
    eng::AudioClip roundStartClip;

    // --- state
    int _lastTickSecond = -1;
    float _timeLeft = 0.f;
    bool _runningInitial = false;
    bool _runningRound = false;
    bool _seekerStarted = false;
    bool fiveSecondsLeft = false; // the last-seconds cue has played; stays set

    void start() override;
    void update() override;
    void writeState(eng::StateWriter& out) const override; // in RoundState.cpp

    void StartInitialCountdown();
    void StopRoundTimer() { _runningRound = false; }
    void StopAllTimersOnWin();
    void FiveSecondsLeft();

    // Shows `value` seconds as "mm:ss", rounded up; a new whole second punches and ticks.
    void UpdateTimerUI(float value);
    PlayerRole ResolveRole() const;
    void SetControls(bool active);

    // "mm:ss" of the smallest whole second not below `seconds`; minutes are not capped.
    static std::string clockText(float seconds);

    static void bindMethods(eng::MethodTable<GameplayTimerController>& t);

private:
    void countdownComplete();
    void roundTick(float dt);
    void lastSecondsCue();
    void expire();
    void punchTick();
    void playOnce(const eng::AudioClip& clip);

    eng::Tween tickPunch_;
    glm::vec3 tickRestScale_{1.f};
};
