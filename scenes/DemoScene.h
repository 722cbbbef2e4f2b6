#pragma once

namespace eng {
class World;
}

namespace scenes {

// A small scene to boot into until the menus exist: a camera, a player that counts frames and presses of
// "Fire", and a canvas with one button ("Canvas/PlayButton") whose clicks are counted in the store.
void buildDemoScene(eng::World& world);

} // namespace scenes
