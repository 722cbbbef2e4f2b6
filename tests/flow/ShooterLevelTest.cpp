// The shooter scenes as shipped: the level's clock and kill cue on the HUD, the fail screen's offers, a retry
// that plays the same scene again, and the win when the last enemy falls.
#include "flow/EnemiesClearedWin.h"
#include "flow/FakeLoadingScene.h"
#include "flow/GameStat.h"
#include "flow/ReviveScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "scenes/Scenes.h"
#include "scenes/ShooterScenes.h"
#include "shooter/CharacterDamage.h"
#include "shooter/EnemyCounter.h"
#include "shooter/LocationDamage.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ShooterLevel : public testing_support::WorldTest {
protected:
    ShooterLevel() { scenes::registerBuildScenes(world); }

    GameStat& open(const char* scene) {
        world.store().setInt("Level", 0);
        world.loadSceneNow(scene);
        world.stepFrames(1);
        GameStat* gs = world.findObjectOfType<GameStat>();
        EXPECT_NE(gs, nullptr);
        return *gs;
    }
};

TEST_F(ShooterLevel, TheClockTheOffersAndTheRetryBelongToTheScene) {
    for (const char* scene : {scenes::kSniperScene, scenes::kCoverFireScene}) {
        SCOPED_TRACE(scene);
        GameStat& gs = open(scene);
        const auto* retry =
            gs.FakeLoadingGame ? gs.FakeLoadingGame->getComponent<FakeLoadingScene>() : nullptr;
        ASSERT_NE(retry, nullptr);
        EXPECT_EQ(retry->sceneName, scene) << "a retry plays this scene again";
        EXPECT_FALSE(world.findObjectsOfType<ReviveScript>(eng::Include::Inactive).empty())
            << "the revive offer";
        EXPECT_TRUE(gs.HealthButton) << "the medkit button";
        const EnemyCounter* counter = gs.getComponent<EnemyCounter>();
        ASSERT_NE(counter, nullptr);
        ASSERT_TRUE(counter->TimerText);
        ASSERT_TRUE(counter->ProgressPointer);
        EXPECT_EQ(counter->ProgressPointer->transform().childCount(), 2u) << "child 1 is the kill cue";
        world.step(1.5);
        EXPECT_EQ(counter->TimerText->text, "04:59");
    }
}

// Killing every enemy of the level, the shown ones and the ones that replace them, ends it with the result
// panel; also after a revive, which leaves the level's state at Failed.
TEST_F(ShooterLevel, TheLastEnemysFallWinsTheLevel) {
    for (const bool revived : {false, true}) {
        SCOPED_TRACE(revived ? "revived" : "fresh");
        GameStat& gs = open(scenes::kCoverFireScene);
        world.step(1.0);
        if (revived) {
            gs.PlayerScr->ApplyDamage(gs.PlayerScr->maximumHitPoints + 1.f);
            world.step(0.5);
            gs.GiveHealthOnRewardedVideo(100.f);
            world.step(0.5);
            ASSERT_EQ(gs.State, GameStat::GameState::Failed);
        }
        ASSERT_GT(gs.TotalEnemies(), 0);
        for (int round = 0; round < 20 && gs.TotalEnemies() > 0; ++round) {
            for (CharacterDamage* enemy : world.findObjectsOfType<CharacterDamage>()) {
                if (enemy->hitPoints > 0.f && enemy->isEnemy) {
                    enemy->ApplyDamage(10000.f, {0.f, 0.f, 1.f}, enemy->transform().position(), nullptr,
                                       false, false, nullptr, 0.f);
                }
            }
            world.step(0.5);
        }
        EXPECT_EQ(gs.TotalEnemies(), 0);
        world.step(0.5);
        ASSERT_TRUE(gs.winPanel);
        EXPECT_TRUE(gs.winPanel->activeSelf()) << "the result panel";
        if (!revived) {
            EXPECT_FALSE(gs.FailScreen->activeSelf());
        }
    }
}

// A close head-shot kill plays the head-kill sound at the head and the death sound at the body through the
// level's sound emitters; the dead enemy's gun goes with it instead of staying in the air.
TEST_F(ShooterLevel, AHeadShotKillSoundsAndTheGunGoesWithTheBody) {
    open(scenes::kCoverFireScene);
    world.step(1.0);
    CharacterDamage* enemy = nullptr;
    for (CharacterDamage* c : world.findObjectsOfType<CharacterDamage>()) {
        enemy = enemy ? enemy : (c->isEnemy ? c : nullptr);
    }
    ASSERT_NE(enemy, nullptr);
    eng::Transform* head = enemy->transform().find("Head");
    ASSERT_NE(head, nullptr);
    const glm::vec3 from = head->position() + glm::vec3(0.f, 0.f, -3.f);
    head->gameObject().getComponent<LocationDamage>()->ApplyDamage(10000.f, {0.f, 0.f, 1.f}, from, nullptr,
                                                                   true, false);
    std::vector<std::string> playing;
    for (const eng::AudioSource* s : world.findObjectsOfType<eng::AudioSource>()) {
        if (s->isPlaying() && s->gameObject().name().starts_with("Impact Sound")) {
            playing.push_back(s->clip().name());
        }
    }
    EXPECT_NE(std::find(playing.begin(), playing.end(), "Head Shot Kill"), playing.end());
    EXPECT_NE(std::find(playing.begin(), playing.end(), "Enemy Death"), playing.end());
    ASSERT_TRUE(enemy->gunObj);
    world.step(0.1); // the body goes physical in the next frames
    EXPECT_FALSE(enemy->gunObj->activeSelf());
}

} // namespace
