/*
 * Carries settings between the store, the panel's controls and the audio. Loading, toggling and
 * resetting the switches share the same apply methods, which write the store and update what the
 * player sees or hears together. The toggles take the current state from the store, so the icons
 * are output only.
 */
#include "ui/SettingsManager.h"

#include "flow/PrefKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/math/NumberFormat.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void SettingsManager::bindMethods(eng::MethodTable<SettingsManager>& t) {
    ENG_BIND(t, InitAll);
    ENG_BIND(t, SetSensitivity);
    ENG_BIND(t, ResetSensitivity);
    ENG_BIND(t, ToggleMusic);
    ENG_BIND(t, ToggleVibration);
    ENG_BIND(t, ResetAllSettings);
}

void SettingsManager::start() {
    InitAll();
}

void SettingsManager::InitAll() {
    initSensitivity();
    initSwitches();
}

void SettingsManager::initSensitivity() {
    if (!hasSensitivityControls()) {
        return;
    }
    // Read first: a new range re-clamps the slider, whose change event saves the clamped value.
    const float saved = world().store().getFloat(keys::SensitivitySlider, sensitivityDefault);
    sensitivitySlider->setMinValue(sensitivityMin);
    sensitivitySlider->setMaxValue(sensitivityMax);
    sensitivitySlider->setValue(saved);
    // Called outright so that the label is filled even if the slider reported no change.
    SetSensitivity();
}

void SettingsManager::initSwitches() {
    const eng::KeyValueStore& store = world().store();
    // A missing key counts as on, and any text other than MusicOn counts as off. Applying writes
    // the result back, so a first run leaves both sound keys and the vibration key stored.
    applySound(store.getString(keys::Music, keys::MusicOn) == keys::MusicOn);
    applyVibration(store.getInt(keys::Vibration, 1) == 1);
}

void SettingsManager::SetSensitivity() {
    if (!hasSensitivityControls()) {
        return;
    }
    const float value = sensitivitySlider->value();
    sensitivityValueText->text = "x " + eng::format::number(value, "F2");
    world().store().setFloat(keys::SensitivitySlider, value);
}

void SettingsManager::ResetSensitivity() {
    if (!sensitivitySlider) {
        return;
    }
    sensitivitySlider->setValue(sensitivityDefault);
    SetSensitivity();
}

void SettingsManager::ToggleMusic() {
    applySound(world().store().getString(keys::Music, keys::MusicOn) != keys::MusicOn);
}

void SettingsManager::ToggleVibration() {
    // Only a stored 0 switches to on; a missing key reads as 1 and so switches to off.
    applyVibration(world().store().getInt(keys::Vibration, 1) == 0);
}

void SettingsManager::ResetAllSettings() {
    applySound(true);
    applyVibration(true);
    ResetSensitivity();
}

// The source's 0.5 is its level under a listener at 1. Switching off zeroes both, so sounds from
// other sources fall silent too.
void SettingsManager::applySound(bool on) {
    eng::KeyValueStore& store = world().store();
    store.setString(keys::Music, on ? keys::MusicOn : keys::MusicOff);
    store.setString(keys::Sfx, on ? keys::SoundOn : keys::SoundOff);
    setActiveIfSet(musicOnIcon, on);
    setActiveIfSet(musicOffIcon, !on);
    if (musicSource) {
        musicSource->setVolume(on ? 0.5f : 0.0f);
    }
    eng::AudioListener::setVolume(world(), on ? 1.0f : 0.0f);
}

void SettingsManager::applyVibration(bool on) {
    eng::KeyValueStore& store = world().store();
    store.setInt(keys::Vibration, on ? 1 : 0);
    const bool shown = store.getInt(keys::Vibration, 1) != 0;
    setActiveIfSet(vibrationOnIcon, shown);
    setActiveIfSet(vibrationOffIcon, !shown);
}
