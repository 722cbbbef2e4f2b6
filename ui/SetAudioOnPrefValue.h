#pragma once

#include "platform/core/Component.h"

// Turns the global audio back on whenever its object is shown while the sound setting is on.
class SetAudioOnPrefValue : public eng::Component {
    ENG_CLASS(SetAudioOnPrefValue, eng::Component)

    void onEnable() override;
};
