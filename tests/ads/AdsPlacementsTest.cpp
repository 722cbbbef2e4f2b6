// Placements, banner requests and the one fallback between the networks.
#include "tests/ads/AdsFixture.h"

#include <gmock/gmock.h>

namespace ads_test {
namespace {

using RCS = RemoteConfigurationSetting;
using testing::ElementsAre;

// Both lines are logged on the attempt, before the slot is found to be loaded or empty. Counting
// them counts attempts, not ads shown.
const char* const kAdmobShow = "KQ >> Admob:iad:ShowCall";
const char* const kMaxShow = "Inters AppLovin Show Call";

class Placements : public AdsTest {
protected:
    // Both networks get a loaded interstitial here. The tests then change gates and fallback keys
    // on the live settings, without making the manager again.
    void SetUp() override {
        remoteValues({{"AdInter", true}, {"AdmobIntertital", true}});
        makeManager();
    }
};

// The switches are pointers to members, so one loop can flip any of them through the settings
// object. A network switch that is on picks the first network, and off picks the second.
struct PlacementCase {
    const char* method;
    bool RCS::*gate; // null: the placement has none
    bool RCS::*network;
};

const PlacementCase kPlacements[] = {
    {"FirstMenuAd", &RCS::IsShowFirstIntertital, &RCS::AdmobIntertitalFirst},
    {"SecondMenuAd", &RCS::IsShowSecondIntertital, &RCS::AdmobIntertitalSecond},
    {"ThirdMenuAd", &RCS::IsShowThirdIntertital, &RCS::AdmobIntertitalThird},
    {"FourthMenuAd", &RCS::IsShowFourthIntertital, &RCS::AdmobIntertitalFourth},
    {"FifthMenuAd", &RCS::IsShowFifthIntertital, &RCS::AdmobIntertitalFifth},
    {"SixthMenuAd", &RCS::IsShowSixthIntertital, &RCS::AdmobIntertitalSixth},
    {"SeventhMenuAd", &RCS::IsShowSeventhIntertital, &RCS::AdmobIntertitalSeventh},
    {"EighthMenuAd", &RCS::IsShowEighthIntertital, &RCS::AdmobIntertitalEighth},
    {"FirstSplashAd", &RCS::IsShowFirstSplashIntertital, &RCS::AdmobIntertitalFirstSplash},
    {"SecondSplashAd", &RCS::IsShowSecSplashIntertital, &RCS::AdmobIntertitalSecSplash},
    {"ShowTimerInterstitial", &RCS::IsShowTimerIntertital, &RCS::AdmobTimerIntertital},
    {"ShowGenericInterstitial", nullptr, &RCS::AdmobGenericIntertital},
};

// Each placement's gate lets it through and its network switch picks the show; the switches are read live.
TEST_F(Placements, TheGateAndTheNetworkSwitchOfEachPlacementPickTheShow) {
    // The eleven gated placements run all four combinations and the generic one runs two, 11 x 4 +
    // 2 = 46 calls.
    for (const PlacementCase& c : kPlacements) {
        for (int gate = 0; gate < 2; ++gate) {
            for (int net = 0; net < 2; ++net) {
                if (c.gate) {
                    remote->*c.gate = gate == 1;
                } else if (gate == 0) {
                    // Without a gate, this round would only repeat the next one.
                    continue;
                }
                remote->*c.network = net == 1;
                log.clear();
                ads->callMethod(c.method);
                const std::string what = std::string(c.method) + " gate " + std::to_string(gate) +
                                         " network " + std::to_string(net);
                // For example, FirstMenuAd with gate 1 and network 0 must log one attempt on the
                // second network and none on the first. With gate 0 both counts are zero.
                const bool shows = gate == 1 || !c.gate;
                EXPECT_EQ(log.countOf(kAdmobShow), shows && net == 1 ? 1u : 0u) << what;
                EXPECT_EQ(log.countOf(kMaxShow), shows && net == 0 ? 1u : 0u) << what;
                world.step(1.0); // the shown ad closes and the slot reloads
            }
        }
        // With this placement's switches off again, a later placement that read them by mistake
        // would not show and would be caught.
        if (c.gate) {
            remote->*c.gate = false;
        }
        remote->*c.network = false;
    }
}

// The gate is on, so being offline is all that stops FourthMenuAd. The empty log shows that not
// even an attempt is made.
TEST_F(Placements, OfflineAPlacementDoesNothing) {
    remote->IsShowFourthIntertital = true;
    offline();
    log.clear();
    ads->FourthMenuAd();
    ads->ShowGenericInterstitial();
    ads->ShowAdmobInterstitialAD();
    EXPECT_TRUE(log.lines().empty());
}

// Both slots empty and both fallback keys on: one attempt on each network, both reload, the call returns.
TEST_F(Placements, BothNetworksMissingMakeOneAttemptEachAndReloadBoth) {
    // A new outcome applies to the next load, so each slot is empty only after its loaded ad is
    // spent and the reload has failed.
    outcome(kMaxInter, failing());
    outcome(kAdmobInter, failing());
    remote->InterMaxMissAdmob = true;
    remote->InterAdmobMissMax = true;
    remote->IsShowFourthIntertital = true;
    ads->ShowMaxInterstitial(); // the ads loaded before the outcomes changed, one after the other
    world.step(1.0);
    ads->ShowAdmobInterstitial();
    world.step(1.0);
    log.clear();
    ads->FourthMenuAd();
    // The exact list fixes the order: the second network requests its reload before the fallback
    // starts. It also ends at the first network's reload, so the fallback does not bounce back
    // although InterAdmobMissMax is on.
    EXPECT_THAT(linesSince(0),
                ElementsAre("Inters AppLovin Show Call", "Inters AppLovin Not Loaded", "Load Inters AppLovin",
                            kAdmobShow, "KQ >> Admob:Interstitial Ad No Inventory.",
                            "KQ >> Admob: inter ad :LoadRequest"));

    // The same from the first network's side.
    remote->AdmobIntertitalFourth = true;
    // The reloads requested in the first round get time to end before both networks are asked
    // again.
    world.step(0.5);
    log.clear();
    ads->FourthMenuAd();
    EXPECT_EQ(log.countOf(kAdmobShow), 1u);
    EXPECT_EQ(log.countOf(kMaxShow), 1u);
    EXPECT_EQ(log.countOf("KQ >> Admob: inter ad :LoadRequest"), 1u);
    EXPECT_EQ(log.countOf("Load Inters AppLovin"), 1u);
}

// Only the second network is made to fail, so the first still holds the ad loaded in SetUp. The
// empty slot asks for its reload before the fallback show.
TEST_F(Placements, AMissingInterstitialFallsBackToTheOtherNetworksReadyOne) {
    outcome(kMaxInter, failing());
    ads->ShowMaxInterstitial(); // spends the loaded ad; the reload fails
    world.step(1.0);
    remote->InterMaxMissAdmob = true;
    remote->IsShowEighthIntertital = true;
    log.clear();
    ads->EighthMenuAd();
    EXPECT_THAT(linesSince(0), ElementsAre(kMaxShow, "Inters AppLovin Not Loaded", "Load Inters AppLovin",
                                           kAdmobShow, "KQ >> Admob:iad:WillDisplay"));
}

// The fallback key is on, so the exact list proves that a ready ad keeps the first network out of
// it.
TEST_F(Placements, AReadyAdShowsWithoutFallback) {
    remote->InterMaxMissAdmob = true;
    remote->IsShowFourthIntertital = true;
    log.clear();
    ads->FourthMenuAd();
    EXPECT_THAT(linesSince(0), ElementsAre(kMaxShow, "Inters AppLovin Will Display"));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
}

// A show that stops at its own gate does not fall back.
TEST_F(Placements, AShowSwitchedOffFallsBackToNothing) {
    // The second network's ad was loaded while AdInter was on, so the slot is not empty. Turning
    // the key off stops the show before its attempt is logged, and the fallback is for a missing
    // ad only.
    remote->AdInter = false;
    remote->InterMaxMissAdmob = true;
    log.clear();
    ads->ShowGenericInterstitial();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Placements, TheMediumRectangleGoesToItsNetworkAndHidesOfflineToo) {
    remote->AdMrec = true;
    // Called by hand because the manager was made before AdMrec was turned on here.
    ads->InitializeMediumBanner();
    world.step(0.5);
    ads->ShowMediumBanner();
    const auto* mrec = max().view("max-mrec");
    ASSERT_NE(mrec, nullptr);
    EXPECT_TRUE(mrec->visible);
    offline();
    ads->HideMediumBanner();
    EXPECT_FALSE(mrec->visible) << "a shown medium rectangle must be hideable offline";
}

} // namespace
} // namespace ads_test

