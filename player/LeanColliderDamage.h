#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class FPSPlayer;

// On the player's lean collider: hits on it reach the player's body.
class LeanColliderDamage : public eng::Component {
    ENG_CLASS(LeanColliderDamage, eng::Component)
public:
    eng::Ref<FPSPlayer> FPSPlayerComponent; // found before the first frame: the body of the camera's player

    void ApplyDamage(float damage);

    void start() override;

    static void bindMethods(eng::MethodTable<LeanColliderDamage>& t);
};
