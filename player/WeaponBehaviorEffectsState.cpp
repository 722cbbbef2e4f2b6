#include "player/WeaponBehavior.h"

#include "platform/core/StateWriter.h"
#include "platform/render/Light.h"

// What a shot shows: the flash's visibility, the muzzle light, and how many shells and tracers the weapon has
// handed out. Whether it ejects shells and has a tracer emitter at all tells an empty count from a fault.
void WeaponBehavior::writeState(eng::StateWriter& out) const {
    out.write("muzzleFlashAlpha", muzzleFlashColor.a);
    const eng::Light* light = muzzleLightComponent.get();
    out.write("muzzleLightIntensity", light && light->enabled() ? light->intensity : 0.f);
    out.write("spawnShell", spawnShell);
    out.write("shellsEjected", shellsEjected_);
    out.write("tracerEmitter", static_cast<bool>(WeaponEffectsComponent));
    out.write("tracersEmitted", tracersEmitted_);
}
