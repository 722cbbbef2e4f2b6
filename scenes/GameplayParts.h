#pragma once

// The pieces the level scene is built from; each builder sets the references between its own objects.

#include "platform/core/World.h"

#include <string>

namespace eng {
class AudioSource;
class GameObject;
class World;
} // namespace eng

class CameraControl;
class FPSPlayer;
class FillImageManager;
class GameStat;
class GameplayTimerController;
class MonsterTransformManager;
class OruObjectPool;
class WeaponBehavior;

namespace scenes {

struct PlayerRig {
    eng::GameObject* player = nullptr;
    eng::GameObject* weapons = nullptr; // "FPS Weapons"
    FPSPlayer* body = nullptr;
    MonsterTransformManager* roles = nullptr;
    CameraControl* camera = nullptr;
    OruObjectPool* pool = nullptr; // "Object Pool": entry 0 the impact sound emitters, then what builders add
};

// "Scripts" with the level flow manager, its music and the enemy manager with its pools and points.
GameStat& buildLevelScripts(eng::World& w);
// "FPS Player" with its controllers and role bodies, "FPS Weapons", the main camera and the view cameras.
PlayerRig buildPlayer(eng::World& w);
// The canvases, labels, marks and buttons the level flow manager and the role manager write; returns the
// player canvas the other HUD builders add to.
eng::GameObject& buildHud(eng::World& w, GameStat& gs, const PlayerRig& rig);
// A sound source on its own child of `parent` that stays quiet until something plays it.
eng::AudioSource& quietSource(eng::World& w, eng::GameObject& parent, const std::string& name);
// The hide-mode round: the timer with its clock, the round control with its panels, patrol points and cues.
GameplayTimerController& buildRound(eng::World& w, const PlayerRig& rig, eng::GameObject& hud);
// What the player's body reads: its sound sources, the death view, the health HUD, the pain flash, the block
// sparks and the lean collider.
void buildBodyParts(eng::World& w, const PlayerRig& rig, eng::GameObject& hud);
// Adds a pool entry of `size` copies of `tmpl` and returns its index, which the users of the copies keep.
int addPoolEntry(OruObjectPool& pool, eng::Template tmpl, int size, bool ignorePlayerCollision = false);
// The weapon objects under "FPS Weapons" in weapon-number order, the HUD's weapon buttons and the marker
// the weapons move to each hit.
void buildWeaponSet(eng::World& w, const PlayerRig& rig, eng::GameObject& hud);
// A pooled grenade body that goes back to entry `poolIndex` once it has exploded.
eng::Template grenadeTemplate(int poolIndex);
// The grenade pool entry, and the thrower's projectile fields that launch from it.
void buildGrenadeThrow(const PlayerRig& rig, WeaponBehavior& thrower);
// The taser on the main camera with its hit spark, and its fire button and power gauge on the player canvas.
void buildTaser(eng::World& w, const PlayerRig& rig, eng::GameObject& hud);
// The intro shot of each environment and the player's virtual camera, handed to the level flow manager.
void buildIntroCamera(eng::World& w, GameStat& gs, const PlayerRig& rig);
// The seeker's warning and the task zone's fill meter on the player canvas; returns the meter.
FillImageManager& buildLevelHud(eng::World& w, GameplayTimerController& timer, eng::GameObject& hud);
// The player's trigger reactions: coins, doors, the task zone (on `meter`) and the winning door.
void buildPlayerTriggers(eng::World& w, const PlayerRig& rig, FillImageManager& meter);
// The celebration with its win UI and reward gauge, and the result, fail and pause panels' figures and
// buttons.
void buildLevelEnd(eng::World& w, GameStat& gs, const PlayerRig& rig);
// The HUD's top bar, whose buttons all lead to the menu, and the timed interstitial requests.
void buildTopBar(eng::World& w, GameStat& gs, eng::GameObject& hud);
// The revive offer the fail screen opens, the HUD's pause, medkit, trial-gun and weapon-shop buttons, the
// trial-gun offer and the in-level weapon shop (after the level end, whose panel buttons it adds to).
void buildFailAndOffers(eng::World& w, GameStat& gs, const PlayerRig& rig);

} // namespace scenes
