// The weapon's set-up: links, enable and disable steps, the readiness of a newly selected weapon, the pull
// cancel, the weapon-info panel and the grenade and flame buttons.
#include "player/WeaponBehavior.h"

#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/NumberFormat.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/AmmoText.h"
#include "player/CamAndWeapAnims.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"
#include "player/WeaponPivot.h"

#include <algorithm>
#include <string>

namespace {

// Index of the purchase flag that flamerOwned() reads from the store.
constexpr int kFlamethrower = 16;
constexpr float kPistolRecovery = 0.2f;
constexpr float kRifleRecovery = 0.4f;
constexpr float kGrenadeButtonTime = 1.f;
constexpr std::size_t kAudioSources = 3;

// A null object gives a null component, so findLinks() can look everything up in one pass and test
// the results together afterwards.
template <class C> C* componentOn(const eng::Ref<eng::GameObject>& obj) {
    return obj ? obj->getComponent<C>() : nullptr;
}

} // namespace

void WeaponBehavior::bindMethods(eng::MethodTable<WeaponBehavior>& t) {
    ENG_BIND(t, InitializeWeapon);
    ENG_BIND(t, Fire);
    ENG_BIND(t, CancelWeaponPull);
    ENG_BIND(t, KnifeFuncions);
    ENG_BIND(t, FireOneShot);
    ENG_BIND(t, Reload);
    ENG_BIND(t, MuzzFlash);
    ENG_BIND(t, SpawnShell);
    ENG_BIND(t, ReloadOff);
    ENG_BIND(t, DoFireOfGrenade);
    ENG_BIND(t, OffFire);
    ENG_BIND(t, ChangeGrenade);
    ENG_BIND(t, FlameFlagTrue);
    ENG_BIND(t, FlameFlagFalse);
    ENG_BIND(t, FlameThrowerFunction);
    ENG_BIND(t, MakeDeathToFighter);
}

// ---------------------------------------------------------------- shared reads

float WeaponBehavior::now() const {
    return static_cast<float>(world().time().time());
}

// Restarts with each level load, unlike now(), which stamps startTime. InitializeWeapon() compares
// it with kLevelSettleTime.
float WeaponBehavior::levelTime() const {
    return static_cast<float>(world().time().timeSinceLevelLoad());
}

// The flag lives on the player's Ironsights, not on the weapon, so a reload begun by one weapon is
// still seen as running by the next until setReloading(false). Without Ironsights it reads as not
// reloading.
bool WeaponBehavior::reloading() const {
    return IronsightsComponent && IronsightsComponent->reloading;
}

void WeaponBehavior::setReloading(bool on) {
    if (IronsightsComponent) {
        IronsightsComponent->reloading = on;
    }
}

bool WeaponBehavior::thirdPerson() const {
    return CameraControlComponent && CameraControlComponent->thirdPersonActive;
}

// A missing player reads as having no health left.
float WeaponBehavior::hitPoints() const {
    return FPSPlayerComponent ? FPSPlayerComponent->hitPoints : 0.f;
}

// ---------------------------------------------------------------- life cycle

// Owned by the inventory's rule or bought for good.
bool WeaponBehavior::flamerOwned() const {
    return haveWeapon || world().store().getInt(keys::gunBought(kFlamethrower), 0) == 1;
}

void WeaponBehavior::onEnable() {
    if (isFlamer && flamerOwned()) {
        setActiveIfSet(FlamerButton, true);
    }
    startFlameRay();
    if (isGrenade) {
        // The switch button gives way to the fire button while the grenade is held; onDisable()
        // swaps them back.
        setActiveIfSet(SwitchButton, false);
        showGrenadeButtons(true);
        readGrenadeStock();
    }
}

void WeaponBehavior::onDisable() {
    if (isFlamer && flamerOwned()) {
        setActiveIfSet(FlamerButton, false);
    }
    if (isGrenade) {
        setActiveIfSet(FireButton, false);
        setActiveIfSet(SwitchButton, true);
    }
}

