#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace eng {

void AnimatorSystem::afterUpdate() {
    const Time& time = world_.time();
    world_.findObjectsOfType(animators_);
    for (Animator* a : animators_) {
        // An event raised by an earlier animator may have switched this one off.
        if (!a->isActiveAndEnabled()) {
            continue;
        }
        const bool unscaled = a->updateMode == Animator::UpdateMode::UnscaledTime;
        a->advance(unscaled ? time.unscaledDeltaTime() : time.deltaTime());
    }
}

} // namespace eng
