// The weapon's every-frame work: the lowered pose, reload triggers, the empty click, the fire-mode switch and
// the trigger handling of each fire mode, pull-and-release weapons and the offhand melee attack.
#include "player/WeaponBehavior.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "player/AmmoText.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kAnimPlayedEnough = 0.65f; // share of its state a weapon animation plays before a switch
constexpr float kShootingHold = 0.2f;      // `shooting` stays on this long after a shot
constexpr float kBurstReset = 0.2f;        // the recoil growth count restarts this long after fireRate
// Compared with the walker's fallingDistance in lowerWanted: a fall of 0.75 still lets a sprint
// lower the weapon, anything longer keeps it up.
constexpr float kFallLowersGun = 0.75f;
constexpr float kMeleeClimbDrop = -1.4f;
constexpr float kGunClimbDrop = -0.4f;
constexpr float kSteepestOffhandLook = -70.f;
constexpr float kOldTimeSampleEvery = 2.f;
// These two are values of tpWeaponAnimType; they choose which third-person trigger goes out with a
// pull or a release.
constexpr int kBowAnim = 6;
constexpr int kThrowAnim = 7;

// Played far enough into its current state; an animator with nothing to play does not hold anything up.
bool playedPast(const eng::Ref<eng::Animator>& anim, float share) {
    // A missing or uninitialized animator counts as finished, so a weapon without one can still
    // click and switch modes. The comparison is strict: at exactly the given share the caller
    // still waits.
    return !anim || !anim->isInitialized() || anim->normalizedTime(0) > share;
}

} // namespace

// The order matters. Input is polled first because the later steps read it, and updateArmed
// settles canShoot before handleArmedInput pulls the trigger in the same frame. A paused game
// still polls input and sets the audio pitch, then stops before effects, firing and aim.
void WeaponBehavior::update() {
    if (!FPSWalkerComponent || !InputComponent || !IronsightsComponent || !FPSPlayerComponent) {
        return;
    }
    InputComponent->poll();
    KnifeFuncions();
    const eng::Time& clock = world().time();
    // A frame with no elapsed time leaves the armed state as it was, while the steps after the
    // pause check still run on the last values.
    if (clock.timeScale() > 0.f && clock.deltaTime() > 0.f) {
        updateModelView();
        updateArmed();
    }
    syncAudioPitch();
    if (clock.timeScale() <= 0.f) {
        return;
    }
    updateMuzzleEffects();
    if (unarmed) {
        return;
    }
    // Dead is below 1 hit point, here as everywhere else: a body at 0.5 does not fire.
    if (hitPoints() >= 1.f) {
        handleArmedInput();
    } else if (doReleaseFire) {
        // The player died with a release already armed. pullTrigger no longer runs to throw it, so
        // the inventory's offhand throw is ended here.
        if (PlayerWeapons* inv = PlayerWeaponsComponent.get()) {
            inv->offhandThrowActive = false;
        }
    }
    updateAimView();
}

// ---------------------------------------------------------------- state of the weapon

void WeaponBehavior::updateArmed() {
    FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    horizontal = walker.inputX;
    vertical = walker.inputY;
    const eng::GameObject* parent = gameObject().parent();
    const glm::vec3 forward = parent ? parent->transform().forward() : transform().forward();
    // A near-zero vector cannot be normalized without dividing by almost nothing, so it becomes a
    // zero direction.
    weaponLookDirection = glm::length(forward) < 1e-5f ? glm::vec3(0.f) : glm::normalize(forward);
    // A weapon that draws straight from ammo is put away once that runs out. This comes before
    // raiseOrLower, which acts on hideWeapon in the same frame.
    if (!doReload && !nonReloadWeapon && ammo < 1) {
        walker.hideWeapon = true;
    }
    for (const eng::Ref<AmmoText>& label : {AmmoText1, AmmoText2}) {
        if (!label) {
            continue;
        }
        label->ammoGui = bulletsLeft;
        label->ammoGui2 = ammo;
        if (isGun()) {
            label->showMags = doReload;
        }
    }
    if (unarmed) {
        return;
    }
    if (hitPoints() >= 1.f) {
        // True until reloadLastTime has passed since the stamp; cancelReload moves that stamp into
        // the past for shell-by-shell weapons.
        lastReload = now() < reloadLastStartTime + reloadLastTime;
        // Runs before raiseOrLower, so a cancelled reload is already over when lowerWanted asks
        // whether one is blocking the lowered pose.
        controlReload();
        raiseOrLower();
        clickWhenEmpty();
        switchFireMode();
        // With a fireRate of 0.1 the count restarts once more than 0.3 has passed since the last
        // shot.
        if (now() - shootStartTime > fireRate + kBurstReset) {
            bulletsJustFired = 0;
        }
    }
    playSprintAnimation();
}

