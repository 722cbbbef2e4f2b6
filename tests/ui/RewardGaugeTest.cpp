// The reward gauge: the multiplier under the pointer and its rounded payout, segment order and gaps, the
// pointer's turn at the track's end, the collect road through a rewarded ad and the no-thanks road, each
// paying once per run.
#include "flow/PrefKeys.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "ui/RewardGaugeController.h"
#include "ui/RewardedAdSeam.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A track 500 wide centred on x = 0 (-250 .. 250), segments given as (centre x, width, multiplier).
struct SegmentLayout {
    float x;
    float width;
    float multiplier;
};

// Builds a gauge with its labels, buttons and listeners and records what it reports: payouts with
// their multipliers, presses of no thanks, collected rewards and requests for an ad. The size of
// `paid` tells how often a run has paid.
class RewardGauge : public testing_support::WorldTest {
protected:
    void build(const std::vector<SegmentLayout>& layouts) {
        eng::GameObject& obj = world.createObject("Gauge");
        // The gauge stays inactive until its references and listeners are set, so it cannot start
        // on a half-built tree.
        obj.setActive(false);
        gauge = &obj.addComponent<RewardGaugeController>();
        gauge->trackRect = &rect(world.createObject("Track", &obj), 500.f, 0.f);
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            eng::GameObject& seg = world.createObject("Segment " + std::to_string(i), &obj);
            RewardGaugeController::GaugeSegment s;
            s.multiplier = layouts[i].multiplier;
            s.area = &rect(seg, layouts[i].width, layouts[i].x);
            s.labelText = &seg.addComponent<eng::Text>();
            // The list keeps the order of the layouts, and that order decides which segment wins
            // where two overlap.
            gauge->segments.push_back(s);
        }
        gauge->pointerRect = &rect(world.createObject("Pointer", &obj), 4.f, 0.f);
        gauge->movingMultiplierText =
            &world.createObject("Moving Multiplier", &obj).addComponent<eng::Text>();
        gauge->movingRewardText = &world.createObject("Moving Reward", &obj).addComponent<eng::Text>();
        gauge->collectButtonLabel = &world.createObject("Collect Label", &obj).addComponent<eng::Text>();
        gauge->baseRewardLabel = &world.createObject("No Thanks Label", &obj).addComponent<eng::Text>();
        gauge->collectButton = &world.createObject("Collect", &obj).addComponent<eng::Button>();
        gauge->RewardConfirmed.add(
            [this](int payout, float multiplier) { paid.emplace_back(payout, multiplier); });
        gauge->onNothanks.addListener([this] { ++noThanks; });
        gauge->onRewardCollectied.addListener([this] { ++collected; });
        obj.setActive(true);
    }
    static eng::RectTransform& rect(eng::GameObject& obj, float width, float x) {
        auto& r = obj.addComponent<eng::RectTransform>();
        r.setSizeDelta({width, 40.f});
        r.setAnchoredPosition({x, 0.f});
        return r;
    }
    // Puts the pointer at x and lets one frame find the segment under it, the pointer standing still.
    void pointAt(float x) {
        // Begin puts the pointer back at the left end, so this helper has to be called after it.
        // The speed stays 0 afterwards, which means that later frames in the same test do not move
        // the pointer either.
        gauge->pointerSpeed = 0.f;
        eng::Transform& t = gauge->pointerRect->transform();
        t.setPosition({x, t.position().y, t.position().z});
        world.frame();
    }
    // Rewarded videos are asked for through a road that keeps the reward for the test to pay.
    void adsAvailable() {
        ui::setRewardedAdRoad([this](eng::World&, std::function<void()> onReward) {
            ++adsAsked;
            // The reward is kept and not run, so a test can pay it late, twice or not at all.
            // Returning true reports the request as accepted.
            pendingReward = std::move(onReward);
            return true;
        });
    }
    std::string text(const eng::Ref<eng::Text>& t) const { return t->text; }

    RewardGaugeController* gauge = nullptr;
    std::vector<std::pair<int, float>> paid;
    int noThanks = 0;
    int collected = 0;
    int adsAsked = 0;
    std::function<void()> pendingReward;
};

