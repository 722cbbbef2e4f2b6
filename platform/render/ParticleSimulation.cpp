/*
 * Steps each active, enabled particle system once per frame, choosing scaled or unscaled time per
 * system, so some can keep moving while the time scale is 0.
 */
#include "platform/render/ParticleSimulation.h"

#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace eng {

void ParticleSimulation::afterUpdate() {
    const Time& time = world_.time();
    for (ParticleSystem* ps : world_.findObjectsOfType<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled()) {
            continue;
        }
        ps->simulate(ps->main.useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
    }
}

} // namespace eng
