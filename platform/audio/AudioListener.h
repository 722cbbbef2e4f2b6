#pragma once

#include "platform/core/Component.h"

namespace eng {

class World;

// The ear of the scene (usually on the main camera). The global volume and pause live in the audio system and
// apply to every source; these statics are the game's way to reach them.
class AudioListener : public Component {
    ENG_CLASS(AudioListener, Component)

public:
    static float volume(World& world);
    static void setVolume(World& world, float volume); // clamped to 0..1
    static bool pause(World& world);
    static void setPause(World& world, bool paused);
};

} // namespace eng
