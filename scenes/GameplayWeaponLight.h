#pragma once

// The flashlight on the revolver and the HUD button that switches it.

namespace eng {
class GameObject;
class World;
} // namespace eng

namespace scenes {

struct PlayerRig;

// Gives weapon 1 (the revolver) a model, a spot light with its glow and visible cone, all off until
// the player presses the HUD's "Flashlight Button" (the "Toggle Flashlight" control).
void buildWeaponLight(eng::World& w, const PlayerRig& rig, eng::GameObject& hud);

} // namespace scenes
