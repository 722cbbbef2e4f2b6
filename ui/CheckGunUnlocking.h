#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// A weapon-shop button (on an object with a button) drawn in its owned state when its weapon is owned.
class CheckGunUnlocking : public eng::Component {
    ENG_CLASS(CheckGunUnlocking, eng::Component)
public:
    int GunNumber = 0;
    eng::Ref<eng::GameObject> Price;
    eng::Ref<eng::GameObject> ShopIcon;
    eng::Ref<eng::GameObject> SelectGunButton;

    void start() override;
};
