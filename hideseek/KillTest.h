#pragma once

#include "platform/core/Component.h"

// A diagnostic: the key K throws its own object's ragdoll. Not placed in shipped scenes.
class KillTest : public eng::Component {
    ENG_CLASS(KillTest, eng::Component)

    void update() override;
};
