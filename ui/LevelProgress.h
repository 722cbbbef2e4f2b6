#pragma once

namespace eng {
class World;
}

namespace ui {

// What a won level writes before it is left: the menu opens on its mode panel, the next level index, and
// the role's progress through the level flow manager when it is alive.
void recordLevelWon(eng::World& world);

} // namespace ui
