// The shipped level scene and its environments carry what the level HUD, the hide-mode triggers and the
// level end need: the intro plays over the loaded environment, the meter and the warning are published, the
// celebration holds the gauge, the portals and coins are in place.
#include "flow/GameStat.h"
#include "flow/LevelSceneContext.h"
#include "hideseek/AutoDetection.h"
#include "hideseek/Teleporter.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "scenes/Scenes.h"
#include "tests/support/TestWorld.h"
#include "ui/CelebrationScript.h"
#include "ui/EnvIntroCameraManager.h"
#include "ui/FillImageManager.h"
#include "ui/RewardGaugeController.h"
#include "ui/SeekerWarningHUD.h"

#include <gtest/gtest.h>

namespace {

// Loads the gameplay scene into an in-process world and checks how its objects are wired to one
// another. The constructor registers the scenes, because both tests then load one by its constant.
// After the load, two frames are stepped before the tests go through the static instances to reach
// the managers. One test follows the intro cameras through time, while the other reads references
// and counts without advancing further.
class LevelHudScene : public testing_support::WorldTest {
protected:
    LevelHudScene() { scenes::registerBuildScenes(world); }
};

TEST_F(LevelHudScene, TheIntroPlaysOverTheLoadedEnvironmentAndHandsTheViewBack) {
    // Stored before the load so that the scene's start-up can already find it; the camera expected
    // below is the one at index 1.
    world.store().setInt("Level", 1);
    world.loadSceneNow(scenes::kGameplayScene);
    world.stepFrames(2);
    EnvIntroCameraManager& intro = *GameStat::instance->envIntroCameraManager;
    // Fatal, because the next line indexes the list and a shorter one would be read out of bounds.
    ASSERT_EQ(intro.environmentIntroCams.size(), 3u);
    EXPECT_EQ(world.system<eng::CameraBrain>().activeCamera(), intro.environmentIntroCams[1].get());
    world.step(2.6);
    EXPECT_EQ(intro.playerCam->priority, 30);
    // At 2.6 s only the priority has to have changed; the view and the blend flag are checked
    // about 5.1 s in, when the blend is over.
    world.step(2.5);
    EXPECT_EQ(world.system<eng::CameraBrain>().activeCamera(), intro.playerCam.get());
    EXPECT_FALSE(intro._waitingForEnvToPlayerBlend) << "the blend back finished";
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning) + log.countLevel(eng::LogLevel::Error), 0u);
}

TEST_F(LevelHudScene, TheHudTriggersAndLevelEndAreWired) {
    world.loadSceneNow(scenes::kGameplayScene);
    world.stepFrames(2);
    ASSERT_TRUE(FillImageManager::instance);
    EXPECT_FALSE(FillImageManager::instance->fillImage->gameObject().activeSelf());
    ASSERT_TRUE(SeekerWarningHUD::Instance);
    EXPECT_TRUE(SeekerWarningHUD::Instance->warningImage);
    const AutoDetection* triggers = world.findObjectOfType<AutoDetection>();
    ASSERT_NE(triggers, nullptr);
    // Compares identity, so a trigger holding a different manager from the published one fails.
    EXPECT_EQ(triggers->fillImageManager, FillImageManager::instance);

    GameStat& gs = *GameStat::instance;
    ASSERT_EQ(gs.CelebrationPrefab.size(), 1u);
    EXPECT_NE(gs.CelebrationPrefab[0]->getComponent<CelebrationScript>(), nullptr);
    EXPECT_FALSE(gs.CelebrationPrefab[0]->activeSelf());
    ASSERT_TRUE(gs.rewardGaugeController);
    EXPECT_EQ(gs.rewardGaugeController->segments.size(), 5u);

    LevelSceneContext& env = *LevelSceneContext::instance;
    // The two flags differ by portal, so swapped portal references would fail here.
    EXPECT_TRUE(env.Portal_1->getComponent<Teleporter>()->Portal1);
    EXPECT_TRUE(env.Portal_2->getComponent<Teleporter>()->Portal2);
    EXPECT_EQ(world.findAllWithTag("Coin").size(), 3u);
    EXPECT_TRUE(env.currentPlayerTask.trigger->enabled()) << "the level's task zone";
}

} // namespace
