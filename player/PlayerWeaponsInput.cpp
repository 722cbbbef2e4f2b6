// The per-frame step: view toggles, the end of an offhand throw, the selection input and the timers.
#include "player/PlayerWeapons.h"

#include "flow/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponPivot.h"

#include <algorithm>

namespace {

constexpr float kInputAfterLoad = 2.f;
constexpr float kGrenadeShowTime = 1.f;
constexpr float kPadPress = 0.5f; // a pad direction counts as pressed when it crosses this

bool timeRuns(const eng::World& world) {
    return world.time().timeScale() > 0.f;
}

} // namespace

void PlayerWeapons::update() {
    handleCameraToggle();
    // Runs ahead of the input step, so the flags of a finished throw are cleared before
    // offhandDrawWanted reads them.
    handleGrenadeThrown();
    // A revived player can lose the weapon in hand again.
    if (deadDropped && hitPoints() >= 1.f) {
        deadDropped = false;
    }
    if (inputAllowed()) {
        handleInput();
    }
    // Stored only after handleInput has made its comparison, so the next frame's padPressed sees
    // this frame's value as the previous one.
    if (InputComponent) {
        lastDpadX_ = InputComponent->dpadX;
        lastDpadY_ = InputComponent->dpadY;
    }
    // Runs last, so the `switching` and `sprintSwitching` flags that the input step reads were
    // worked out at the end of the frame before.
    updateTimers();
    pauseWeaponSound();
}

// The weapon root follows the camera; a pivot on the root does that itself, with the sights' offset.
void PlayerWeapons::lateUpdate() {
    if (!mainCamTransform || gameObject().getComponent<WeaponPivot>()) {
        return;
    }
    transform().setPosition(mainCamTransform->transform().position());
}

void PlayerWeapons::handleCameraToggle() {
    if (!cameraToggleState) {
        return;
    }
    if (eng::GameObject* obj = weaponAt(currentWeapon)) {
        if (eng::Animator* animator = obj->getComponent<eng::Animator>()) {
            animator->setTrigger("IdleForward");
        }
    }
    if (WeaponBehavior* weapon = CurrentWeaponBehaviorComponent.get()) {
        weapon->gunAnglesTarget = glm::vec3(0.f);
        // The trigger is held back while `bulletsToReload` is above 1, and weapon 0 does not get
        // it at all.
        if (currentWeapon != 0 && weapon->bulletsToReload <= 1 && weapon->WeaponAnimatorComponent) {
            weapon->WeaponAnimatorComponent->setTrigger("Neutral");
        }
    }
    if (CameraControlComponent) {
        CameraControlComponent->CameraAnglesAnim = glm::vec3(0.f);
    }
    if (CameraAnimatorComponent) {
        // Speed goes back to 1 along with the trigger, so a changed playback speed does not carry
        // over into the idle state.
        CameraAnimatorComponent->speed = 1.f;
        CameraAnimatorComponent->setTrigger("CamIdle");
    }
    // The camera controller only sets this flag; clearing it here makes one toggle cause one
    // reset.
    cameraToggleState = false;
}

void PlayerWeapons::handleGrenadeThrown() {
    if (!grenadeThrownState) {
        return;
    }
    // Returns to the weapon remembered when the grenade was drawn, with the end-of-throw argument
    // set.
    select(prevWepToGrenIndex, false, true);
    // Cleared together: a leftover `grenadeThrownState` would select again next frame, and a
    // leftover `pullGrenadeState` would block the next draw and the drop button.
    pullGrenadeState = grenadeThrownState = offhandThrowActive = false;
}

bool PlayerWeapons::inputAllowed() const {
    const InputControl* in = InputComponent.get();
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    // Both links must exist because the input step dereferences them without further tests. The
    // first 2 seconds of a level, stopped time and a running switch also block input.
    if (!in || !walker || sinceLevelLoad() <= kInputAfterLoad || !timeRuns(world()) || switching) {
        return false;
    }
    if (!walker->grounded && walker->sprintActive) {
        return false;
    }
    // The controller keeps presses only; the view toggle is read as held here.
    if (world().system<eng::Input>().getButton("Toggle Camera")) {
        return false;
    }
    const WeaponBehavior* weapon = CurrentWeaponBehaviorComponent.get();
    // Shooting blocks input only while the player is alive; below 1 hit point the step must still
    // run, as the death drop happens inside it.
    if (weapon && weapon->shooting && hitPoints() >= 1.f) {
        return false;
    }
    return !walker->holdingObject;
}

void PlayerWeapons::handleInput() {
    // Polled before any press is read, so the steps below work on this frame's input.
    InputComponent->poll();
    if (InputComponent->selectGrenPress && !displayingGrenade) {
        switchGrenade();
    }
    if (offhandDrawWanted()) {
        drawOffhandGrenade(true);
    }
    // A sprint-pose change holds back drops, cycling and direct choice, but not the grenade
    // actions above.
    if (sprintSwitching) {
        return;
    }
    handleDrop();
    if (timeRuns(world())) {
        handleCycling();
    }
    handleDirectChoice();
}

