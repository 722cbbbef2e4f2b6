#pragma once

#include "platform/core/Component.h"

// Before its first frame: after a delay, switches off the animator on its own object.
class AnimatorOff : public eng::Component {
    ENG_CLASS(AnimatorOff, eng::Component)

    static void bindMethods(eng::MethodTable<AnimatorOff>& t);

    float TimeToOffAnimator = 0.f;

    void DoThis();

protected:
    void start() override;
};
