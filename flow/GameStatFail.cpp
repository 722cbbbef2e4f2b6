// The level flow manager's fail, revive and pause share: the fail screen after the player's death, the
// health restores (revive, medkit), the weapon after a revive, pause and resume, the retries, the trial gun
// and the in-level weapon shop.
#include "flow/GameStat.h"
#include "flow/LevelSceneContext.h"
#include "flow/PrefKeys.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/StateWriter.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"

#include <string>

namespace {

constexpr std::string_view kWeaponCamera = "Weapon Camera";
constexpr std::string_view kWeaponRoot = "FPS Weapons";

const char* stateName(GameStat::GameState state) {
    switch (state) {
    case GameStat::GameState::Playing:
        return "Playing";
    case GameStat::GameState::Paused:
        return "Paused";
    case GameStat::GameState::LevelCompleted:
        return "LevelCompleted";
    case GameStat::GameState::Failed:
        return "Failed";
    }
    // The switch has no default, so a compiler can warn when a new state has no name; this line
    // serves only values outside the enum.
    return "Unknown";
}

} // namespace

void GameStat::bindFailMethods(eng::MethodTable<GameStat>& t) {
    ENG_BIND(t, ForceLose);
    ENG_BIND(t, FailFunction);
    ENG_BIND(t, FailFunction2);
    ENG_BIND(t, GiveHealthOnRewardedVideo);
    ENG_BIND(t, HealthParticleOn);
    ENG_BIND(t, HealthParticleOff);
    ENG_BIND(t, SetTimeToOne);
    ENG_BIND(t, GiveHealth);
    ENG_BIND(t, EquipWeaponAfterRevive);
    ENG_BIND(t, RevivalWeapon);
    ENG_BIND(t, Pause);
    ENG_BIND(t, Resume);
    ENG_BIND(t, RestartRepeatAd);
    ENG_BIND(t, RetryWithFlameThrower);
    ENG_BIND(t, RetryOnTryWeapon);
    ENG_BIND(t, OpenRewardedGunPanel);
    ENG_BIND(t, OnTryItNow);
    ENG_BIND(t, GiveWeapon);
    ENG_BIND(t, OpenInGameShop);
    ENG_BIND(t, CloseInGameShop);
}

void GameStat::writeState(eng::StateWriter& out) const {
    out.write("State", stateName(State));
    out.write("selectedRole", toString(selectedRole));
    out.write("selectedMonsterIndex", selectedMonsterIndex);
    out.write("SelectedLevel", SelectedLevel);
    out.write("environment", currentEnvironmentIndex);
    out.write("environmentScene", currentAdditiveSceneLoadedName);
    out.write("totalEnemies", totalEnemies);
    out.write("TotalNumberOfHeadshots", TotalNumberOfHeadshots);
    out.write("TotalNumberOfCoinsPickedUp", TotalNumberOfCoinsPickedUp);
    out.write("Score", Score);
}

// ---------------------------------------------------------------- helpers

void GameStat::setWeaponCamera(bool on) {
    eng::GameObject* obj = world().find(kWeaponCamera);
    if (!obj) {
        return;
    }
    if (auto* cam = obj->getComponent<eng::Camera>()) {
        cam->setEnabled(on);
    }
}

void GameStat::hideTaskCanvas() {
    if (LevelSceneContext* context = LevelSceneContext::instance.get()) {
        setActiveIfSet(context->taskCanvas, false);
    }
}

PlayerWeapons* GameStat::weaponRoot() const {
    eng::GameObject* obj = world().find(kWeaponRoot);
    PlayerWeapons* weapons = obj ? obj->getComponent<PlayerWeapons>() : nullptr;
    // Callers get null after the error is logged, so each must test the result before using it.
    if (!weapons) {
        eng::logErrorF("GameStat on '{}': no PlayerWeapons on '{}'", name(), kWeaponRoot);
    }
    return weapons;
}

// ---------------------------------------------------------------- fail road

void GameStat::ForceLose() {
    // The state is Failed before the player dies, so code that runs during Die already sees a lost
    // level. The fail screen is scheduled first and so comes even when no player is set.
    State = GameState::Failed;
    FailFunction();
    if (!PlayerScr) {
        return;
    }
    setActiveIfSet(PlayerScr->deathCutscene, true);
    PlayerScr->Die();
}

