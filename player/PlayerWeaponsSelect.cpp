// The timed weapon switch: the outgoing weapon goes down, 0.2 s later the chosen one comes up.
#include "player/PlayerWeapons.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Ironsights.h"
#include "player/WeaponBehavior.h"

namespace {

// Height offsets for the Ironsights switchMove field while a weapon goes down; takeUp sets it back
// to 0.
constexpr float kSwitchDrop = -0.4f;         // weapon drop while switching
constexpr float kVerticalSwitchDrop = -1.2f; // a weapon held upright drops further
constexpr float kSwitchDownTime = 0.2f;
constexpr float kTakeUpDrop = 0.3f;
constexpr float kSoundAfterLoad = 1.f; // the first switches of a level are silent
constexpr float kAnimAfterLoad = 2.f;  // and happen at once
constexpr float kOffhandReadyLead = 0.5f;

// A missing animator is skipped without a word, so a weapon or camera without one still goes
// through the whole switch.
void trigger(const eng::Ref<eng::Animator>& animator, const char* name) {
    if (animator) {
        animator->setTrigger(name);
    }
}

template <class C> void switchOff(const eng::Ref<C>& part) {
    if (part) {
        part->setEnabled(false);
    }
}

} // namespace

// Lying prone counts only while moving. Without a walker the answer is false, and the plain switch
// animations are used.
bool PlayerWeapons::runningOrCrawling() const {
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    return walker && (walker->sprintActive || (walker->prone && walker->moving));
}

// Until takeUp writes currentWeapon, that field still names the outgoing weapon. The lookups here
// and in putAwayOutgoing depend on this, so both must come before the loop. A refused number ends
// the routine before any state has changed.
eng::Routine PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    if (refuseNumber(index, "SelectWeapon")) {
        co_return;
    }
    if (mainCamTransform) {
        CameraAnimatorComponent = mainCamTransform->getComponent<eng::Animator>();
    }
    eng::GameObject* outgoing = weaponAt(currentWeapon);
    WeaponObjAnimatorComponent = outgoing ? outgoing->getComponent<eng::Animator>() : nullptr;
    dropWeapon = false;
    if (FPSPlayerComponent) {
        FPSPlayerComponent->zoomed = false;
    }
    putAwayOutgoing(outgoing ? outgoing->getComponent<WeaponBehavior>() : nullptr, isOffhandThrow);
    // In the first 2 s of a level there is no wait, so the put-away and the loop run in one go.
    if (sinceLevelLoad() > kAnimAfterLoad) {
        co_await eng::waitSeconds(kSwitchDownTime);
    }
    for (std::size_t i = 0; i < weaponOrder.size(); ++i) {
        eng::GameObject* obj = weaponOrder[i].get();
        if (!obj) {
            continue;
        }
        // Set before the branch because takeUp and hideOther both send their triggers through this
        // field, not through the object they are given.
        CurWeaponObjAnimatorComponent = obj->getComponent<eng::Animator>();
        if (static_cast<int>(i) == index) {
            takeUp(index, *obj, endOffhandThrow);
        } else {
            hideOther(*obj);
        }
    }
}

