#pragma once

#include "flow/PlayerRole.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/time/Tween.h"

#include <glm/vec4.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class AudioSource;
class Button;
class Image;
class KeyValueStore;
class Text;
} // namespace eng

class EnvIntroCameraManager;
class RewardGaugeController;
class FPSPlayer;
class LevelManager;
class MonsterTransformManager;
class PlayerWeapons;

// The level flow manager of a gameplay scene (on "Scripts"): picks the level root from the saved level, loads
// the level's environment scene beside it, applies the role chosen in the menu and the saved in-level
// settings, and holds the level state the other components read.
class GameStat : public eng::Component {
    ENG_CLASS(GameStat, eng::Component)

    enum class GameState { Playing = 0, Paused = 1, LevelCompleted = 2, Failed = 3 };

    // One environment: the scene loaded beside the level, its skybox and its view camera.
    struct EnvironmentConfig {
        std::string name;
        std::string sceneName;
        eng::MaterialPtr skybox;
        eng::Ref<eng::GameObject> viewCamera;
    };

    // Set when a manager is created, never cleared: reads empty once that manager's scene is gone.
    static inline eng::Ref<GameStat> instance;
    // Requests carried into the next gameplay scene; only "TryWeapon" acts.
    static inline std::string CheckString;
    static inline std::string CheckString2;

    static constexpr int kLevelCount = 20; // level indexes a stray saved level is redrawn from
    static constexpr int kMeleeWeapon = 18;
    static constexpr int kTryWeapon = 14;
    // The shooter levels: their win opens the result panel, and they keep the weapon their scene starts with.
    static constexpr std::string_view kSniperScene = "Sniper";
    static constexpr std::string_view kCoverFireScene = "CoverFire";
    static bool isShooterScene(std::string_view scene) {
        return scene == kSniperScene || scene == kCoverFireScene;
    }

    // --- level layout
    std::vector<eng::Ref<eng::GameObject>> Levels; // level roots, inactive in the scene
    int SelectedLevel = 0;
    int dummyVal = 0;

    // --- environments
    std::string Env1stScene = "Dockyard (Only Env 1s)";
    std::string Env2ndScene = "AmusementPark _Env 2nd";
    std::string Env3rdScene = "Snow Env3rd";
    eng::MaterialPtr skybox1st;
    eng::MaterialPtr skybox2nd;
    eng::MaterialPtr skybox3rd;
    std::vector<EnvironmentConfig> environmentConfigs; // built at creation when the scene left it empty
    std::string currentAdditiveSceneLoadedName;
    eng::Ref<EnvIntroCameraManager> envIntroCameraManager;
    bool useQuellarySingletonMenu = false;

    // --- role and player
    eng::Ref<MonsterTransformManager> monsterTransformManager;
    PlayerRole selectedRole = PlayerRole::Human; // the level role; read it through levelRole()
    int selectedMonsterIndex = -1;
    eng::Ref<FPSPlayer> PlayerScr;
    eng::Ref<eng::GameObject> PlayerCanvas;   // shown and hidden through its canvas
    eng::Ref<eng::GameObject> GamePlayCanvas; // shown and hidden through its canvas

    // --- level state
    eng::Event<> OnEnemyDie; // a shooter enemy was killed
    int TotalNumberOfHeadshots = 0;
    int TotalNumberOfCoinsPickedUp = 0;
    int Score = 0;
    GameState State = GameState::Playing;
    float inGameplayAdInterval = 30.f;

    // --- HUD
    eng::Ref<eng::Text> missionText;
    eng::Ref<eng::Text> IntroPanelText;
    eng::Ref<eng::Text> VersionText;
    eng::Ref<eng::Text> GrenadeCount;
    eng::Ref<eng::Text> HealthBoxCount;
    eng::Ref<eng::Text> enemyLeftToKill;
    eng::Ref<eng::GameObject> GunInfoImg;
    eng::Ref<eng::GameObject> GrenadeBtn;
    eng::Ref<eng::GameObject> flameThrowerBtn;
    eng::Ref<eng::GameObject> NextButton;
    eng::Ref<eng::GameObject> roleSelectionPanel;
    eng::Ref<eng::GameObject> roleSelectedPanel;
    eng::Ref<eng::Button> startWithflamethrower;
    eng::Ref<eng::Component> flamerScript; // the flamethrower power, switched off by the melee loadout
    eng::Ref<eng::GameObject> AutoOn;
    eng::Ref<eng::GameObject> AutoOff;
    eng::Ref<eng::GameObject> AutoAssistOn;
    eng::Ref<eng::GameObject> AutoAssistOff;
    eng::Ref<eng::GameObject> MusicOnButton;
    eng::Ref<eng::GameObject> MusicOffButton;
    eng::Ref<eng::GameObject> SoundOnButton;
    eng::Ref<eng::GameObject> SoundOffButton;
    eng::Ref<eng::GameObject> BloodParticle;      // carries the blood particle system
    std::vector<glm::vec4> ColorNames;            // blood colours by index
    std::vector<eng::Ref<eng::GameObject>> Ticks; // selection marks of the blood colours
    eng::Ref<eng::AudioSource> SFX;
    eng::AudioClip MenuClick;
    eng::AudioClip soulSFX;

