#pragma once

// The physics layers and the object tags that the game's code and its scenes agree on. Both are scene data:
// shots pick a damage receiver by the layer of what they hit, triggers and look-ups compare tags. The
// engine's own layer that rays pass through is eng::kIgnoreRaycastLayer (platform/physics/Physics.h).
namespace layers {

inline constexpr int Default = 0;   // geometry, props, the tactical enemies' hit boxes, training targets
inline constexpr int Breakable = 1; // breakable props
inline constexpr int Player = 11;   // the player's rig and body
inline constexpr int NpcBody = 13;  // shooter enemies' bodies and hit locations, the room NPCs
inline constexpr int Seeker = 14;   // the hide-and-seek seeker, apart from the player's and the NPCs' layers
inline constexpr int Water = 18;    // water, which a bullet goes through
inline constexpr int PlayerBody = 20; // the player's body parts, which stop enemy fire

} // namespace layers

namespace tags {

inline constexpr const char* Player = "Player";
inline constexpr const char* Flesh = "Flesh"; // bleeds when hit
inline constexpr const char* Water = "Water";
inline constexpr const char* Helper = "Helper"; // an enemy whose death is neither counted nor replaced
inline constexpr const char* EnemyPoint = "EnemyPoint";
inline constexpr const char* BulletHitPoint = "BulletHitPoint";
inline constexpr const char* Cover = "Cover";           // the cover run's root
inline constexpr const char* EnemyCover = "EnemyCover"; // what an enemy hides behind
inline constexpr const char* Coin = "Coin";
inline constexpr const char* Door = "Door";
inline constexpr const char* Mission = "Mission";
inline constexpr const char* WinDoor = "Win Door";

} // namespace tags
