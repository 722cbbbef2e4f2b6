#pragma once

#include <string>

namespace eng {
class GameObject;
class World;
} // namespace eng

class FakeLoadingScene;

namespace scenes {

// A timed loading screen under `parent`: its fill bar and percentage text, loading `sceneName` when full.
// Hidden ones start when the game shows them.
FakeLoadingScene& loadingScreen(eng::World& w, eng::GameObject& parent, const std::string& name,
                                const std::string& sceneName, bool isSplash, bool isLevel, bool hidden);

} // namespace scenes
