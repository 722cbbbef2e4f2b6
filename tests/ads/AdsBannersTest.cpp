// Banners and medium rectangles of both networks.
#include "tests/ads/AdsFixture.h"

#include <gmock/gmock.h>

namespace ads_test {
namespace {

using testing::ElementsAre;

class Banners : public AdsTest {};

TEST_F(Banners, FirstNetworkBannersShowOnLoadOnlyWithIsShowBanner) {
    for (bool showAtOnce : {false, true}) {
        remoteValues({{"AdmobBanner", true}, {"AdBanner", true}, {"AdBanner2", true}});
        // The manager is built without settling because the two flags below must be set before its
        // start-up runs; the step after them then loads the banners.
        Ads_Manager& m = makeManager(false);
        m.isShowBanner = showAtOnce;
        m.isDoubleBannerBanner = true;
        world.step(1.5);
        ASSERT_TRUE(m.banner);
        ASSERT_TRUE(m.banner2);
        EXPECT_TRUE(Ads_Manager::isSmallBannerLoaded);
        // After loading, the banner's visibility equals the flag: hidden in the first pass,
        // visible in the second. The explicit show call must reveal both banners either way.
        EXPECT_EQ(m.banner->visible(), showAtOnce);
        m.ShowSmallBanner();
        EXPECT_TRUE(m.banner->visible());
        EXPECT_TRUE(m.banner2->visible());
        world.destroy(m.gameObject());
        world.stepFrames(1);
        EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded)
            << "the live manager's views went";
        // The load flags and statuses are static and outlive the destroyed manager, so they are
        // reset before the second pass.
        eng::Statics::resetAll();
    }
}

TEST_F(Banners, AnAdaptiveBannerKeepsBannerTwoOffOnBothNetworks) {
    remoteValues(
        {{"AdmobBanner", true}, {"AdBanner", true}, {"AdBanner2", true}, {"AdBannerAdaptive", true}});
    Ads_Manager& m = makeManager(false);
    m.isDoubleBannerBanner = true;
    world.step(1.5);
    EXPECT_TRUE(m.banner);
    // Banner 2 stays absent although its key and the double-banner flag are both on: the adaptive
    // switch outweighs them.
    EXPECT_FALSE(m.banner2);
    m.ShowAdmobSmallBanner2();
    EXPECT_FALSE(log.containsPart("smallBanner2"));
    m.LoadMaxSmallBanner2();
    // The zero covers banner 1 too: up to here the second network has not been asked for a banner
    // at all.
    EXPECT_EQ(max().countCalls("banner.create"), 0u);
    m.LoadMaxSmallBanner();
    const auto* view = max().view("max-banner");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->extras.at("adaptive_banner"), "true");
    EXPECT_EQ(view->background, glm::vec4(0.f, 0.f, 0.f, 1.f));
}

TEST_F(Banners, TheMediumRectangleLoadsHiddenAndShowsOnTheNextRequest) {
    remoteValues({{"AdMrec", true}});
    Ads_Manager& m = makeManager();
    // Turned on only after the start has settled, so the first show call finds nothing loaded and
    // sends the request itself. That request does not show the ad when it arrives; a second call
    // does.
    m.remoteSetting->AdmobMediumBanner = true;
    log.clear();
    m.ShowMediumBanner();
    EXPECT_THAT(linesSince(0),
                ElementsAre("KQ >> Admob:MediumBanner:ShowCall", "KQ >> Admob: MediumBanner: No Ad Loaded",
                            "KQ >> Admob:mediumBanner:LoadRequest"));
    world.step(0.5);
    ASSERT_TRUE(m.mediumbanner);
    EXPECT_FALSE(m.mediumbanner->visible());
    m.ShowMediumBanner();
    EXPECT_TRUE(m.mediumbanner->visible());
    offline();
    m.HideMediumBanner();
    EXPECT_FALSE(m.mediumbanner->visible()) << "hidden offline too";
}

TEST_F(Banners, BeforeTheFirstNetworkIsReadyABannerRequestDoesNothingAndSaysNothing) {
    remoteValues({{"AdmobBanner", true}, {"AdBanner", true}});
    // Far beyond the 1.5 s that makeManager runs, so the network is still starting when the banner
    // is requested.
    world.system<eng::sdk::admob::FirstAdNetwork>().initDelay = 100.0;
    Ads_Manager& m = makeManager();
    log.clear();
    m.ShowSmallBanner();
    EXPECT_TRUE(log.lines().empty());
}

// Second-network banner events are per format: either banner's load runs both handlers.
TEST_F(Banners, SecondNetworkBannerEventsReachBothBannerHandlers) {
    // The first network's banner key is not given, so the second network serves the banner. With
    // AdBanner2 off only one view is created, yet its single load is logged twice, once by each
    // handler.
    remoteValues({{"AdBanner", true}, {"AdBanner2", false}});
    Ads_Manager& m = makeManager(false);
    m.isDoubleBannerBanner = true;
    m.isShowBanner = true;
    world.step(1.5);
    EXPECT_EQ(max().countCalls("banner.create"), 1u);
    EXPECT_TRUE(m.isBannerShowing);
    EXPECT_TRUE(m.isBanner2Showing) << "banner 1's load sets both flags";
    EXPECT_EQ(log.countOf("Banner ad loaded"), 2u);
    EXPECT_TRUE(max().view("max-banner")->visible);
}

} // namespace
} // namespace ads_test
