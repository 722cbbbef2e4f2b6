#include "scenes/Scenes.h"

#include "platform/core/World.h"
#include "scenes/DemoScene.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/GameplayScene.h"
#include "scenes/SplashScene.h"

namespace scenes {

void registerBuildScenes(eng::World& world) {
    world.registerScene(kSplashScene, buildSplashScene);
    world.registerScene(kMainMenuScene, buildMainMenuScene);
    world.registerScene(kGameplayScene, buildGameplayScene);
    world.registerScene(kDemoScene, buildDemoScene);
    registerEnvironmentScenes(world);
}

} // namespace scenes
