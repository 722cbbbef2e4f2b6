// The first network's interstitial, rewarded and app-open slots.
#include "tests/ads/AdsFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace ads_test {
namespace {

using eng::sdk::AdFill;
using testing::ElementsAre;

class AdmobFullScreen : public AdsTest {
protected:
    // Starts from the script's current defaults, so only the fill and the error text differ. The
    // text is set for every fill, but only the lines expected for Fail contain it.
    eng::sdk::AdOutcome filled(AdFill fill) {
        eng::sdk::AdOutcome o = world.system<eng::sdk::AdScript>().defaults;
        o.fill = fill;
        o.error = "Request Error";
        return o;
    }
};

// A load ends with an ad, an error or neither; each sets the status and says so.
TEST_F(AdmobFullScreen, EachLoadResultSetsTheStatusAndSaysSo) {
    struct Case {
        AdFill fill;
        AdLoadingStatus status;
        const char* inter;
        const char* rewarded;
    };
    // Fail and NoFill end in the same status, so only the log line tells them apart.
    const Case cases[] = {
        {AdFill::Fill, AdLoadingStatus::Loaded, "KQ >> Admob:Interstitial Ad loaded.",
         "KQ >> Admob: Rewarded Ad loaded."},
        {AdFill::Fail, AdLoadingStatus::NoInventory,
         "KQ >> Admob:Interstitial Ad failed to load with error: Request Error",
         "KQ >> Admob: Rewarded Ad failed to load with error: Request Error"},
        {AdFill::NoFill, AdLoadingStatus::NoInventory, "KQ >> Admob:Interstitial Ad failed to load.",
         "KQ >> Admob: Rewarded Ad failed to load."},
    };
    for (const Case& c : cases) {
        // The outcomes and remote values must be in place before makeManager(), because the first
        // loads have already ended by the time it returns: the statuses are checked with no step
        // in between.
        outcome(kAdmobInter, filled(c.fill));
        outcome(kAdmobRewarded, filled(c.fill));
        remoteValues({{"AdmobIntertital", true}, {"AdmobRewarded", true}});
        makeManager();
        const int fill = static_cast<int>(c.fill);
        EXPECT_EQ(Ads_Manager::iAdStatus, c.status) << fill;
        EXPECT_EQ(Ads_Manager::rAdStatus, c.status) << fill;
        EXPECT_TRUE(log.contains(c.inter)) << fill;
        EXPECT_TRUE(log.contains(c.rewarded)) << fill;
        EXPECT_EQ(ads->IsInterstitialAdAvailable(), c.fill == AdFill::Fill);
        EXPECT_EQ(ads->IsRewardedAdAvailable(), c.fill == AdFill::Fill);
        // The next round needs a new manager, whose first loads then meet that round's outcomes.
        dropManager();
    }
}

// Shown and closed: not loaded at once, a new request, the skip flag, and the app-open shows by their keys.
TEST_F(AdmobFullScreen, AClosedInterstitialReloadsSetsTheSkipFlagAndRunsTheAppOpenShows) {
    eng::sdk::AdOutcome o = world.system<eng::sdk::AdScript>().defaults;
    o.closeOrder = eng::sdk::CloseOrder::FocusThenClose; // the focus gain comes first and leaves the flag
    outcome(kAdmobInter, o);
    remoteValues({{"AdmobIntertital", true},
                  {"AdmobAppOpen", true},
                  {"AdAppopen", true},
                  {"InGameAppOpen", true},
                  {"InterAdmobCloseAppOpen", true}});
    makeManager();
    ads->ShowAdmobInterstitial();
    EXPECT_TRUE(log.contains("KQ >> Admob:iad:WillDisplay"));
    // The ad is open but not yet closed here, so the status must drop on opening and not wait for
    // the close.
    world.stepFrames(2);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NotLoaded) << "opened";
    log.clear();
    world.step(0.6); // the focus comes back (clearing the show's skip flag), then the close
    const auto lines = linesSince(0);
    // Returns a position so that the order of two lines can be compared. A missing line gives
    // end(): on the left of a less-than check that fails, but on the right it passes, so the
    // app-open show is also checked by its WillDisplay line.
    const auto at = [&lines](const char* text) { return std::find(lines.begin(), lines.end(), text); };
    ASSERT_NE(at("KQ >> Admob: Interstitial Ad closed."), lines.end()) << testing::PrintToString(lines);
    EXPECT_LT(at("KQ >> Admob: inter ad :LoadRequest"), at("KQ >> Admob: Interstitial Ad closed."));
    EXPECT_LT(at("KQ >> Admob: Interstitial Ad closed."), at("KQ >> Admob: AppOpen Ad:ShowCall"));
    EXPECT_NE(at("KQ >> Admob: AppOpen Ad:WillDisplay"), lines.end());
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    // One load came from the start and one from the close.
    EXPECT_EQ(admob().countCalls("interstitial.load"), 2u);

