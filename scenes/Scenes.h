#pragma once

namespace eng {
class World;
}

namespace scenes {

// Registers the build's scenes on a world, in build order: the first one is where the game boots.
void registerBuildScenes(eng::World& world);

// The first scene of the build (the splash loading screen with the ad manager) and the menu it loads.
inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainMenuScene = "MainMenu";

// The level scene; it loads its environment scenes beside it.
inline constexpr const char* kGameplayScene = "Gameplay";

// The demo scene's name and the store keys its components write.
inline constexpr const char* kDemoScene = "Demo";
inline constexpr const char* kDemoFramesKey = "demo.frames";
inline constexpr const char* kDemoPressesKey = "demo.presses";
inline constexpr const char* kDemoClicksKey = "demo.clicks";

} // namespace scenes
