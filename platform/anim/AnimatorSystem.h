#pragma once

#include "platform/core/Subsystem.h"

#include <vector>

namespace eng {

class Animator;
class World;

// Advances every live animator once a frame, after the every-frame pass and the navigation agents.
class AnimatorSystem : public Subsystem {
public:
    explicit AnimatorSystem(World& world) : world_(world) {}
    int order() const override { return 100; }
    void afterUpdate() override;

private:
    World& world_;
    std::vector<Animator*> animators_; // scratch of one frame
};

} // namespace eng