void PlayerWeapons::putAwayOutgoing(WeaponBehavior* outgoing, bool isOffhandThrow) {
    Ironsights* sights = IronsightsComponent.get();
    if (outgoing) {
        if (outgoing->useLight) {
            switchOff(outgoing->lightConeMesh);
            switchOff(outgoing->spot);
            switchOff(outgoing->point);
        }
        // A reload that adds fewer rounds than the clip holds, such as 1 of 8, is sent back to
        // "Neutral" and its count cleared. One that fills the clip at once, 30 of 30, skips this.
        const bool shellByShell = outgoing->bulletsToReload != outgoing->bulletsPerClip;
        if (shellByShell && sights && sights->reloading) {
            trigger(outgoing->WeaponAnimatorComponent, "Neutral");
            outgoing->bulletsReloaded = 0;
        }
        // The outgoing weapon stays active during the wait in SelectWeapon, so these routines
        // could otherwise go on while it is being lowered.
        outgoing->stopRoutine(&WeaponBehavior::Reload);
        outgoing->stopRoutine(&WeaponBehavior::MuzzFlash);
        outgoing->stopRoutine(&WeaponBehavior::SpawnShell);
    }
    // Cleared only now, since the shell-by-shell test above still has to read it.
    if (sights) {
        sights->reloading = false;
    }

    switchTime = now();
    // This limit is 1 s and the one for the animation 2 s: a switch at 1.5 s has its sound and
    // camera move, yet neither wait nor drop.
    if (sinceLevelLoad() > kSoundAfterLoad) {
        // The switch sound plays whatever the sound setting.
        if (!offhandThrowActive && !displayingGrenade && aSource && changesnd) {
            aSource->playOneShot(changesnd, 1.f);
        }
        if (CameraAnimatorComponent) {
            CameraAnimatorComponent->speed = 1.f;
            CameraAnimatorComponent->setTrigger("CamSwitch");
        }
    }
    eng::GameObject* outgoingObj = weaponAt(currentWeapon);
    if (outgoingObj && outgoingObj->activeInHierarchy()) {
        // The same choice is made again in takeUp, after the wait, so a player who starts or stops
        // running in between gets a different trigger for the incoming weapon.
        if (runningOrCrawling()) {
            trigger(WeaponObjAnimatorComponent, "SprintBack");
            if (CurrentWeaponBehaviorComponent) {
                CurrentWeaponBehaviorComponent->sprintAnimState = true;
            }
        } else {
            trigger(WeaponObjAnimatorComponent, "Switch");
        }
    }
    // An upright weapon drops by 1.2, others by 0.4. An off-hand throw uses 0.4 even when the
    // outgoing weapon is upright.
    if (sights && sinceLevelLoad() > kAnimAfterLoad) {
        const bool upright = !isOffhandThrow && outgoing && outgoing->verticalWeapon;
        sights->switchMove = upright ? kVerticalSwitchDrop : kSwitchDrop;
    }
}

// Puts a weapon back at the root and deactivates it. The active test has to come before
// setActive(false), or the weapon just lowered would never get its trigger.
void PlayerWeapons::hideOther(eng::GameObject& obj) {
    obj.transform().setPosition(transform().position());
    if (obj.activeInHierarchy()) {
        trigger(CurWeaponObjAnimatorComponent, "SprintBack");
        if (CurrentWeaponBehaviorComponent) {
            CurrentWeaponBehaviorComponent->sprintAnimState = true;
        }
    }
    if (WeaponBehavior* weapon = obj.getComponent<WeaponBehavior>()) {
        weapon->sprintState = true;
    }
    obj.setActive(false);
}

// Points the sights, the player, the camera and the inventory at the new weapon before
// InitializeWeapon runs. An object without a WeaponBehavior is still shown and becomes current,
// but the weapon links are then null.
void PlayerWeapons::takeUp(int index, eng::GameObject& obj, bool endOffhandThrow) {
    WeaponBehavior* weapon = obj.getComponent<WeaponBehavior>();
    if (Ironsights* sights = IronsightsComponent.get()) {
        sights->gun = &obj;
        sights->gunObj = &obj;
        sights->WeaponBehaviorComponent = weapon;
    }
    if (FPSPlayerComponent) {
        FPSPlayerComponent->WeaponBehaviorComponent = weapon;
    }
    if (CameraControlComponent) {
        CameraControlComponent->gun = &obj;
    }
    CurrentWeaponBehaviorComponent = weapon;
    obj.setActive(true);
    // Backdates the switch by half a second: at 12.0 s switchTime becomes 11.5, so code that
    // measures from it sees 0.5 s already gone. The flag is set ahead of InitializeWeapon, which
    // can then read it.
    if (endOffhandThrow && weapon) {
        weapon->isOffhandThrow = true;
        switchTime = now() - kOffhandReadyLead;
    }
    if (weapon) {
        weapon->InitializeWeapon();
    }
    currentWeapon = lastSelectedWeapon = index;
    // Taken up from the root, where the others were put down: a weapon chosen again while in hand (a grant,
    // a revive) would otherwise sink further with every choice.
    obj.transform().setPosition(transform().position());
    const glm::vec3 local = obj.transform().localPosition();
    // local.y enters twice, so the new height is 2 * local.y - 0.3: from 0 the weapon starts at
    // -0.3.
    obj.transform().setLocalPosition(local + glm::vec3(0.f, local.y - kTakeUpDrop, 0.f));

    // No drop was set this early either, so there is no switchMove to undo.
    if (sinceLevelLoad() <= kAnimAfterLoad) {
        trigger(CurWeaponObjAnimatorComponent, "IdleForward");
        return;
    }
    if (IronsightsComponent) {
        IronsightsComponent->switchMove = 0.f;
    }
    if (!runningOrCrawling()) {
        trigger(CurWeaponObjAnimatorComponent, "SwitchReverse");
        return;
    }
    trigger(CurWeaponObjAnimatorComponent, "SprintBack");
    if (weapon) {
        weapon->sprintAnimState = true;
    }
}
