#include "scenes/Scenes.h"

#include "platform/core/World.h"
#include "scenes/DemoScene.h"

namespace scenes {

void registerBuildScenes(eng::World& world) {
    world.registerScene(kDemoScene, buildDemoScene);
}

} // namespace scenes
