// The rewarded road: one stored callback, run only when a network reports the reward.
#include "platform/sdk/ServiceQueue.h"
#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

class Rewarded : public AdsTest {
protected:
    void SetUp() override {
        remoteValues({{"AdmobRewarded", true}, {"AdInter", true}});
        makeManager();
    }
    Ads_Manager::RewardUserDelegate count(int& n) {
        return [&n] { ++n; };
    }
};

TEST_F(Rewarded, TheSecondNetworksRewardRunsTheCallbackOnceWhenReported) {
    int n = 0;
    ads->ShowRewardedVideo(count(n));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_TRUE(log.contains("Reward AppLovin Will Display"));
    world.step(0.3);
    EXPECT_EQ(n, 0) << "the ad is still showing";
    world.step(0.5);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(log.contains("Rewarded ad received reward"));
    world.step(2.0);
    EXPECT_EQ(n, 1);
}

TEST_F(Rewarded, AnAdClosedWithoutItsRewardRunsNothing) {
    eng::sdk::AdOutcome early = world.system<eng::sdk::AdScript>().defaults;
    early.reward = false;
    outcome(kMaxRewarded, early);
    int n = 0;
    ads->ShowRewardedVideo(count(n));
    world.step(2.0);
    EXPECT_TRUE(log.contains("Rewarded ad dismissed"));
    EXPECT_EQ(n, 0);
}

TEST_F(Rewarded, OfflineTheNoticeShowsForOneSecondAndNothingElse) {
    int earlier = 0;
    Ads_Manager::NotifyReward = count(earlier);
    offline();
    int n = 0;
    ads->ShowRewardedVideo(count(n));
    EXPECT_TRUE(notice->activeSelf());
    world.step(0.5);
    ads->ShowRewardedVideo(count(n)); // a repeat keeps it up one second after the last
    world.step(0.7);
    EXPECT_TRUE(notice->activeSelf());
    world.step(0.4);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(n, 0);
    EXPECT_EQ(max().countCalls("rewarded.show"), 0u);
    ASSERT_TRUE(Ads_Manager::NotifyReward);
    Ads_Manager::NotifyReward();
    EXPECT_EQ(earlier, 1) << "the earlier callback stays stored";
}

// A request while a rewarded ad is up is refused; each ad pays the offer that asked for it, once, whichever
// network serves it.
TEST_F(Rewarded, EachAdPaysItsOwnOfferOnceAndARequestWhileOneIsUpIsRefused) {
    for (const bool firstNetwork : {false, true}) {
        SCOPED_TRACE(firstNetwork ? "first network" : "second network");
        if (firstNetwork) {
            outcome(kMaxRewarded, failing());
            ads->ShowRewardedVideo([] {}); // spends the loaded ad; the reload fails
            world.step(1.5);
            remote->RewardedMaxMissAdmob = true;
        }
        int first = 0;
        int second = 0;
        int third = 0;
        const std::size_t shows = max().countCalls("rewarded.show") + admob().countCalls("rewarded.show");
        ads->ShowRewardedVideo(count(first));
        world.stepFrames(1);
        ads->ShowRewardedVideo(count(second));
        EXPECT_TRUE(log.contains("Ads_Manager: the rewarded ad is not shown: a full-screen ad is on screen"));
        world.step(1.0);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0);
        EXPECT_EQ(max().countCalls("rewarded.show") + admob().countCalls("rewarded.show"), shows + 1);
        ads->ShowRewardedVideo(count(third)); // after the close, the next ad pays only its own offer
        world.step(1.0);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(third, 1);
        dropManager();
        SetUp();
    }
}

// Until the second network reports started it has no reward handler: nothing loads or shows there, and the
// fallback serves.
TEST_F(AdsTest, BeforeTheSecondNetworkHasStartedTheFirstServesAndPays) {
    max().initDelay = 30.0;
    remoteValues({{"AdmobRewarded", true},
                  {"AdmobIntertital", true},
                  {"AdInter", true},
                  {"RewardedMaxMissAdmob", true},
                  {"InterMaxMissAdmob", true}});
    makeManager();
    ASSERT_FALSE(log.contains("InitSuccess"));
    int n = 0;
    ads->ShowRewardedVideo([&n] { ++n; });
    EXPECT_TRUE(log.contains("Reward AppLovin Not Loaded"));
    world.step(1.0);
    EXPECT_EQ(n, 1) << "paid by the first network's ad";
    ads->ShowMaxInterstitial();
    EXPECT_TRUE(log.contains("KQ >> Admob:iad:WillDisplay"));
    world.step(1.0);
    for (const char* call : {"rewarded.load", "rewarded.show", "interstitial.load", "interstitial.show"}) {
        EXPECT_EQ(max().countCalls(call), 0u) << call;
    }
    world.step(30.0);
    EXPECT_TRUE(log.contains("InitSuccess"));
    EXPECT_EQ(max().countCalls("rewarded.load"), 1u);
    EXPECT_EQ(max().countCalls("interstitial.load"), 1u);
}

