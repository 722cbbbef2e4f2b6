#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"

#include <vector>

namespace eng {
class Button;
class RectTransform;
class Text;
} // namespace eng

// The level-end reward gauge: a pointer sweeps to and fro along a track of multiplier segments. Collect
// stops it and, once a rewarded ad pays, pays the base reward times the multiplier under the pointer; no
// thanks pays the base reward. Either road raises RewardConfirmed once per run.
class RewardGaugeController : public eng::Component {
    ENG_CLASS(RewardGaugeController, eng::Component)

    struct GaugeSegment {
        float multiplier = 2.f;
        eng::Ref<eng::RectTransform> area;
        eng::Ref<eng::Text> labelText;
    };
    // A segment's extent on the track in world x.
    struct SegmentBound {
        std::size_t segment;
        float minX;
        float maxX;
    };

    eng::Ref<eng::RectTransform> trackRect;
    eng::Ref<eng::RectTransform> pointerRect;
    float pointerSpeed = 450.f; // world units per second of game time
    bool autoStartOnEnable = false;
    std::vector<GaugeSegment> segments; // in priority order: the first one under the pointer counts
    eng::Ref<eng::Text> movingMultiplierText;
    eng::Ref<eng::Text> movingRewardText;
    eng::Ref<eng::Text> collectButtonLabel;
    eng::Ref<eng::Text> baseRewardLabel;
    eng::Ref<eng::Button> collectButton;
    eng::Event<int, float> RewardConfirmed; // payout (rounded), multiplier (at least 1)
    eng::SceneEvent<> onRewardCollectied;
    eng::SceneEvent<> onNothanks;

    std::vector<SegmentBound> segmentBounds;
    float trackMinX = 0.f;
    float trackMaxX = 0.f;
    float direction = 1.f;
    bool isRunning = false;
    bool resultFinalized = false;
    int currentSegment = -1; // index into segments; -1: the pointer is over none
    int baseReward = 0;

    void awake() override;
    void onEnable() override;
    void update() override;

    void Begin(int reward);
    void StopGaugeAndApply();
    void CollectBaseReward();
    // Pays the base reward and ends the run without the no-thanks event; false when the run has paid out.
    bool SettleAtBase();

    // The multiplier under the pointer (at least 1) and what it pays on the base reward.
    float CurrentMultiplier() const;
    int PayoutFor(float multiplier) const;
    // "x2", "x1.5": at most one decimal.
    static std::string multiplierText(float multiplier);

    static void bindMethods(eng::MethodTable<RewardGaugeController>& t);

private:
    void cacheBounds();
    int segmentAt(float x) const;
    void refreshMovingLabels();
    void rewardStep();
    void payOut(float multiplier);

    float fixedMultiplier_ = 1.f;
};
