// Banners and medium rectangles of both networks.
#include "platform/sdk/Analytics.h"
#include "tests/ads/AdsFixture.h"

#include <gmock/gmock.h>

namespace ads_test {
namespace {

using testing::ElementsAre;

class Banners : public AdsTest {};

TEST_F(Banners, FirstNetworkBannersShowOnLoadOnlyWithIsShowBanner) {
    for (bool showAtOnce : {false, true}) {
        remoteValues({{"AdmobBanner", true}, {"AdBanner", true}, {"AdBanner2", true}});
        Ads_Manager& m = makeManager(false);
        m.isShowBanner = showAtOnce;
        m.isDoubleBannerBanner = true;
        world.step(1.5);
        ASSERT_TRUE(m.banner);
        ASSERT_TRUE(m.banner2);
        EXPECT_TRUE(Ads_Manager::isSmallBannerLoaded);
        EXPECT_EQ(m.banner->visible(), showAtOnce);
        m.ShowSmallBanner();
        EXPECT_TRUE(m.banner->visible());
        EXPECT_TRUE(m.banner2->visible());
        world.destroy(m.gameObject());
        world.stepFrames(1);
        EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded)
            << "the live manager's views went";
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
    EXPECT_FALSE(m.banner2);
    m.ShowAdmobSmallBanner2();
    EXPECT_FALSE(log.containsPart("smallBanner2"));
    m.LoadMaxSmallBanner2();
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
    world.system<eng::sdk::admob::FirstAdNetwork>().initDelay = 100.0;
    Ads_Manager& m = makeManager();
    log.clear();
    m.ShowSmallBanner();
    EXPECT_TRUE(log.lines().empty());
}

// Second-network banner events are per format: either banner's load runs both handlers.
TEST_F(Banners, SecondNetworkBannerEventsReachBothBannerHandlers) {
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

// The game's positions and the network's are ordered differently: the mapping goes by name.
TEST_F(Banners, BannerPositionsMapByNameAndAnUnknownOneKeepsTheLast) {
    using eng::sdk::admob::AdPosition;
    remoteValues({{"AdmobBanner", true}, {"AdBanner", true}});
    Ads_Manager& m = makeManager(true, [](Ads_Manager& a) { a._AdmobBannerPos = BannerPos::Bottom; });
    ASSERT_TRUE(m.banner);
    EXPECT_EQ(m.banner->position(), AdPosition::Bottom) << "Bottom is 3 here and 1 on the network";
    const std::pair<BannerPos, AdPosition> cases[] = {
        {BannerPos::Top, AdPosition::Top},
        {BannerPos::TopLeft, AdPosition::TopLeft},
        {BannerPos::TopRight, AdPosition::TopRight},
        {BannerPos::Bottom, AdPosition::Bottom},
        {BannerPos::BottomLeft, AdPosition::BottomLeft},
        {BannerPos::BottomRight, AdPosition::BottomRight},
    };
    for (const auto& [pos, want] : cases) {
        m.SetBanner2Pos(pos);
        EXPECT_EQ(m.AdmobBanner2Pos, want) << static_cast<int>(pos);
    }
    m.SetBanner2Pos(static_cast<BannerPos>(6));
    EXPECT_EQ(m.AdmobBanner2Pos, AdPosition::BottomRight);
    m.ShowAdmobSmallBanner(BannerPos::TopLeft);
    EXPECT_EQ(m.banner->position(), AdPosition::TopLeft);
}

// A view that comes into sight reports its impression and its paid event, which is only logged.
TEST_F(Banners, AShownFirstNetworkBannerLogsItsImpressionAndPaidEvent) {
    eng::sdk::AdOutcome paid = world.system<eng::sdk::AdScript>().defaults;
    paid.revenue = 0.0123;
    outcome("admob-banner", paid);
    remoteValues({{"AdmobBanner", true}, {"AdBanner", true}});
    Ads_Manager& m = makeManager();
    EXPECT_FALSE(log.contains("KQ >> Admob:smallBanner:Displayed")) << "loaded hidden";
    log.clear();
    m.ShowSmallBanner();
    world.stepFrames(2);
    EXPECT_THAT(linesSince(0),
                ElementsAre("KQ >> Admob:smallBanner:ShowCall", "KQ >> Admob:smallBanner:Hide Previous",
                            "KQ >> Admob:smallBanner:WillDisplay", "KQ >> Admob:smallBanner:Displayed",
                            "KQ >> Admob:smallBanner:Displayed recorded an impression",
                            "Banner ad received a paid event. (currency: USD, value: 12300"));
    EXPECT_TRUE(world.system<eng::sdk::Analytics>().events().empty());
}

// Disabling the manager takes banners 1 and 2 with it; the medium rectangle stays.
TEST_F(Banners, DisablingTheManagerDestroysBannersOneAndTwoOnly) {
    remoteValues({{"AdmobBanner", true},
                  {"AdmobMediumBanner", true},
                  {"AdBanner", true},
                  {"AdBanner2", true},
                  {"AdMrec", true}});
    Ads_Manager& m = makeManager(true, [](Ads_Manager& a) { a.isDoubleBannerBanner = true; });
    ASSERT_TRUE(m.banner && m.banner2 && m.mediumbanner);
    auto first = m.banner;
    log.clear();
    m.setEnabled(false);
    EXPECT_THAT(linesSince(0),
                ElementsAre("KQ >> Admob:smallBanner : Destroyed", "KQ >> Admob:smallBanner2 : Destroyed"));
    EXPECT_TRUE(first->destroyed());
    EXPECT_FALSE(m.banner);
    EXPECT_FALSE(m.banner2);
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded);
    EXPECT_EQ(Ads_Manager::smallBanner2Status, AdLoadingStatus::NotLoaded);
    EXPECT_FALSE(Ads_Manager::isSmallBannerLoaded || Ads_Manager::isSmallBanner2Loaded);
    ASSERT_TRUE(m.mediumbanner);
    EXPECT_FALSE(m.mediumbanner->destroyed());
    EXPECT_TRUE(Ads_Manager::isMediumBannerLoaded);
}

// A loaded view is not requested again; the medium rectangle refuses without a word.
TEST_F(Banners, ALoadedViewIsNotRequestedAgain) {
    remoteValues({{"AdmobBanner", true}, {"AdBanner", true}, {"AdMrec", true}, {"AdmobMediumBanner", true}});
    Ads_Manager& m = makeManager();
    log.clear();
    m.LoadAdmobSmallBanner();
    m.LoadAdmobMediumBanner();
    EXPECT_THAT(linesSince(0), ElementsAre("KQ >> Admob:smallBanner: No Request Generated"));
    EXPECT_EQ(admob().countCalls("banner.create"), 2u);
}

// A second-network banner moves only when it is not adaptive.
TEST_F(Banners, ASecondNetworkBannerMovesUnlessAdaptive) {
    using eng::sdk::max::BannerPosition;
    remoteValues({{"AdBanner", true}, {"AdBanner2", true}});
    Ads_Manager& m = makeManager(true, [](Ads_Manager& a) { a.isDoubleBannerBanner = true; });
    m.ResetMaxBannerPos(BannerPosition::BottomCenter);
    m.ResetMaxBanner2Pos(BannerPosition::BottomLeft);
    EXPECT_EQ(max().view("max-banner")->position, BannerPosition::BottomCenter);
    EXPECT_EQ(max().view("max-banner-2")->position, BannerPosition::BottomLeft);
    EXPECT_TRUE(max().view("max-banner")->visible);
    EXPECT_TRUE(log.contains("Show Banner on New Position"));
    EXPECT_TRUE(log.contains("Show Banner2 on New Position"));
    m.remoteSetting->AdBannerAdaptive = true;
    m.ResetMaxBannerPos(BannerPosition::TopLeft);
    m.ResetMaxBanner2Pos(BannerPosition::TopLeft);
    EXPECT_EQ(max().view("max-banner")->position, BannerPosition::BottomCenter);
    EXPECT_EQ(max().view("max-banner-2")->position, BannerPosition::BottomLeft);
}

// Each appearance of a loaded second-network view is one paid impression, reported in full.
TEST_F(Banners, AShownMRecReportsOnePaidImpressionPerAppearance) {
    eng::sdk::AdOutcome paid = world.system<eng::sdk::AdScript>().defaults;
    paid.revenue = 0.002;
    paid.network = "SomeNetwork";
    outcome("max-mrec", paid);
    remoteValues({{"AdMrec", true}});
    Ads_Manager& m = makeManager();
    const auto& events = world.system<eng::sdk::Analytics>().events();
    EXPECT_TRUE(events.empty()) << "loaded hidden";
    m.ShowMediumBanner();
    world.stepFrames(2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<std::string>(events[0].parameters[3].value), "MREC");
    EXPECT_EQ(std::get<std::string>(events[0].parameters[2].value), "max-mrec");
    ASSERT_EQ(world.system<eng::sdk::Attribution>().records().size(), 1u);
    EXPECT_EQ(world.system<eng::sdk::Attribution>().records()[0].additional.at("ad_type"), "MREC");
    m.HideMediumBanner();
    m.ShowMediumBanner();
    world.stepFrames(2);
    EXPECT_EQ(events.size(), 2u);
}

} // namespace
} // namespace ads_test
