/*
 * Switches a shop button to its owned look once, at start, when the store holds exactly 1 for its
 * weapon.
 */
#include "ui/CheckGunUnlocking.h"

#include "flow/PrefKeys.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"

void CheckGunUnlocking::start() {
    if (world().store().getInt(keys::gunBought(GunNumber)) != 1) {
        return;
    }
    // The button itself is optional: the icons below change without it.
    if (auto* own = getComponent<eng::Button>()) {
        own->setInteractable(false);
    }
    setActiveIfSet(Price, false);
    setActiveIfSet(ShopIcon, false);
    setActiveIfSet(SelectGunButton, true);
}
