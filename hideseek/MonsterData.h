#pragma once

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

// One monster body the player can wear, filled in by the scene. The animation names are only tested for
// being set; the animator parameters of the role manager drive the body.
struct MonsterData {
    std::string monsterName;
    eng::Ref<eng::GameObject> monsterModel;
    eng::Ref<eng::Animator> monsterAnimator; // found on the model at start when unset
    std::string moveAnimationName = "Run";
    std::string attackAnimationName = "Attack";
    std::string idleAnimationName = "Idle";
    std::string roleIcon;
    eng::AudioClip attackAudioClip; // falls back to the manager's default clip
    eng::Ref<eng::AudioSource> attackAudioSource;
    std::vector<eng::Ref<eng::GameObject>> bodyPartsToHide; // parts of the player hidden while worn
    eng::Ref<eng::GameObject> cutsceneBody;                 // shown while the intro camera plays
};