// Cancels a reload that something more urgent interrupts, otherwise starts one by itself when the
// magazine is empty. It stays out of the way during an offhand swing, which has already stopped
// any reload.
void WeaponBehavior::controlReload() {
    if (!doReload || meleeActive) {
        return;
    }
    const FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    const InputControl& in = *InputComponent;
    const float t = now();
    const bool sprinting =
        walker.sprintActive && !walker.sprintReload && !in.fireHold && !walker.cancelSprint && walker.moving;
    // Holding fire cuts a shell-by-shell reload short, but only after two rounds of loading: with
    // bulletsToReload at 1, two shells must be in, and reloadTime must have passed since
    // reloadEndTime.
    const bool enoughShells = in.fireHold && shellByShell() && bulletsReloaded >= 2 * bulletsToReload &&
                              t - reloadEndTime > reloadTime;
    if (sprinting || enoughShells || walker.hideWeapon) {
        // Reached on every frame of a sprint or a hidden weapon; cancelReload does nothing when no
        // reload runs. The return below also keeps an automatic reload from starting meanwhile.
        cancelReload();
        return;
    }
    const bool raised = canShoot || walker.sprintReload;
    if (bulletsLeft <= 0 && t - shootStartTime > fireRate && raised && ammo >= 1 && !reloading() &&
        !inventorySwitching() && t - startTime > readyTimeAmt) {
        // Only a reload that really starts shows its effect: a refused one is tried again next frame.
        if (startReload() && ReloadPrefab) {
            world().instantiate(ReloadPrefab);
        }
    }
}

// Ends a running reload in one of three ways: a shell-by-shell weapon keeps what is loaded and
// resets its stamps, a magazine past the halfway point is completed at once, and an earlier one is
// abandoned with its sound clip cleared.
void WeaponBehavior::cancelReload() {
    if (!reloading()) {
        return;
    }
    setReloading(false);
    stopRoutine(&WeaponBehavior::Reload);
    if (shellByShell()) {
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = -16.f;
    }
    setCameraTrigger("CamIdle", 1.f);
    // A magazine more than half in goes all the way in.
    if (!shellByShell() && now() > reloadStartTime + 0.5f * reloadTime && !sprintReloadState) {
        // Moves rounds without creating any. With 10 of 30 loaded and 12 in reserve, 20 are
        // needed, so the magazine gets 22 and the reserve 0; with 50 in reserve they become 30 and
        // 30.
        bulletsNeeded = bulletsPerClip - bulletsLeft;
        if (ammo < bulletsNeeded) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            bulletsLeft = bulletsPerClip;
            ammo -= bulletsNeeded;
        }
        // Marks the magazine as already completed, so the branch is not taken again until
        // raiseOrLower finds the weapon up by condition and clears the flag. Returning here leaves
        // the reload sound's clip in place.
        sprintReloadState = true;
        return;
    }
    if (otherfx) {
        otherfx->setClip({});
    }
    if (!shellByShell()) {
        setWeaponTrigger("Reload");
    }
}

// The conditions that let a sprint or a crawl lower the weapon; when one fails the weapon is up.
bool WeaponBehavior::lowerWanted() const {
    const FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    const bool zoomedGun = FPSPlayerComponent->zoomed && isGun();
    // A running reload keeps the weapon up unless sprintReload allows both at once. Holding fire
    // also keeps it up, except when prone: there a crawl lowers it anyway.
    return (walker.sprintActive || walker.prone) && !(reloading() && !walker.sprintReload) &&
           !walker.crouched && !zoomedGun && !walker.cancelSprint && !(!walker.grounded && walker.jumping) &&
           walker.fallingDistance <= kFallLowersGun && !(InputComponent->fireHold && !walker.prone);
}

