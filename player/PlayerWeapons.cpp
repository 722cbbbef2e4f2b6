// Set-up, grants with their ammunition presets, drops and the weapon total.
#include "player/PlayerWeapons.h"

#include "flow/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/TweenSystem.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/WeaponBehavior.h"
#include "props/FlamerScript.h"

namespace {

constexpr int kSniperFirstWeapon = 11;
constexpr int kCoverFireFirstWeapon = 1;
constexpr int kTryWeaponDamage = 1000;
constexpr float kFlamerRetryDelay = 1.f; // real time
constexpr float kDropTorque = 7.f;
constexpr float kDropOffset = 0.25f; // forward of and below the eye

float randomSign(eng::Random& random) {
    return random.value() < 0.5f ? -1.f : 1.f;
}

} // namespace

void PlayerWeapons::bindMethods(eng::MethodTable<PlayerWeapons>& t) {
    ENG_BIND(t, PickupGunWork);
    ENG_BIND(t, RevivalGun);
    ENG_BIND(t, PickupGunWorkTryWeapon);
    ENG_BIND(t, PickupGunWork2);
    ENG_BIND(t, OffEmptyGun);
    ENG_BIND(t, SetAmmo);
    ENG_BIND(t, SetAmmoTryWeapon);
    ENG_BIND(t, GiveAllWeaponsAndAmmo);
    ENG_BIND(t, DropWeapon);
    ENG_BIND(t, UpdateTotalWeapons);
    ENG_BIND(t, OnGrenade);
    ENG_BIND(t, OffGrenade);
}

// ---------------------------------------------------------------- look-ups

bool PlayerWeapons::inOrder(int index) const {
    // The sign is tested first, so the cast is reached only with an index of 0 or more.
    return index >= 0 && static_cast<std::size_t>(index) < weaponOrder.size();
}

eng::GameObject* PlayerWeapons::weaponAt(int index) const {
    // Null has two causes here, a number outside the order and an empty slot; refuseNumber tells
    // them apart for its log line.
    return inOrder(index) ? weaponOrder[static_cast<std::size_t>(index)].get() : nullptr;
}

WeaponBehavior* PlayerWeapons::behaviourAt(int index) const {
    eng::GameObject* obj = weaponAt(index);
    return obj ? obj->getComponent<WeaponBehavior>() : nullptr;
}

bool PlayerWeapons::owns(int index) const {
    const WeaponBehavior* weapon = behaviourAt(index);
    return weapon && weapon->haveWeapon;
}

// Refused: a number outside the order, or a slot of the order the scene left empty. An inventory with no
// weapons at all (a scene that carries none yet) refuses everything quietly.
bool PlayerWeapons::refuseNumber(int index, const char* operation) const {
    // Tested before the range check, which would otherwise log a warning for each request in a
    // scene without weapons.
    if (weaponOrder.empty()) {
        return true;
    }
    if (!inOrder(index)) {
        eng::logWarningF("PlayerWeapons: {} refused: weapon {} is not in the weapon order ({} weapons)",
                         operation, index, weaponOrder.size());
        return true;
    }
    if (!weaponAt(index)) {
        eng::logWarningF("PlayerWeapons: {} refused: weapon {} has no object in the weapon order", operation,
                         index);
        return true;
    }
    return false;
}

float PlayerWeapons::now() const {
    return static_cast<float>(world().time().time());
}

float PlayerWeapons::sinceLevelLoad() const {
    return static_cast<float>(world().time().timeSinceLevelLoad());
}

// A missing body counts as alive: nothing drops a weapon for a player that is not there.
float PlayerWeapons::hitPoints() const {
    return FPSPlayerComponent ? FPSPlayerComponent->hitPoints : 100.f;
}

// ---------------------------------------------------------------- set-up

void PlayerWeapons::start() {
    // Marks every weapon but the last as owned: with three weapons, 0 and 1. Writing the bound as
    // i + 1 also keeps an empty order from wrapping below zero.
    for (std::size_t i = 0; i + 1 < weaponOrder.size(); ++i) {
        if (WeaponBehavior* weapon = behaviourAt(static_cast<int>(i))) {
            weapon->haveWeapon = true;
        }
    }
    // The order of these calls matters. The flamethrower retry overrides the first weapon just
    // chosen, so it comes second; links and weapon numbers are in place before the first selection
    // starts.
    chooseFirstWeapon();
    startFlamethrowerRetry();
    findLinks();
    numberWeapons();
    select(firstWeapon);
    // The backup weapon is taken out of the count before UpdateTotalWeapons runs, or the first
    // total would include it.
    if (WeaponBehavior* backup = behaviourAt(backupWeapon)) {
        backup->droppable = false;
        backup->addsToTotalWeaps = false;
    }
    UpdateTotalWeapons();
    findSunLight();
    Prev = lastSelectedWeapon = firstWeapon;
}

