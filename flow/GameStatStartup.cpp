// The level start: level root and environment choice, saved settings, role.
#include "flow/GameStat.h"

#include "flow/LevelManager.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "ui/EnvIntroCameraManager.h"

#include <string>
#include <string_view>

namespace {

// These statics outlive any one GameStat, so a leftover instance or "TryWeapon" mark would
// otherwise carry over past the reset.
const eng::StaticsReset kStaticsReset([] {
    GameStat::instance.reset();
    GameStat::CheckString.clear();
    GameStat::CheckString2.clear();
});

} // namespace

// Does what start() and other objects rely on: the environment table, the static instance, the
// chosen level and its active root. chooseLevel has to run before activateLevelRoot, which uses
// SelectedLevel as its index.
void GameStat::awake() {
    buildEnvironmentTable();
    if (CheckString == "TryWeapon") {
        invoke(&GameStat::GiveWeaponOnTryWeapon, 1.f);
        setCanvasEnabled(PlayerCanvas, true);
        world().time().setTimeScale(1.f);
    }
    // The mark works once: cleared here, it doesn't hand out the trial weapon again on the next
    // awake.
    CheckString.clear();
    instance = this;
    chooseLevel();
    world().time().setTimeScale(1.f);
    activateLevelRoot();
    setActiveIfSet(roleSelectedPanel, false);
}

void GameStat::buildEnvironmentTable() {
    // A table already filled in the scene wins; the three entries below are only the fallback.
    if (!environmentConfigs.empty()) {
        return;
    }
    // Without a player or its CameraControl the entries are still built, just with empty view
    // cameras, so the environments can load all the same.
    CameraControl* cam = PlayerScr ? PlayerScr->CameraControlComponent.get() : nullptr;
    auto viewCamera = [cam](eng::Ref<eng::GameObject> CameraControl::*field) {
        return cam ? cam->*field : eng::Ref<eng::GameObject>();
    };
    environmentConfigs = {
        {"Env 1", Env1stScene, skybox1st, viewCamera(&CameraControl::OutDoor_City_ViewCamera)},
        {"Env 2", Env2ndScene, skybox2nd, viewCamera(&CameraControl::Tenvik_Env_ViewCamera)},
        {"Env 3", Env3rdScene, skybox3rd, viewCamera(&CameraControl::School_Env_ViewCamera)},
    };
}

void GameStat::chooseLevel() {
    // A negative number turns into a very large unsigned one: -1 becomes 4294967295, fails the
    // range test and is redrawn. The drawn level goes into SelectedLevel only; code that reads
    // "Level" from the store still sees the saved number.
    const int saved = world().store().getInt(keys::Level, 0);
    // Compared unsigned, so negative levels are redrawn too.
    SelectedLevel = static_cast<unsigned>(saved) < static_cast<unsigned>(kLevelCount)
                        ? saved
                        : world().random().range(0, kLevelCount);
}

void GameStat::activateLevelRoot() {
    ENG_FAIL_IF(Levels.empty(),
                "GameStat: the scene has no level roots (Levels is empty); no level is active");
    // A scene may hold fewer roots than there are levels: level 7 with five roots falls back to
    // root 0. SelectedLevel is changed as well, so later tests on it match the root that is really
    // active.
    if (SelectedLevel >= static_cast<int>(Levels.size())) {
        eng::logWarningF("GameStat: no level root for level {} (Levels has {}); using level root 0",
                         SelectedLevel, Levels.size());
        SelectedLevel = 0;
    }
    const eng::Ref<eng::GameObject>& root = Levels[static_cast<std::size_t>(SelectedLevel)];
    ENG_FAIL_IF(!root, "GameStat: level root {} is not set; no level is active", SelectedLevel);
    root->setActive(true);
}

void GameStat::start() {
    eng::KeyValueStore& store = world().store();
    if (!monsterTransformManager) {
        eng::logError("GameStat: monsterTransformManager is not set; the saved role reaches no player body");
    }
    if (instance) {
        instance->selectedRole = savedRole(store);
    }
    setActiveIfSet(GunInfoImg, false);
    // With this menu in use, start() ends here: no environment, settings or role are applied by
    // this object.
    if (useQuellarySingletonMenu) {
        return;
    }
    // The environment follows the saved level, not SelectedLevel, so a redrawn level doesn't
    // change which environment is loaded.
    LoadRequiredLvlEnv(store.getInt(keys::Level, 0));
    if (LevelManager* level = activeLevelManager()) {
        setTotalEnemies(level->TotalEnemies);
    } else {
        eng::logErrorF("GameStat: level {} has no level root with a LevelManager; the enemy count stays {}",
                       SelectedLevel, totalEnemies);
    }
    store.increment(keys::WeeklyCount, 0);
    store.increment(keys::RemoveAdCount, 0);
    if (store.getInt(keys::AnyLevel) == 1 && NextButton) {
        // Scaled to nothing instead of deactivated, so the button can't be seen while its object
        // stays active.
        NextButton->transform().setLocalScale(glm::vec3(0.f));
    }
    // Has to come before applySavedSettings, which reads this key back.
    store.setInt(keys::AutoShoot, 1);
    if (VersionText) {
        VersionText->text = "Version " + world().system<eng::Device>().version();
    }
    // Settings first, role second: the role's loadout calls SetAutoShoot again, and that call has
    // to be the last word.
    applySavedSettings();
    applySavedRole();
    if (IntroPanelText) {
        IntroPanelText->text = savedRole(store) == PlayerRole::Monster
                                   ? "Find them All Before Time Runs out"
                                   : "Escape the Room Before Time Runs out";
    }
}

