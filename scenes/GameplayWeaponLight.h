#pragma once

// The flashlight on the pistol and the HUD button that switches it.

namespace eng {
class GameObject;
class World;
} // namespace eng

namespace scenes {

struct PlayerRig;

// Gives the first weapon (the pistol) a model, a spot light with its glow and visible cone, all off until
// the player presses the HUD's "Flashlight Button" (the "Toggle Flashlight" control).
void buildWeaponLight(eng::World& w, const PlayerRig& rig, eng::GameObject& hud);

} // namespace scenes