void PlayerWeapons::chooseFirstWeapon() {
    const std::string& scene = world().activeSceneName();
    // These two scenes fix their first weapon; the saved choice is neither read nor checked
    // against the order.
    if (scene == "Sniper") {
        firstWeapon = kSniperFirstWeapon;
        return;
    }
    if (scene == "CoverFire") {
        firstWeapon = kCoverFireFirstWeapon;
        return;
    }
    eng::KeyValueStore& store = world().store();
    const int saved = store.getInt(keys::SelectedWeapon, 0);
    // A missing key and a stored 0 both read as 0; writing it back leaves the key present in
    // either case.
    if (saved == 0) {
        store.setInt(keys::SelectedWeapon, 0);
    }
    if (inOrder(saved)) {
        firstWeapon = saved;
        return;
    }
    // Only 0 is ever saved; anything else outside the order would leave the player with no weapon at all.
    if (!weaponOrder.empty()) {
        eng::logWarningF(
            "PlayerWeapons: saved \"Selected_Weapon\" {} is not in the weapon order ({} weapons); "
            "starting with weapon {}",
            saved, weaponOrder.size(), firstWeapon);
    }
}

void PlayerWeapons::startFlamethrowerRetry() {
    eng::KeyValueStore& store = world().store();
    if (store.getInt(keys::UseFlamethrower, 0) != 1) {
        return;
    }
    firstWeapon = 0;
    // The request is used up here, before the delayed call, so the next start does not repeat it.
    store.setInt(keys::UseFlamethrower, 0);
    // The call runs on unscaled time, so a paused game does not hold it back, and it is owned by
    // this component. The flamer is looked up when the call fires, because the instance can change
    // or disappear during the delay.
    world()
        .system<eng::TweenSystem>()
        .delayedCall(kFlamerRetryDelay,
                     [] {
                         if (FlamerScript* flamer = FlamerScript::instance.get()) {
                             flamer->FlamerButtonWorkInfinity();
                         }
                     })
        .setUpdate(true)
        .setOwner(eng::Ref<eng::Object>(this));
}

// Resolves links in a chain: main camera controller, then its player object, then the components
// on that player. A break in the chain leaves the later links unset, which is why the per-frame
// code tests them before use.
void PlayerWeapons::findLinks() {
    CameraControlComponent = FPSPlayer::findMainCameraControl(world());
    if (CameraControl* control = CameraControlComponent.get()) {
        mainCamTransform = &control->gameObject();
        CameraAnimatorComponent = control->gameObject().getComponent<eng::Animator>();
        playerObj = control->playerObj;
        cameraObj = control->gameObject().parent();
    }
    if (eng::GameObject* player = playerObj.get()) {
        InputComponent = player->getComponent<InputControl>();
        FPSWalkerComponent = player->getComponent<FPSRigidBodyWalker>();
        FPSPlayerComponent = player->getComponent<FPSPlayer>();
        IronsightsComponent = player->getComponent<Ironsights>();
        // The source for switch sounds sits on the player, not on the weapon root, so it does not
        // shift the indices of `aSources` collected below. A blend of 0 makes it play without
        // position.
        eng::AudioSource& source = player->addComponent<eng::AudioSource>();
        source.setSpatialBlend(0.f);
        source.setPlayOnAwake(false);
        aSource = &source;
    } else {
        eng::logWarningF("PlayerWeapons on '{}': no main camera controller with a player; weapon input and "
                         "switch effects are off",
                         name());
    }
    // Index 1 of this list has a fixed role: DropWeapon stops it and pauseWeaponSound pauses it.
    // Changing the order of the audio sources on the root changes which sound they act on.
    aSources.clear();
    for (eng::AudioSource* source : gameObject().getComponents<eng::AudioSource>()) {
        aSources.emplace_back(source);
    }
    weaponBehaviors.clear();
    // Weapons out of hand are inactive objects; without the Inactive flag the list would miss them
    // and GiveAllWeaponsAndAmmo would skip them.
    for (WeaponBehavior* weapon :
         gameObject().getComponentsInChildren<WeaponBehavior>(eng::Include::Inactive)) {
        weaponBehaviors.emplace_back(weapon);
    }
}

