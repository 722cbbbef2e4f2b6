/*
 * Pairs each scene name with the function that builds it. The builders are only passed along here,
 * not run.
 */
#include "scenes/Scenes.h"

#include "platform/core/World.h"
#include "scenes/ChaseScene.h"
#include "scenes/DemoScene.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/GameplayScene.h"
#include "scenes/ShooterScenes.h"
#include "scenes/SplashScene.h"
#include "scenes/SquadScenes.h"

namespace scenes {

void registerBuildScenes(eng::World& world) {
    world.registerScene(kSplashScene, buildSplashScene);
    world.registerScene(kMainMenuScene, buildMainMenuScene);
    world.registerScene(kGameplayScene, buildGameplayScene);
    world.registerScene(kDemoScene, buildDemoScene);
    world.registerScene(kSniperScene, buildSniperScene);
    world.registerScene(kCoverFireScene, buildCoverFireScene);
    world.registerScene(kChaseScene, buildChaseScene);
    // These helpers add their own scenes after the seven above, so a line inserted earlier shifts
    // their places in the build order.
    registerEnvironmentScenes(world);
    registerSquadScenes(world);
}

} // namespace scenes
