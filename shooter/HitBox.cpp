/*
 * Scales a hit by the part's multiplier, passes it to the linked HealthScript and keeps a running
 * sum of the damage taken within about a frame.
 */
#include "shooter/HitBox.h"

#include "platform/core/World.h"
#include "shooter/HealthScript.h"

namespace Skarvelund {

void HitBox::bindMethods(eng::MethodTable<HitBox>& t) {
    ENG_BIND(t, Damage);
    ENG_BIND(t, ApplyDamage);
    ENG_BIND(t, StoreDamageTakenRecently);
}

void HitBox::Damage(float damage) {
    if (!myScript) {
        return;
    }
    const float d = damageMultiplyer * damage;
    startRoutine(&HitBox::StoreDamageTakenRecently, d);
    myScript->Damage(d);
}

eng::Routine HitBox::StoreDamageTakenRecently(float damage) {
    // Each hit later takes back its own amount, so overlapping hits of 10 and 5 read 15 and return
    // to 0.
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
