#pragma once

// The pieces the level scene is built from; each builder sets the references between its own objects.

namespace eng {
class GameObject;
class World;
} // namespace eng

class CameraControl;
class FPSPlayer;
class GameStat;
class MonsterTransformManager;

namespace scenes {

struct PlayerRig {
    eng::GameObject* player = nullptr;
    FPSPlayer* body = nullptr;
    MonsterTransformManager* roles = nullptr;
    CameraControl* camera = nullptr;
};

// "FPS Player" with its controllers and role bodies, "FPS Weapons", the main camera and the view cameras.
PlayerRig buildPlayer(eng::World& w);
// The canvases, labels, marks and buttons the level flow manager and the role manager write.
void buildHud(eng::World& w, GameStat& gs, const PlayerRig& rig);

} // namespace scenes
