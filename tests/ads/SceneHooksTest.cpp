/*
 * Checks small scene components through what they leave behind: object visibility, values in the
 * key-value store, links the device opened and log lines. The tests set the store and the
 * reachability first and then let the world start the component, because a saved index or an
 * offline device has to be in place by then. After that they move world time or call handlers, by
 * name with callMethod for the consent and hook components, and read the results back. The world,
 * device and log come from the shared AdsTest fixture.
 */
#include "ads/AdsConsentFirstController.h"
#include "ads/BannerAdz.h"
#include "ads/CheckInternet.h"
#include "ads/CrossPromo.h"
#include "ads/Only_Admob_Interstitial.h"
#include "ads/RewardedVideoAdz.h"
#include "ads/SendFirebaseEvent.h"
#include "flow/PrefKeys.h"
#include "platform/device/Device.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "tests/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CrossPromoTest : public ads_test::AdsTest {
protected:
    // Builds the component on an inactive object, so the icons and links are filled in before
    // activation and the frame that follows. A test that needs a saved index or an offline device
    // must set it before calling this.
    CrossPromo& promo(std::vector<std::string> links = {"https://a.example", "https://b.example",
                                                        "https://c.example"}) {
        auto& obj = world.createObject("Cross Promo");
        obj.setActive(false);
        image = &obj.addComponent<eng::Image>();
        auto& p = obj.addComponent<CrossPromo>();
        p.Icons = {"icon-a", "icon-b", "icon-c"};
        p.IconURLs = std::move(links);
        obj.setActive(true);
        world.frame();
        return p;
    }
    // The default of -1 tells a key that was never written from a saved index of 0.
    int iconNum() { return world.store().getInt(keys::IconNum, -1); }

    eng::Image* image = nullptr;
};

TEST_F(CrossPromoTest, TheSavedIconShowsAndTheCycleWrapsToTheFirst) {
    world.store().setInt(keys::IconNum, 2);
    CrossPromo& p = promo();
    EXPECT_EQ(p.TotalIcons, 3);
    EXPECT_EQ(image->sprite, "icon-c");
    EXPECT_EQ(p.LinkToOpen, "https://c.example");
    // Each 2.5 s step covers one icon change. From the saved index 2, the last of three icons, the
    // first change wraps to 0 and the second gives 1.
    world.step(2.5);
    EXPECT_EQ(image->sprite, "icon-a");
    EXPECT_EQ(p.LinkToOpen, "https://a.example");
    EXPECT_EQ(iconNum(), 0);
    world.step(2.5);
    EXPECT_EQ(iconNum(), 1);
}

TEST_F(CrossPromoTest, OfflineTheIconHidesYetKeepsCyclingAndOpensNothing) {
    offline();
    CrossPromo& p = promo();
    EXPECT_FALSE(p.gameObject().activeSelf());
    // The object is inactive by now, so the cycle can't depend on its own object staying active.
    // The index still goes to 1 and then to 2.
    world.step(2.6);
    EXPECT_EQ(iconNum(), 1);
    world.step(2.5);
    EXPECT_EQ(iconNum(), 2);
    p.OpenCrossPromoLink();
    EXPECT_TRUE(device().urlRequests().empty());

    // No frame runs between this change and the press, so the press has to act on the reachability
    // of that moment. The link matches index 2, which the hidden cycle had reached.
    device().setReachability(eng::Reachability::ViaCarrierData);
    p.OpenCrossPromoLink();
    EXPECT_EQ(device().openedUrls(), std::vector<std::string>{"https://c.example"});
}

TEST_F(CrossPromoTest, AStaleSavedIndexStartsOverAndALinkOutsideTheWebIsRefused) {
    world.store().setInt(keys::IconNum, 7);
    // Three icons meet two links here, and the first link has a scheme that must not be opened.
    // Index 7 lies outside 0 to 2, so the cycle restarts at 0 and that value is written back to
    // the store.
    CrossPromo& p = promo({"javascript:alert(1)", "https://b.example"});
    EXPECT_EQ(iconNum(), 0);
    EXPECT_EQ(image->sprite, "icon-a");
    EXPECT_TRUE(log.containsPart("saved icon 7 is out of range"));
    EXPECT_TRUE(log.containsPart("3 icons but 2 links"));
    p.OpenCrossPromoLink();
    EXPECT_TRUE(device().openedUrls().empty());
    world.step(5.1); // the third icon has no link
    EXPECT_EQ(iconNum(), 2);
    EXPECT_EQ(p.LinkToOpen, "");
}