    // --- panels of the level end, fail and offers
    std::vector<eng::Ref<eng::GameObject>>
        CelebrationPrefab; // [0]: the celebration, shown by the win's callers
    eng::Ref<eng::GameObject> winPanel;
    eng::Ref<eng::GameObject> PausePanel;
    eng::Ref<eng::GameObject> FailScreen;
    eng::Ref<eng::GameObject> FakeLoadingGame;
    eng::Ref<eng::GameObject> FakeLoadingHome;
    eng::Ref<eng::GameObject> RewardedVideoGunPanel;

    // --- fail, revive, medkit, trial gun and the in-level shop
    static constexpr float kFailScreenDelay = 0.015f;
    static constexpr float kTimeToOneDelay = 0.015f;
    static constexpr float kHealthParticleTime = 4.f;
    static constexpr float kGiveWeaponDelay = 2.f;
    static constexpr float kFlamerRetryTimeDelay = 2.f; // real time
    static constexpr float kRestoredHealth = 100.f;
    static constexpr std::array<int, 3> kTrialGuns = {2, 3, 4}; // weapon numbers by GunNumber
    eng::Ref<eng::GameObject> HealthParticle;
    eng::Ref<eng::Button> HealthButton;
    std::vector<eng::Ref<eng::GameObject>> GunImages; // one picture per trial gun
    int GunNumber = 0;
    eng::Ref<eng::GameObject> InAppPanel;

    // --- level end: the result panel, the reward and the gauge
    static constexpr float kCelebrationDelay = 4.f; // other scenes: both canvases go this long after the win
    static constexpr float kCoverFireResultDelay = 0.1f;
    static constexpr float kSniperResultDelay = 3.f;
    static constexpr float kBarsDelay = 6.5f; // the result bars start easing this long after the panel opens
    static constexpr float kBannerDelay = 2.f;
    static constexpr float kMenuSceneDelay = 1.f;
    static constexpr int kKillReward = 50;
    static constexpr int kHeadshotReward = 25;
    static constexpr int kCoinReward = 10;
    static constexpr int kDiamondsPerLevel = 10;
    eng::Ref<eng::GameObject> Fire1;
    eng::Ref<eng::GameObject> Fire2;
    eng::Ref<eng::Text> EnemiesKilledCountText;
    eng::Ref<eng::Text> EnemiesKilledRewardText;
    eng::Ref<eng::Text> HeadshotCountText;
    eng::Ref<eng::Text> HeadshotRewardText;
    eng::Ref<eng::Text> CoinCountText;
    eng::Ref<eng::Text> CoinRewardText;
    eng::Ref<eng::Text> TotalRewardText;
    eng::Ref<eng::Text> VictoryProgress;
    eng::Ref<eng::Text> CompleteMissionText;
    eng::Ref<eng::Text> CompletePanelTotalProgressText;
    eng::Ref<eng::Text> CompletePanelMissionPercentageText;
    eng::Ref<eng::Image> CompletePanelTotalProgressBar;
    eng::Ref<eng::Image> CompletePanelMissionPercentageBar;
    eng::Ref<eng::Text> PauseMissionText; // the pause panel's copies are optional
    eng::Ref<eng::Text> PauseTotalProgressText;
    eng::Ref<eng::Text> PauseMissionPercentageText;
    eng::Ref<eng::Image> PauseTotalProgressBar;
    eng::Ref<eng::Image> PauseMissionPercentageBar;
    eng::Ref<RewardGaugeController> rewardGaugeController; // optional: without it the reward is paid at once
    int pendingBaseReward = 0;
    bool rewardGranted = false; // this level's payout has been made
    bool rewardGaugeActive = false;
    bool _percentageFlag = false;

    // --- properties
    int TotalEnemies() const { return totalEnemies; }
    // Never below 0; shown in enemyLeftToKill.
    void setTotalEnemies(int value);
    int CurrentEnvironmentIndex() const { return currentEnvironmentIndex; }
    // The worn monster when the role manager has one, else the monster chosen for this level.
    int CurrentMonsterIndex() const;
    // The LevelManager of the active level root, when there is one.
    LevelManager* activeLevelManager() const;
    // The role manager of the live level flow manager, when both are there.
    static MonsterTransformManager* roleManager();
    // The role this level is played as, as the level flow chose it (flow/PlayerRole.h).
    PlayerRole levelRole() const { return selectedRole; }

