// The reload: its starters and the routine "Reload", by magazine or shell by shell.
#include "player/WeaponBehavior.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"

#include <algorithm>
#include <cmath>

namespace {

// Refills the held weapon's clip from its ammo. The starters check their conditions and launch
// Reload as a routine. A magazine weapon waits once and fills in one go; a shell weapon loads one
// step per pass and launches the routine again, until nothing is needed or reloadCanStart refuses.
// The passes share bulletsNeeded and bulletsReloaded, and bulletsNeeded must be set before either
// load method runs.
constexpr float kFastSprintInput = 0.75f;
constexpr float kReloadingFlagTime = 1.5f;
constexpr float kShellPitchLow = 0.95f;

} // namespace

// The reload button's gate, shared with the walker's reload-while-sprinting request.
bool WeaponBehavior::reloadButtonAllowed() const {
    return InputComponent && !reloading() && ammo > 0 && doReload && bulletsLeft < bulletsPerClip &&
           now() - shootStartTime > fireRate && !InputComponent->fireHold;
}

// When a reload may start at all. Asked before starting one, so that nothing reports or spawns a reload
// that never runs.
bool WeaponBehavior::reloadCanStart() const {
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (!walker || meleeActive || walker->hideWeapon || levelTime() <= kLevelSettleTime || ammo < 1) {
        return false;
    }
    // Both directions of an axis count: vertical -0.9 is fast, 0.7 on both axes is not. A fast
    // sprint blocks the reload unless cancelSprint or sprintReload is set.
    const bool fast = std::fabs(horizontal) > kFastSprintInput || std::fabs(vertical) > kFastSprintInput;
    return !(walker->sprintActive && fast && !walker->cancelSprint && !walker->sprintReload);
}

bool WeaponBehavior::startReload() {
    if (!reloadCanStart()) {
        return false;
    }
    startRoutine(&WeaponBehavior::Reload);
    return true;
}

bool WeaponBehavior::CheckForReload() {
    if (!reloadButtonAllowed() || !startReload()) {
        return false;
    }
    sprintReloadState = true;
    return true;
}

eng::Routine WeaponBehavior::Reload() {
    // Asked again because each further shell launches this routine directly, past startReload. A
    // chain ends here when, say, the ammo has run out.
    if (!reloadCanStart()) {
        co_return;
    }
    isReloading = true;
    invoke(&WeaponBehavior::ReloadOff, kReloadingFlagTime);
    if (FPSPlayerComponent) {
        FPSPlayerComponent->zoomed = false;
    }
    if (!shellByShell()) {
        if (otherfx && reloadSnd) {
            otherfx->setVolume(1.f);
            otherfx->setClip(reloadSnd);
            otherfx->play();
        }
        const char* cam = PistolSprintAnim                         ? "CamReloadPistol"
                          : weaponNumber >= 5 && weaponNumber <= 7 ? "CamReloadAK47"
                                                                   : "CamReloadMP5";
        setCameraTrigger(cam, 1.f);
        setWeaponTrigger("Reload");
    }
    setReloading(true);
    reloadStartTime = now();
    burstState = false;
    burstShotsFired = 0;
    // The first shell goes in at once.
    if (!shellByShell() || bulletsReloaded >= 1) {
        co_await eng::waitSeconds(reloadTime);
    }
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (!shellByShell()) {
        loadMagazine();
        co_return;
    }
    // A copy, because the pass launched below writes bulletsNeeded on the same object.
    const int needed = bulletsNeeded;
    loadShell();
    if (needed == 0) {
        setReloading(false);
        bulletsReloaded = 0;
        co_return;
    }
    // The next shell's step starts now and waits its own reloadTime.
    startRoutine(&WeaponBehavior::Reload);
    setWeaponTrigger("Reload");
    trigger(CameraAnimatorComponent, "CamReloadSingle");
    const bool prone = FPSWalkerComponent && FPSWalkerComponent->prone;
    // Here needed dates from before this shell, ammo from after it. With 6 per clip, 4 left and
    // one bullet per step, the first pass sees 2 > 1 and goes on, the second sees 1 and ends the
    // loading, and a third finds 0 and clears bulletsReloaded.
    if (needed > bulletsToReload && ammo > 0) {
        if (otherfx) {
            otherfx->setClip(reloadSnd);
        }
        if (!prone) {
            trigger(PlayerModelAnim, "ReloadSingle");
        }
    } else {
        if (otherfx) {
            otherfx->setClip(reloadLastSnd);
        }
        setWeaponTrigger("Neutral");
        if (!prone) {
            trigger(PlayerModelAnim, "ReloadLast");
        }
        if (tpUseShotgunAnims) {
            trigger(tpShotgunAnim, "Pump");
        }
        reloadLastStartTime = now();
        setReloading(false);
    }
    if (otherfx) {
        const float scale = world().time().timeScale();
        otherfx->setVolume(1.f);
        // At time scale 0.5 the pitch lies between 0.475 and 0.5, so the sound slows with the
        // game.
        otherfx->setPitch(world().random().range(kShellPitchLow * scale, scale));
        otherfx->play();
    }
    reloadEndTime = now();
}

void WeaponBehavior::loadMagazine() {
    setReloading(false);
    // With 30 per clip and 12 left, 18 are needed: 100 in ammo becomes 82 and the clip is full,
    // while 10 in ammo becomes 0 and the clip holds 22.
    if (ammo >= bulletsNeeded) {
        bulletsLeft = bulletsPerClip;
        ammo -= bulletsNeeded;
        return;
    }
    bulletsLeft += ammo;
    ammo = 0;
}

void WeaponBehavior::loadShell() {
    const int step = std::min(bulletsNeeded, bulletsToReload);
    if (ammo < step) {
        bulletsLeft += ammo;
        ammo = 0;
        return;
    }
    bulletsLeft += step;
    ammo -= step;
    // Grows by the full step size even if fewer bullets were needed; Reload only tests whether it
    // is at least 1.
    bulletsReloaded += bulletsToReload;
}
