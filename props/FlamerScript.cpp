#include "props/FlamerScript.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "props/PowerHud.h"
#include "props/SpawnAirStrike.h"

#include <string>

namespace {

const eng::StaticsReset kStaticsReset([] { FlamerScript::instance.reset(); });

} // namespace

void FlamerScript::bindMethods(eng::MethodTable<FlamerScript>& t) {
    ENG_BIND(t, FlameStartMyabe);
    ENG_BIND(t, FlamerButtonWork);
    ENG_BIND(t, OpenFlamerPanel);
    ENG_BIND(t, UseFlamerOnReward);
    ENG_BIND(t, HandleShowResult);
    ENG_BIND(t, FlamerButtonWorkInfinity);
    ENG_BIND(t, GiveFlamerReward);
    ENG_BIND(t, ShowRewardedAd);
    ENG_BIND(t, DecreaseCounter);
    ENG_BIND(t, DoThis);
    ENG_BIND(t, DoThis2);
}

void FlamerScript::awake() {
    if (!instance) {
        instance = this;
    }
}

void FlamerScript::start() {
    restartCharge();
}

// Only the Human role (or a scene without a level flow manager) may use the flamethrower.
bool FlamerScript::allowed() const {
    const GameStat* level = GameStat::instance.get();
    return !level || level->levelRole() == PlayerRole::Human;
}

void FlamerScript::restartCharge() {
    timer = kChargeSeconds;
    // One charge at a time: a press while charging starts it again instead of adding a second countdown.
    cancelInvoke(&FlamerScript::DecreaseCounter);
    invoke(&FlamerScript::DecreaseCounter, 1.f);
    val = 0.f;
    if (eng::GameObject* holder = world().find("FPS Weapons")) {
        WeaponScr = holder->getComponent<PlayerWeapons>();
    }
    flag = false;
    // Charging is not ready: the ready button waits for the next "Ready", so a second press cannot cut the
    // running flame and open the offer.
    setActiveIfSet(FlamerButtonInner, false);
    setChargingButton(true);
    refreshFreeUseLabel();
}

void FlamerScript::refreshFreeUseLabel() {
    power_hud::showFreeUses(freeUseLeft_Text, freeUseLeft);
}

void FlamerScript::setChargingButton(bool on) {
    power_hud::setButtonOn(FlamerPanelOpenBtn, on);
}

void FlamerScript::setFireTouch(bool on) {
    setEnabledIfSet(FireTouch, on);
    setEnabledIfSet(FireTouch2, on);
}

WeaponBehavior* FlamerScript::heldWeapon() const {
    return WeaponScr ? WeaponScr->CurrentWeaponBehaviorComponent.get() : nullptr;
}

void FlamerScript::DecreaseCounter() {
    timer -= 1;
    val += kChargeStep;
    power_hud::showCountdown(RemainingTime, timer);
    if (timer <= 0) {
        setActiveIfSet(FlamerButtonInner, true);
        setChargingButton(false);
        return;
    }
    invoke(&FlamerScript::DecreaseCounter, 1.f);
}

void FlamerScript::update() {
    if (!allowed()) {
        return;
    }
    if (Filler) {
        Filler->setFillAmount(val);
    }
    WeaponBehavior* weapon = flag ? heldWeapon() : nullptr;
    if (weapon && weapon->isFlamer) {
        weapon->FlameThrowerFunction();
    }
}

void FlamerScript::FlameStartMyabe() {
    if (!allowed()) {
        return;
    }
    restartCharge();
    FlamerButtonWork();
}

void FlamerScript::FlamerButtonWork() {
    if (!allowed()) {
        return;
    }
    if (freeUseLeft <= 0) {
        OpenFlamerPanel();
        refreshFreeUseLabel();
        return;
    }
    freeUseLeft -= 1;
    if (takeUpFlamer()) {
        invoke(&FlamerScript::DoThis, kSwitchDelay);
    }
    refreshFreeUseLabel();
}

// The weapon in hand is remembered and the flamethrower selected, with the fire buttons off.
bool FlamerScript::takeUpFlamer() {
    PlayerWeapons* weapons = WeaponScr.get();
    ENG_FAIL_IF_V(!weapons, false, "FlamerScript on '{}': no PlayerWeapons on \"FPS Weapons\"; no burst",
                  name());
    ENG_FAIL_IF_V(!weapons->inOrder(kFlamerWeapon), false,
                  "FlamerScript on '{}': the weapon order has no flamethrower ({}); no burst", name(),
                  kFlamerWeapon);
    a = weapons->currentWeapon;
    weapons->PickupGunWork(kFlamerWeapon);
    setFireTouch(false);
    return true;
}

void FlamerScript::showFlame() {
    if (WeaponBehavior* weapon = heldWeapon()) {
        setActiveIfSet(weapon->FirePrefab, true);
    }
    flag = true;
}

void FlamerScript::DoThis() {
    showFlame();
    invoke(&FlamerScript::DoThis2, kBurstLength);
}

void FlamerScript::DoThis2() {
    flag = false;
    setFireTouch(true);
    if (WeaponScr) {
        WeaponScr->RevivalGun(a);
    }
}

void FlamerScript::OpenFlamerPanel() {
    if (!allowed()) {
        return;
    }
    // Without the panel nothing could start time again.
    ENG_FAIL_IF(!FlamerBuyPanel,
                "FlamerScript on '{}': no FlamerBuyPanel to offer the flamethrower; time runs on", name());
    FlamerBuyPanel->setActive(true);
    world().time().setTimeScale(0.f);
}

// The panel stopped time; the burst runs on game time, so the clock comes back with the reward.
void FlamerScript::UseFlamerOnReward() {
    if (!allowed()) {
        return;
    }
    if (takeUpFlamer()) {
        invoke(&FlamerScript::DoThis, kSwitchDelay);
    }
    refreshFreeUseLabel();
    setActiveIfSet(FlamerBuyPanel, false);
    world().time().setTimeScale(1.f);
}

void FlamerScript::HandleShowResult() {
    PlayerWeapons* weapons = WeaponScr.get();
    ENG_FAIL_IF(!weapons, "FlamerScript on '{}': no PlayerWeapons; the flamethrower is not given", name());
    weapons->PickupGunWork(kFlamerWeapon);
    world().store().setInt(keys::gunBought(kFlamerWeapon), 1);
    setActiveIfSet(FlamerBuyPanel, false);
    world().time().setTimeScale(1.f);
}

void FlamerScript::FlamerButtonWorkInfinity() {
    if (!allowed() || !takeUpFlamer()) {
        return;
    }
    setActiveIfSet(FlamerPanelOpenBtn, false);
    startRoutine(endlessFlame(), "endlessFlame");
}

// Real time: the retry's level may still hold time while the flamethrower comes up.
eng::Routine FlamerScript::endlessFlame() {
    co_await eng::waitRealSeconds(kSwitchDelay);
    showFlame();
}

// The flamethrower panel's other reward: one more air strike.
void FlamerScript::GiveFlamerReward() {
    if (SpawnAirStrike* strike = SpawnAirStrike::instance.get()) {
        strike->HandleShowResult();
    }
}
