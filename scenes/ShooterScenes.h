#pragma once

namespace eng {
class World;
}

namespace scenes {

// The two small shooter levels; the game's own rules compare the loaded scene's name with these.
inline constexpr const char* kSniperScene = "Sniper";
inline constexpr const char* kCoverFireScene = "CoverFire";

// Long shots at enemies standing across the yard and two more that patrol its waypoints.
void buildSniperScene(eng::World& w);
// A close fight: enemies in front of the player, two of them at first, the next shown after each kill.
void buildCoverFireScene(eng::World& w);

} // namespace scenes