// Writes each weapon's index into the weapon first and only then reads the number of grenade 0.
// The grenade is itself a member of the weapon order, so reading earlier would give a number not
// yet assigned.
void PlayerWeapons::numberWeapons() {
    for (std::size_t i = 0; i < weaponOrder.size(); ++i) {
        if (WeaponBehavior* weapon = behaviourAt(static_cast<int>(i))) {
            weapon->weaponNumber = static_cast<int>(i);
        }
    }
    currentGrenade = 0;
    if (grenadeOrder.empty() || !grenadeOrder[0]) {
        return;
    }
    GrenadeWeaponBehaviorComponent = grenadeOrder[0]->getComponent<WeaponBehavior>();
    if (GrenadeWeaponBehaviorComponent) {
        grenadeWeapon = GrenadeWeaponBehaviorComponent->weaponNumber;
    }
}

// A light assigned in the scene wins; otherwise the first directional light found is taken, and
// with none the link stays unset.
void PlayerWeapons::findSunLight() {
    if (sunLightObj) {
        return;
    }
    for (eng::Light* light : world().findObjectsOfType<eng::Light>()) {
        if (light->type == eng::Light::Type::Directional) {
            sunLightObj = &light->gameObject();
            return;
        }
    }
}

// ---------------------------------------------------------------- grants

void PlayerWeapons::select(int index, bool isOffhandThrow, bool endOffhandThrow) {
    startRoutine(&PlayerWeapons::SelectWeapon, index, isOffhandThrow, endOffhandThrow);
}

// Ownership is set at once and the switch is started, but the preset waits kPresetDelay because it
// takes no weapon number: it writes to whichever weapon is current when it runs. A delay shorter
// than the hand-over would fill the outgoing weapon.
void PlayerWeapons::grant(int a, void (PlayerWeapons::*preset)()) {
    if (WeaponBehavior* weapon = behaviourAt(a)) {
        weapon->haveWeapon = true;
    }
    select(a);
    invoke(preset, kPresetDelay);
}

void PlayerWeapons::PickupGunWork(int a) {
    if (refuseNumber(a, "PickupGunWork")) {
        return;
    }
    grant(a, &PlayerWeapons::SetAmmo);
}

void PlayerWeapons::RevivalGun(int a) {
    if (refuseNumber(a, "RevivalGun")) {
        return;
    }
    grant(a, &PlayerWeapons::SetAmmoTryWeapon);
}

void PlayerWeapons::PickupGunWorkTryWeapon(int a) {
    if (refuseNumber(a, "PickupGunWorkTryWeapon")) {
        return;
    }
    // The raised damage goes to all weapons in the order, not just weapon `a`, and nothing here
    // sets it back.
    for (std::size_t i = 0; i < weaponOrder.size(); ++i) {
        if (WeaponBehavior* weapon = behaviourAt(static_cast<int>(i))) {
            weapon->damage = kTryWeaponDamage;
        }
    }
    grant(a, &PlayerWeapons::SetAmmoTryWeapon);
}

void PlayerWeapons::PickupGunWork2(int a) {
    if (refuseNumber(a, "PickupGunWork2")) {
        return;
    }
    select(a);
}

void PlayerWeapons::OffEmptyGun() {
    // Clears ownership only; the object stays shown, and cycling will not return to it once
    // another weapon is in hand.
    if (WeaponBehavior* weapon = CurrentWeaponBehaviorComponent.get()) {
        weapon->haveWeapon = false;
    }
}

void PlayerWeapons::applyPreset(const AmmoPreset& preset) {
    // The current weapon is looked up here rather than passed in, since presets run through a
    // delayed invoke. With no current weapon the preset is dropped.
    WeaponBehavior* weapon = CurrentWeaponBehaviorComponent.get();
    if (!weapon) {
        return;
    }
    weapon->ammo = preset.ammo;
    weapon->bulletsLeft = preset.bulletsLeft;
    weapon->bulletsPerClip = preset.bulletsPerClip;
    weapon->bulletsToReload = preset.bulletsToReload;
    weapon->maxAmmo = preset.maxAmmo;
}

void PlayerWeapons::SetAmmo() {
    applyPreset(kSetAmmo);
}

void PlayerWeapons::SetAmmoTryWeapon() {
    applyPreset(kSetAmmoTryWeapon);
}

void PlayerWeapons::GiveAllWeaponsAndAmmo() {
    // Walks the weapons found under the root rather than `weaponOrder`, so a weapon outside the
    // order is granted too. Only `ammo` is filled; `bulletsLeft` keeps its value.
    for (const eng::Ref<WeaponBehavior>& ref : weaponBehaviors) {
        if (WeaponBehavior* weapon = ref.get()) {
            weapon->haveWeapon = true;
            weapon->ammo = weapon->maxAmmo;
        }
    }
}

