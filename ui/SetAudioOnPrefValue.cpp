/*
 * A missing music key counts as on; with the setting off, the listener volume stays as it was.
 */
#include "ui/SetAudioOnPrefValue.h"

#include "flow/PrefKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"

void SetAudioOnPrefValue::onEnable() {
    if (world().store().getString(keys::Music, keys::MusicOn) == keys::MusicOn) {
        eng::AudioListener::setVolume(world(), 1.0f);
    }
}
