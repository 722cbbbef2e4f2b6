// The second network's slots: failures named by their error code, display failures, closes and clicks.
#include "tests/ads/AdsFixture.h"

#include <gmock/gmock.h>

namespace ads_test {
namespace {

using eng::sdk::AdFill;

class MaxSlots : public AdsTest {
protected:
    void start() {
        remoteValues({{"AdBanner", true}, {"AdMrec", true}, {"AdInter", true}, {"AdAppopen", true}});
        makeManager();
    }
};

// Every slot's load failure names the network's error code; banners and the MRec lose their shown flag.
TEST_F(MaxSlots, LoadFailuresNameTheErrorCode) {
    struct Case {
        AdFill fill;
        const char* scripted; // the code the script names, or none
        const char* code;
    };
    const Case cases[] = {{AdFill::NoFill, "", "NoFill"},
                          {AdFill::Fail, "", "NetworkError"},
                          {AdFill::Fail, "NoNetwork", "NoNetwork"}};
    for (const Case& c : cases) {
        eng::sdk::AdOutcome o = world.system<eng::sdk::AdScript>().defaults;
        o.fill = c.fill;
        o.errorCode = c.scripted;
        world.system<eng::sdk::AdScript>().defaults = o;
        start();
        const std::string code = c.code;
        for (const char* head :
             {"Banner ad failed to load with error code: ", "MRec ad failed to load with error code: ",
              "Interstitial failed to load with error code: ",
              "Rewarded ad failed to load with error code: "}) {
            EXPECT_EQ(log.countOf(head + code), 1u) << head << code;
        }
        EXPECT_FALSE(ads->isBannerShowing || ads->isMRecShowing);
        EXPECT_EQ(log.countOf("Load AppOpen AppLovin"), 1u) << "a failed app-open load waits";
        dropManager();
    }
}

// A display failure reloads at once; a click sets the skip flag.
TEST_F(MaxSlots, ADisplayFailureReloadsAtOnceAndAClickSetsTheSkipFlag) {
    eng::sdk::AdOutcome broken = world.system<eng::sdk::AdScript>().defaults;
    broken.showFails = true;
    outcome(kMaxInter, broken);
    outcome(kMaxRewarded, broken);
    start();
    ads->ShowMaxInterstitial();
    world.stepFrames(2); // one full-screen ad at a time: the next waits for the failure
    ads->ShowRewardedVideo([] { FAIL() << "not shown"; });
    world.stepFrames(2);
    EXPECT_TRUE(log.contains("Interstitial failed to display with error code: Unspecified"));
    EXPECT_TRUE(log.contains("Rewarded ad failed to display with error code: Unspecified"));
    EXPECT_EQ(max().countCalls("interstitial.load"), 2u);
    EXPECT_EQ(max().countCalls("rewarded.load"), 2u);

    eng::sdk::AdOutcome clicked = world.system<eng::sdk::AdScript>().defaults;
    clicked.click = true;
    clicked.closeOrder = eng::sdk::CloseOrder::FocusThenClose;
    outcome(kMaxRewarded, clicked);
    world.step(1.0); // the reload
    int paid = 0;
    ads->ShowRewardedVideo([&paid] { ++paid; });
    Ads_Manager::OppenApp_Not_Shown = false; // set by the show
    world.stepFrames(2);
    EXPECT_TRUE(log.contains("Rewarded ad clicked"));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown) << "set by the click";
    Ads_Manager::OppenApp_Not_Shown = false;
    world.step(1.0);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(log.contains("Rewarded ad dismissed"));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown) << "the close after the focus gain";
    EXPECT_EQ(max().countCalls("rewarded.load"), 3u) << "the close loads the next one";
}

} // namespace
} // namespace ads_test