bool PlayerWeapons::padPressed(float value, float last, float sign) const {
    // True only on the frame the direction crosses the threshold; `sign` folds both directions
    // into one test. With sign -1, going from -0.2 to -0.7 is a press, and staying at -0.7 is not.
    return value * sign >= kPadPress && last * sign < kPadPress;
}

// ---------------------------------------------------------------- grenades

void PlayerWeapons::switchGrenade() {
    if (grenadeOrder.empty()) {
        return;
    }
    auto ready = [](const eng::Ref<eng::GameObject>& obj) {
        const WeaponBehavior* grenade = obj ? obj->getComponent<WeaponBehavior>() : nullptr;
        return grenade && grenade->haveWeapon && grenade->ammo > 0;
    };
    // Tries one step on and wraps at the end: with two entries and 1 current, next is 2, so entry
    // 0 is tried. If the entry tried is not ready, the current one stays.
    const std::size_t next = static_cast<std::size_t>(currentGrenade) + 1;
    if (next < grenadeOrder.size()) {
        if (ready(grenadeOrder[next])) {
            currentGrenade = static_cast<int>(next);
        }
    } else if (ready(grenadeOrder[0])) {
        currentGrenade = 0;
    }
    const std::size_t chosen = static_cast<std::size_t>(currentGrenade);
    // The entry kept from before may itself be unowned or empty, so the choice is tested again
    // before anything is shown.
    if (chosen >= grenadeOrder.size() || !ready(grenadeOrder[chosen])) {
        return;
    }
    GrenadeWeaponBehaviorComponent = grenadeOrder[chosen]->getComponent<WeaponBehavior>();
    grenadeWeapon = GrenadeWeaponBehaviorComponent->weaponNumber;
    // Remembered before the selection starts, because the selection changes `currentWeapon` and
    // the way back would be lost.
    prevWepToGrenIndex = currentWeapon;
    displayingGrenade = true;
    grenDisplayTime = now();
    select(grenadeWeapon, true, false);
    startRoutine(&PlayerWeapons::displayGrenade);
}

// Puts the remembered weapon back after 1 second. `displayingGrenade` lasts until 2 seconds have
// passed, so another grenade switch cannot begin during the return.
eng::Routine PlayerWeapons::displayGrenade() {
    co_await eng::waitSeconds(kGrenadeShowTime);
    select(prevWepToGrenIndex, false, true);
}

bool PlayerWeapons::offhandDrawWanted() const {
    const WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent.get();
    // A grenade already in hand is thrown as a normal weapon, so it does not count as an offhand
    // draw.
    if (grenadeOrder.empty() || !grenade || currentWeapon == grenadeWeapon || grenade->ammo <= 0) {
        return false;
    }
    if (displayingGrenade || !InputComponent->grenadeHold || pullGrenadeState) {
        return false;
    }
    if (CameraControlComponent && CameraControlComponent->rotating) {
        return false;
    }
    // The saved grenade total must be above 0 as well as the weapon's own `ammo`; either one at 0
    // stops the draw.
    return world().store().getInt(keys::TotalGrenades, 0) > 0;
}

void PlayerWeapons::drawOffhandGrenade(bool fromInput) {
    if (grenadeOrder.empty()) {
        return;
    }
    if (WeaponBehavior* weapon = CurrentWeaponBehaviorComponent.get()) {
        weapon->CancelWeaponPull(false);
    }
    offhandThrowActive = true;
    // Saved before the selection replaces the current weapon; handleGrenadeThrown and OffGrenade
    // both return to this index.
    prevWepToGrenIndex = currentWeapon;
    select(grenadeWeapon, true, false);
    pullGrenadeState = true;
    grenadeThrownState = false;
    // Only a draw from the input step restores normal time; one through OnGrenade leaves the time
    // scale alone.
    if (fromInput) {
        world().time().setTimeScale(1.f);
    }
}

void PlayerWeapons::OnGrenade() {
    drawOffhandGrenade(false);
}

void PlayerWeapons::OffGrenade() {
    select(prevWepToGrenIndex, true, false);
}

// ---------------------------------------------------------------- drop and selection

