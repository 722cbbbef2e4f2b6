#pragma once

#include "platform/core/Component.h"

class PlayerWeapons;

namespace eng {
class Collider;
}

// A weapon lying in the world: the player who walks into its trigger takes the weapon up, unless that
// weapon is already in hand. It removes itself `RemoveTime` seconds after the level starts either way.
class PickupGun : public eng::Component {
    ENG_CLASS(PickupGun, eng::Component)
public:
    int GunNumber = 0;
    float RemoveTime = 0.f;

    void RemoveItem();

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

    static void bindMethods(eng::MethodTable<PickupGun>& t);

private:
    void give(PlayerWeapons& inventory);
};
