/*
 * Forwards the listener's global volume and pause to the world's AudioSystem; no state is kept
 * here, so every listener in one world reads and changes the same values.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace eng {

float AudioListener::volume(World& world) {
    return world.system<AudioSystem>().listenerVolume();
}
void AudioListener::setVolume(World& world, float volume) {
    world.system<AudioSystem>().setListenerVolume(volume);
}
bool AudioListener::pause(World& world) {
    return world.system<AudioSystem>().listenerPaused();
}
void AudioListener::setPause(World& world, bool paused) {
    world.system<AudioSystem>().setListenerPaused(paused);
}

} // namespace eng