void GameStat::FailFunction() {
    // Hides the weapon view and the task canvas now and leaves the fail screen itself to
    // FailFunction2, 0.015 s later.
    invoke(&GameStat::FailFunction2, kFailScreenDelay);
    setWeaponCamera(false);
    hideTaskCanvas();
}

void GameStat::FailFunction2() {
    setCanvasEnabled(PlayerCanvas, false);
    setActiveIfSet(FailScreen, true);
    // Hidden a second time in case it was shown again during the delay.
    hideTaskCanvas();
}

// ---------------------------------------------------------------- health restores

void GameStat::GiveHealthOnRewardedVideo(float val) {
    // Restores hit points and leaves State alone: it stays Failed after a death, which is why
    // EnemiesClearedWin looks at the hit points of a player it can reach.
    if (PlayerScr) {
        PlayerScr->hitPoints = val;
    }
    HealthParticleOn();
    // Brings back what the fail road hid: FailFunction switched the weapon camera off, and
    // FailFunction2 the player canvas.
    setWeaponCamera(true);
    setCanvasEnabled(PlayerCanvas, true);
    invoke(&GameStat::SetTimeToOne, kTimeToOneDelay);
}

void GameStat::HealthParticleOn() {
    setActiveIfSet(HealthParticle, true);
    invoke(&GameStat::HealthParticleOff, kHealthParticleTime);
}

void GameStat::HealthParticleOff() {
    setActiveIfSet(HealthParticle, false);
    // Ends the lock GiveHealth puts on the button. It comes back even with no medkits left;
    // GiveHealth then returns early.
    if (HealthButton) {
        HealthButton->setInteractable(true);
    }
}

void GameStat::SetTimeToOne() {
    world().time().setTimeScale(1.f);
}

void GameStat::GiveHealth() {
    eng::KeyValueStore& store = world().store();
    const int medkits = store.getInt(keys::HealthBox);
    if (medkits <= 0) {
        return;
    }
    // One medkit is taken from the saved stock and the label gets the same number: 3 becomes 2.
    // Health is set to 100, not added to, so a kit used at 90 gives 10.
    store.setInt(keys::HealthBox, medkits - 1);
    if (HealthBoxCount) {
        HealthBoxCount->text = std::to_string(medkits - 1);
    }
    if (PlayerScr) {
        PlayerScr->hitPoints = kRestoredHealth;
    }
    if (HealthButton) {
        // Locked until HealthParticleOff, so a second press does not spend another medkit while
        // the effect runs.
        HealthButton->setInteractable(false);
    }
    HealthParticleOn();
}

// ---------------------------------------------------------------- the weapon after a revive

void GameStat::RevivalWeapon() {
    // The route for a player without a linked weapon component: it finds the weapons by object
    // name and takes the saved choice.
    if (PlayerWeapons* weapons = weaponRoot()) {
        weapons->RevivalGun(world().store().getInt(keys::SelectedWeapon));
    }
}

void GameStat::EquipWeaponAfterRevive() {
    PlayerWeapons* weapons = PlayerScr ? PlayerScr->PlayerWeaponsComponent.get() : nullptr;
    if (!weapons) {
        RevivalWeapon();
        return;
    }
    // The role comes before any saved weapon: a monster gets the melee loadout.
    if (levelRole() == PlayerRole::Monster) {
        OnlyMeleePlayerWeapon();
        return;
    }
    const int count = static_cast<int>(weapons->weaponOrder.size());
    const auto inOrder = [count](int n) { return n >= 0 && n < count; };
    const int saved = world().store().getInt(keys::SelectedWeapon);
    // With 10 weapons in order: last 5 gives 5; last -1 and saved 3 give 3; last 12 and saved 3
    // also give 3; last 12 and saved 15 give firstWeapon.
    int weapon = weapons->lastSelectedWeapon < 0 ? saved : weapons->lastSelectedWeapon;
    if (!inOrder(weapon)) {
        weapon = inOrder(saved) ? saved : weapons->firstWeapon;
    }
    weapons->RevivalGun(weapon);
}