// Settles canShoot for the frame. A weapon lowered by a climb, a sprint or a crawl cannot shoot;
// in the other cases canShoot is on.
void WeaponBehavior::raiseOrLower() {
    FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    Ironsights& sights = *IronsightsComponent;
    bool lowered = false;
    bool upByCondition = false;
    if (walker.hideWeapon) {
        CancelWeaponPull(false);
        hideAnimState = true;
        clearInventoryGrenadeThrow();
        if (walker.lowerGunForClimb) {
            sights.climbMove = isMelee() ? kMeleeClimbDrop : kGunClimbDrop;
            lowered = true;
        }
    } else {
        hideAnimState = false;
        sights.climbMove = 0.f;
        if (lowerWanted()) {
            const bool crawling = walker.prone && horizontal != 0.f;
            // Wanting to lower is not enough, the player must also move: someone lying still or
            // holding sprint on the spot keeps the weapon ready. In that case upByCondition stays
            // false and sprintReloadState is kept.
            lowered = (walker.forwardSprintOnly ? vertical != 0.f : walker.moving) || crawling;
        } else {
            upByCondition = true;
        }
    }
    if (lowered) {
        sprintState = false;
        canShoot = false;
        return;
    }
    canShoot = true;
    if (!sprintState) {
        // Stamped once, on the first frame after the weapon was lowered, since sprintState then
        // stays on until the next lowering.
        recoveryTime = now();
        sprintState = true;
    }
    if (upByCondition) {
        sprintReloadState = false;
    }
}

// Gives one click per press: letting go of fire arms cantFireState, and the click disarms it. The
// click waits for the current animation, so a press held from the last shot sounds a little later.
void WeaponBehavior::clickWhenEmpty() {
    const float t = now();
    if (!InputComponent->fireHold) {
        waterFireState = false;
        cantFireState = true;
        // While fire is up, the audio clock is sampled into oldTime at most once in every 2 units
        // of game time.
        if (t - oldTimeChecked > kOldTimeSampleEvery) {
            oldTime = world().time().dspTime();
            oldTimeChecked = t;
        }
        return;
    }
    if (canShoot && cantFireState && bulletsLeft <= 0 && ammo <= 0 && doReload && !meleeIfNoAmmo &&
        playedPast(AnimatorComponent, kAnimPlayedEnough)) {
        playOnce(otherfx, noammoSnd);
        shooting = false;
        cantFireState = false;
    }
}

void WeaponBehavior::switchFireMode() {
    const InputControl& in = *InputComponent;
    if (!in.fireModePress && !in.xboxDpadUpPress) {
        // Letting go re-arms the switch, so a held button changes the mode once. A press made
        // while the weapon is lowered or reloading is not used up and takes effect when that ends.
        fireModeState = true;
        return;
    }
    if (!fireModeState || !canShoot || reloading() ||
        !playedPast(WeaponAnimatorComponent, kAnimPlayedEnough)) {
        return;
    }
    // A half-fired burst or an armed release must not carry over into the new mode.
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (!fireModeSelectable) {
        return;
    }
    // With burstAndAuto the cycle is semi-automatic, burst, automatic.
    if (semiAuto) {
        semiAuto = false;
        // With burstAndAuto the flags (semiAuto, burstFire) go from (on, off) to (off, on), then
        // (off, off), then back. Without it burstFire never changes, so the button toggles
        // semi-automatic with whichever of burst or automatic the weapon has.
        if (burstAndAuto && !burstFire) {
            burstFire = true;
        }
        muzzleFlashReduction = muzzleFadeFor(projectileCount, false);
    } else if (burstFire && burstAndAuto) {
        burstFire = false;
        muzzleFlashReduction = muzzleFadeFor(projectileCount, true);
    } else {
        semiAuto = true;
        muzzleFlashReduction = muzzleFadeFor(projectileCount, true);
    }
    fireModeState = false;
    playOnce(otherfx, noammoSnd);
}

void WeaponBehavior::playSprintAnimation() {
    const FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    const bool risingFromProne = walker.proneRisen && walker.camHeight < walker.standingCamHeight;
    const bool wanted = !canShoot && !hideAnimState && !walker.crouched && !risingFromProne && !reloading() &&
                        !walker.cancelSprint && walker.moving;
    // Triggers are sent only when the wanted state changes; sending one each frame would keep
    // restarting the transition.
    if (wanted == sprintAnimState) {
        return;
    }
    sprintAnimState = wanted;
    trigger(AnimatorComponent, wanted ? "Sprinting" : "SprintingReverse");
    if (PlayerWeapons* inv = PlayerWeaponsComponent.get()) {
        inv->sprintSwitchTime = now();
    }
}

// Also while paused: the sounds follow the time scale.
void WeaponBehavior::syncAudioPitch() {
    const float scale = world().time().timeScale();
    if (otherfx) {
        otherfx->setPitch(scale);
    }
    if (!firefx) {
        return;
    }
    firefx->setPitch(firePitch * scale);
    // The second source copies the pitch just set, so both fire sounds stay in step.
    if (autoFireAsource2) {
        autoFireAsource2->setPitch(firefx->pitch());
    }
}

