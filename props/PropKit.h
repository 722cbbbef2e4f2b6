#pragma once

class WeaponImpactEffects;

namespace eng {
class AudioSource;
class GameObject;
class World;
} // namespace eng

// What the props share: the player's weapon effects that show their explosions, the sound of breaking with
// a pitch that follows the time scale, and what a shattered or removed prop hands back before it
// goes.
namespace props {

// The weapon effects on the player's weapon root (or its body), through the main camera's controller; null
// without them.
WeaponImpactEffects* playerWeaponEffects(eng::World& w);

// Plays `source` at a random pitch in [lowShare x time scale, time scale].
void playAtRandomPitch(eng::AudioSource& source, float lowShare);

// Projectiles stuck in `obj` or its children, inactive ones included, are let go: unparented, falling under
// physics, solid and "Usable" again.
void releaseProjectiles(eng::GameObject& obj);

// The bullet marks on `prop` go back to the object pool (holder and mark hidden), and projectiles stuck in
// it are let go: unparented, falling under physics, solid and "Usable" again.
void releaseDebris(eng::GameObject& prop);

} // namespace props
