#pragma once

#include "platform/core/Component.h"

// One weapon of the player. For now only the firing flag the role manager watches.
class WeaponBehavior : public eng::Component {
    ENG_CLASS(WeaponBehavior, eng::Component)

    bool shooting = false;
};
