#pragma once

#include "platform/core/Subsystem.h"

#include <vector>

namespace eng {

class ParticleSystem;
class World;

// Ages, moves and emits the particles of every live particle system once a frame, after the animators.
class ParticleSimulation : public Subsystem {
public:
    explicit ParticleSimulation(World& world) : world_(world) {}
    int order() const override { return 110; }
    void afterUpdate() override;

private:
    World& world_;
    std::vector<ParticleSystem*> systems_; // scratch of one frame
};

} // namespace eng
