// The level end of the level flow manager: the win entry by scene name, the base reward and its labels, the
// one payout per level, the role's progress and the ways out of the level.
#include "combat/EnemyCounter.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/render/RenderSettings.h"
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

TEST_F(LevelEnd, NextAtTheLastLevelGoesToTheMenuAndElsewhereReloadsTheLevel) {
    startAt(3);
    gs().dummyVal = 3;
    gs().Next();
    EXPECT_TRUE(gs().FakeLoadingHome->activeSelf());
    EXPECT_FALSE(gs().FakeLoadingGame->activeSelf());
    EXPECT_FALSE(store().hasKey(keys::Energy));

    gs().dummyVal = 19;
    gs().SkipLevel();
    EXPECT_TRUE(gs().FakeLoadingGame->activeSelf());
    EXPECT_EQ(saved(keys::Energy), -1);
    EXPECT_EQ(saved(keys::Level), 3) << "the reloaded scene starts from the saved level";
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
