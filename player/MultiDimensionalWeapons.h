#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

// The models of one weapon on the player's body, as the scene lays them out. Nothing in the game reads it.
struct MultiDimensionalWeapons {
    eng::Ref<eng::GameObject> weaponObject;
    eng::Ref<eng::GameObject> weaponObject2;
    eng::Ref<eng::GameObject> weaponObjectBack;
    eng::Ref<eng::Renderer> muzzleFlashRenderer;
    eng::Ref<eng::GameObject> muzzleSmokePos; // read for its transform
    eng::Ref<eng::GameObject> shellEjectPos;  // read for its transform
};
