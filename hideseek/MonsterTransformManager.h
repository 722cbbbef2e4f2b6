#pragma once

#include "flow/PlayerRole.h"
#include "flow/PrefKeys.h"
#include "hideseek/HumanData.h"
#include "hideseek/MonsterData.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/time/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class AudioSource;
class Image;
} // namespace eng

class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class PlayerWeapons;
class WeaponBehavior;

// The player's role for the level and the body that goes with it: a monster model in place of the human
// hands, or a human model with its HUD icon; the intro-camera bodies, the monster's attack animation and
// sound, and the human's task key. Sits on the player object beside the body components.
class MonsterTransformManager : public eng::Component {
    ENG_CLASS(MonsterTransformManager, eng::Component)

    using PlayerRole = ::PlayerRole;

    static constexpr std::string_view selectedMonsterIndex = keys::SelectedMonsterIndex;
    static constexpr std::string_view selectedHumanIndex = keys::SelectedHumanIndex;
    static constexpr std::string_view PREF_ROLE = keys::PrefRole;

    bool isRoleSelectionDone = false; // set by the level's melee loadout
    eng::Ref<eng::GameObject> humanCutsceneBody;
    eng::Ref<eng::GameObject> humanHandsRoot;
    eng::Ref<eng::GameObject> humanUiIconBG;
    eng::Ref<eng::Image> humanUiIcon;
    eng::Ref<eng::Image> humanCrossIcon;
    eng::Event<int> OnMonsterTransformed;

    eng::Ref<FPSPlayer> fpsPlayer;
    eng::Ref<FPSRigidBodyWalker> fpsWalker;
    eng::Ref<InputControl> inputControl;
    eng::Ref<PlayerWeapons> playerWeapons;
    eng::Ref<WeaponBehavior> currentWeaponBehavior;

    // Bodies in the shop's order of each role, so one index names the same character everywhere.
    std::vector<MonsterData> monsterList;
    std::vector<HumanData> humanList;
    int currentMonsterIndex = -1;
    int currentHumanIndex = -1;
    int defaultHumanIndex = 0;
    bool usePlayerPrefsForRoleSelection = false;
    eng::Ref<eng::GameObject> monsterParent;

    float movementThreshold = 0.15f;
    bool useAnimatorParameters = true;
    std::string moveParameterName = "IsMoving";
    std::string attackTriggerName = "Attack";
    std::string idleParameterName = "IsIdle";
    eng::AudioClip defaultAttackAudioClip;
    eng::Ref<eng::AudioSource> attackAudioSource; // without it no attack sound plays
    eng::Template keyPrefab;
    bool showDebugLogs = false;

    PlayerRole currentRole = PlayerRole::Human;
    bool isMoving = false;
    bool wasMoving = false;
    bool wasShooting = false;
    int lastLevelMonsterIndex = -1;
    bool attackAudioQueued = false;
    eng::RoutineHandle attackAudioCoroutine;
    eng::Ref<eng::AudioSource> runtimeAttackAudioSource;

    // Entry currentMonsterIndex / currentHumanIndex of its list, or none.
    MonsterData* currentMonster();
    const MonsterData* currentMonster() const;
    HumanData* currentHuman();
    const HumanData* currentHuman() const;

    void start() override;
    void update() override;
    void writeState(eng::StateWriter& out) const override; // in RoundState.cpp

    // --- role
    void ApplyRoleForLevel(PlayerRole role, int levelIndex, int forcedMonsterIndex, int forcedHumanIndex);
    PlayerRole CurrentPlayerRoleFromPrefs() const;
    void SaveSelectedMonsterIndex(int index);
    void SaveSelectedHumanIndex(int index);

    // --- index rules (-1: none)
    int SafeMonsterIndex(int i) const;
    int SafeHumanIndex(int i) const;
    int DetermineMonsterIndex(int levelIndex, int forcedMonsterIndex) const;
    int ResolveHumanIndex(int forcedHumanIndex) const;

    // --- bodies
    void TransformToMonster(int monsterIndex);
    void DeactivateCurrentMonster();
    void TransformBasedOnLevel();
    void TurnOffPlayersHands();
    void EnforceVisualGuard();

    // --- intro-camera bodies
    void ShowCutsceneBodyForMonster(int monsterIndex);
    void HideCutsceneBody();
    void ShowCutsceneBody();
    void ShowDeathCutsceneBody();

    // --- HUD, attack, key
    void SetHumanUiCrossIcon();
    void StartAttacking();
    void disableattacklayer();
    void TurnOnCurrentHumansKey();
    eng::AudioSource* GetAttackAudioSource();

    // --- plain getters
    PlayerRole GetCurrentRole() const { return currentRole; }
    // The level role as applied to the player's body (flow/PlayerRole.h).
    PlayerRole levelRole() const { return currentRole; }
    const MonsterData* GetCurrentMonster() const { return currentMonster(); }
    int GetCurrentMonsterIndex() const { return currentMonsterIndex; }
    const HumanData* GetCurrentHuman() const { return currentHuman(); }
    int GetCurrentHumanIndex() const { return currentHumanIndex; }
    bool IsTransformed() const;

    static void bindMethods(eng::MethodTable<MonsterTransformManager>& t);

private:
    void InitializeMonsters();
    void ActivateHuman(int humanIndex);
    void DeactivateHuman();
    void SetHumanHandsActive(bool active);
    void RefreshVisuals();
    void HideMonsterBodyParts(const MonsterData& monster, bool hide);
    void SetHumanIconInUi(bool crossed);
    void showHumanCutsceneBody(bool announce);
    void showLevelCutsceneBody(bool announce);
    void animateBody(eng::Animator& animator, const std::string& moveAnimation,
                     const std::string& idleAnimation);
    void TriggerAttackAnimation();
    void PlayAttackSound();
    eng::AudioClip attackClip() const;
    eng::Routine attackSoundRoutine(eng::Ref<eng::AudioSource> source, eng::AudioClip clip);
    void debugLog(std::string_view line) const;
};