    // Only this key changes, on the settings the running manager already uses. The other app-open
    // keys stay on, so it alone accounts for the missing show.
    remote->InterAdmobCloseAppOpen = false;
    world.step(1.0); // the new interstitial loads and the app-open ad closes
    log.clear();
    ads->ShowAdmobInterstitial();
    world.step(1.0);
    EXPECT_TRUE(log.contains("KQ >> Admob: Interstitial Ad closed."));
    EXPECT_FALSE(log.contains("KQ >> Admob: AppOpen Ad:ShowCall")) << "its key is off";
}

// Offline: the notice only; the stored callback stays.
TEST_F(AdmobFullScreen, ARewardedShowOfflineShowsTheNoticeOnly) {
    remoteValues({{"AdmobRewarded", true}});
    makeManager();
    int earlier = 0;
    // Stored by hand before going offline, so that a refused show that replaced it would be
    // noticed: the call at the end must still reach this counter.
    Ads_Manager::NotifyReward = [&earlier] { ++earlier; };
    offline();
    log.clear();
    ads->ShowAdmobRewardedVideo([] { FAIL() << "offline"; });
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_TRUE(log.lines().empty());
    // Gives a show that was merely delayed the time to turn up before the calls are counted.
    world.step(2.0);
    EXPECT_EQ(admob().countCalls("rewarded.show"), 0u);
    Ads_Manager::NotifyReward();
    EXPECT_EQ(earlier, 1);
}

// The first load of each slot clears its first-open flag; its key only decides whether it shows.
TEST_F(AdmobFullScreen, TheFirstAppOpenLoadOfEachSlotClearsItsFlagAndShowsByItsKey) {
    // All three slots may load, but only slot 2 has its first-open key on. Slots 1 and 3 must
    // therefore clear their flags and log the first open without a show call.
    remoteValues({{"AdmobAppOpen", true},
                  {"AdAppopen", true},
                  {"AdAppopen2", true},
                  {"AdAppopen3", true},
                  {"FirstAppOpen", false},
                  {"FirstAppOpen2", true},
                  {"FirstAppOpen3", false}});
    makeManager();
    EXPECT_FALSE(Ads_Manager::firstOpen || Ads_Manager::firstOpen2 || Ads_Manager::firstOpen3);
    for (const char* line :
         {"KQ >> Admob: AppOpen Ad : LoadRequest", "KQ >> Admob: AppOpen Ad3 : LoadRequest",
          "FirstOpen AppOpen Ad", "FirstOpen AppOpen Ad2", "FirstOpen AppOpen Ad3",
          "KQ >> Admob: AppOpen Ad3 : loaded. Please background the app and return.",
          "KQ >> Admob: AppOpen Ad2:ShowCall", "KQ >> Admob: AppOpen Ad2:WillDisplay"}) {
        EXPECT_EQ(log.countOf(line), 1u) << line;
    }
    EXPECT_FALSE(log.contains("KQ >> Admob: AppOpen Ad:ShowCall"));
    EXPECT_FALSE(log.contains("KQ >> Admob: AppOpen Ad3:ShowCall"));
    world.step(1.0); // slot 2's ad has closed and its slot loads again
    EXPECT_TRUE(log.contains("KQ >> Admob: AppOpen Ad2 : closed : "));
    // The second request follows the close. The first-open line stays at one because the flag was
    // cleared by the first load.
    EXPECT_EQ(log.countOf("KQ >> Admob: AppOpen Ad2 : LoadRequest"), 2u);
    EXPECT_EQ(log.countOf("FirstOpen AppOpen Ad2"), 1u) << "once per run";

    // The hour is added to a time read once, so the replaced clock stands still at that moment
    // however often it is read.
    const auto anHourLater = world.time().utcNow() + std::chrono::hours(1);
    world.time().setUtcClock([anHourLater] { return anHourLater; });
    remote->InGameAppOpen = true;
    log.clear();
    world.setFocus(true);
    EXPECT_TRUE(log.contains("KQ >> Admob: AppOpen Ad:WillDisplay")) << "later focus gains show app-open ads";
}

// Slot 2 ends with an error and slot 3 with no ad, which are logged differently but leave both
// first-open flags set. Slot 1 keeps its default outcome.
TEST_F(AdmobFullScreen, AppOpenFailuresAreLoggedPerSlot) {
    outcome("admob-app-open-2", filled(AdFill::Fail));
    outcome("admob-app-open-3", filled(AdFill::NoFill));
    remoteValues({{"AdmobAppOpen", true}, {"AdAppopen", true}, {"AdAppopen2", true}, {"AdAppopen3", true}});
    makeManager();
    EXPECT_TRUE(log.contains("KQ >> Admob: AppOpen Ad2 : failed to load with error: Request Error"));
    EXPECT_TRUE(log.contains("KQ >> Admob: AppOpen Ad3 : failed to load : "));
    EXPECT_TRUE(Ads_Manager::firstOpen2 && Ads_Manager::firstOpen3) << "only a loaded ad clears the flag";
    EXPECT_FALSE(ads->IsAppOpenAdAvailable2());
}

} // namespace
} // namespace ads_test