// ---------------------------------------------------------------- input of an armed weapon

void WeaponBehavior::handleArmedInput() {
    // handlePullAndRelease comes before pullTrigger so that a release armed now is fired in this
    // frame, and handleOffhandMelee too, so that a new swing blocks the ordinary trigger.
    // driveBurst comes last to fire the first shot of a burst just begun.
    if (InputComponent->reloadPress && reloadButtonAllowed() && startReload()) {
        sprintReloadState = true;
    }
    handlePullAndRelease();
    handleOffhandMelee();
    pullTrigger();
    driveBurst();
    if (now() - shootStartTime > kShootingHold) {
        shooting = false;
    }
}

// Runs a pull through three waits: held, pulled for at least pullTime, then released for
// releaseTime. A quick tap at 10.0 with pullTime 0.5 and releaseTime 0.3 finishes its pull just
// after 10.5 and arms the shot just after 10.8.
void WeaponBehavior::handlePullAndRelease() {
    const FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    const bool turning = CameraControlComponent && CameraControlComponent->rotating;
    if (!fireOnRelease || ammo < 1 || meleeActive || turning || inventoryDisplayingGrenade() ||
        walker.holdingObject || walker.hideWeapon || hideAnimState) {
        return;
    }
    const InputControl& in = *InputComponent;
    const float t = now();
    const bool grenadePull = isInventoryGrenade() && inventoryPullingGrenade();
    const bool held = (in.fireHold && !inventoryOffhandThrow()) || grenadePull;
    const bool pulling = held && t - shootStartTime > fireRate && t - releaseTimer > releaseTime;
    if (pulling) {
        // Charges only up to maxHoldTime; holding longer keeps the full fraction. A maxHoldTime of
        // 0 with the timer at 0 skips the division.
        if (fireHoldTimer < maxHoldTime) {
            fireHoldTimer += world().time().deltaTime();
            // The last frame's step may overshoot the hold time; the fraction stays within 0..1.
            fireHoldMult = std::min(fireHoldTimer / maxHoldTime, 1.f);
        }
        // releaseAnimState stays on after the pull ends, so a new pull cannot begin until the
        // earlier release has been handed to pullTrigger.
        if (!pullAnimState && !releaseAnimState) {
            startPull();
        }
        // Letting go of the grenade button ends the hold from the next frame on, which lets the
        // release stage begin.
        if (grenadePull && !in.grenadeHold) {
            PlayerWeaponsComponent->pullGrenadeState = false;
        }
        return;
    }
    if (fireOnReleaseState) {
        if (t - pullTimer > pullTime && t - startTime > readyTimeAmt) {
            finishPull();
        }
        return;
    }
    if (t - releaseTimer > releaseTime) {
        if (releaseAnimState) {
            // Done once per pull, as releaseAnimState is cleared below. pullTrigger reads the flag
            // later in this frame.
            doReleaseFire = true;
            if (!reloading() && otherfx) {
                otherfx->stop();
            }
            releaseAnimState = false;
        }
        if (inventoryOffhandThrow() && isInventoryGrenade()) {
            PlayerWeaponsComponent->grenadeThrownState = true;
        }
    }
}

void WeaponBehavior::startPull() {
    setWeaponTrigger("Pull");
    const bool prone = FPSWalkerComponent->prone;
    if (tpWeaponAnimType == kBowAnim && !prone) {
        trigger(PlayerModelAnim, "BowPull");
        if (tpBowAnim && tpBowAnim->isInitialized()) {
            tpBowAnim->setTrigger("BowPull");
        }
    }
    if (CameraAnimatorComponent) {
        if (doCamPullAnim1) {
            CameraAnimatorComponent->speed = CamPullAnim1speed;
            CameraAnimatorComponent->play("CamMeleeSwingRight");
        }
        if (doCamPullAnim2) {
            CameraAnimatorComponent->speed = CamPullAnim2speed;
            CameraAnimatorComponent->play("CamSwitch");
        }
    }
    playOnce(otherfx, pullSnd);
    pullTimer = now();
    pullAnimState = true;
    releaseAnimState = true;
    fireOnReleaseState = true;
    doReleaseFire = false;
}

