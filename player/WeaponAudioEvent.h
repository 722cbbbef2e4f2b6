#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class AudioSource;
}

// On a weapon model: the sounds its animations call by name. They play whatever the "Music" setting says.
class WeaponAudioEvent : public eng::Component {
    ENG_CLASS(WeaponAudioEvent, eng::Component)
public:
    eng::AudioClip fireSound;
    eng::AudioClip meleeSound;
    eng::AudioClip reloadSound0;
    eng::AudioClip reloadSound1;
    eng::AudioClip reloadSound2;
    eng::AudioClip switchWeaponSound;
    eng::AudioClip bulletInSFX;
    eng::AudioClip stepSound;
    eng::Ref<eng::AudioSource> audioSource; // own, added when missing

    void PlayFireSound();
    void PlayReloadSound(int reloadStage); // stages 1, 2, 3
    void PlaySwitchWeaponSound();
    void PlayMeleeSound();
    void StepSound();
    void Play_BulletInSFX();

    void awake() override;

    static void bindMethods(eng::MethodTable<WeaponAudioEvent>& t);

private:
    void playOnce(const eng::AudioClip& clip);
};
