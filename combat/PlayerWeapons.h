#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class WeaponBehavior;

// The player's weapon inventory. For now only what the level start asks of it; owning and selecting weapons
// come with the weapon work, until then a grant changes nothing.
class PlayerWeapons : public eng::Component {
    ENG_CLASS(PlayerWeapons, eng::Component)

    eng::Ref<WeaponBehavior> CurrentWeaponBehaviorComponent;

    // Weapon a becomes owned and current.
    void PickupGunWork(int a) { (void)a; }
    // The trial weapon a becomes owned and current.
    void PickupGunWorkTryWeapon(int a) { (void)a; }
};
