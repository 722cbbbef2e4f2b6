/*
 * Hands a weapon to the player's inventory on trigger contact and destroys its own object, on
 * contact or when the timer set at start runs out.
 */
#include "player/PickupGun.h"

#include "flow/LayersAndTags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace {

PlayerWeapons* playerInventory(eng::World& world) {
    const CameraControl* control = FPSPlayer::findMainCameraControl(world);
    return control && control->weaponObj ? control->weaponObj->getComponent<PlayerWeapons>() : nullptr;
}

} // namespace

void PickupGun::bindMethods(eng::MethodTable<PickupGun>& t) {
    ENG_BIND(t, RemoveItem);
}

void PickupGun::start() {
    transform().setParent(nullptr);
    invoke(&PickupGun::RemoveItem, RemoveTime);
}

void PickupGun::onTriggerEnter(eng::Collider& other) {
    // Another contact can arrive after the object is marked for destruction; the second test keeps
    // it from giving twice.
    if (!other.gameObject().compareTag(tags::Player) || gameObject().destroying()) {
        return;
    }
    if (PlayerWeapons* inventory = playerInventory(world())) {
        give(*inventory);
    }
    world().destroy(gameObject());
}

void PickupGun::give(PlayerWeapons& inventory) {
    if (!inventory.inOrder(GunNumber)) {
        eng::logWarningF("PickupGun on '{}': weapon {} is not in the weapon order; nothing is given", name(),
                         GunNumber);
        return;
    }
    eng::GameObject* weapon = inventory.weaponAt(GunNumber);
    // A weapon already shown gets no grant, but the caller still destroys the pickup.
    if (!weapon || weapon->activeInHierarchy()) {
        return;
    }
    if (WeaponBehavior* behaviour = weapon->getComponent<WeaponBehavior>()) {
        behaviour->haveWeapon = true;
    }
    // The routine is started on the inventory because this object is destroyed as soon as the call
    // returns.
    inventory.startRoutine(&PlayerWeapons::SelectWeapon, GunNumber, false, false);
}

void PickupGun::RemoveItem() {
    world().destroy(gameObject());
}
