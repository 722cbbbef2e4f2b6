/*
 * Sets the named bool parameter to false on the linked animator; without a link nothing happens.
 */
#include "flow/AnimOff.h"

#include "platform/anim/Animator.h"

void AnimOff::bindMethods(eng::MethodTable<AnimOff>& t) {
    ENG_BIND(t, TurnOff);
}

void AnimOff::TurnOff(std::string Anim) {
    if (animator) {
        animator->setBool(Anim, false);
    }
}
