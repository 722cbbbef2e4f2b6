#include "player/PlayerWeapons.h"

#include "platform/core/StateWriter.h"
#include "player/WeaponBehavior.h"

// The weapon in hand: its number in the order, its object and its rounds (none while switching to nothing).
void PlayerWeapons::writeState(eng::StateWriter& out) const {
    out.write("currentWeapon", currentWeapon);
    out.write("currentGrenade", currentGrenade);
    out.write("totalWeapons", totalWeapons);
    const WeaponBehavior* w = CurrentWeaponBehaviorComponent.get();
    if (!w) {
        return;
    }
    out.write("weapon", w->name());
    out.write("weaponNumber", w->weaponNumber);
    out.write("bulletsLeft", w->bulletsLeft);
    out.write("bulletsPerClip", w->bulletsPerClip);
    out.write("ammo", w->ammo);
}
