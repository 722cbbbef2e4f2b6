#pragma once

namespace eng {
class World;
}

namespace scenes {

// The build's first scene: the ad manager with the remote configuration start-up (both survive every scene
// change) and the splash loading screen, which shows no ads and loads the menu.
void buildSplashScene(eng::World& world);

// The main menu: main, mode and level panels, the shop's panels, the wallet, the banner call and the loading
// panel into the level scene.
void buildMainMenuScene(eng::World& world);

} // namespace scenes
