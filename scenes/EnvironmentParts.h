#pragma once

namespace eng {
class GameObject;
class World;
} // namespace eng

class LevelSceneContext;

namespace scenes {

struct EnvironmentLayout;

// The layout's coins, each a "Coin" trigger the player picks up once.
void buildCoins(eng::World& w, eng::GameObject& parent, const EnvironmentLayout& layout);
// The win cutscene on the context's stairs object: a body per human character and the win camera.
void buildWinCutscene(eng::World& w, LevelSceneContext& ctx);

} // namespace scenes
