#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Removes a dead agent's body some seconds after the death hook switches it on.
class DestroyAfterSomeTime : public eng::Component {
    ENG_CLASS(DestroyAfterSomeTime, eng::Component)

    float TimeToDestroy = 5.f;
    eng::Ref<eng::GameObject> EnemyAutoDetectionPoint;

    void start() override;
    void DestroyThis();

    static void bindMethods(eng::MethodTable<DestroyAfterSomeTime>& t);
};
