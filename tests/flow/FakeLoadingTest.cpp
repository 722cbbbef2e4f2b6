// The timed loading screens: fill time, the medium rectangle, the one interstitial at 85 %, the scene load.
#include "flow/FakeLoadingScene.h"
#include "flow/FakeLoadingScreen.h"
#include "flow/GameStat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/LoadingScreens.h"
#include "scenes/Scenes.h"
#include "tests/ads/AdsFixture.h"

namespace {

using ads_test::AdsTest;

// Drives the loading screens in a test world by stepping time, then reads the recorded ad calls,
// the log and the active scene.
class FakeLoading : public AdsTest {
protected:
    // Gives the screens a real target, so a finished load shows as the active scene "Next" in
    // place of the empty name.
    FakeLoading() {
        world.registerScene("Next", [](eng::World& w) { w.createObject("Next Root"); });
    }
    // The ads that a loading screen calls, all on the second network.
    void withAds() {
        // Opens the gates for the medium rectangle, the interstitial and the level placement.
        // Tests that leave withAds() out run without an ad manager.
        remoteValues({{"AdMrec", true}, {"AdInter", true}, {"IsShowEighthIntertital", true}});
        makeManager();
    }
    // Tests start the screen by activating its object. The two flags give three kinds: splash
    // (true, false), level (false, true) and any other screen (false, false).
    FakeLoadingScene& screen(bool isSplash, bool isLevel) {
        eng::GameObject& ui = world.createObject("Canvas");
        world.markSurvivesLoads(ui); // kept for reading after the load it issues
        return scenes::loadingScreen(world, ui, "Loading", "Next", isSplash, isLevel, true);
    }
    std::string text(const FakeLoadingScene& s) { return s.LoadingText->text; }
};

TEST_F(FakeLoading, TheSplashShowsNoAdsAndLoadsItsSceneAfterTenSeconds) {
    withAds();
    FakeLoadingScene& splash = screen(true, false);
    // Counted after the manager exists, so calls made while setting it up are not charged to the
    // splash.
    const std::size_t calls = max().calls().size();
    splash.gameObject().setActive(true);
    world.step(9.9);
    EXPECT_EQ(world.activeSceneName(), "");
    // The flag is set although the splash made no ad call, so it does not prove that a rectangle
    // was shown.
    EXPECT_TRUE(splash.medium);
    // 9.9 s and 0.2 s make 10.1 s, just past the ten seconds.
    world.step(0.2);
    EXPECT_EQ(world.activeSceneName(), "Next");
    EXPECT_EQ(max().calls().size(), calls) << "no medium rectangle, no interstitial";
}

// One long frame from 50 % to full runs the ad step and the load once each.
TEST_F(FakeLoading, ALevelScreenAsksForItsInterstitialOnceEvenWhenAFrameJumpsToFull) {
    withAds();
    FakeLoadingScene& level = screen(false, true);
    level.gameObject().setActive(true);
    // The rectangle is asked for on activation, before any time has passed.
    EXPECT_EQ(max().countCalls("mrec.show"), 1u);
    world.step(5.0);
    EXPECT_EQ(text(level), "50%");
    // Five seconds plus six make eleven of ten, so this one frame crosses both the 85 % mark and
    // the end, and the bar must stop at 100%.
    world.frame(6.f);
    EXPECT_EQ(text(level), "100%");
    EXPECT_EQ(level.filBar->fillAmount(), 1.f);
    // Extra time in which a repeated ad step would show up as a second log line.
    world.step(2.0);
    EXPECT_EQ(log.countOf("Hide MRec AppLovin"), 1u);
    EXPECT_EQ(log.countOf("Inters AppLovin Show Call"), 1u) << "the level placement, on the second network";
    EXPECT_EQ(world.activeSceneName(), "Next");
}

TEST_F(FakeLoading, AnyOtherScreenAsksForTheGenericInterstitial) {
    withAds();
    remote->IsShowEighthIntertital = false; // the generic placement has no gate
    FakeLoadingScene& home = screen(false, false);
    home.gameObject().setActive(true);
    // 8.6 s is 86 %: past the interstitial's mark but before the scene load.
    world.step(8.6);
    EXPECT_EQ(log.countOf("Inters AppLovin Show Call"), 1u);
}

TEST_F(FakeLoading, WithoutAnAdManagerTheBarRunsAndTheSceneLoads) {
    FakeLoadingScene& level = screen(false, true);
    level.gameObject().setActive(true);
    world.step(1.0);
    EXPECT_EQ(text(level), "10%");
    // The total is 10.1 s, so a missing manager must neither stop nor delay the load.
    world.step(9.1);
    EXPECT_EQ(world.activeSceneName(), "Next");
    EXPECT_TRUE(max().calls().empty());
    EXPECT_TRUE(admob().calls().empty());
}

TEST_F(FakeLoading, AtTimeScaleZeroTheBarHolds) {
    FakeLoadingScene& level = screen(false, true);
    level.gameObject().setActive(true);
    world.step(2.0);
    world.time().setTimeScale(0.f);
    // Twenty seconds of frames would fill the bar twice over; at scale 0 they add nothing to its
    // 20%.
    world.step(20.0);
    EXPECT_EQ(text(level), "20%");
    level.TimeScaleOn();
    // With the 2 s from before the stop this makes 10.1 s, which shows that the bar went on from
    // where it stood.
    world.step(8.1);
    EXPECT_EQ(world.activeSceneName(), "Next");
}

TEST_F(FakeLoading, TheOverlayForcesTimeRunsFiveSecondsAndRunsAgainWhenShownAgain) {
    withAds();
    eng::GameObject& overlay = world.createObject("Overlay");
    // Switched off before the component is added, so its run cannot begin until the references
    // below are set.
    overlay.setActive(false);
    eng::GameObject& next = world.createObject("Shown When Full");
    next.setActive(false);
    auto& s = overlay.addComponent<FakeLoadingScreen>();
    s.Screen = &next;
    s.LoadingText = &world.createObject("Text", &overlay).addComponent<eng::Text>();
    for (int run = 1; run <= 2; ++run) {
        // Time is stopped before each run. The overlay has to restart it itself, or its own five
        // seconds would never pass.
        world.time().setTimeScale(0.f);
        overlay.setActive(true);
        EXPECT_EQ(world.time().timeScale(), 1.f);
        world.step(4.9);
        EXPECT_TRUE(overlay.activeSelf()) << run;
        world.step(0.2);
        EXPECT_FALSE(overlay.activeSelf()) << run;
        EXPECT_TRUE(next.activeSelf()) << run;
        // The log is not cleared between runs, so one hide per run gives 1 and then 2.
        EXPECT_EQ(log.countOf("Hide MRec AppLovin"), static_cast<std::size_t>(run));
        // Hidden again so that the second run has to show it anew.
        next.setActive(false);
    }
}

} // namespace

