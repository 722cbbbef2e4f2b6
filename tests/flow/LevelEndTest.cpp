// The level end of the level flow manager: the win entry by scene name, the base reward and its labels, the
// one payout per level, the role's progress and the ways out of the level.
#include "hideseek/QuellarySingleton.h"
#include "platform/render/RenderSettings.h"
#include "shooter/EnemyCounter.h"
#include "tests/flow/LevelFixture.h"
#include "ui/RewardGaugeController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flow_test {
namespace {

class LevelEnd : public LevelTest {
protected:
    // Level 2's root counts three enemies; the counter beside the manager takes them at its start.
    void startAt(int level, const char* scene = kGameplay) {
        store().setInt(keys::Level, level);
        startLevel(scene);
        eng::GameObject& scripts = obj("Scripts");
        scripts.addComponent<EnemyCounter>();
        GameStat& g = gs();
        eng::GameObject& panel = world.createObject("Result");
        for (eng::Ref<eng::Text>* slot :
             {&g.EnemiesKilledCountText, &g.EnemiesKilledRewardText, &g.HeadshotCountText,
              &g.HeadshotRewardText, &g.CoinCountText, &g.CoinRewardText, &g.TotalRewardText}) {
            *slot = &world.createObject("Line", &panel).addComponent<eng::Text>();
        }
        g.winPanel = &world.createObject("Win Panel");
        g.winPanel->setActive(false);
        g.GamePlayCanvas = &world.createObject("Gameplay Canvas");
        g.GamePlayCanvas->addComponent<eng::Canvas>().setEnabled(false);
        for (eng::Ref<eng::GameObject>* screen : {&g.FakeLoadingGame, &g.FakeLoadingHome}) {
            *screen = &world.createObject("Loading");
            (*screen)->setActive(false);
        }
        world.frame();
    }
    std::vector<std::string> rewardLines() {
        GameStat& g = gs();
        std::vector<std::string> out;
        for (const eng::Ref<eng::Text>& t :
             {g.EnemiesKilledCountText, g.EnemiesKilledRewardText, g.HeadshotCountText, g.HeadshotRewardText,
              g.CoinCountText, g.CoinRewardText, g.TotalRewardText}) {
            out.push_back(t->text);
        }
        return out;
    }
    int saved(std::string_view key) { return store().getInt(key, 0); }
    bool playerHudOn() { return gs().PlayerCanvas->getComponent<eng::Canvas>()->enabled(); }
};

TEST_F(LevelEnd, TheBaseRewardCountsTheLevelsEnemiesHeadshotsAndCoinsAndIsPaidOnce) {
    startAt(2);
    gs().TotalNumberOfHeadshots = 2;
    gs().SetReward();
    EXPECT_EQ(rewardLines(), (std::vector<std::string>{"x 3", "150", "x 2", "50", "x 0", "0", "200"}));
    EXPECT_EQ(gs().Score, 200);
    EXPECT_EQ(saved(keys::ScoreCoins), 200) << "no gauge: paid at once";
    EXPECT_EQ(saved(keys::Diamond), 10);

    gs().ApplyFinalReward(500);
    gs().SetReward();
    gs().HandleRewardGaugeResult(400, 2.f);
    EXPECT_EQ(saved(keys::ScoreCoins), 200) << "one payout per level";
    EXPECT_EQ(saved(keys::Diamond), 10);
}

TEST_F(LevelEnd, ANegativePayoutIsStoredAsZero) {
    startAt(0);
    gs().ApplyFinalReward(-40);
    EXPECT_EQ(gs().TotalRewardText->text, "0");
    EXPECT_EQ(saved(keys::ScoreCoins), 0);
    EXPECT_EQ(saved(keys::Diamond), 10);
}

// With a gauge the reward waits for it, and the manager listens to it once however often it starts it.
TEST_F(LevelEnd, WithAGaugeThePayoutComesFromItsConfirmation) {
    startAt(2);
    eng::GameObject& obj = world.createObject("Gauge");
    obj.setActive(false);
    auto& gauge = obj.addComponent<RewardGaugeController>();
    gs().rewardGaugeController = &gauge;
    gs().SetReward();
    gs().SetReward();
    EXPECT_TRUE(obj.activeSelf());
    EXPECT_TRUE(gs().rewardGaugeActive);
    EXPECT_EQ(gauge.baseReward, 150);
    EXPECT_EQ(gauge.RewardConfirmed.size(), 1u);
    EXPECT_FALSE(store().hasKey(keys::ScoreCoins));
    gauge.CollectBaseReward();
    EXPECT_EQ(saved(keys::ScoreCoins), 150);
    EXPECT_FALSE(gs().rewardGaugeActive);
}

TEST_F(LevelEnd, TheRolesProgressRisesByOneForTheRoleOnly) {
    store().setInt(keys::HideLevel, -1);
    store().setInt(keys::SeekLevel, 4);
    startAt(0);
    gs().IncreaseHideAndSeekLevelAccordingToRole();
    EXPECT_EQ(saved(keys::HideLevel), 0);
    EXPECT_EQ(saved(keys::SeekLevel), 4);
    roles().currentRole = PlayerRole::Monster;
    gs().IncreaseHideAndSeekLevelAccordingToRole();
    EXPECT_EQ(saved(keys::SeekLevel), 5);
    EXPECT_EQ(saved(keys::HideLevel), 0);
}

// The win entry by the loaded scene's name: a hide-mode level switches the HUD off at once and both
// canvases after 4 s; the shooter scenes open the result panel after 3 s ("Sniper") or 0.1 s ("CoverFire").
TEST_F(LevelEnd, TheWinEntryFollowsTheSceneName) {
    const struct {
        const char* scene;
        double resultAfter; // 0: no result panel
    } cases[] = {{kGameplay, 0.0}, {"Sniper", 3.0}, {"CoverFire", 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        startAt(0, c.scene);
        gs().PlayerCanvas->getComponent<eng::Canvas>()->setEnabled(true);
        gs().GamePlayCanvas->getComponent<eng::Canvas>()->setEnabled(true);
        world.system<eng::RenderSettings>().fog = true;
        gs().CelebrationFunction();
        EXPECT_EQ(playerHudOn(), c.resultAfter > 0.0);
        if (c.resultAfter == 0.0) {
            world.step(3.9);
            EXPECT_TRUE(gs().GamePlayCanvas->getComponent<eng::Canvas>()->enabled());
            world.step(0.2);
            EXPECT_FALSE(gs().GamePlayCanvas->getComponent<eng::Canvas>()->enabled());
            EXPECT_FLOAT_EQ(obj("Scripts").getComponent<eng::AudioSource>()->volume(), 0.5f);
            EXPECT_FALSE(gs().winPanel->activeSelf());
            continue;
        }
        world.step(c.resultAfter - 0.05);
        EXPECT_FALSE(gs().winPanel->activeSelf());
        world.step(0.1);
        EXPECT_TRUE(gs().winPanel->activeSelf());
        EXPECT_FALSE(playerHudOn());
        EXPECT_TRUE(gs().GamePlayCanvas->getComponent<eng::Canvas>()->enabled());
        EXPECT_FALSE(world.system<eng::RenderSettings>().fog);
        EXPECT_FALSE(obj("Scripts").getComponent<EnemyCounter>()->enabled());
    }
}

// A won shooter level has no celebration: its win entry fills the result's lines and pays once, however
// often it runs; a hide-mode win leaves both to the celebration.
TEST_F(LevelEnd, AWonShooterLevelFillsItsResultAndPaysOnce) {
    const struct {
        const char* scene;
        int coins;
    } cases[] = {{"Sniper", 150}, {"CoverFire", 150}, {kGameplay, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        store().reset();
        startAt(2, c.scene);
        gs().TotalNumberOfHeadshots = 1;
        gs().CelebrationFunction();
        gs().CelebrationFunction();
        world.step(3.5);
        EXPECT_EQ(saved(keys::ScoreCoins), c.coins == 0 ? 0 : c.coins + 25);
        EXPECT_EQ(saved(keys::Diamond), c.coins == 0 ? 0 : 10);
        if (c.coins != 0) {
            EXPECT_EQ(rewardLines(),
                      (std::vector<std::string>{"x 3", "150", "x 1", "25", "x 0", "0", "175"}));
            EXPECT_TRUE(gs().winPanel->activeSelf());
        }
    }
}

// Next and skip from level 3: at or past the last level to the menu for free, else the same saved level
// reloads for one "Energy". Once the level is being left a second press does nothing.
TEST_F(LevelEnd, NextAtTheLastLevelGoesToTheMenuAndElsewhereReloadsTheLevelOnce) {
    const struct {
        const char* name;
        void (GameStat::*press)();
        int dummyVal;
        bool toMenu;
    } cases[] = {{"next at the last level", &GameStat::Next, 3, true},
                 {"next", &GameStat::Next, 19, false},
                 {"skip", &GameStat::SkipLevel, 19, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().setInt(keys::Energy, 0);
        startAt(3);
        gs().dummyVal = c.dummyVal;
        (gs().*c.press)();
        (gs().*c.press)();
        EXPECT_EQ(gs().FakeLoadingHome->activeSelf(), c.toMenu);
        EXPECT_EQ(gs().FakeLoadingGame->activeSelf(), !c.toMenu);
        EXPECT_EQ(saved(keys::Energy), c.toMenu ? 0 : -1);
        EXPECT_EQ(saved(keys::Level), 3) << "the reloaded scene starts from the saved level";
    }
}

// The result panel's progress is fixed: one of 20 levels of the map and one of 35 in all, on the panel and
// on the pause panel's copies; the panel's bars start easing towards those shares 6.5 s after it opens.
TEST_F(LevelEnd, TheResultPanelShowsTheFixedProgressAndEasesItsBarsLater) {
    startAt(0);
    GameStat& g = gs();
    eng::GameObject& panel = *g.winPanel;
    const auto text = [&](const char* name) {
        return &world.createObject(name, &panel).addComponent<eng::Text>();
    };
    const auto bar = [&](const char* name) {
        auto& image = world.createObject(name, &panel).addComponent<eng::Image>();
        image.setFillAmount(0.f);
        return &image;
    };
    g.VictoryProgress = text("Victory");
    g.CompleteMissionText = text("Mission");
    g.CompletePanelTotalProgressText = text("Total");
    g.CompletePanelMissionPercentageText = text("Percent");
    g.PauseMissionText = text("Pause Mission");
    g.PauseTotalProgressText = text("Pause Total");
    g.PauseMissionPercentageText = text("Pause Percent");
    g.CompletePanelTotalProgressBar = bar("Total Bar");
    g.CompletePanelMissionPercentageBar = bar("Mission Bar");
    g.PauseTotalProgressBar = bar("Pause Total Bar");
    g.PauseMissionPercentageBar = bar("Pause Mission Bar");

    g.CompleteFunction();
    EXPECT_EQ(g.VictoryProgress->text, "1/20");
    EXPECT_EQ(g.CompleteMissionText->text, "WAREHOUSE");
    EXPECT_EQ(g.CompletePanelTotalProgressText->text, "1/35");
    EXPECT_EQ(g.CompletePanelMissionPercentageText->text, "5%");
    EXPECT_EQ(g.PauseMissionText->text, "WAREHOUSE");
    EXPECT_EQ(g.PauseTotalProgressText->text, "1/35");
    EXPECT_EQ(g.PauseMissionPercentageText->text, "5%");
    EXPECT_FLOAT_EQ(g.PauseTotalProgressBar->fillAmount(), 1.f / 35.f);
    EXPECT_FLOAT_EQ(g.PauseMissionPercentageBar->fillAmount(), 1.f / 20.f);

    world.step(6.4);
    EXPECT_EQ(g.CompletePanelTotalProgressBar->fillAmount(), 0.f);
    world.step(0.2);
    // Each frame closes 2 x frame time of the gap: after n frames the share left is (1 - 2/60)^n.
    const float total = g.CompletePanelTotalProgressBar->fillAmount();
    const float mission = g.CompletePanelMissionPercentageBar->fillAmount();
    EXPECT_GT(total, 0.f);
    EXPECT_LT(total, 1.f / 35.f * 0.5f);
    EXPECT_NEAR(mission / total, 35.f / 20.f, 1e-3f) << "both close the same share of their gaps";
    const float before = total;
    world.frame();
    const float gapBefore = 1.f / 35.f - before;
    const float gapAfter = 1.f / 35.f - g.CompletePanelTotalProgressBar->fillAmount();
    EXPECT_NEAR(gapAfter / gapBefore, 1.f - 2.f / 60.f, 1e-4f);
    world.step(10.0);
    EXPECT_NEAR(g.CompletePanelTotalProgressBar->fillAmount(), 1.f / 35.f, 1e-5f);
    EXPECT_NEAR(g.CompletePanelMissionPercentageBar->fillAmount(), 1.f / 20.f, 1e-5f);
}

// A round that ran out holds time at 0; leaving the level lets it go, or the loading screens, which fill on
// game time, would never finish.
TEST_F(LevelEnd, LeavingTheLevelReleasesTheRoundsTimeLock) {
    startAt(0);
    eng::GameObject& roundObj = world.createObject("Round");
    auto& round = roundObj.addComponent<QuellarySingleton>();
    world.frame();
    round.StopGameplay();
    world.frame();
    ASSERT_EQ(world.time().timeScale(), 0.f);
    gs().Retry();
    world.step(0.5);
    EXPECT_EQ(world.time().timeScale(), 1.f);
    EXPECT_TRUE(gs().FakeLoadingGame->activeSelf());
}

} // namespace
} // namespace flow_test
