/*
 * Plays a weapon's sounds as one-shots: the bound methods pick a clip and hand it to playOnce,
 * which uses the source that awake settled on.
 */
#include "player/WeaponAudioEvent.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

void WeaponAudioEvent::bindMethods(eng::MethodTable<WeaponAudioEvent>& t) {
    ENG_BIND(t, PlayFireSound);
    ENG_BIND(t, PlayReloadSound);
    ENG_BIND(t, PlaySwitchWeaponSound);
    ENG_BIND(t, PlayMeleeSound);
    ENG_BIND(t, StepSound);
    ENG_BIND(t, Play_BulletInSFX);
}

// A source assigned beforehand wins, then one on the same object. A newly added one has
// play-on-awake turned off.
void WeaponAudioEvent::awake() {
    if (audioSource) {
        return;
    }
    eng::AudioSource* own = getComponent<eng::AudioSource>();
    if (!own) {
        own = &gameObject().addComponent<eng::AudioSource>();
        own->setPlayOnAwake(false);
    }
    audioSource = own;
}

// An empty clip or a missing source is skipped silently, so a weapon may leave sounds unset.
void WeaponAudioEvent::playOnce(const eng::AudioClip& clip) {
    if (clip && audioSource) {
        audioSource->playOneShot(clip);
    }
}

void WeaponAudioEvent::PlayFireSound() {
    playOnce(fireSound);
}
void WeaponAudioEvent::PlaySwitchWeaponSound() {
    playOnce(switchWeaponSound);
}
void WeaponAudioEvent::PlayMeleeSound() {
    playOnce(meleeSound);
}
void WeaponAudioEvent::StepSound() {
    playOnce(stepSound);
}
void WeaponAudioEvent::Play_BulletInSFX() {
    playOnce(bulletInSFX);
}

// Stages count from 1 but the clips from 0, so stage 1 plays reloadSound0. Other numbers log a
// warning and play nothing.
void WeaponAudioEvent::PlayReloadSound(int reloadStage) {
    switch (reloadStage) {
    case 1:
        playOnce(reloadSound0);
        return;
    case 2:
        playOnce(reloadSound1);
        return;
    case 3:
        playOnce(reloadSound2);
        return;
    default:
        eng::logWarningF("Invalid reload stage: {}", reloadStage);
        return;
    }
}
