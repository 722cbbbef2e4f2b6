// The hide-mode round: the timer with its clock and controls, then the round control with its panels, the
// seeker's patrol route and the mode's cues. The timer is created first so that its start, which hides the
// controls, runs before the round control's start shows them to a Human for the countdown.
#include "hideseek/GameplayTimerController.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/CameraControl.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

#include <array>
#include <string>

namespace scenes {

namespace {

// The seeker's patrol route: the corners of a square every environment's yard holds around the spawn.
constexpr float kPatrolHalfSide = 6.f;
constexpr std::array<glm::vec2, 4> kPatrolCorners = {glm::vec2{-1.f, -1.f}, glm::vec2{1.f, -1.f},
                                                     glm::vec2{1.f, 1.f}, glm::vec2{-1.f, 1.f}};
constexpr int kCoinClips = 3;

GameplayTimerController& buildTimer(eng::World& w, const PlayerRig& rig, eng::GameObject& hud) {
    eng::GameObject& obj = place(w, nullptr, "Gameplay Timer");
    auto& timer = obj.addComponent<GameplayTimerController>();
    timer.monsterTransformManager = rig.roles;
    timer.joystickPanel = &placeHidden(w, &hud, "Joystick Panel");
    timer.lookPadPanel = &placeHidden(w, &hud, "Look Pad Panel");
    eng::Text& clock = label(w, hud, "Timer Text");
    timer.timerText = &clock;
    timer.tickTarget = &clock.gameObject().addComponent<eng::RectTransform>();
    timer.tickAudioSource = &quietSource(w, obj, "Tick Audio");
    timer.tickClip = eng::AudioClip("Timer Tick", 0.1f);
    timer.lastcountDownClip = eng::AudioClip("Last Seconds", 5.f);
    timer.roundStartClip = eng::AudioClip("Round Start", 1.f);
    return timer;
}

void buildPatrolPoints(eng::World& w, QuellarySingleton& round) {
    eng::GameObject& route = place(w, nullptr, "Patrol Points");
    for (std::size_t i = 0; i < kPatrolCorners.size(); ++i) {
        const glm::vec2 c = kPatrolCorners[i] * kPatrolHalfSide;
        round.patrolPoints.emplace_back(
            &place(w, &route, "Patrol Point " + std::to_string(i), {c.x, 0.f, c.y}));
    }
}

void buildCues(eng::World& w, eng::GameObject& obj, QuellarySingleton& round) {
    round.doorAudioSource = &quietSource(w, obj, "Door Audio");
    round.doorOpenClip = eng::AudioClip("Door Open", 1.2f);
    round.keyPickupClip = eng::AudioClip("Key Pickup", 0.6f);
    round.uiAudioSource = &quietSource(w, obj, "UI Audio");
    for (int i = 0; i < kCoinClips; ++i) {
        round.coinPickupClip.emplace_back("Coin Pickup " + std::to_string(i + 1), 0.3f);
    }
    round.winAudioClip = eng::AudioClip("Win", 2.f);
}

} // namespace

GameplayTimerController& buildRound(eng::World& w, const PlayerRig& rig, eng::GameObject& hud) {
    GameplayTimerController& timer = buildTimer(w, rig, hud);
    eng::GameObject& obj = place(w, nullptr, "Quellary Singleton");
    auto& round = obj.addComponent<QuellarySingleton>();
    timer.quellarySingleton = &round;
    round.gameplayTimerController = &timer;
    eng::Canvas& indicators = canvas(w, "Indicator Canvas", 2);
    indicators.setEnabled(false);
    round.indicatorCanvas = &indicators;
    round.choicePanel = &placeHidden(w, &hud, "Choice Panel");
    round.killAllMonsterPanel = &placeHidden(w, &hud, "Kill All Monster Panel");
    buildPatrolPoints(w, round);
    buildCues(w, obj, round);
    return timer;
}

} // namespace scenes
