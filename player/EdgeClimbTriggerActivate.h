#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class BoxCollider;
}

// Arms a climb trigger once anything enters this trigger.
class EdgeClimbTriggerActivate : public eng::Component {
    ENG_CLASS(EdgeClimbTriggerActivate, eng::Component)
public:
    eng::Ref<eng::BoxCollider> triggerToActivate;

    void onTriggerEnter(eng::Collider& other) override;
};
