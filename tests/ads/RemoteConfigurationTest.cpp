// The remote configuration start-up: one fetch after the cloud services, every key into its field, then the
// ad manager.
#include "platform/sdk/CloudServices.h"
#include "tests/ads/AdsFixture.h"

#include <gmock/gmock.h>

namespace ads_test {
namespace {

TEST_F(AdsTest, FetchedKeysFillTheFieldsAndTheManagersCopies) {
    // AdmobBanner and AdmobMediumBanner end up in the manager's isAdmobBanner and isAdmobMedium.
    // The interstitial key is left out, so isAdmobInter has to stay false.
    remoteValues({{"AdmobBanner", true},
                  {"AdBanner", true},
                  {"AdmobMediumBanner", true},
                  {"InGameADTime", 12.5},
                  {"InGameAD2Time", 40.0},
                  {"someKey", std::string("fetched")}});
    // The origin decides which "Using ... configuration values" line is logged; the values are
    // taken over either way.
    world.system<eng::sdk::RemoteConfig>().origin = eng::sdk::ConfigOrigin::Cached;
    makeManager();
    EXPECT_TRUE(log.contains("Using cached configuration values."));
    EXPECT_TRUE(log.contains("Fetched value for 'someKey': fetched"));
    EXPECT_TRUE(remote->AdmobBanner);
    EXPECT_TRUE(ads->isAdmobBanner);
    EXPECT_TRUE(ads->isAdmobMedium);
    EXPECT_FALSE(ads->isAdmobInter);
    // 12.5 and 40 have exact float forms, so the values can be compared without a tolerance.
    EXPECT_EQ(remote->InGameADTime, 12.5f);
    EXPECT_EQ(remote->InGameAD2Time, 40.f);
    // Banners come from the first network only.
    EXPECT_EQ(admob().countCalls("banner.create", "admob-banner"), 1u);
    EXPECT_EQ(max().countCalls("banner.create"), 0u);
    EXPECT_EQ(world.system<eng::sdk::RemoteConfig>().fetchCount(), 1);
}

// The scene's delays hold until the fetch; a delay the fetch lacks reads 0, like every other key.
TEST_F(AdsTest, TheSceneDelaysHoldUntilTheFetchAndAMissingOneReadsZero) {
    remoteValues({{"InGameAD2Time", 45.0}});
    // With false the start-up is not run to its end, which leaves room to set the delays before
    // the fetch overwrites them.
    makeManager(false);
    remote->InGameADTime = 30.f;
    remote->InGameAD2Time = 60.f;
    // Two frames bring the configuration object to life but do not complete the fetch, so the 30 s
    // delay is still in place.
    world.stepFrames(2);
    ASSERT_TRUE(RemoteConfigurationSetting::instance());
    EXPECT_EQ(RemoteConfigurationSetting::instance()->InGameADTime, 30.f) << "before the fetch";
    world.step(1.0);
    // The missing key replaces the 30 with 0 and does not keep the scene's value.
    EXPECT_EQ(remote->InGameADTime, 0.f);
    EXPECT_EQ(remote->InGameAD2Time, 45.f);
}

TEST_F(AdsTest, AFailedCloudStartIsLoggedAndTheFetchStillRuns) {
    auto& cloud = world.system<eng::sdk::CloudServices>();
    // Set before the manager is made, so the very first cloud start fails. That costs one Error
    // line, and the fetch and the second network's start follow as usual.
    cloud.fails = true;
    cloud.failure = "no route";
    makeManager();
    EXPECT_TRUE(log.contains("RemoteConfigurationSetting: cloud services failed to start: no route"));
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("Using remote configuration values."));
    EXPECT_EQ(max().countCalls("initialize"), 1u);
}

TEST_F(AdsTest, WithoutItsAdManagerTheFieldsFillAndNoNetworkStarts) {
    remoteValues({{"AdInter", true}});
    makeManager(false);
    // Cleared before time runs, so the fetch completes with no manager to hand over to. The fields
    // are filled all the same.
    remote->Ads_Manager = nullptr;
    world.step(1.5);
    EXPECT_TRUE(remote->AdInter);
    EXPECT_TRUE(
        log.contains("RemoteConfigurationSetting: Ads_Manager is not set; the ad networks are not started"));
    EXPECT_EQ(max().countCalls("initialize"), 0u);
}

} // namespace
} // namespace ads_test
