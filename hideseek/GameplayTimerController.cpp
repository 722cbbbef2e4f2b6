#include "hideseek/GameplayTimerController.h"

#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/time/TweenSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The smallest whole second not below `seconds`; bad values read as 0 and huge ones stop at the int range.
int wholeSecondsUp(float seconds) {
    const double up = std::ceil(static_cast<double>(seconds));
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(up > 0.0)) {
        return 0;
    }
    // The limit is applied in double, which holds the largest int exactly; a float would round it
    // up and the cast could overflow.
    return static_cast<int>(std::min(up, static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

void GameplayTimerController::bindMethods(eng::MethodTable<GameplayTimerController>& t) {
    ENG_BIND(t, StartInitialCountdown);
    ENG_BIND(t, StopRoundTimer);
    ENG_BIND(t, StopAllTimersOnWin);
    ENG_BIND(t, FiveSecondsLeft);
    ENG_BIND(t, UpdateTimerUI);
    ENG_BIND(t, SetControls);
}

std::string GameplayTimerController::clockText(float seconds) {
    const int s = wholeSecondsUp(seconds);
    return eng::format::text("{:02}:{:02}", s / 60, s % 60);
}

// ---------------------------------------------------------------- life cycle

void GameplayTimerController::start() {
    if (!quellarySingleton) {
        eng::logErrorF(
            "GameplayTimerController on '{}': no quellarySingleton; the round counts without a play "
            "gate and releases no seeker",
            name());
    }
    // This must run before StartInitialCountdown, or it would take back the controls a Human gets
    // there.
    SetControls(false);
}

void GameplayTimerController::update() {
    const float dt = world().time().deltaTime();
    if (_runningInitial) {
        _timeLeft = std::max(0.f, _timeLeft - dt);
        UpdateTimerUI(_timeLeft);
        if (_timeLeft <= 0.f) {
            // Cleared before the phase change. The return below then leaves the new round its full
            // time, as this frame's delta is already spent.
            _runningInitial = false;
            countdownComplete();
        }
        return;
    }
    if (!_runningRound) {
        return;
    }
    // A closed gate holds the round where it is, without expiring.
    if (quellarySingleton && !quellarySingleton->GameplayStarted) {
        return;
    }
    roundTick(dt);
}

// ---------------------------------------------------------------- phases

void GameplayTimerController::StartInitialCountdown() {
    _seekerStarted = false;
    _runningInitial = true;
    _runningRound = false;
    // The floor keeps a zero or negative setting from skipping the phase: update still counts down
    // and reaches countdownComplete.
    _timeLeft = std::max(kMinCountdownSeconds, initialCountdownSeconds);
    UpdateTimerUI(_timeLeft);
    // A Human may move during the countdown; a Monster gets the controls only when it ends.
    if (ResolveRole() == PlayerRole::Human) {
        SetControls(true);
    }
}

void GameplayTimerController::countdownComplete() {
    const PlayerRole role = ResolveRole();
    SetControls(true);
    // The only place that lets the AI seeker hunt; not once play has stopped in the countdown (the player
    // died): a dead player is nobody to hunt.
    const bool playing = !quellarySingleton || quellarySingleton->GameplayStarted;
    if (role != PlayerRole::Monster && !_seekerStarted && playing) {
        _seekerStarted = true;
        if (quellarySingleton) {
            quellarySingleton->GameplayStartSeeker = true;
        }
    }
    _runningRound = true;
    _timeLeft = std::max(kMinRoundSeconds, roundDurationSeconds);
    UpdateTimerUI(_timeLeft);
    playOnce(roundStartClip);
}

void GameplayTimerController::roundTick(float dt) {
    const float t = std::max(0.f, _timeLeft - dt);
    if (t <= kLastSecondsCue) {
        lastSecondsCue();
    }
    _timeLeft = t;
    UpdateTimerUI(t);
    if (t <= 0.f) {
        expire();
    }
}

// Once per scene, and only in a round without a seeker (the Monster role).
void GameplayTimerController::lastSecondsCue() {
    if (_seekerStarted || fiveSecondsLeft) {
        return;
    }
    fiveSecondsLeft = true;
    playOnce(lastcountDownClip);
}

void GameplayTimerController::expire() {
    // Cleared first, so the round expires once and listeners already find it stopped.
    _runningRound = false;
    if (stopGameplayOnExpire && quellarySingleton) {
        quellarySingleton->StopGameplay();
        // Play is over: the seeker must not go on hunting once something lets time run again.
        quellarySingleton->GameplayStartSeeker = false;
    }
    // Raised after play has stopped, so listeners see the final gate values.
    OnTimerExpired.invoke();
}

void GameplayTimerController::StopAllTimersOnWin() {
    _runningInitial = false;
    _runningRound = false;
    _timeLeft = 0.f;
    UpdateTimerUI(0.f);
    // Run-time listeners only: the scene's own wiring stays.
    OnTimerExpired.removeAllListeners();
    // The clock reads "00:00" for half a second before the text and the controls go.
    world()
        .system<eng::TweenSystem>()
        .delayedCall(kClearClockDelay,
                     [this] {
                         if (timerText) {
                             timerText->text.clear();
                         }
                         SetControls(false);
                     })
        .setOwner(this);
}

// Plays the cue directly: it neither tests nor sets the fiveSecondsLeft flag.
void GameplayTimerController::FiveSecondsLeft() {
    playOnce(lastcountDownClip);
}

// ---------------------------------------------------------------- clock

void GameplayTimerController::UpdateTimerUI(float value) {
    // Without a label there is no punch or tick either.
    if (!timerText) {
        return;
    }
    const int s = wholeSecondsUp(value);
    timerText->text = clockText(value);
    // Called every frame, but only a changed whole second goes on: 2.9 and 2.1 both read 3, and
    // 2.0 is the next tick. The initial -1 matches no second, so the first call ticks.
    if (s == _lastTickSecond) {
        return;
    }
    _lastTickSecond = s;
    punchTick();
    if (tickAudioSource && tickClip && QuellarySingleton::musicOn(world())) {
        tickAudioSource->playOneShot(tickClip);
    }
}

void GameplayTimerController::punchTick() {
    if (!tickTarget) {
        return;
    }
    eng::Transform& target = tickTarget->transform();
    // Two new seconds in one frame (the countdown's 0, then the round's first second) must not stack punches
    // and leave the label grown: the running one stops at rest first.
    if (tickPunch_.isActive()) {
        tickPunch_.kill();
        target.setLocalScale(tickRestScale_);
    } else {
        // Read only while no punch runs; in the middle of one it would store a swollen scale as
        // the rest size.
        tickRestScale_ = target.localScale();
    }
    const glm::vec3 punch(tickPunchScale - 1.f);
    tickPunch_ = world().system<eng::TweenSystem>().punchScale(target, punch, tickPunchDuration, 0, 0.f);
}

// Unlike the tick, these cues do not depend on the music setting.
void GameplayTimerController::playOnce(const eng::AudioClip& clip) {
    if (tickAudioSource && clip) {
        tickAudioSource->playOneShot(clip);
    }
}

// ---------------------------------------------------------------- role and controls

// Its role manager's level role; without one, the saved role.
PlayerRole GameplayTimerController::ResolveRole() const {
    if (const MonsterTransformManager* roles = monsterTransformManager.get()) {
        return roles->levelRole();
    }
    return savedRole(world().store());
}

void GameplayTimerController::SetControls(bool active) {
    setActiveIfSet(joystickPanel, active);
    setActiveIfSet(lookPadPanel, active);
}
