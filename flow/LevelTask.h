#pragma once

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/physics/Collider.h"
#include "platform/render/OffscreenMarker.h"
#include "platform/render/Outline.h"

#include <string>

// One task the hider can be given in an environment, filled in by the scene. The environment context enables
// the level's task and plays its completion effects.
struct LevelTask {
    std::string name;                         // empty: no completion effects
    eng::Ref<eng::Outline> outline;           // the task's highlight
    eng::Ref<eng::Collider> trigger;          // the zone the hider stands in
    eng::Ref<eng::OffscreenMarker> indicator; // points the hider at the task
    eng::Ref<eng::GameObject> interactionPoint;
    std::string taskCompleteAnim; // animator state played when the task is done
    eng::Ref<eng::Animator> taskCompleteAnimator;
    bool useAnimator = false;
    eng::AudioClip taskCompleteClip;
    std::string taskDescription;
    eng::SceneEvent<> OnTaskComplete;
};