void PlayerWeapons::handleDrop() {
    WeaponBehavior* weapon = CurrentWeaponBehaviorComponent.get();
    if (!weapon) {
        return;
    }
    const InputControl& in = *InputComponent;
    const bool pressed = in.dropPress || padPressed(in.dpadY, lastDpadY_, -1.f);
    // `sprintActive` is read without testing the walker, relying on inputAllowed having done so.
    // Weapon 0 and a pulled grenade cannot be dropped by the button.
    if (pressed && currentWeapon != 0 && !pullGrenadeState && !FPSWalkerComponent->sprintActive &&
        weapon->droppable && !weapon->dropWillDupe) {
        DropWeapon(currentWeapon);
        return;
    }
    // The death drop skips the button's conditions and forces `droppable`, so even the backup
    // weapon falls. `deadDropped` limits it to one per death; update() clears it once hit points
    // reach 1.
    if (hitPoints() < 1.f && !deadDropped) {
        weapon->droppable = true;
        if (weapon->FPmuzzleRenderer) {
            weapon->FPmuzzleRenderer->setEnabled(false);
        }
        deadDropped = true;
        DropWeapon(currentWeapon);
    }
}

bool PlayerWeapons::cycleCandidate(int index) const {
    // Leaving out the current weapon lets both searches start at its index, and makes them return
    // -1 when it is the only candidate.
    const WeaponBehavior* weapon = behaviourAt(index);
    return weapon && weapon->haveWeapon && weapon->cycleSelect && index != currentWeapon;
}

// Down from the current weapon, then once more from the top.
int PlayerWeapons::searchPrevious() const {
    // With weapon 2 current, five in the order and only 2 and 4 eligible, this pass finds nothing
    // at 2, 1 and 0, and the second pass starts at 4 and takes it.
    for (int i = currentWeapon; i >= 0; --i) {
        if (cycleCandidate(i)) {
            return i;
        }
    }
    for (int i = static_cast<int>(weaponOrder.size()) - 1; i >= 0; --i) {
        if (cycleCandidate(i)) {
            return i;
        }
    }
    return -1;
}

// Up from the current weapon, then from 0; the wrapped search never reaches the last weapon. After a drop
// the backup weapon is passed over.
int PlayerWeapons::searchNext() const {
    const int count = static_cast<int>(weaponOrder.size());
    auto qualifies = [this](int i) { return cycleCandidate(i) && !(dropWeapon && i == backupWeapon); };
    for (int i = std::max(currentWeapon, 0); i < count; ++i) {
        if (qualifies(i)) {
            return i;
        }
    }
    for (int i = 0; i < count - 1; ++i) {
        if (qualifies(i)) {
            return i;
        }
    }
    return -1;
}

void PlayerWeapons::handleCycling() {
    const InputControl& in = *InputComponent;
    const bool turning = CameraControlComponent && CameraControlComponent->rotating;
    const bool previous =
        (in.mouseWheel < 0.f && !turning) || in.selectPrevPress || padPressed(in.dpadX, lastDpadX_, -1.f);
    // After a drop with counted weapons left, `dropWeapon` stands in for a press, so the next
    // weapon comes up without input. Wheel turns are ignored while the camera rotates.
    const bool next = (in.mouseWheel > 0.f && !turning) || in.selectNextPress ||
                      padPressed(in.dpadX, lastDpadX_, 1.f) || (dropWeapon && totalWeapons != 0);
    int chosen = -1;
    // Previous wins when both directions are asked for in one frame.
    if (previous) {
        chosen = searchPrevious();
    } else if (next) {
        chosen = searchNext();
    }
    if (chosen >= 0) {
        select(chosen);
    }
}

void PlayerWeapons::handleDirectChoice() {
    const InputControl& in = *InputComponent;
    int chosen = -1;
    if (in.holsterPress) {
        // Number presses cover 1 to 9 and must lie within the order; weapon 0 is reached through
        // the holster press. Ownership is not tested here.
        chosen = 0;
    } else if (in.selectWeaponPress >= 1 && in.selectWeaponPress <= 9 && inOrder(in.selectWeaponPress)) {
        chosen = in.selectWeaponPress;
    }
    if (chosen >= 0 && chosen != currentWeapon) {
        select(chosen);
    }
}

// ---------------------------------------------------------------- timers and sound

void PlayerWeapons::updateTimers() {
    const float t = now();
    // The flag follows from the start time alone: with `switchTime` 10, input stays blocked until
    // game time 10.87. Game time stands still in a pause, and so does the wait.
    switching = t < switchTime + kSwitchLength;
    if (t > grenDisplayTime + kGrenadeDisplayLength) {
        displayingGrenade = false;
    }
    sprintSwitching = t < sprintSwitchTime + kSprintSwitchLength;
}

void PlayerWeapons::pauseWeaponSound() {
    eng::AudioSource* source = aSources.size() > 1 ? aSources[1].get() : nullptr;
    if (!source) {
        return;
    }
    if (!timeRuns(world())) {
        if (source->isPlaying()) {
            // Only a source that was playing is marked, so resuming time does not start a sound
            // that was already silent before the pause.
            source->pause();
            audioPaused = true;
        }
        return;
    }
    if (audioPaused) {
        source->play();
        audioPaused = false;
    }
}
