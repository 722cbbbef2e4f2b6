#pragma once

#include "platform/core/Component.h"

// The level's intro camera. For now it plays nothing; the intro comes with the level HUD work.
class EnvIntroCameraManager : public eng::Component {
    ENG_CLASS(EnvIntroCameraManager, eng::Component)

    void PlayIntroForEnvironment(int envIndex) { (void)envIndex; }
};
