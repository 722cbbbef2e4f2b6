#include "shooter/HitBox.h"

#include "shooter/HealthScript.h"

namespace Skarvelund {

void HitBox::bindMethods(eng::MethodTable<HitBox>& t) {
    t.bind("Damage", &HitBox::Damage);
    t.bind("ApplyDamage", &HitBox::ApplyDamage);
    t.bind("StoreDamageTakenRecently", &HitBox::StoreDamageTakenRecently);
}

void HitBox::Damage(float damage) {
    if (!myScript) {
        return;
    }
    const float d = damageMultiplyer * damage;
    startRoutine("StoreDamageTakenRecently", d);
    myScript->Damage(d);
}

eng::Routine HitBox::StoreDamageTakenRecently(float damage) {
    damageTakenThisFrame += damage;
    co_await eng::nextFrame();
    damageTakenThisFrame -= damage;
}

void HitBox::clearHeadshot() {
    isHeadshot = false;
    if (HeadshotPrefab) {
        world().instantiate(HeadshotPrefab);
    }
}

} // namespace Skarvelund