// ---------------------------------------------------------------- pause and resume

void GameStat::Pause() {
    setCanvasEnabled(PlayerCanvas, false);
    setActiveIfSet(PausePanel, true);
    // Pause and Resume change the time scale and leave State alone; SetPaused is what writes
    // Paused.
    world().time().setTimeScale(0.f);
    if (instance) {
        RestartRepeatAd();
    }
}

void GameStat::Resume() {
    setCanvasEnabled(PlayerCanvas, true);
    setActiveIfSet(PausePanel, false);
    // The scale is set, not counted, so this also ends a freeze begun by the gun panel or the
    // shop.
    world().time().setTimeScale(1.f);
}

void GameStat::RestartRepeatAd() {
    invoke(&GameStat::ShowInterMsg, inGameplayAdInterval);
}

// ---------------------------------------------------------------- retries

// Both retries leave through the reloading screen, which also lets go of the round's time lock: the screen
// fills on game time.
void GameStat::RetryWithFlameThrower() {
    eng::KeyValueStore& store = world().store();
    store.add(keys::Energy, -1);
    ShowLevelExit(FakeLoadingGame);
    // Kept in the store so that the request outlives this scene.
    store.setInt(keys::UseFlamethrower, 1);
    // Releases time once more, 2 s later in real time, so it arrives even if the scale is 0 by
    // then. The callback uses this component, hence the owner.
    world()
        .system<eng::TweenSystem>()
        .delayedCall(kFlamerRetryTimeDelay, [this] { world().time().setTimeScale(1.f); })
        .setUpdate(true)
        .setOwner(eng::Ref<eng::Object>(this));
}

void GameStat::RetryOnTryWeapon() {
    ShowLevelExit(FakeLoadingGame);
}

// ---------------------------------------------------------------- trial gun

void GameStat::OpenRewardedGunPanel() {
    setActiveIfSet(RewardedVideoGunPanel, true);
    setCanvasEnabled(PlayerCanvas, false);
    // GunNumber is an index into kTrialGuns and GunImages, not a weapon number: 1 means weapon 3.
    // The field keeps it for GiveWeapon, which runs after the panel has closed.
    GunNumber = world().random().range(0, static_cast<int>(kTrialGuns.size()));
    if (GunNumber < static_cast<int>(GunImages.size())) {
        setActiveIfSet(GunImages[static_cast<std::size_t>(GunNumber)], true);
    } else {
        eng::logWarningF("GameStat on '{}': no picture for trial gun {} ({} pictures)", name(), GunNumber,
                         GunImages.size());
    }
    world().time().setTimeScale(0.f);
}

void GameStat::OnTryItNow() {
    // The gun is handed over 2 s after the panel closes, with the level running again.
    invoke(&GameStat::GiveWeapon, kGiveWeaponDelay);
    setActiveIfSet(RewardedVideoGunPanel, false);
    setCanvasEnabled(PlayerCanvas, true);
    world().time().setTimeScale(1.f);
}

void GameStat::GiveWeapon() {
    // The field is public, so its range is checked here before it indexes the table.
    ENG_FAIL_IF(GunNumber < 0 || GunNumber >= static_cast<int>(kTrialGuns.size()),
                "GameStat on '{}': trial gun {} is not one of the {} offered", name(), GunNumber,
                kTrialGuns.size());
    if (PlayerWeapons* weapons = weaponRoot()) {
        weapons->PickupGunWork(kTrialGuns[static_cast<std::size_t>(GunNumber)]);
    }
}

// ---------------------------------------------------------------- in-level weapon shop

void GameStat::OpenInGameShop() {
    // Freezes the level by time scale alone, as Pause does, so CloseInGameShop has only the
    // canvas, the panel and the scale to put back.
    setCanvasEnabled(PlayerCanvas, false);
    setActiveIfSet(InAppPanel, true);
    world().time().setTimeScale(0.f);
}

void GameStat::CloseInGameShop() {
    setCanvasEnabled(PlayerCanvas, true);
    setActiveIfSet(InAppPanel, false);
    world().time().setTimeScale(1.f);
}
