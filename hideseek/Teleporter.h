#pragma once

#include "platform/core/Component.h"

// On a portal zone: while the player stands in it, the environment's teleport button shows and knows which
// portal it jumps from.
class Teleporter : public eng::Component {
    ENG_CLASS(Teleporter, eng::Component)

    bool Portal1 = false;
    bool Portal2 = false;

    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};
