#pragma once

#include <glm/glm.hpp>

namespace eng {
class GameObject;
class World;
} // namespace eng

namespace scenes {

// The shooting-range props of a shooter level, under its root, around the player's spawn `spawn` (on the
// floor; the player looks along +z): a hanging apple, two breakable crates, an explosive barrel with its
// tyres and pick-ups, a mine and a training target.
void buildShooterProps(eng::World& w, eng::GameObject& level, glm::vec3 spawn);

} // namespace scenes