// The saved stock is kept within what the thrower can hold, on every enable as on the first.
void WeaponBehavior::readGrenadeStock() {
    const int stock = world().store().getInt(keys::TotalGrenades, 0);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With a stock of 12 and maxAmmo 5, ammo becomes 5 while the label below shows the
    // saved 12.
    ammo = std::clamp(stock, 0, std::max(maxAmmo, 0));
    if (GrenadeCount) {
        GrenadeCount->text = eng::format::integer(stock);
    }
}

// Undoes what a throw leaves behind: DoFireOfGrenade() makes the button unclickable and OffFire()
// hides it, so both states are set again here.
void WeaponBehavior::showGrenadeButtons(bool interactable) {
    setActiveIfSet(FireButton, true);
    if (eng::Button* button = componentOn<eng::Button>(FireButton)) {
        button->setInteractable(interactable);
    }
}

void WeaponBehavior::start() {
    if (eng::GameObject* marker = world().findWithTag(tags::BulletHitPoint)) {
        BulletHitPoint = marker;
    }
    // Read before the links are checked, so the count is right even when the weapon turns itself
    // off below.
    if (isGrenade) {
        readGrenadeStock();
    }
    if (!findLinks()) {
        setEnabled(false);
        return;
    }
    if (weaponMesh) {
        weaponMeshInitalPos = weaponMesh->transform().localPosition();
        initialWeaponMeshScale = weaponMesh->transform().localScale();
    }
    firefx->setClip(fireSnd);
    sunLightObj = PlayerWeaponsComponent->sunLightObj;
    shadeColor = PlayerWeaponsComponent->shadeColor;
    setUpView();
    // Begins at the target angles instead of the zero default, so the weapon does not have to turn
    // into place first.
    gunAngles = gunAnglesTarget;
    transform().setLocalEulerAngles(gunAngles);
    findMuzzleParts();
    // The empty-handed entry has its links, view and muzzle parts by now; the ammunition and shot
    // values below do not apply to it.
    if (unarmed) {
        return;
    }
    hideMuzzleFlash();
    // A melee weapon counts as fully loaded. A gun keeps its set rounds within the clip: 40 rounds
    // with a clip of 30 become 30.
    bulletsLeft = isMelee() ? bulletsPerClip : std::clamp(bulletsLeft, 0, std::max(bulletsPerClip, 0));
    // Eight pellets give 2, a single semi-automatic shot 3.5 and automatic fire 6.5.
    muzzleFlashReduction = muzzleFadeFor(projectileCount, semiAuto);
    liquidMask = bulletMask & ~(1 << layers::Water);
    shootStartTime = -1.f;
    shotSpreadAmt = shotSpread;
    initialSilentShots = silentShots;
    ammo = std::clamp(ammo, 0, std::max(maxAmmo, 0));
    // This bound also decides the reload style, as shellByShell() compares the two values. The
    // defaults, 50 per step and a clip of 30, become 30 and 30 and so mean a whole-magazine
    // reload; left at 50 they would differ and count as shell by shell.
    bulletsToReload = std::clamp(bulletsToReload, 0, std::max(bulletsPerClip, 0));
    recoveryTimeAmt = PistolSprintAnim ? kPistolRecovery : kRifleRecovery;
}

