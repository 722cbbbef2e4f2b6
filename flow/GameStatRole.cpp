// Applying a role to the level, the in-level role choice and the melee-only loadout.
#include "flow/GameStat.h"

#include "flow/LevelManager.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "shooter/AIManager.h"

namespace {

constexpr float kLoadoutDelay = 0.02f;        // game time after a role is applied
constexpr float kFlamerButtonRecheck = 0.99f; // real time after the loadout

// Any number other than Monster's own becomes Human, so a value outside the enum still gives a
// usable role.
PlayerRole roleOf(int role) {
    return role == static_cast<int>(PlayerRole::Monster) ? PlayerRole::Monster : PlayerRole::Human;
}

} // namespace

// The saved role at level start and the choices on the role panel all come through here. A
// monsterIndex of -1 means that no particular monster was picked.
void GameStat::ApplyRoleSelection(int role, int monsterIndex) {
    ENG_FAIL_IF(!monsterTransformManager,
                "GameStat: monsterTransformManager is not set; the role is not applied");
    MonsterTransformManager& roles = *monsterTransformManager;
    const PlayerRole chosen = roleOf(role);
    // Only a picked monster is saved: Monster with index 2 stores 2, while Monster with -1, or
    // Human with any index, leaves the earlier choice in place.
    if (chosen == PlayerRole::Monster && monsterIndex >= 0) {
        roles.SaveSelectedMonsterIndex(monsterIndex);
    }
    selectedRole = chosen;
    selectedMonsterIndex = monsterIndex;
    setActiveIfSet(roleSelectionPanel, false);
    world().time().setTimeScale(1.f);
    // A role panel's re-freeze must not land after the loadout below, or the level would stay frozen.
    roleHold_.kill();
    roles.ApplyRoleForLevel(chosen, world().store().getInt(keys::Level, 0), monsterIndex, -1);
    setRoleTexts(chosen);
    if (startWithflamethrower) {
        startWithflamethrower->setInteractable(chosen == PlayerRole::Human);
    }
    chooseEnemyPool(chosen);
    // The delay counts game time, so the time scale has to be back at 1 by now; at 0 the loadout
    // would not come due.
    world()
        .system<eng::TweenSystem>()
        .delayedCall(kLoadoutDelay,
                     [this] {
                         OnlyMeleePlayerWeapon();
                         world().time().setTimeScale(1.f);
                     })
        .setOwner(eng::Ref<eng::Object>(this));
    // Must follow ApplyRoleForLevel. It reads the manager's own currentMonsterIndex because the
    // monsterIndex argument may be -1 even for Monster; Human passes -1 for no body.
    roles.ShowCutsceneBodyForMonster(chosen == PlayerRole::Monster ? roles.currentMonsterIndex : -1);
}

void GameStat::setRoleTexts(PlayerRole role) {
    if (!missionText) {
        return;
    }
    missionText->text = role == PlayerRole::Monster
                            ? "Kill all the <color=yellow>Humans</color>"
                            : "Find the Key to Escape by evading the <color=yellow>Monster</color>";
}

void GameStat::chooseEnemyPool(PlayerRole role) {
    AIManager* ai = AIManager::Instance.get();
    if (!ai) {
        return;
    }
    // The pool is the opposite side of the player's role: a Monster player meets the human
    // enemies, a Human player the monsters.
    const std::vector<eng::Template>& pool =
        role == PlayerRole::Monster ? ai->humanEnemiesObjects : ai->monsterEnemiesObjects;
    // An empty pool is not copied, so the AI keeps the enemies it already had instead of being
    // left with none.
    if (!pool.empty()) {
        ai->EnemiesObjects = pool;
    }
}