TEST_F(RewardGauge, TheMovingLabelsShowTheMultiplierUnderThePointerAndItsRoundedPayout) {
    const struct {
        int base;
        float multiplier;
        const char* multiplierText;
        const char* rewardText;
        const char* segmentLabel;
    } cases[] = {
        {150, 2.f, "x2", "+300", "x2"},
        {25, 1.5f, "x1.5", "+38", "x1.5"}, // 37.5: the even neighbour
        {5, 2.5f, "x2.5", "+12", "x2.5"},  // 12.5: the even neighbour
        {150, 0.5f, "x1", "+150", "x0.5"}, // below 1 pays as 1
    };
    build({{0.f, 100.f, 1.f}});
    for (const auto& c : cases) {
        // One gauge serves the four cases: the multiplier is replaced first, then Begin opens a
        // new run with the new base. In the last case the segment keeps its own label, x0.5, while
        // the moving label shows the x1 that is really used for the payout.
        gauge->segments[0].multiplier = c.multiplier;
        gauge->Begin(c.base);
        pointAt(0.f);
        EXPECT_EQ(text(gauge->movingMultiplierText), c.multiplierText) << c.base << " x " << c.multiplier;
        EXPECT_EQ(text(gauge->movingRewardText), c.rewardText) << c.base << " x " << c.multiplier;
        EXPECT_EQ(text(gauge->segments[0].labelText), c.segmentLabel);
    }
}

TEST_F(RewardGauge, BetweenSegmentsThePayoutIsTheBaseAndOverlapsGoToTheEarlierSegment) {
    // The segments cover -150 to -50, -110 to -10 and 175 to 225. So 100 lies in none of them, -80
    // in the first two and -30 in the second alone.
    build({{-100.f, 100.f, 3.f}, {-60.f, 100.f, 5.f}, {200.f, 50.f, 2.f}});
    gauge->Begin(150);
    // Both button labels are read before a frame has run, so Begin itself must write them.
    EXPECT_EQ(text(gauge->collectButtonLabel), "COLLECT");
    EXPECT_EQ(text(gauge->baseRewardLabel), "No Thanks 150");
    pointAt(100.f);
    EXPECT_EQ(text(gauge->movingMultiplierText), "x1");
    EXPECT_EQ(text(gauge->movingRewardText), "+150");
    pointAt(-80.f);
    EXPECT_EQ(text(gauge->movingMultiplierText), "x3") << "both hold -80: the first listed wins";
    pointAt(-30.f);
    EXPECT_EQ(text(gauge->movingMultiplierText), "x5");
}

TEST_F(RewardGauge, ThePointerStartsAtTheLeftAndTurnsBackOnReachingEitherEnd) {
    // The turn depends on the track alone, so no segments are needed. With the pointer's speed at
    // 0 its position decides the direction, not the size of a step.
    build({});
    gauge->Begin(10);
    EXPECT_FLOAT_EQ(gauge->pointerRect->transform().position().x, -250.f);
    // One unit short of the right end the direction must still be 1. The checks after this one
    // then flip it at the right end and back at the left.
    pointAt(gauge->trackMaxX - 1.f);
    EXPECT_EQ(gauge->direction, 1.f) << "inside the track it sweeps on";
    // Standing exactly on an end counts as reaching it.
    pointAt(gauge->trackMaxX);
    EXPECT_EQ(gauge->direction, -1.f);
    pointAt(gauge->trackMinX);
    EXPECT_EQ(gauge->direction, 1.f);
}