TEST_F(Rewarded, TheFallbackShowsTheFirstNetworksAdAndItsEarnedRewardRunsTheCallback) {
    outcome(kMaxRewarded, failing());
    ads->ShowRewardedVideo([] {}); // spends the loaded ad; the reload fails
    world.step(1.5);
    remote->RewardedMaxMissAdmob = true;
    int n = 0;
    log.clear();
    ads->ShowRewardedVideo(count(n));
    EXPECT_TRUE(log.contains("Reward AppLovin Not Loaded"));
    EXPECT_TRUE(notice->activeSelf()) << "the notice shows although the fallback then shows an ad";
    EXPECT_TRUE(log.contains("KQ >> Admob: Rewarded Ad WillDisplay."));
    EXPECT_EQ(log.countOf("Reward AppLovin Show Call"), 1u) << "a fallback never falls back again";
    world.step(1.0);
    EXPECT_TRUE(log.contains("KQ >> give reward to user after watching Rewarded Ad"));
    EXPECT_EQ(n, 1);
}

// The first network's missing ad falls back to the second once, and the second does not come back.
TEST_F(Rewarded, TheFirstNetworksFallbackTriesTheSecondOnce) {
    outcome(kMaxRewarded, failing());
    outcome(kAdmobRewarded, failing());
    ads->ShowRewardedVideo([] {});
    world.step(1.0);
    ads->ShowAdmobRewardedVideo([] {});
    world.step(1.5);
    remote->RewardedMaxMissAdmob = true;
    remote->RewardedAdmobMissMax = true;
    log.clear();
    ads->ShowAdmobRewardedVideo([] {});
    EXPECT_EQ(log.countOf("KQ >> Admob:rad:ShowCall"), 1u);
    EXPECT_EQ(log.countOf("Reward AppLovin Show Call"), 1u);
}

TEST_F(Rewarded, ARewardWhilePausedSetsTheTimeScaleToOneFirst) {
    float scaleSeen = -1.f;
    ads->ShowRewardedVideo([this, &scaleSeen] { scaleSeen = world.time().timeScale(); });
    world.time().setTimeScale(0.f);
    world.step(1.0);
    EXPECT_EQ(scaleSeen, 1.f);
}

// The rewarded interstitial pays on its close, watched to the end or not.
TEST_F(Rewarded, ARewardedInterstitialPaysWhenItCloses) {
    eng::sdk::AdOutcome early = world.system<eng::sdk::AdScript>().defaults;
    early.reward = false; // closed before the end
    early.showSeconds = 0.1;
    outcome(kMaxInter, early);
    int n = 0;
    ads->ShowInterstitial(count(n));
    EXPECT_TRUE(Ads_Manager::interReward);
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown) << "its show does not set the skip flag";
    world.step(1.0);
    EXPECT_TRUE(log.contains("Give Reward On Inter Dismissed"));
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(Ads_Manager::interReward);
}

// Retries of a failing interstitial wait 2, 4, 8, 16, 32, 64, 64 s of game time; a success starts over.
TEST_F(Rewarded, InterstitialRetriesBackOffAndResetOnSuccess) {
    eng::sdk::AdOutcome fail = failing();
    fail.loadDelay = 0.0;
    outcome(kMaxInter, fail);
    std::size_t seen = max().countCalls("interstitial.load");
    ads->ShowMaxInterstitial(); // spends the loaded ad; its close reloads
    while (max().countCalls("interstitial.load") == seen) {
        world.stepFrames(1);
    }
    seen = max().countCalls("interstitial.load");
    double last = world.time().time();
    std::vector<double> gaps;
    while (gaps.size() < 7) {
        world.stepFrames(1);
        const std::size_t now = max().countCalls("interstitial.load");
        if (now != seen) {
            if (last >= 0.0) {
                gaps.push_back(world.time().time() - last);
            }
            last = world.time().time();
            seen = now;
        }
    }
    const double want[] = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(gaps[i], want[i], 0.05) << i; // the failure itself arrives a frame after its load
    }
    EXPECT_EQ(ads->interstitialRetryAttempt, 7);
    outcome(kMaxInter, world.system<eng::sdk::AdScript>().defaults);
    world.step(65.0);
    EXPECT_EQ(ads->interstitialRetryAttempt, 0);
}

} // namespace
} // namespace ads_test