// ---------------------------------------------------------------- drop and totals

void PlayerWeapons::UpdateTotalWeapons() {
    // Counted afresh each time, starting at 1 because weapon 0 does not count. Owning 0, 1, 2 and
    // 3 with backup weapon 1 gives 2, since start() cleared the backup's flag.
    totalWeapons = 0;
    for (std::size_t i = 1; i < weaponOrder.size(); ++i) {
        const WeaponBehavior* weapon = behaviourAt(static_cast<int>(i));
        if (weapon && weapon->haveWeapon && weapon->addsToTotalWeaps) {
            ++totalWeapons;
        }
    }
}

// A death drop leaves the weapons as the death left them (hidden) and keeps the weapon in hand as the one a
// revive gives back; an ordinary drop hands over to the next weapon.
void PlayerWeapons::DropWeapon(int weapon) {
    if (refuseNumber(weapon, "DropWeapon")) {
        return;
    }
    WeaponBehavior* dropped = behaviourAt(weapon);
    if (!dropped || !dropped->haveWeapon) {
        return;
    }
    // Cleared before the total is counted below, so the dropped weapon is no longer in it; the
    // test above makes a second drop of the same weapon do nothing.
    dropped->haveWeapon = false;
    if (aSources.size() > 1 && aSources[1]) {
        aSources[1]->stop();
    }
    const bool deathDrop = hitPoints() < 1.f;
    const float forward = FPSWalkerComponent ? FPSWalkerComponent->inputY : 0.f;
    // The impulse follows the player's movement: 8 going forward, 4 standing, 2 going back. A
    // death drop uses 4 going forward and 2 otherwise.
    float throwForce = forward > 0.f ? 8.f : (forward < 0.f ? 2.f : 4.f);
    if (deathDrop) {
        throwForce = forward > 0.f ? 4.f : 2.f;
    }
    // Raises the request that handleCycling answers with the next weapon. Weapon 0 and the backup
    // raise none, and neither does a death drop.
    if (!deathDrop && currentWeapon != 0 && currentWeapon != backupWeapon) {
        dropWeapon = true;
    }
    // Must come after ownership is cleared and before followDrop, which decides by the new total.
    UpdateTotalWeapons();
    if (dropped->weaponDropObj) {
        spawnDrop(*dropped, throwForce);
    }
    if (!deathDrop) {
        followDrop();
    }
}

void PlayerWeapons::spawnDrop(const WeaponBehavior& weapon, float throwForce) {
    eng::GameObject* player = playerObj.get();
    eng::GameObject* cam = mainCamTransform.get();
    if (!player || !cam) {
        return;
    }
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    const eng::Transform& body = player->transform();
    // The drop starts at the camera in first person and at the body in third person, where the
    // camera is away from the player. With up as y, facing +z from (0, 1.7, 0), it appears at (0,
    // 1.45, 0.25).
    const glm::vec3 from = thirdPerson ? body.position() : cam->transform().position();
    const glm::vec3 at = from + body.forward() * kDropOffset - body.up() * kDropOffset;
    eng::GameObject& drop = world().instantiate(weapon.weaponDropObj, at, cam->transform().rotation());
    eng::Rigidbody* rb = drop.getComponent<eng::Rigidbody>();
    // A drop without a rigid body stays where it was placed, without a throw.
    if (!rb) {
        return;
    }
    eng::Random& random = world().random();
    // The push follows the body's forward, not the camera's, while the two spins take a random
    // sign each, giving four possible tumbles.
    rb->addForce(body.forward() * throwForce, eng::ForceMode::Impulse);
    rb->addTorque(drop.transform().up() * (kDropTorque * randomSign(random)), eng::ForceMode::Impulse);
    rb->addTorque(drop.transform().right() * (kDropTorque * randomSign(random)), eng::ForceMode::Impulse);
}

// With other counted weapons the next-weapon step picks up `dropWeapon`; with none, the backup weapon while
// the player can use it, else weapon 0.
void PlayerWeapons::followDrop() {
    // A total above 0 is left to handleCycling, which sees `dropWeapon`. With weapon 0 or the
    // backup current there is nothing to hand over.
    if (totalWeapons != 0 || currentWeapon == 0 || currentWeapon == backupWeapon) {
        return;
    }
    // Example: weapon 3 was the last counted one, so the total is now 0. With the backup owned and
    // 60 hit points the backup is selected; without it, weapon 0.
    select(owns(backupWeapon) && hitPoints() > 1.f ? backupWeapon : 0);
}
