// The shipped scenes' enemy data in-process: the level start swaps in the pool of the saved role, and the
// shooter scenes hand the kill counter its level's total.
#include "scenes/ShooterScenes.h"
#include "flow/LayersAndTags.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "player/PlayerWeapons.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/Scenes.h"
#include "shooter/AI.h"
#include "shooter/AIManager.h"
#include "shooter/CreateNewEnemyForPlayer.h"
#include "shooter/EnemyCounter.h"
#include "shooter/LocationDamage.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class ShooterScenes : public testing_support::WorldTest {
protected:
    ShooterScenes() { scenes::registerBuildScenes(world); }
};

TEST_F(ShooterScenes, TheLevelStartTakesTheEnemyPoolOfTheSavedRole) {
    struct Case {
        int role;
        const char* first; // the first template of the pool in use
    };
    for (const Case c : {Case{0, "Raider"}, Case{1, "Guard"}}) {
        world.store().setInt("PREF_ROLE", c.role);
        world.loadSceneNow(scenes::kGameplayScene);
        world.stepFrames(10);
        AIManager* ai = AIManager::Instance.get();
        ASSERT_NE(ai, nullptr);
        ASSERT_FALSE(ai->EnemiesObjects.empty());
        EXPECT_EQ(ai->GetEnemyPointsForEnvironment(2).size(), 4u);
        eng::GameObject& made = world.instantiate(ai->EnemiesObjects.front());
        EXPECT_EQ(made.name(), c.first) << "role " << c.role;
    }
}

TEST_F(ShooterScenes, EachShooterSceneCountsItsLevelsEnemies) {
    struct Case {
        const char* scene;
        int total;
    };
    for (const Case c : {Case{scenes::kSniperScene, 5}, Case{scenes::kCoverFireScene, 4}}) {
        world.loadSceneNow(c.scene);
        world.stepFrames(10);
        ASSERT_TRUE(EnemyCounter::Instance) << c.scene;
        EXPECT_EQ(EnemyCounter::Instance->TotalEnemies, c.total) << c.scene;
        EXPECT_EQ(EnemyCounter::Instance->KilledEnemies, 0) << c.scene;
        // No tactical agent here: nothing may use up the point the level's enemies stand under.
        EXPECT_EQ(world.findObjectOfType<CreateNewEnemyForPlayer>(), nullptr) << c.scene;
    }
}

// The hide-mode level hands both roles the melee weapon; each shooter level keeps the gun it starts with.
TEST_F(ShooterScenes, EachSceneStartsWithItsOwnWeapon) {
    struct Case {
        const char* scene;
        int weapon;
    };
    for (const Case c : {Case{scenes::kGameplayScene, 18}, Case{scenes::kSniperScene, 11},
                         Case{scenes::kCoverFireScene, 1}}) {
        world.loadSceneNow(c.scene);
        world.step(1.0);
        eng::GameObject* holder = world.find("FPS Weapons");
        ASSERT_NE(holder, nullptr) << c.scene;
        EXPECT_EQ(holder->getComponent<PlayerWeapons>()->currentWeapon, c.weapon) << c.scene;
    }
}

} // namespace

namespace {

// The CoverFire scene's second enemy has a crate within its reach: hit, it runs for it and keeps fighting.
TEST_F(ShooterScenes, AHitEnemyRunsForTheNearestCoverAndKeepsTheTarget) {
    world.loadSceneNow(scenes::kCoverFireScene);
    world.step(2.0);
    eng::GameObject* brute = nullptr;
    for (AI* brain : world.findObjectsOfType<AI>()) {
        brute = brain->EnemyName == "Brute" ? &brain->gameObject() : brute;
    }
    ASSERT_NE(brute, nullptr);
    const eng::GameObject* crate = world.findWithTag(tags::EnemyCover);
    ASSERT_NE(crate, nullptr);
    const float before = glm::distance(brute->transform().position(), crate->transform().position());
    LocationDamage& chest = *brute->transform().find("Chest")->gameObject().getComponent<LocationDamage>();
    chest.ApplyDamage(10.f, {0.f, 0.f, 1.f}, {0.f, 1.f, 0.f}, &chest.transform(), true, false);
    world.step(1.5);
    const float after = glm::distance(brute->transform().position(), crate->transform().position());
    EXPECT_LT(after, before - 1.f) << "from " << before << " to " << after;
    EXPECT_TRUE(brute->getComponent<AI>()->target) << "still fighting the player";
}

} // namespace
