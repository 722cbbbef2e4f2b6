#pragma once

#include "player/WeaponBehavior.h"

// Raises its NPC's hearing and attack ranges once the player has fired (the weapon enables it).
class AlertEnemy : public WeaponShotListener {
    ENG_CLASS(AlertEnemy, WeaponShotListener)

    static constexpr float kAlertedRange = 500.f;

    void start() override;
};