    // --- life cycle
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void writeState(eng::StateWriter& out) const override; // in GameStatFail.cpp

    // --- game state
    void OnLevelFailed() { State = GameState::Failed; }
    void OnLevelCompleted() { State = GameState::LevelCompleted; }
    void SetPaused(bool paused);
    bool CanSpawnObjects() const { return State == GameState::Playing; }
    void CheckGameState() {}

    // --- environments
    void LoadRequiredLvlEnv(int value);
    void LoadAsyncScene(int index);
    void AdvanceEnvironment();

    // --- role
    void ApplyRoleSelection(int role, int monsterIndex);
    void OnSelectHumanRole();
    void OnSelectMonsterRole();
    void OnSelectMonsterRole(int monsterIndex);
    void NoThanksDefaultRole();
    void PrepareRoleSelection();
    void OnlyMeleePlayerWeapon();
    void GiveWeaponOnTryWeapon();

    // --- fail, revive and pause (GameStatFail.cpp)
    void ForceLose();
    void FailFunction();
    void FailFunction2();
    void GiveHealthOnRewardedVideo(float val);
    void HealthParticleOn();
    void HealthParticleOff();
    void SetTimeToOne();
    void GiveHealth();
    void EquipWeaponAfterRevive();
    void RevivalWeapon();
    void Pause();
    void Resume();
    void RestartRepeatAd();
    void RetryWithFlameThrower();
    void RetryOnTryWeapon();
    void OpenRewardedGunPanel();
    void OnTryItNow();
    void GiveWeapon();
    void OpenInGameShop();
    void CloseInGameShop();

    // --- settings switches
    void SetAutoShoot(bool status);
    void SetAutoAssist(int value);
    void SelectBloodColor(int index);
    void SettingsButtonWork(std::string text);
    void BackString() { CheckString = "Back"; }
    void PlayBtnClickSFX();
    void PlayClickSound(const eng::AudioClip& clip);

    // --- level end (win, reward, progress, leaving the level)
    void CelebrationFunction();
    void CelebrationFunction2();
    void MissionAccomplishedFunction();
    void MissionAccomplishedFunction2();
    void CompleteFunction();
    void SetPercentage();
    void SetBool() { _percentageFlag = true; }
    void SetReward();
    void HandleRewardGaugeResult(int payout, float multiplier);
    void ApplyFinalReward(int payout);
    // Pays the base reward the result panel shows as the level's total, through the gauge while it runs;
    // nothing once this level's reward is paid.
    void TakeBaseReward();
    void IncreaseHideAndSeekLevelAccordingToRole();
    void Next();
    void Retry();
    void Restart();
    void SkipLevel();
    void ShowHomeLoading();
    void LoadMenuScene();
    // Shows a loading screen that leaves the level. The round's time lock and a pause are let go first: the
    // screens and the menu's delayed load run on game time.
    void ShowLevelExit(const eng::Ref<eng::GameObject>& screen);
    // A loading screen out of the level has been shown: the win screen's buttons have nothing left to do.
    bool leavingLevel() const { return leavingLevel_; }
    // Writes a result's reward lines (count "x 3" and worth "150" of kills, headshots and coins, each label
    // optional) and returns the total worth.
    static int writeRewardLines(const std::array<eng::Ref<eng::Text>, 6>& lines, int kills, int headshots,
                                int coins);

    // Hooks kept for scene wiring and delayed calls; they do nothing.
    void SetSensitiyvity() {}
    void ShowInterMsg() {}
    void ShowInterstitialMsg() {}
    void BannerCall() {}
    void SendFailEvent() {}
    void StopRepeatAd() {}
    void LoadThisScene() {}
    void ShowNextLoading() {}
    void ShowRestartLoading() {}

    static void bindMethods(eng::MethodTable<GameStat>& t);
    static void bindLevelEndMethods(eng::MethodTable<GameStat>& t);
    static void bindFailMethods(eng::MethodTable<GameStat>& t);

private:
    void buildEnvironmentTable();
    void chooseLevel();
    void activateLevelRoot();
    void applySavedSettings();
    void applySavedRole();
    void setRoleTexts(PlayerRole role);
    void chooseEnemyPool(PlayerRole role);
    PlayerRole defaultRoleOfLevel() const;
    void setCanvasEnabled(const eng::Ref<eng::GameObject>& obj, bool on);
    void nextOrMenu();
    void releaseTime();
    void easeResultBars();
    void setWeaponCamera(bool on);
    void hideTaskCanvas();
    PlayerWeapons* weaponRoot() const;

    int totalEnemies = 0;
    int currentEnvironmentIndex = 0;
    bool leavingLevel_ = false;
    eng::Tween roleHold_; // re-freezes the level while the role panel waits for a choice
};
