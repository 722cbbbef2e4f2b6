#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace eng {
class Animator;
}

// For animation and scene events: clears one bool parameter of an animator.
class AnimOff : public eng::Component {
    ENG_CLASS(AnimOff, eng::Component)

    static void bindMethods(eng::MethodTable<AnimOff>& t);

    eng::Ref<eng::Animator> animator;

    void TurnOff(std::string Anim);
};
