#pragma once

namespace eng {
class World;
}

namespace scenes {

inline constexpr const char* kChaseScene = "Chase";

// The ape-monster chase: a yard with its navigation mesh, the player, the ape monster that runs at the player
// and strikes, two hider figures walking their routes, and the canvas with the danger overlay, the player's
// dead body, the fail panel and the freeze controls.
void buildChaseScene(eng::World& world);

} // namespace scenes