// Collecting with no ad to show stops the pointer but must not use up the run: nothing is paid and
// the button stays usable, so the base reward can still be taken.
TEST_F(RewardGauge, CollectWhileOfflineStopsThePointerPaysNothingAndNoThanksThenPaysTheBase) {
    build({{0.f, 100.f, 2.f}});
    gauge->Begin(150);
    pointAt(0.f);
    gauge->StopGaugeAndApply();
    EXPECT_FALSE(gauge->isRunning);
    EXPECT_TRUE(paid.empty());
    EXPECT_TRUE(gauge->collectButton->interactable());

    gauge->CollectBaseReward();
    // The second no thanks and the collect after it must both be ignored, as the first call has
    // paid and closed the run. The no-thanks event also fires just once.
    gauge->CollectBaseReward();
    gauge->StopGaugeAndApply();
    ASSERT_EQ(paid.size(), 1u);
    // The base is paid at multiplier 1 although the pointer stood on the x2 segment.
    EXPECT_EQ(paid[0], std::make_pair(150, 1.f));
    EXPECT_EQ(noThanks, 1);
    EXPECT_FALSE(gauge->collectButton->interactable());
}

TEST_F(RewardGauge, OfflineNoAdIsAskedForEvenWithAnAdRoad) {
    adsAvailable();
    // The road set up above would accept the request, so a count of 0 requests shows that
    // reachability is checked before the road is tried.
    world.system<eng::Device>().setReachability(eng::Reachability::NotReachable);
    build({{0.f, 100.f, 2.f}});
    gauge->Begin(150);
    gauge->StopGaugeAndApply();
    EXPECT_EQ(adsAsked, 0);
    EXPECT_FALSE(gauge->isRunning);
    EXPECT_TRUE(paid.empty());
}

TEST_F(RewardGauge, ARewardedAdPaysTheMultipliedRewardOnceAndWritesTheProgress) {
    adsAvailable();
    build({{0.f, 100.f, 2.f}});
    // A stored level of 4 makes the progress visible: the reward moves it to 5, and a second write
    // would show as 6.
    world.store().setInt(keys::Level, 4);
    gauge->Begin(150);
    pointAt(0.f);
    gauge->StopGaugeAndApply();
    EXPECT_EQ(adsAsked, 1);
    EXPECT_TRUE(paid.empty()) << "nothing before the network reports the reward";
    // Calling an empty std::function throws, so the test stops here if the gauge handed over no
    // reward.
    ASSERT_TRUE(pendingReward);
    pendingReward();
    ASSERT_EQ(paid.size(), 1u);
    // 150 x 2 = 300. The multiplier is reported along with the amount.
    EXPECT_EQ(paid[0], std::make_pair(300, 2.f));
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(world.store().getInt(keys::Level, 0), 5);
    EXPECT_EQ(world.store().getInt(keys::ModePanel, 0), 1);
    // A reward reported twice, and then a no thanks, must leave both the payout and the stored
    // level as they are. The gauge therefore has to remember that this run has paid.
    pendingReward();
    gauge->CollectBaseReward();
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_EQ(world.store().getInt(keys::Level, 0), 5);
}

TEST_F(RewardGauge, ALateRewardAfterNoThanksPaysNothingAndWritesNothing) {
    adsAvailable();
    build({{0.f, 100.f, 2.f}});
    gauge->Begin(150);
    gauge->StopGaugeAndApply();
    // The player takes the base while the ad's reward is still open, which closes the run. The
    // reward that arrives afterwards finds it paid and must do nothing.
    gauge->CollectBaseReward();
    pendingReward();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].first, 150);
    EXPECT_EQ(collected, 0);
    // The key is missing altogether, so the no-thanks road does not write the level either:
    // progress is stored only with a collected ad reward.
    EXPECT_FALSE(world.store().hasKey(keys::Level));
}

TEST_F(RewardGauge, ANegativeBaseStartsAtZero) {
    build({});
    // The base is raised to 0 before the labels are written, so neither of them shows a minus
    // sign. No frame has run yet, which means Begin also fills the moving reward label.
    gauge->Begin(-10);
    EXPECT_EQ(gauge->baseReward, 0);
    EXPECT_EQ(text(gauge->movingRewardText), "+0");
    EXPECT_EQ(text(gauge->baseRewardLabel), "No Thanks 0");
}

} // namespace