TEST_F(CrossPromoTest, CheckInternetHidesItsObjectOnlyOffline) {
    for (bool online : {true, false}) {
        device().setReachability(online ? eng::Reachability::ViaLocalAreaNetwork
                                        : eng::Reachability::NotReachable);
        auto& obj = world.createObject("Needs Network");
        obj.addComponent<CheckInternet>();
        // The component needs a frame to act on the reachability, which is set before the object
        // is created.
        world.frame();
        EXPECT_EQ(obj.activeSelf(), online);
        world.destroy(obj);
    }
}

class ConsentTest : public ads_test::AdsTest {
protected:
    // The splash starts hidden and the panel is left on, the reverse of what the first frame must
    // show, so the controller has to change both.
    ConsentTest() {
        auto& root = world.createObject("Consent");
        splash = &world.createObject("User Splash", &root);
        panel = &world.createObject("Consent Panel", &root);
        splash->setActive(false);
        consent = &root.addComponent<AdsConsentFirstController>();
        consent->userSplash = splash;
        consent->consentadPanel = panel;
        consent->PrivacyLink = "https://privacy.example";
    }

    eng::GameObject* splash = nullptr;
    eng::GameObject* panel = nullptr;
    AdsConsentFirstController* consent = nullptr;
};

TEST_F(ConsentTest, TheFirstScreenOpensFirstAndOkSavesTheConsent) {
    // A consent saved earlier doesn't skip the splash. The stopped time scale checks that the
    // controller sets time running again.
    world.store().setInt(keys::ConsentAd, 1);
    world.time().setTimeScale(0.0f);
    world.frame();
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FALSE(panel->activeSelf());

    consent->callMethod("LoadConsent");
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    consent->callMethod("Okbutton");
    EXPECT_EQ(world.store().getInt(keys::ConsentAd, -1), 1);
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FALSE(panel->activeSelf());

    // Withdrawing writes 0, so the 1 read after the next call can only come from that call.
    consent->callMethod("On_withdraw");
    EXPECT_EQ(world.store().getInt(keys::ConsentAd, -1), 0);
    consent->callMethod("On_consentokMainbutton");
    EXPECT_EQ(world.store().getInt(keys::ConsentAd, -1), 1);
    EXPECT_TRUE(consent->callMethod("OnMoreButtonClicked"));
    consent->callMethod("PrivacyOpen");
    EXPECT_EQ(device().openedUrls(), std::vector<std::string>{"https://privacy.example"});
}

using HooksTest = ads_test::AdsTest;

TEST_F(HooksTest, TheEmptyHooksKeepTheManagerAndLogOnlyTheRewardLine) {
    // The manager is made before the components, because their mediation references are checked
    // right after they are added, with no frame between.
    Ads_Manager& manager = makeManager(false);
    auto& obj = world.createObject("Hooks");
    auto& only = obj.addComponent<Only_Admob_Interstitial>();
    auto& banner = obj.addComponent<BannerAdz>();
    auto& rewarded = obj.addComponent<RewardedVideoAdz>();
    auto& events = obj.addComponent<SendFirebaseEvent>();
    EXPECT_EQ(only.mediation.get(), &manager);
    EXPECT_EQ(banner.mediation.get(), &manager);

    // Counted after the setup, so lines logged while building don't matter. The first two hooks
    // must add none and GiveReward exactly one.
    const std::size_t before = log.lines().size();
    EXPECT_TRUE(events.callMethod("SendEvent", std::string("level_start")));
    EXPECT_TRUE(rewarded.callMethod("ShowRewarded"));
    EXPECT_EQ(log.lines().size(), before);
    EXPECT_TRUE(rewarded.callMethod("GiveReward"));
    ASSERT_EQ(log.lines().size(), before + 1);
    EXPECT_EQ(log.lines().back().text, "Give Your Reward Here");
}

} // namespace