namespace {

// The level scene as shipped: its next-level screen reloads the level, its home screen opens the menu.
TEST_F(FakeLoading, TheLevelsTwoLoadingScreensReloadTheLevelAndOpenTheMenu) {
    scenes::registerBuildScenes(world);
    world.loadSceneNow(scenes::kGameplayScene);
    world.stepFrames(2);
    ASSERT_TRUE(GameStat::instance);
    // The reload ends in a scene of the same name, so the name alone proves nothing. This
    // reference turns false once the old level's GameStat is destroyed.
    eng::Ref<GameStat> first = GameStat::instance;
    auto* game = GameStat::instance->FakeLoadingGame->getComponent<FakeLoadingScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isLevel);
    GameStat::instance->FakeLoadingGame->setActive(true);
    world.step(10.2);
    EXPECT_EQ(world.activeSceneName(), scenes::kGameplayScene);
    ASSERT_TRUE(GameStat::instance);
    EXPECT_FALSE(first) << "a fresh level manager";
    // Looked up through the new instance, since `game` belonged to the level that the reload
    // destroyed.
    auto* home = GameStat::instance->FakeLoadingHome->getComponent<FakeLoadingScene>();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->isLevel);
    world.find("Home Canvas/Home Button")->getComponent<eng::Button>()->click();
    EXPECT_TRUE(GameStat::instance->FakeLoadingHome->activeSelf());
    world.step(10.2);
    EXPECT_EQ(world.activeSceneName(), scenes::kMainMenuScene);
}

} // namespace
