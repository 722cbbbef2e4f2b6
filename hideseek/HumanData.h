#pragma once

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

// One human body the player can wear, filled in by the scene. The human never attacks: its attack fields are
// kept only so both kinds of body hold the same data.
struct HumanData {
    std::string humanName;
    eng::Ref<eng::GameObject> humanModel;    // also hidden on death and on win
    eng::Ref<eng::GameObject> humanKeyModel; // the key shown in the hand once the task is done
    eng::Ref<eng::Animator> humanAnimator;   // found on the model at start when unset
    std::string moveAnimationName = "Run";
    std::string idleAnimationName = "Idle";
    std::string attackAnimationName = "Attack";
    std::string roleIcon; // sprite of the HUD role icon
    eng::AudioClip attackAudioClip;
    eng::Ref<eng::AudioSource> attackAudioSource;
    std::vector<eng::Ref<eng::GameObject>> bodyPartsToHide;
    eng::Ref<eng::GameObject> cutsceneBody; // shown while the intro camera plays
};
