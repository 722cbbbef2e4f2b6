#pragma once

#include "platform/core/Component.h"

namespace Skarvelund {

// A tactical agent's health: each hit lowers it, and every hit that leaves it at or below 0 runs the death
// check (the agent's death hook, then its brain goes quiet).
class HealthScript : public eng::Component {
    ENG_CLASS(HealthScript, eng::Component)

    float health = 100.f;

    void Damage(float damage);

    static void bindMethods(eng::MethodTable<HealthScript>& t);
};

} // namespace Skarvelund
