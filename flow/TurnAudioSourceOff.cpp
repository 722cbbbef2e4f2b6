/*
 * Sets the listener volume to 0 on enable and to 1 on disable, not to an earlier value.
 */
#include "flow/TurnAudioSourceOff.h"

#include "platform/audio/AudioListener.h"

void TurnAudioSourceOff::onEnable() {
    eng::AudioListener::setVolume(world(), 0.f);
}

void TurnAudioSourceOff::onDisable() {
    eng::AudioListener::setVolume(world(), 1.f);
}
