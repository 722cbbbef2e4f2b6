#pragma once

namespace eng {
class World;
}

namespace scenes {

struct PlayerRig;

// The impact effects on "FPS Weapons" with their particle objects and clips, and the pool entries they and
// the weapons use: entry 0 the impact sound emitters, then the marks, the shells and the crossbow's arrows.
// Runs before any other builder adds a pool entry, so the emitters take entry 0.
void buildWeaponEffects(eng::World& w, const PlayerRig& rig);

} // namespace scenes
