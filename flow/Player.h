#pragma once

#include "platform/core/Component.h"

// Marks the player's object, so the environment can find it.
class Player : public eng::Component {
    ENG_CLASS(Player, eng::Component)
};
