// The manager's creation and the start-up of both networks once the remote configuration is fetched.
#include "flow/PrefKeys.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/CloudServices.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"
#include "tests/ads/AdsFixture.h"
#include "tests/ads/ShippedButtons.h"

#include <gmock/gmock.h>

namespace ads_test {
namespace {

using testing::ElementsAre;

// Keeps the Info lines in logged order and drops the other levels, so a warning or an error
// between two steps does not shift the exact list compared below.
std::vector<std::string> infoLines(const eng::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines()) {
        if (l.level == eng::LogLevel::Info) {
            out.push_back(l.text);
        }
    }
    return out;
}

// ElementsAre checks both the number and the order of the lines. A new, missing or moved Info line
// anywhere on the start-up path fails this test, so a change to that logging has to be repeated in
// the list.
TEST_F(AdsTest, TheStartUpLogsEveryStepAndLoadsWhatTheSwitchesAsk) {
    // Set before makeManager, which runs the whole start-up including the fetch; a value given
    // later would miss it.
    remoteValues({{"AdmobIntertital", true}});
    makeManager();
    EXPECT_THAT(infoLines(log),
                ElementsAre("KQ >> System Memory is greater than 1024, Showing Ads",
                            "RemoteConfigurationSetting: cloud services started",
                            "Using remote configuration values.", "Initial Max AppLovin",
                            "Fetched value for 'someKey': defaultValue", "InitSuccess",
                            "Initial AppOpen AppLovin", "Initial Inters AppLovin", "Initial Reward AppLovin",
                            "Load Reward AppLovin", "KQ >> Admob:Initialized",
                            "KQ >> Adapter: GADMobileAds is initialized.", "KQ >> Admob consent is send",
                            "......Load calls", "KQ >> Admob: inter ad :LoadRequest", "Rewarded ad loaded",
                            "KQ >> Admob:Interstitial Ad loaded."));
    EXPECT_TRUE(ads->isAdmobInter);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loaded);
}

// With none of the keys only the second network's rewarded slot, which needs no switch, loads.
TEST_F(AdsTest, AConfigurationWithoutKeysLoadsOnlyTheSecondNetworksRewardedAd) {
    // No remote values are given, so every switch reads as off.
    makeManager();
    EXPECT_EQ(max().countCalls("rewarded.load"), 1u);
    for (const char* call : {"banner.create", "mrec.create", "interstitial.load", "appOpen.load"}) {
        EXPECT_EQ(max().countCalls(call), 0u) << call;
    }
    // Accepts any number of "initialize" calls, even none; what it rules out is a load or a create
    // among them.
    for (const auto& c : admob().calls()) {
        EXPECT_EQ(c.what, "initialize") << "the first network loads nothing";
    }
    EXPECT_EQ(remote->InGameADTime, 0.f);
}

TEST_F(AdsTest, AFetchThatNeverCompletesLeavesBothNetworksUnstarted) {
    // Has to be set before the manager exists, because the fetch starts during makeManager.
    world.system<eng::sdk::RemoteConfig>().completes = false;
    makeManager();
    world.step(30.0);
    EXPECT_EQ(max().countCalls("initialize"), 0u);
    EXPECT_EQ(admob().countCalls("initialize"), 0u);
    // Without a started network these requests must neither load nor show. Each rewarded request
    // gets 9 s, so a reward that came late would still reach the FAIL in its callback.
    ads->FourthMenuAd();
    for (int request = 0; request < 2; ++request) {
        ads->ShowRewardedVideo([] { FAIL() << "no reward without a network"; });
        world.step(9.0);
    }
    EXPECT_EQ(max().countCalls("rewarded.load"), 0u);
    EXPECT_EQ(max().countCalls("rewarded.show"), 0u);
}

TEST_F(AdsTest, OnlyMemoryAbove1024MBShowsFirstNetworkAds) {
    // The limit itself counts as too little: 1024 is not greater than 1024, so the status becomes
    // NoAds. Both switches are on, which leaves the memory as the one reason that nothing loads.
    device().setSystemMemoryMB(1024);
    remoteValues({{"AdmobIntertital", true}, {"AdmobRewarded", true}});
    makeManager();
    EXPECT_EQ(Ads_Manager::adsStatus, AdType::NoAds);
    EXPECT_TRUE(log.contains("KQ >> System Memory is less than or equal to 1024, Not Showing Ads"));
    EXPECT_EQ(admob().countCalls("interstitial.load"), 0u);
    EXPECT_EQ(max().countCalls("rewarded.load"), 1u) << "the second network serves any device";
}

TEST_F(AdsTest, TheSecondNetworkStartedOfflineHasNoSlots) {
    // The network still reports InitSuccess offline, but the step that sets up the rewarded slot
    // is not reached, and so no load follows.
    offline();
    makeManager();
    EXPECT_TRUE(log.contains("InitSuccess"));
    EXPECT_FALSE(log.contains("Initial Reward AppLovin"));
    EXPECT_EQ(max().countCalls("rewarded.load"), 0u);
}

