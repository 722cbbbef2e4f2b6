#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace eng {

void AnimatorSystem::afterUpdate() {
    const Time& time = world_.time();
    for (Animator* a : world_.findObjectsOfType<Animator>()) {
        // An event raised by an earlier animator may have switched this one off.
        if (!a->isActiveAndEnabled()) {
            continue;
        }
        const bool unscaled = a->updateMode == Animator::UpdateMode::UnscaledTime;
        a->advance(unscaled ? time.unscaledDeltaTime() : time.deltaTime());
    }
}

} // namespace eng
