#pragma once

namespace eng {
class GameObject;
class World;
} // namespace eng

class MainMenuFlow;

// Pieces of the menu scene and the first scene beyond the menu flow itself.
namespace scenes {

// The settings manager (active, so the saved settings apply when the menu starts), its hidden panel and the
// main panel's button that opens it.
void buildSettingsPanel(eng::World& w, eng::GameObject& ui, eng::GameObject& mainPanel);
// The background slideshow, the cross-promotion icon, the objects that need the network, and the ad hooks.
void buildMenuExtras(eng::World& w, eng::GameObject& ui, eng::GameObject& mainPanel);
// The first screen and the ad-consent panel, over the splash.
void buildConsentPanel(eng::World& w);

} // namespace scenes
