#pragma once

#include "platform/core/Component.h"

// Removes its object TimeToDestroy seconds after its first frame. Left disabled on an enemy's body, it is
// switched on when the body is burned, so the time counts from the burn.
class DestroyAfterSomeTime2 : public eng::Component {
    ENG_CLASS(DestroyAfterSomeTime2, eng::Component)
public:
    float TimeToDestroy = 0.f;

    void start() override;
    void DestroyThis();

    static void bindMethods(eng::MethodTable<DestroyAfterSomeTime2>& t);
};