// The player's parts through the main camera's controller. False, with the reason logged, when one the
// weapon cannot work without is missing.
bool WeaponBehavior::findLinks() {
    // Runs in start() and again on each InitializeWeapon(), so the links follow the current camera
    // and player. The camera comes first because the player and the weapon root are reached
    // through it. On failure the links found so far stay set; start() disables the weapon, while
    // InitializeWeapon() just returns.
    eng::World& w = world();
    myTransform = &gameObject();
    CameraControlComponent = FPSPlayer::findMainCameraControl(w);
    ENG_FAIL_IF_V(!CameraControlComponent, false,
                  "WeaponBehavior on '{}': no main camera with a CameraControl; the weapon is off", name());
    eng::GameObject& cam = CameraControlComponent->gameObject();
    mainCamTransform = &cam;
    CameraAnimatorComponent = cam.getComponent<eng::Animator>();
    MouseLookComponent = cam.getComponent<SmoothMouseLook>();
    PlayerCharacterComponent = CameraControlComponent->PlayerCharacterComponent;
    playerObj = CameraControlComponent->playerObj;
    weaponObj = CameraControlComponent->weaponObj;
    FPSPlayerComponent = componentOn<FPSPlayer>(playerObj);
    FPSWalkerComponent = componentOn<FPSRigidBodyWalker>(playerObj);
    IronsightsComponent = componentOn<Ironsights>(playerObj);
    InputComponent = componentOn<InputControl>(playerObj);
    capsule = componentOn<eng::CapsuleCollider>(playerObj);
    PlayerWeaponsComponent = componentOn<PlayerWeapons>(weaponObj);
    WeaponPivotComponent = componentOn<WeaponPivot>(weaponObj);
    // The Ironsights' own link is preferred; the scene-wide search is the fallback.
    if (IronsightsComponent && IronsightsComponent->CamAndWeapAnimsComponent) {
        CamAndWeapAnimsComponent = IronsightsComponent->CamAndWeapAnimsComponent;
    } else {
        CamAndWeapAnimsComponent = w.findObjectOfType<CamAndWeapAnims>();
    }
    // The impact effects, the animators, the ammo texts and the capsule are not among the required
    // parts tested below, so they can be null even when this method returns true.
    WeaponEffectsComponent = w.findObjectOfType<WeaponImpactEffects>();
    AnimatorComponent = getComponent<eng::Animator>();
    WeaponAnimatorComponent = componentOn<eng::Animator>(weaponMesh);
    if (FPSPlayerComponent) {
        AmmoText1 = componentOn<AmmoText>(FPSPlayerComponent->ammoUiObj);
        AmmoText2 = componentOn<AmmoText>(FPSPlayerComponent->ammoUiObjShadow);
    }
    // Emptied first because this method runs again at each selection; otherwise the list would
    // grow and keep old sources in the first three places, which are the ones used.
    aSources.clear();
    if (weaponObj) {
        for (eng::AudioSource* s : weaponObj->getComponents<eng::AudioSource>()) {
            aSources.emplace_back(s);
        }
    }
    ENG_FAIL_IF_V(!playerObj || !FPSPlayerComponent || !FPSWalkerComponent || !IronsightsComponent ||
                      !InputComponent || !MouseLookComponent,
                  false,
                  "WeaponBehavior on '{}': the player needs an FPSPlayer, a walker, Ironsights and "
                  "an InputControl, the main camera a SmoothMouseLook; the weapon is off",
                  name());
    ENG_FAIL_IF_V(!weaponObj || !PlayerWeaponsComponent || !WeaponPivotComponent ||
                      aSources.size() < kAudioSources,
                  false,
                  "WeaponBehavior on '{}': the weapon root needs PlayerWeapons, a WeaponPivot and "
                  "three audio sources; the weapon is off",
                  name());
    // The order of the sources on the weapon root fixes their roles. firefx and autoFireAsource1
    // are the same source, so a clip set or a stop on one acts on the other; otherfx stays apart
    // from gunfire.
    firefx = aSources[0];
    otherfx = aSources[1];
    autoFireAsource1 = aSources[0];
    autoFireAsource2 = aSources[2];
    return true;
}

// After every frame the model takes its roll.
void WeaponBehavior::lateUpdate() {
    rollWeapon();
}

// ---------------------------------------------------------------- selection

