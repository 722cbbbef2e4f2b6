/*
 * Arms a timer in start; when it ends, DoThis looks up the animator on its own object and disables
 * it if present.
 */
#include "flow/AnimatorOff.h"

#include "platform/anim/Animator.h"

void AnimatorOff::bindMethods(eng::MethodTable<AnimatorOff>& t) {
    ENG_BIND(t, DoThis);
}

void AnimatorOff::start() {
    invoke(&AnimatorOff::DoThis, TimeToOffAnimator);
}

void AnimatorOff::DoThis() {
    if (auto* animator = getComponent<eng::Animator>()) {
        animator->setEnabled(false);
    }
}