void GameStat::applySavedSettings() {
    eng::KeyValueStore& store = world().store();
    SelectBloodColor(store.getInt(keys::BloodColor, 0));
    // "AutoShoot" was just set to 1, so this switches automatic attack on until the role sets it.
    SetAutoShoot(store.getInt(keys::AutoShoot) == 0);
    // Any stored value other than 0 counts as on and is passed as 1.
    SetAutoAssist(store.getInt(keys::AutoAssist) != 0 ? 1 : 0);
    world().time().setTimeScale(1.f);
    // A second mark is needed because awake() has already cleared CheckString by the time this
    // runs. It is cleared after use in the same way.
    if (CheckString2 == "TryWeapon") {
        setActiveIfSet(RewardedVideoGunPanel, false);
        setCanvasEnabled(PlayerCanvas, true);
        world().time().setTimeScale(1.f);
    }
    CheckString2.clear();
    if (GrenadeCount) {
        GrenadeCount->text = std::to_string(store.getInt(keys::TotalGrenades));
    }
    if (HealthBoxCount) {
        HealthBoxCount->text = std::to_string(store.getInt(keys::HealthBox));
    }
    // A fresh install has neither key: the marks keep their scene state.
    SettingsButtonWork(store.getString(keys::Music, ""));
    SettingsButtonWork(store.getString(keys::Sfx, ""));
}

void GameStat::applySavedRole() {
    setActiveIfSet(GunInfoImg, false);
    if (!monsterTransformManager) {
        return;
    }
    setActiveIfSet(roleSelectedPanel, false);
    const PlayerRole role = savedRole(world().store());
    selectedRole = role;
    selectedMonsterIndex = -1;
    // Passing -1 keeps the saved monster index untouched, since ApplyRoleSelection stores only an
    // index of 0 or more.
    ApplyRoleSelection(static_cast<int>(role), -1);
}

// ---------------------------------------------------------------- environments

void GameStat::LoadRequiredLvlEnv(int value) {
    if (environmentConfigs.empty()) {
        return;
    }
    const int count = static_cast<int>(environmentConfigs.size());
    // The remainder wraps any level onto the table: with three entries, level 7 gives index 1. In
    // C++ the remainder of a negative number is negative or 0 (-1 % 3 is -1), so the test below
    // moves it up to 0.
    int index = value % count;
    if (index < 0) {
        index = 0;
    }
    // Saved level 5 asks for the third entry whatever value was passed in, which also holds for
    // AdvanceEnvironment. If the table is shorter than that, LoadAsyncScene turns the index down
    // with a warning.
    if (world().store().getInt(keys::Level, 0) == 5) {
        index = 2;
    }
    LoadAsyncScene(index);
}

void GameStat::LoadAsyncScene(int index) {
    const int count = static_cast<int>(environmentConfigs.size());
    if (index < 0 || index >= count) {
        eng::logWarningF("GameStat: no environment {} (the table has {}); nothing is loaded", index, count);
        return;
    }
    // Additive scenes pile up, so the environment loaded before has to go first or both would stay
    // in the level.
    if (!currentAdditiveSceneLoadedName.empty()) {
        world().unloadScene(currentAdditiveSceneLoadedName);
    }
    const EnvironmentConfig& env = environmentConfigs[static_cast<std::size_t>(index)];
    if (!env.sceneName.empty()) {
        world().loadScene(env.sceneName, eng::LoadMode::Additive);
        currentAdditiveSceneLoadedName = env.sceneName;
        currentEnvironmentIndex = index;
    }
    if (env.skybox) {
        world().system<eng::RenderSettings>().skybox = env.skybox;
    }
    // All view cameras go off before the chosen one goes on. In the other order, an entry sharing
    // the chosen camera would switch it off again.
    for (const EnvironmentConfig& other : environmentConfigs) {
        setActiveIfSet(other.viewCamera, false);
    }
    setActiveIfSet(env.viewCamera, true);
    // Only the intro depends on this manager; scene, skybox and camera are already in place when
    // it is missing.
    if (!envIntroCameraManager) {
        eng::logWarningF("GameStat: envIntroCameraManager is not set; no intro plays for environment {}",
                         index);
        return;
    }
    envIntroCameraManager->PlayIntroForEnvironment(index);
}

void GameStat::AdvanceEnvironment() {
    // The stored counter just keeps growing and is wrapped by the remainder: with three entries, a
    // value of 4 loads index 1.
    LoadRequiredLvlEnv(world().store().increment(keys::CurrentEnvironment, 1));
}