void WeaponBehavior::finishPull() {
    pullAnimState = false;
    // Starts the releaseTime wait. It is stamped even during a reload, which only leaves out the
    // animations.
    releaseTimer = now();
    if (!reloading()) {
        setWeaponTrigger("Fire");
        if (tpWeaponAnimType == kThrowAnim) {
            trigger(PlayerModelAnim, "Throw");
        }
        if (tpBowAnim && tpBowAnim->isInitialized()) {
            tpBowAnim->setTrigger("Release");
        }
        if (CameraAnimatorComponent) {
            if (doCamReleaseAnim1) {
                CameraAnimatorComponent->speed = CamReleaseAnim1speed;
                CameraAnimatorComponent->play("CamMeleeSwingRight");
            }
            if (doCamReleaseAnim2) {
                CameraAnimatorComponent->speed = CamReleaseAnim2speed;
                CameraAnimatorComponent->play("CamSwitch");
            }
        }
    }
    fireOnReleaseState = false;
}

void WeaponBehavior::handleOffhandMelee() {
    const FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    const bool turning = CameraControlComponent && CameraControlComponent->rotating;
    const bool lookingSteeplyDown = MouseLookComponent && MouseLookComponent->inputY <= kSteepestOffhandLook;
    if (!offhandMeleeAttack || walker.holdingObject || walker.hideWeapon || turning ||
        (lookingSteeplyDown && !allowDownwardMelee)) {
        return;
    }
    const InputControl& in = *InputComponent;
    const float t = now();
    // An empty gun can swing on the fire button, but only with both magazine and reserve at 0; one
    // round in reserve leaves it to the reload.
    const bool emptyGunSwing = in.firePress && isGun() && meleeIfNoAmmo && ammo == 0 && bulletsLeft == 0;
    const bool crawling = walker.prone && walker.moving;
    // A swing waits for the last shot, the last swing and the weapon's ready time, and never
    // breaks into a charged pull, a grenade throw or a burst.
    if ((in.meleePress || emptyGunSwing) && !meleeActive && t - shootStartTime > fireRate &&
        t - lastMeleeTime > meleeAttackTime && !inventoryOffhandThrow() && fireHoldMult == 0.f &&
        t - startTime > readyTimeAmt && !crawling && !burstState) {
        // Set before Fire is called, and it keeps pullTrigger from firing an ordinary weapon until
        // the swing is over.
        meleeActive = true;
        lastMeleeTime = t;
        meleeBlendState = true;
        lastFireTime = nextFireTime = 0.0;
        // Stops the reload directly instead of through cancelReload, so a magazine more than half
        // in is not completed by a swing.
        stopRoutine(&WeaponBehavior::Reload);
        setReloading(false);
        if (otherfx) {
            otherfx->setClip({});
        }
        Fire();
    }
    if (now() - lastMeleeTime > meleeAttackTime) {
        meleeActive = false;
        if (shellByShell()) {
            meleeBlendState = false;
        }
    }
}

void WeaponBehavior::pullTrigger() {
    // A thrower throws only while its button has armed the release; an ordinary hold throws nothing.
    const bool pulled = fireOnRelease ? doReleaseFire && !waterFireState
                                      : !isGrenade && InputComponent->fireHold && !meleeActive;
    // Letting go re-arms semi-automatic and burst fire. A burst already under way goes on, because
    // driveBurst looks at burstState and not at the button.
    if (!pulled) {
        semiState = false;
        burstHold = false;
        return;
    }
    if (semiAuto) {
        if (!semiState) {
            Fire();
            // Set whether or not Fire let a shot out: one press is one attempt.
            semiState = true;
        }
        return;
    }
    if (burstFire) {
        if (!burstState && !burstHold) {
            burstState = true;
            // Blocks a second burst until the trigger is let go. With burstShots at 3 and the
            // count at 0 it turns on.
            burstHold = burstShotsFired < burstShots;
        }
        return;
    }
    // Automatic: the fire timing keeps the rate.
    Fire();
}

// A burst is burstShots shots at the fire rate, one burst per press; an interrupted burst is dropped.
void WeaponBehavior::driveBurst() {
    if (!burstState || !burstFire) {
        return;
    }
    // burstHold is left on here, so a burst dropped by a reload or a lowered weapon does not begin
    // again under the same press.
    if (!canShoot || reloading() || inventorySwitching() || now() - startTime <= readyTimeAmt) {
        burstState = false;
        burstShotsFired = 0;
        return;
    }
    // Fire is called each frame while the count is below burstShots; the count is not raised here.
    // With burstShots at 3, counts 0, 1 and 2 call Fire, and 3 ends the burst and resets it for
    // the next press.
    if (burstShotsFired < burstShots) {
        Fire();
        return;
    }
    burstState = false;
    burstShotsFired = 0;
}
