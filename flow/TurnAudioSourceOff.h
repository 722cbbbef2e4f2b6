#pragma once

#include "platform/core/Component.h"

// Mutes every sound of the game while its object is shown.
class TurnAudioSourceOff : public eng::Component {
    ENG_CLASS(TurnAudioSourceOff, eng::Component)

protected:
    void onEnable() override;
    void onDisable() override;
};
