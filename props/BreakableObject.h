#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "player/WeaponBehavior.h"

namespace eng {
class ParticleSystem;
}

// A prop that shatters at 0 hit points: a burst of break particles and a sound, its mesh and box collider
// gone. It hands back the marks and projectiles left on it and goes once the particles have died out (it
// stays hidden for good without particles).
class BreakableObject : public WeaponHitReceiver {
    ENG_CLASS(BreakableObject, WeaponHitReceiver)
public:
    float hitPoints = 150.f;
    eng::Ref<eng::ParticleSystem> breakParticles; // own particle system, found before the first frame
    bool broken = false;
    eng::Ref<eng::GameObject> myTransform;

    void ApplyDamage(float damage);
    eng::Routine DetectBroken();

    void start() override;
    void writeState(eng::StateWriter& out) const override;

    Kind hitKind() const override { return Kind::Breakable; }
    void takeWeaponHit(const WeaponHit& hit) override { ApplyDamage(hit.damage); }

    static void bindMethods(eng::MethodTable<BreakableObject>& t);

private:
    void shatter();
};
