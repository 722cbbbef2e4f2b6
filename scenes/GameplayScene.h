#pragma once

#include <glm/glm.hpp>

namespace eng {
class World;
}

namespace scenes {

// Where the player stands until its level places it: every environment's yard is clear there.
inline constexpr glm::vec3 kFallbackSpawn{0.f, 1.05f, 0.f};

// The level scene: "Scripts" with the level flow manager, the twenty level roots, the player with its
// controllers and role bodies, the main camera with the weapon and view cameras, and the HUD. The level
// flow manager loads the saved level's environment beside it.
void buildGameplayScene(eng::World& world);

} // namespace scenes
