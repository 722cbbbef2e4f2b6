#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

#include <cstdint>
#include <limits>

namespace eng {
class Image;
class Text;
} // namespace eng

// The revive offer of a level: a five-second countdown in one-second steps of game time, closed by a revive
// (rewarded ad or token), by the scene, or by its end, which runs the level's fail step again. The saved
// revive tokens choose which of its two buttons is shown.
class ReviveScript : public eng::Component {
    ENG_CLASS(ReviveScript, eng::Component)
public:
    static constexpr float kCountdownSeconds = 5.f;
    static constexpr float kRevivedHealth = 100.f;

    // Set when created; read by nothing.
    static inline eng::Ref<ReviveScript> Instance;

    eng::Ref<eng::GameObject> ReviveScreen;
    eng::Ref<eng::Image> RevivalCircle;
    eng::Ref<eng::Text> RevivalTimerText;
    eng::Ref<eng::Text> CountText;
    eng::Ref<eng::GameObject> RevivalRewardedButton;
    eng::Ref<eng::GameObject> RevivalCountButton;
    float Timer = kCountdownSeconds;
    bool isReviveActive = false;
    bool canCountdown = true;

    void awake() override;
    void start() override;
    void update() override;
    void writeState(eng::StateWriter& out) const override;

    void ShowRevivePanel();
    void HideRevivePanel();
    void ReviveButtonWork();
    void StopReviveSequence();
    void DecreaseCounter();
    eng::Routine Countdown();

    static void bindMethods(eng::MethodTable<ReviveScript>& t);

private:
    void showTokenButtons();

    eng::RoutineHandle countdownCoroutine;
    // What the labels last showed, so a frame writes them only when they change.
    int shownSeconds_ = -1;
    int shownTokens_ = -1;
    std::uint64_t readAtRevision_ = std::numeric_limits<std::uint64_t>::max(); // none read yet
};
