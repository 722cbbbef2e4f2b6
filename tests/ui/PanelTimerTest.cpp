/*
 * Checks when the panel timer asks for an interstitial, by counting one exact log line at chosen
 * moments of game time. Remote values and the ad manager have to exist before the timer starts,
 * because it takes its delays at that point. Each timed test then runs one frame and stores the
 * clock in `started`, the zero point for runTo.
 */
#include "ui/PanelTimer.h"
#include "tests/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Compared with whole log lines, so it must stay identical to the text logged for a request.
constexpr const char* kRequest = "Inters AppLovin Show Call";

class PanelTimerTest : public ads_test::AdsTest {
protected:
    // Delays are set while the object is inactive, so they count as scene values that start-up may
    // replace.
    PanelTimer& timer(float first = 80.0f, float second = 120.0f) {
        auto& obj = world.createObject("Panel Timer");
        obj.setActive(false);
        auto& t = obj.addComponent<PanelTimer>();
        t.panel1Delay = first;
        t.panel2Delay = second;
        obj.setActive(true);
        return t;
    }
    long requests() const {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [](const auto& l) { return l.text == kRequest; });
    }
    // Runs until `at` seconds after the timer's first frame.
    void runTo(double at) { world.step(at - (world.time().time() - started)); }

    double started = 0.0;
};

// The remote 80 and 120 replace the scene's 5 and 5. Each cycle adds 2 s before its first delay:
// requests come at 82, 202 (82 + 120), 284 (202 + 82) and 404. The marks sit 0.1 s either side.
TEST_F(PanelTimerTest, RemoteDelaysGiveTwoRequestsPerCycle) {
    remoteValues({{"InGameADTime", 80.0}, {"InGameAD2Time", 120.0}, {"AdInter", true}});
    makeManager();
    PanelTimer& t = timer(5.0f, 5.0f);
    world.frame();
    started = world.time().time();
    EXPECT_FLOAT_EQ(t.panel1Delay, 80.0f);
    EXPECT_FLOAT_EQ(t.panel2Delay, 120.0f);
    const std::pair<double, long> marks[] = {{81.9, 0},  {82.1, 1},  {201.9, 1}, {202.1, 2},
                                             {283.9, 2}, {284.1, 3}, {403.9, 3}, {404.1, 4}};
    for (const auto& [at, count] : marks) {
        runTo(at);
        EXPECT_EQ(requests(), count) << "at " << at;
    }
}

// The first request is due at 10 + 2 = 12 s of game time. The 30 s step at time scale 0 does not
// move that clock, so runTo(12.1) still has 7.1 s to run.
TEST_F(PanelTimerTest, DelaysAreReadOnceAndPausedTimeHoldsTheLoop) {
    remoteValues({{"InGameADTime", 10.0}, {"InGameAD2Time", 10.0}, {"AdInter", true}});
    makeManager();
    timer();
    world.frame();
    started = world.time().time();
    remote->InGameADTime = 1000.0f; // later remote changes do not reach the running loop
    runTo(5.0);
    world.time().setTimeScale(0.0f);
    world.step(30.0);
    EXPECT_EQ(requests(), 0) << "held while paused";
    world.time().setTimeScale(1.0f);
    runTo(12.1);
    EXPECT_EQ(requests(), 1);
}

// Remote settings are present but no ad manager is, and that alone keeps the scene's delays of 1
// s. Ten seconds would be enough for several requests.
TEST_F(PanelTimerTest, WithoutAnAdManagerTheSceneValuesStayAndNothingIsAsked) {
    auto& obj = world.createObject("Remote");
    obj.addComponent<RemoteConfigurationSetting>();
    PanelTimer& t = timer(1.0f, 1.0f);
    world.step(10.0);
    EXPECT_FLOAT_EQ(t.panel1Delay, 1.0f);
    EXPECT_FLOAT_EQ(t.panel2Delay, 1.0f);
    EXPECT_EQ(requests(), 0);
}

} // namespace
