#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class PlayerWeapons;
class CameraControl;

// The player's body. For now only the links the level flow and the role manager follow; health, damage and
// death come with the combat work.
class FPSPlayer : public eng::Component {
    ENG_CLASS(FPSPlayer, eng::Component)

    eng::Ref<PlayerWeapons> PlayerWeaponsComponent;
    eng::Ref<CameraControl> CameraControlComponent;
};
