#pragma once

namespace eng {
class GameObject;
class World;
} // namespace eng

class CoinKeyUIManager;

namespace scenes {

// The character shop of the menu: one shop per role on `panel` (the hider's hidden until its tab is
// chosen), their characters, cages and effects on the 3D stage `stage`, and the wallet's coin labels.
void buildCharacterShop(eng::World& w, eng::GameObject& panel, eng::GameObject& stage,
                        CoinKeyUIManager& wallet);

} // namespace scenes
