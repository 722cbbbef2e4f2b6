/*
 * Runs a pointer back and forth over a track of multiplier segments and settles the reward once
 * per round. Begin measures the track, resets the round and starts the motion; update moves the
 * pointer and refreshes the labels when the segment changes. The round ends either through
 * StopGaugeAndApply, which freezes the multiplier and waits for the rewarded video, or through
 * SettleAtBase at a multiplier of 1. Both meet in payOut, and resultFinalized keeps a second
 * settlement out until the next Begin.
 */
#include "ui/RewardGaugeController.h"

#include "flow/GameStat.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/NumberFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/LevelProgress.h"
#include "ui/RewardedAdSeam.h"

#include <algorithm>
#include <string>

namespace {

constexpr glm::vec2 kLeftMiddle{0.f, 0.5f};
constexpr glm::vec2 kRightMiddle{1.f, 0.5f};

// The smaller and the larger world x of a rectangle's left-middle and right-middle points.
std::pair<float, float> extentX(const eng::RectTransform& rect) {
    const float a = rect.worldPoint(kLeftMiddle).x;
    const float b = rect.worldPoint(kRightMiddle).x;
    // Sorting lets a mirrored rectangle work and keeps the low bound from exceeding the high one,
    // which std::clamp in update requires.
    return {std::min(a, b), std::max(a, b)};
}

void setText(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (label) {
        label->text = text;
    }
}

} // namespace

void RewardGaugeController::bindMethods(eng::MethodTable<RewardGaugeController>& t) {
    ENG_BIND(t, Begin);
    ENG_BIND(t, StopGaugeAndApply);
    ENG_BIND(t, CollectBaseReward);
}

std::string RewardGaugeController::multiplierText(float multiplier) {
    return "x" + eng::format::number(multiplier, "0.#");
}

void RewardGaugeController::awake() {
    cacheBounds();
}

void RewardGaugeController::onEnable() {
    if (autoStartOnEnable && baseReward > 0) {
        Begin(baseReward);
    }
}

// Bounds are world positions taken at this moment, so a track that moves or resizes later needs
// another call. Begin makes one for each round.
void RewardGaugeController::cacheBounds() {
    segmentBounds.clear();
    if (!trackRect) {
        return;
    }
    std::tie(trackMinX, trackMaxX) = extentX(*trackRect);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const GaugeSegment& seg = segments[i];
        if (!seg.area) {
            continue;
        }
        const auto [minX, maxX] = extentX(*seg.area);
        setText(seg.labelText, multiplierText(seg.multiplier));
        // The segment's own index is stored, since skipped segments make positions in
        // segmentBounds differ from those in segments.
        segmentBounds.push_back({i, minX, maxX});
    }
}

void RewardGaugeController::Begin(int reward) {
    resultFinalized = false;
    // A negative reward counts as 0.
    baseReward = std::max(reward, 0);
    cacheBounds();
    if (!trackRect) {
        eng::logWarningF(
            "RewardGaugeController on '{}': no trackRect; the pointer stays and the multiplier is 1", name());
    }
    if (pointerRect && trackRect) {
        eng::Transform& t = pointerRect->transform();
        const glm::vec3 p = t.position();
        t.setPosition({trackMinX, p.y, p.z});
    }
    direction = 1.f;
    isRunning = true;
    currentSegment = pointerRect ? segmentAt(pointerRect->transform().position().x) : -1;
    refreshMovingLabels();
    setText(collectButtonLabel, "COLLECT");
    setText(baseRewardLabel, "No Thanks " + std::to_string(baseReward));
    if (collectButton) {
        collectButton->setInteractable(true);
    }
}

void RewardGaugeController::update() {
    if (!isRunning || !pointerRect || !trackRect) {
        return;
    }
    eng::Transform& t = pointerRect->transform();
    const glm::vec3 p = t.position();
    float x = p.x + direction * pointerSpeed * world().time().deltaTime();
    // Reaching or passing an end turns the pointer round. On a track from 0 to 100, x 98 at speed
    // 200 with a 0.02 s frame gives 102, which becomes 100 with the direction now -1.
    if (!(x > trackMinX && x < trackMaxX)) {
        direction = -direction;
        x = std::clamp(x, trackMinX, trackMaxX);
    }
    t.setPosition({x, p.y, p.z});
    const int now = segmentAt(x);
    if (now != currentSegment) {
        currentSegment = now;
        refreshMovingLabels();
    }
}

int RewardGaugeController::segmentAt(float x) const {
    for (const SegmentBound& b : segmentBounds) {
        // Both edges count as inside, so on a shared edge the earlier segment wins. A gap between
        // segments gives -1, which pays a multiplier of 1.
        if (b.minX <= x && x <= b.maxX) {
            return static_cast<int>(b.segment);
        }
    }
    return -1;
}

float RewardGaugeController::CurrentMultiplier() const {
    if (currentSegment < 0 || currentSegment >= static_cast<int>(segments.size())) {
        return 1.f;
    }
    // A segment set below 1 still pays at least the base reward.
    return std::max(segments[static_cast<std::size_t>(currentSegment)].multiplier, 1.f);
}

int RewardGaugeController::PayoutFor(float multiplier) const {
    // A base reward of 50 at 2.5 pays 125.
    return eng::math::roundToInt(std::max(multiplier, 1.f) * static_cast<float>(baseReward));
}

void RewardGaugeController::refreshMovingLabels() {
    const float multiplier = CurrentMultiplier();
    setText(movingMultiplierText, multiplierText(multiplier));
    setText(movingRewardText, "+" + std::to_string(PayoutFor(multiplier)));
}

void RewardGaugeController::StopGaugeAndApply() {
    if (resultFinalized) {
        return;
    }
    // Fixed before the video is shown, so the payout uses the segment the pointer stopped on. The
    // round is not final yet: the base reward can still be taken until the callback runs.
    fixedMultiplier_ = CurrentMultiplier();
    isRunning = false;
    // The callback may come after the gauge is gone; the reference then reads empty and nothing is
    // paid.
    const eng::Ref<RewardGaugeController> self(this);
    ui::showRewardedVideo(world(), [self] {
        if (RewardGaugeController* gauge = self.get()) {
            gauge->rewardStep();
        }
    });
}

void RewardGaugeController::rewardStep() {
    // Checked again because the round may have been settled at base while the video was up.
    if (resultFinalized) {
        return;
    }
    ui::recordLevelWon(world());
    if (GameStat* flow = GameStat::instance.get()) {
        flow->ShowLevelExit(flow->FakeLoadingGame);
    }
    payOut(fixedMultiplier_);
    onRewardCollectied.invoke();
}

void RewardGaugeController::CollectBaseReward() {
    // A repeated press settles nothing, so onNothanks fires at most once per round.
    if (SettleAtBase()) {
        onNothanks.invoke();
    }
}

// Returns true only when this call settled the round, so a caller can tell it from one already
// paid.
bool RewardGaugeController::SettleAtBase() {
    if (resultFinalized) {
        return false;
    }
    payOut(1.f);
    return true;
}

void RewardGaugeController::payOut(float multiplier) {
    isRunning = false;
    // Set before RewardConfirmed is raised, so a listener that calls back into the gauge cannot
    // settle the same round twice.
    resultFinalized = true;
    if (collectButton) {
        collectButton->setInteractable(false);
    }
    const float used = std::max(multiplier, 1.f);
    // The amount is handed to listeners; nothing is added to the store here.
    RewardConfirmed.raise(PayoutFor(used), used);
}
