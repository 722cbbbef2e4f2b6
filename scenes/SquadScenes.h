#pragma once

#include "flow/Multiplayer.h"
#include "platform/core/World.h"

namespace eng {
class GameObject;
class World;
} // namespace eng

class GameStat;
class MultiplayerLoading;

namespace scenes {

// The squad match's two scenes. No menu button leads to the matchmaking screen: it is reached by name (the
// runner's --scene), and it loads the match by the name the game gives it.
inline constexpr const char* kMatchmakingScene = "Matchmaking";
inline constexpr const char* kMultiplayerScene = Multiplayer::kSceneName;

void registerSquadScenes(eng::World& world);

// The matchmaking screen: the countdown and the two teams' five name slots, filled from the name sets.
void buildMatchmakingScene(eng::World& w);
// The match: "Scripts" with the level flow switched off by the match, the player in an open yard, the two
// teams' spawn points and bots, and the match HUD with its kill message and result panel.
void buildMultiplayerScene(eng::World& w);

// The name sets of both teams (two sets of five names each).
void fillNameSets(MultiplayerLoading& screen);
// The clock, the two scores and the kill message on the player canvas; the result panel, whose button leaves
// for the menu, on the gameplay canvas.
void buildSquadHud(eng::World& w, Multiplayer& match, GameStat& gs);

} // namespace scenes