void WeaponBehavior::InitializeWeapon() {
    if (!findLinks()) {
        return;
    }
    firefx->setClip(fireSnd);
    // No spatial blend and no pan: the player's own shots sound flat and centred, wherever the
    // camera is.
    firefx->setSpatialBlend(0.f);
    firefx->setPanStereo(0.f);
    firefx->setVelocityUpdateMode(eng::AudioSource::VelocityUpdate::Auto);
    // The other alternating source needs its own clip; autoFireAsource1 already has it through
    // firefx.
    autoFireAsource2->setClip(fireSnd);
    firingPauseMinimumTime = fireRate;
    // Drops a pull left from the last time the weapon was held. It must come before readyForUse(),
    // since it stops otherfx, on which the ready sound is played. Passing false keeps the
    // "Neutral" trigger from competing with "Ready".
    CancelWeaponPull(false);
    muzzActive = true;
    setActiveIfSet(FPSPlayerComponent->canvasObj, true);
    // A weapon that fires straight from its reserve is lowered when that is empty, unless
    // nonReloadWeapon lets it stay in view.
    if (!unarmed && !doReload && !nonReloadWeapon && ammo <= 0) {
        FPSWalkerComponent->hideWeapon = true;
    }
    if (useLight) {
        switchLight(lightOn);
    }
    // A reloading weapon counts as usable even with no reserve, since its magazine may still hold
    // rounds.
    const bool usable = ammo > 0 || doReload || isMelee();
    // Outside an inventory switch the call only renews links and settings; startTime and
    // readyTimeAmt keep their earlier values.
    if (!unarmed && usable && levelTime() > kLevelSettleTime && inventorySwitching()) {
        readyForUse();
    }
}

// Starts the ready delay from now. The Reload routine is stopped along with its flag, because a
// reload cut off by the switch would otherwise leave the shared flag on.
void WeaponBehavior::readyForUse() {
    stopRoutine(&WeaponBehavior::Reload);
    setReloading(false);
    startTime = now();
    gunAngles = gunAnglesTarget;
    transform().setLocalEulerAngles(gunAngles);
    // Used up by one selection. The delay is shortened, with the defaults 0.6 * 0.4 = 0.24 s, and
    // the return skips the ready sound and animation.
    if (isOffhandThrow) {
        isOffhandThrow = false;
        readyTimeAmt = readyTime * offhandThrowReadyMod;
        return;
    }
    readyTimeAmt = readyTime;
    playOnce(otherfx, readySnd);
    setWeaponTrigger("Ready");
}

// Clears the progress of a pull but not fireOnRelease, which says whether the weapon works by
// pulling at all. Stopping otherfx silences whatever that source is playing, not just the pull
// sound.
void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
    fireOnReleaseState = false;
    pullAnimState = false;
    releaseAnimState = false;
    fireHoldTimer = 0.f;
    fireHoldMult = 0.f;
    if (otherfx) {
        otherfx->stop();
    }
    if (neutralAnim && weaponNumber != 0) {
        setWeaponTrigger("Neutral");
    }
}

// ---------------------------------------------------------------- HUD

void WeaponBehavior::KnifeFuncions() {
    const MonsterTransformManager* roles = GameStat::roleManager();
    if (!roles) {
        return;
    }
    // For a weapon other than the knife the panel is left as it is until the roles are chosen. The
    // texts and the sprite below are filled in either case, so they are current when the panel
    // appears.
    eng::GameObject* panel = GunNameOnCanvas ? GunNameOnCanvas->gameObject().parent() : nullptr;
    if (panel && GunName == "Knife") {
        panel->setActive(false);
    } else if (panel && roles->isRoleSelectionDone) {
        panel->setActive(true);
    }
    if (GunNameOnCanvas) {
        GunNameOnCanvas->text = GunName;
    }
    if (GunImageOnCanvas) {
        GunImageOnCanvas->sprite = GunImage;
    }
    if (GunAmmoOnCanvas) {
        GunAmmoOnCanvas->text = AmmoText::label(bulletsLeft, ammo);
    }
}

// ---------------------------------------------------------------- grenade and flame buttons

// Arms one throw; the saved stock falls when the grenade actually leaves the hand, so an arming that ends
// without a throw costs nothing.
void WeaponBehavior::DoFireOfGrenade() {
    if (world().store().getInt(keys::TotalGrenades, 0) <= 0) {
        return;
    }
    // The grenade acts as a pull-and-release weapon for one second, until OffFire() ends it. The
    // button is made unclickable meanwhile, so a second press cannot queue another OffFire().
    fireOnRelease = true;
    invoke(&WeaponBehavior::OffFire, kGrenadeButtonTime);
    if (eng::Button* button = componentOn<eng::Button>(FireButton)) {
        button->setInteractable(false);
    }
}

