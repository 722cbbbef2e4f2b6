/*
 * Steps each active, enabled particle system once per update, by scaled or unscaled frame time as
 * that system's own main module chooses.
 */
#include "platform/render/ParticleSimulation.h"

#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace eng {

void ParticleSimulation::afterUpdate() {
    const Time& time = world_.time();
    world_.findObjectsOfType(systems_);
    for (ParticleSystem* ps : systems_) {
        if (!ps->isActiveAndEnabled()) {
            continue;
        }
        ps->simulate(ps->main.useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
    }
}

} // namespace eng