namespace ads_test {
namespace {

// One full-screen ad at a time, of either network: a show asked for while one is up is dropped, and the same
// show after the close goes ahead.
class OneFullScreenAd : public AdsTest {
protected:
    // Not SetUp, because the test below needs a new manager for every case.
    void start() {
        remoteValues(
            {{"AdInter", true}, {"AdmobIntertital", true}, {"AdmobRewarded", true}, {"AdAppopen", true}});
        makeManager();
    }
    // Sums three kinds of ad over both networks, so a show counts whichever slot serves it.
    // Compare it with a value taken beforehand, not with a fixed number.
    std::size_t shows() {
        std::size_t n = 0;
        for (const char* call : {"interstitial.show", "rewarded.show", "appOpen.show"}) {
            n += max().countCalls(call) + admob().countCalls(call);
        }
        return n;
    }
};

using Show = void (*)(Ads_Manager&);

struct StackCase {
    const char* name;
    Show first;
    Show second;
};

// The first two pairs cross from one network to the other, so a check kept within a single network
// would not stop the second show.
const StackCase kStackCases[] = {
    {"an interstitial over the other network's", [](Ads_Manager& a) { a.ShowMaxInterstitial(); },
     [](Ads_Manager& a) { a.ShowAdmobInterstitial(); }},
    {"a rewarded ad over an interstitial", [](Ads_Manager& a) { a.ShowAdmobInterstitial(); },
     [](Ads_Manager& a) { a.ShowRewardedVideo([] {}); }},
    {"an app-open ad over a rewarded ad", [](Ads_Manager& a) { a.ShowRewardedVideo([] {}); },
     [](Ads_Manager& a) { a.ShowAppOpen(); }},
    {"a rewarded ad over an app-open ad", [](Ads_Manager& a) { a.ShowAppOpen(); },
     [](Ads_Manager& a) { a.ShowAdmobRewardedVideo([] {}); }},
};

TEST_F(OneFullScreenAd, AShowWhileAnotherIsUpIsDroppedAndServedAfterTheClose) {
    for (const StackCase& c : kStackCases) {
        SCOPED_TRACE(c.name);
        start();
        const std::size_t before = shows();
        c.first(*ads);
        world.stepFrames(2); // the first is on screen
        c.second(*ads);
        EXPECT_EQ(shows(), before + 1);
        EXPECT_TRUE(log.containsPart("is not shown: a full-screen ad is on screen"));
        world.step(1.0);
        c.second(*ads);
        // Only the repeated call may add to the total. Had the dropped show been queued and served
        // after the close, the count would be higher than before + 2.
        EXPECT_EQ(shows(), before + 2);
        // Lets the second ad close before its manager is dropped, so the next case starts with no
        // ad on screen.
        world.step(1.0);
        dropManager();
    }
}

} // namespace
} // namespace ads_test