// The saved consent reaches no network: the second is told yes at its start, the first nothing.
TEST_F(AdsTest, TheSecondNetworkIsToldYesAndTheFirstNothingWhateverWasSaved) {
    // -1 stands for nothing saved and leaves the key unwritten. It comes first, before a later
    // round has stored 0 or 1.
    for (const int saved : {-1, 0, 1}) {
        SCOPED_TRACE(saved);
        if (saved >= 0) {
            world.store().setInt(keys::ConsentAd, saved);
        }
        makeManager();
        EXPECT_EQ(max().hasUserConsent(), true);
        // nullopt means the network was never told, which is different from being told no.
        EXPECT_EQ(admob().userConsent(), std::nullopt);
        // A manager still alive would turn the next round's manager into a second copy, and a
        // second copy destroys itself.
        dropManager();
    }
}

// The splash as it plays: the networks start about half a second in, the consent is answered at 4 s.
class ShippedSplash : public testing_support::WorldTest {
protected:
    // The scenes have to be registered before a test body can load one by name.
    ShippedSplash() { scenes::registerBuildScenes(world); }
    eng::sdk::max::SecondAdNetwork& max() { return world.system<eng::sdk::max::SecondAdNetwork>(); }
};

TEST_F(ShippedSplash, TheNetworksHearTheirConsentAtStartAndTheAnswerIsOnlySaved) {
    world.loadSceneNow(scenes::kSplashScene);
    // 3 s lies after the networks' start and before the answer, so the consent seen here cannot
    // come from the button pressed below.
    world.step(3.0);
    ASSERT_TRUE(max().isInitialized());
    EXPECT_EQ(max().hasUserConsent(), true) << "told at the start, before the answer";
    pressButton(world, "Consent Canvas/User Splash/Ad Settings Button");
    world.step(1.0);
    pressButton(world, "Consent Canvas/Consent Panel/Ok Button");
    world.step(2.0);
    // The default of -1 tells an answer that was never saved from a saved 0.
    EXPECT_EQ(world.store().getInt(keys::ConsentAd, -1), 1);
    EXPECT_EQ(max().hasUserConsent(), true);
    EXPECT_EQ(world.system<eng::sdk::admob::FirstAdNetwork>().userConsent(), std::nullopt);
    // Still one: the answer does not start the network again.
    EXPECT_EQ(max().countCalls("initialize"), 1u);
}

// A second copy removes itself; the live manager's class-wide banner states stay as they were.
TEST_F(AdsTest, ASecondManagerDestroysItselfAndLeavesTheLiveOnesState) {
    Ads_Manager& first = makeManager();
    // Set by hand, so that a copy resetting the class-wide states on creation or removal would
    // show.
    Ads_Manager::smallBannerStatus = AdLoadingStatus::Loaded;
    Ads_Manager::isSmallBannerLoaded = true;
    eng::GameObject& copy = world.createObject("Ads Manager Copy");
    copy.addComponent<Ads_Manager>();
    // The Ref turns false once the object is gone, while the plain reference must not be used
    // after the frames below.
    eng::Ref<eng::GameObject> copyRef(&copy);
    world.stepFrames(2);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(Ads_Manager::instance.get(), &first);
    EXPECT_TRUE(first.gameObject().survivesLoads());
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
    EXPECT_TRUE(Ads_Manager::isSmallBannerLoaded);
}

// A second start would subscribe every handler again and report each paid impression twice.
TEST_F(AdsTest, ASecondStartOfTheNetworksIsIgnored) {
    // Starts from the default outcome and changes just the revenue and the network name, the two
    // values traced through both reports below.
    eng::sdk::AdOutcome paid = world.system<eng::sdk::AdScript>().defaults;
    paid.revenue = 0.0123;
    paid.network = "SomeNetwork";
    outcome(kMaxRewarded, paid);
    makeManager();
    // makeManager has already started the networks, so this is the second start.
    ads->InitializeMaxlovin();
    world.step(1.0);
    EXPECT_TRUE(log.contains("Ads_Manager: the ad networks are already started; a second start is ignored"));
    EXPECT_EQ(max().countCalls("initialize"), 1u);

    // One shown video must give one analytics event and one attribution record. Handlers
    // subscribed twice would give two of each.
    ads->ShowRewardedVideo([] {});
    world.step(1.0);
    const auto& events = world.system<eng::sdk::Analytics>().events();
    // Stops the test here if the count is wrong, since the first event is read next.
    ASSERT_EQ(events.size(), 1u);
    const auto& e = events[0];
    EXPECT_EQ(e.name, "ad_impression");
    ASSERT_EQ(e.parameters.size(), 6u);
    // The names are compared by index, so the order of the parameters counts too. For "ad_format",
    // at index 3, the name is checked but not the value.
    const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(e.parameters[i].name, names[i]);
    }
    EXPECT_EQ(std::get<std::string>(e.parameters[0].value), "AppLovin");
    EXPECT_EQ(std::get<std::string>(e.parameters[1].value), "SomeNetwork");
    EXPECT_EQ(std::get<std::string>(e.parameters[2].value), kMaxRewarded);
    // Compared exactly: the revenue has to stay a double all the way, as a detour through float
    // would change 0.0123 slightly.
    EXPECT_EQ(std::get<double>(e.parameters[4].value), 0.0123);
    EXPECT_EQ(std::get<std::string>(e.parameters[5].value), "USD");
    const auto& records = world.system<eng::sdk::Attribution>().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].revenue, 0.0123);
    EXPECT_EQ(records[0].monetizationNetwork, "SomeNetwork");
    EXPECT_EQ(records[0].currency, "USD");
    EXPECT_EQ(records[0].additional.at("ad_unit"), kMaxRewarded);
}

} // namespace
} // namespace ads_test
