/*
 * Subtracts each hit from health and, at 0 or below, calls the DieScript on the same object, again
 * on further hits.
 */
#include "shooter/HealthScript.h"

#include "platform/core/GameObject.h"
#include "shooter/DieScript.h"

namespace Skarvelund {

void HealthScript::bindMethods(eng::MethodTable<HealthScript>& t) {
    ENG_BIND(t, Damage);
}

void HealthScript::Damage(float damage) {
    health -= damage;
    if (health > 0.f) {
        return;
    }
    if (DieScript* hook = getComponent<DieScript>()) {
        hook->DieFunction();
    }
}

} // namespace Skarvelund
