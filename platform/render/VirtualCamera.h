#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace eng {

class GameObject;

// A candidate view for the camera brain. The brain makes the live one the enabled camera of highest priority;
// among equals, the one enabled most recently. Follow, look-at and damping are the camera's settings for the
// view code (the body follows its target with `bodyDamping`, the aim turns with it with `aimDamping`).
class VirtualCamera : public Component {
    ENG_CLASS(VirtualCamera, Component)

public:
    int priority = 10;
    Ref<GameObject> follow;
    Ref<GameObject> lookAt;
    float bodyDamping = 1.f;
    float aimDamping = 1.f;

    void setDamping(float d) { bodyDamping = aimDamping = d; }
    void awake() override;
    void onEnable() override;

    // Engine internals: the order of enabling, for ties.
    std::uint64_t activationOrder() const { return activation_; }

private:
    std::uint64_t activation_ = 0;
};

} // namespace eng
