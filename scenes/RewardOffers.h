#pragma once

namespace eng {
class GameObject;
class World;
} // namespace eng

class GameStat;
class MainMenuFlow;

// The reward offers of the level scenes and the menu: the handler with its confirm and loading panels and
// notices, and the buttons that open the offers.
namespace scenes {

// In a level (after its HUD, level end and, where there is one, the revive offer): the handler sits on the
// revive offer's object when the level has one.
void buildLevelRewardOffers(eng::World& w, GameStat& gs);
// In the menu, on the menu canvas `ui` (after its panels).
void buildMenuRewardOffers(eng::World& w, MainMenuFlow& flow, eng::GameObject& ui);

} // namespace scenes