// Reads the stock afresh and never stores less than zero: 3 becomes 2, and 0 stays 0. The weapon's
// own ammo is not changed here.
void WeaponBehavior::spendSavedGrenade() {
    eng::KeyValueStore& store = world().store();
    const int stock = std::max(store.getInt(keys::TotalGrenades, 0) - 1, 0);
    store.setInt(keys::TotalGrenades, stock);
    if (GrenadeCount) {
        GrenadeCount->text = eng::format::integer(stock);
    }
}

// Ends the arming whether or not a grenade was thrown. The button stays hidden until
// showGrenadeButtons() brings it back.
void WeaponBehavior::OffFire() {
    fireOnRelease = false;
    setActiveIfSet(FireButton, false);
}

// Back to the weapon held before the grenade, with the offhand-throw readiness.
void WeaponBehavior::ChangeGrenade() {
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    if (!inv) {
        return;
    }
    // The routine is started on the inventory, not on this weapon, because the switch it performs
    // takes this weapon out of use.
    inv->startRoutine(&PlayerWeapons::SelectWeapon, inv->prevWepToGrenIndex, true, false);
    inv->pullGrenadeState = false;
}

// ---------------------------------------------------------------- the inventory

bool WeaponBehavior::inventorySwitching() const {
    return PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
}

bool WeaponBehavior::inventoryDisplayingGrenade() const {
    return PlayerWeaponsComponent && PlayerWeaponsComponent->displayingGrenade;
}

bool WeaponBehavior::inventoryOffhandThrow() const {
    return PlayerWeaponsComponent && PlayerWeaponsComponent->offhandThrowActive;
}

bool WeaponBehavior::inventoryPullingGrenade() const {
    return PlayerWeaponsComponent && PlayerWeaponsComponent->pullGrenadeState;
}

bool WeaponBehavior::isInventoryGrenade() const {
    return PlayerWeaponsComponent && PlayerWeaponsComponent->grenadeWeapon == weaponNumber;
}

void WeaponBehavior::clearInventoryGrenadeThrow() {
    if (PlayerWeapons* inv = PlayerWeaponsComponent.get()) {
        inv->pullGrenadeState = false;
        inv->grenadeThrownState = false;
        inv->offhandThrowActive = false;
    }
}

// The gun is dropped and the previous weapon taken up. When the gun itself is that weapon the backup
// weapon is, so the player is not handed the same empty gun again.
void WeaponBehavior::handBackEmptyGun() {
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    if (!inv) {
        return;
    }
    inv->OffEmptyGun();
    // For weapon 5, a Prev of 3 gives 3, while a Prev of 5 gives the backup weapon. If the backup
    // is also 5, nothing is picked up.
    const int next = inv->Prev != weaponNumber ? inv->Prev : inv->backupWeapon;
    if (next != weaponNumber) {
        inv->PickupGunWork2(next);
    }
}

// ---------------------------------------------------------------- animator helpers

void WeaponBehavior::trigger(const eng::Ref<eng::Animator>& anim, const char* name) {
    if (anim) {
        anim->setTrigger(name);
    }
}

// Both the source and the clip must be set; a weapon without a given sound is simply silent.
void WeaponBehavior::playOnce(const eng::Ref<eng::AudioSource>& source, const eng::AudioClip& clip) {
    if (source && clip) {
        source->playOneShot(clip, 1.f);
    }
}

void WeaponBehavior::setWeaponTrigger(const char* name) {
    trigger(WeaponAnimatorComponent, name);
}

// The speed belongs to the whole camera animator and is not put back here, so each caller passes
// the one its animation needs.
void WeaponBehavior::setCameraTrigger(const char* name, float speed) {
    if (CameraAnimatorComponent) {
        CameraAnimatorComponent->speed = speed;
        CameraAnimatorComponent->setTrigger(name);
    }
}