void GameStat::OnlyMeleePlayerWeapon() {
    if (!monsterTransformManager) {
        return;
    }
    PlayerWeapons* weapons = PlayerScr ? PlayerScr->PlayerWeaponsComponent.get() : nullptr;
    ENG_FAIL_IF(!weapons, "GameStat: no player weapons (PlayerScr or its PlayerWeaponsComponent is not set); "
                          "the melee loadout is skipped");
    // The melee weapon is the hide-mode roles' own: a shooter level keeps the gun its scene starts with.
    if (!isShooterScene(world().activeSceneName())) {
        weapons->PickupGunWork(kMeleeWeapon);
    }
    // From here on the loadout is the same for both roles. It also switches off the flamethrower
    // start button that ApplyRoleSelection had enabled for Human, so it has to run after that.
    setActiveIfSet(GunInfoImg, false);
    setActiveIfSet(flameThrowerBtn, false);
    setActiveIfSet(GrenadeBtn, false);
    if (startWithflamethrower) {
        startWithflamethrower->setInteractable(false);
    }
    setEnabledIfSet(flamerScript, false);
    // Something may show the flamethrower button again right after the loadout.
    world()
        .system<eng::TweenSystem>()
        .delayedCall(kFlamerButtonRecheck, [this] { setActiveIfSet(flameThrowerBtn, false); })
        .setUpdate(true)
        .setOwner(eng::Ref<eng::Object>(this));
    // Human passes true and Monster false. This comes after the value applied from the saved
    // settings at level start and replaces it.
    SetAutoShoot(levelRole() == PlayerRole::Human);
    // Set last, so the selection doesn't count as done when the player's weapons were not found
    // and the loadout was skipped.
    monsterTransformManager->isRoleSelectionDone = true;
}

void GameStat::GiveWeaponOnTryWeapon() {
    // Found by object name and not through PlayerScr, so renaming "FPS Weapons" in a scene stops
    // the trial weapon from being given.
    eng::GameObject* holder = world().find("FPS Weapons");
    auto* weapons = holder ? holder->getComponent<PlayerWeapons>() : nullptr;
    ENG_FAIL_IF(!weapons, "GameStat: no PlayerWeapons on \"FPS Weapons\"; the trial weapon is not given");
    weapons->PickupGunWorkTryWeapon(kTryWeapon);
}

// ---------------------------------------------------------------- in-level role choice

PlayerRole GameStat::defaultRoleOfLevel() const {
    // Even levels are played as Human, odd ones as Monster.
    return (world().store().getInt(keys::Level, 0) & 1) != 0 ? PlayerRole::Monster : PlayerRole::Human;
}

void GameStat::PrepareRoleSelection() {
    setActiveIfSet(GunInfoImg, false);
    if (!monsterTransformManager) {
        return;
    }
    setActiveIfSet(roleSelectedPanel, false);
    // The default stands in until a choice is made, with -1 for no picked monster.
    selectedRole = defaultRoleOfLevel();
    selectedMonsterIndex = -1;
    if (!roleSelectionPanel) {
        // With no panel to choose on, the default is applied at once; otherwise the level would
        // wait for a choice nobody can make.
        ApplyRoleSelection(static_cast<int>(selectedRole), -1);
        return;
    }
    roleSelectionPanel->setActive(true);
    // Game time stands still from here, so the call below comes due only if something sets time
    // going again, and then it freezes the level once more.
    world().time().setTimeScale(0.f);
    // Held again shortly after, in case something restarted time meanwhile; a role choice cancels it.
    roleHold_ = world()
                    .system<eng::TweenSystem>()
                    .delayedCall(kLoadoutDelay, [this] { world().time().setTimeScale(0.f); })
                    .setOwner(eng::Ref<eng::Object>(this));
}

// The role is applied before the spawn because LevelManager asks GameStat for the level's role
// when it fills the room. The Monster choices don't spawn anything here.
void GameStat::OnSelectHumanRole() {
    ApplyRoleSelection(static_cast<int>(PlayerRole::Human), -1);
    if (LevelManager* level = activeLevelManager()) {
        level->SpawnSeeker();
    }
}

void GameStat::OnSelectMonsterRole() {
    ApplyRoleSelection(static_cast<int>(PlayerRole::Monster), -1);
}

void GameStat::OnSelectMonsterRole(int monsterIndex) {
    ApplyRoleSelection(static_cast<int>(PlayerRole::Monster), monsterIndex);
}

// Works the role out again from the saved level, whatever was shown as selected: level 4 gives
// Human, level 7 gives Monster.
void GameStat::NoThanksDefaultRole() {
    ApplyRoleSelection(static_cast<int>(defaultRoleOfLevel()), -1);
}
