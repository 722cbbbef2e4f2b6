/*
 * Decides which monster or human body the player wears and keeps models, hands, HUD icon and
 * intro-camera bodies in step with that choice. start() hides the bodies and calls
 * ApplyRoleForLevel, which settles the role, resolves a list index and hands it to
 * TransformToMonster or ActivateHuman. Those record the index in the manager and in the key-value
 * store, and RefreshVisuals derives model visibility from currentRole and the two current indices.
 * Role and index must therefore be set before a refresh. An index of -1 means no body, and the
 * lookups then return null.
 */
#include "hideseek/MonsterTransformManager.h"

#include "flow/GameStat.h"
#include "flow/LevelSceneContext.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/TweenSystem.h"
#include "platform/ui/Image.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "ui/CoinKeyUIManager.h"

#include <algorithm>

namespace {

constexpr float kWeaponCameraDelay = 1.f; // real seconds after a refresh in the Monster role

// The size is cast to int so that the comparison stays signed. An empty list admits no index, and
// -1, the value for none, fails the first test.
template <class List> bool inRange(const List& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size());
}

} // namespace

// Makes these methods callable by name, so renaming one also changes the name its callers must
// use.
void MonsterTransformManager::bindMethods(eng::MethodTable<MonsterTransformManager>& t) {
    ENG_BIND(t, disableattacklayer);
    ENG_BIND(t, TransformBasedOnLevel);
    ENG_BIND(t, ShowCutsceneBody);
    ENG_BIND(t, ShowDeathCutsceneBody);
    ENG_BIND(t, HideCutsceneBody);
    ENG_BIND(t, EnforceVisualGuard);
    ENG_BIND(t, StartAttacking);
    ENG_BIND(t, TurnOnCurrentHumansKey);
    ENG_BIND(t, TurnOffPlayersHands);
    ENG_BIND(t, SetHumanUiCrossIcon);
}

// The pointer goes straight into the vector, so it holds only until monsterList is resized. Null
// covers both no monster and an index outside the list.
MonsterData* MonsterTransformManager::currentMonster() {
    return inRange(monsterList, currentMonsterIndex)
               ? &monsterList[static_cast<std::size_t>(currentMonsterIndex)]
               : nullptr;
}

// The non-const lookup only computes a pointer, so casting const away modifies nothing, and the
// result is const again.
const MonsterData* MonsterTransformManager::currentMonster() const {
    return const_cast<MonsterTransformManager*>(this)->currentMonster();
}

HumanData* MonsterTransformManager::currentHuman() {
    return inRange(humanList, currentHumanIndex) ? &humanList[static_cast<std::size_t>(currentHumanIndex)]
                                                 : nullptr;
}

const HumanData* MonsterTransformManager::currentHuman() const {
    return const_cast<MonsterTransformManager*>(this)->currentHuman();
}

void MonsterTransformManager::debugLog(std::string_view line) const {
    if (showDebugLogs) {
        eng::logInfo(line);
    }
}

// ---------------------------------------------------------------- set-up

void MonsterTransformManager::start() {
    fpsPlayer = getComponent<FPSPlayer>();
    fpsWalker = getComponent<FPSRigidBodyWalker>();
    inputControl = getComponent<InputControl>();
    // Without all three components the manager turns itself off before touching a body, so the
    // models keep the state the scene gave them.
    if (!fpsPlayer || !fpsWalker || !inputControl) {
        eng::logError("MonsterTransformManager: Missing required components on " + name());
        setEnabled(false);
        return;
    }
    if (!monsterParent) {
        monsterParent = &gameObject();
        if (showDebugLogs) {
            eng::logWarning("MonsterTransformManager: No monster parent set, using player transform.");
        }
    }
    // Hiding comes first, since after ApplyRoleForLevel it would switch off the model just chosen.
    // Level 0 and two -1 indices force nothing, so the Monster role takes the saved monster, or
    // entry 0 when no valid one is saved.
    InitializeMonsters();
    ApplyRoleForLevel(currentRole, 0, -1, -1);
}

namespace {

// Hides a body and its intro-camera body; an animator the scene left unset is the model's or its children's.
void prepareBody(eng::GameObject& model, eng::Ref<eng::Animator>& animator,
                 const eng::Ref<eng::GameObject>& cutscene) {
    // The search includes inactive objects because a model may already be hidden when this runs.
    if (!animator) {
        animator = model.getComponentInChildren<eng::Animator>(eng::Include::Inactive);
    }
    model.setActive(false);
    setActiveIfSet(cutscene, false);
}

} // namespace

void MonsterTransformManager::InitializeMonsters() {
    for (std::size_t i = 0; i < monsterList.size(); ++i) {
        MonsterData& m = monsterList[i];
        // An entry without a model is skipped but keeps its place, since saved and current indices
        // count positions in the list.
        if (!m.monsterModel) {
            continue;
        }
        prepareBody(*m.monsterModel, m.monsterAnimator, m.cutsceneBody);
        if (showDebugLogs) {
            eng::logInfoF("Initialized monster {}: {}, Animator: {}, Body parts to hide: {}", i,
                          m.monsterName, m.monsterAnimator ? "Found" : "Not Found", m.bodyPartsToHide.size());
        }
    }
    setActiveIfSet(humanCutsceneBody, false);
    for (HumanData& h : humanList) {
        if (h.humanModel) {
            prepareBody(*h.humanModel, h.humanAnimator, h.cutsceneBody);
        }
    }
}

// ---------------------------------------------------------------- role

PlayerRole MonsterTransformManager::CurrentPlayerRoleFromPrefs() const {
    return savedRole(world().store());
}

// Stores the index as given, without a range check or a call to save(); the readers in this class
// test the range when they load it.
void MonsterTransformManager::SaveSelectedMonsterIndex(int index) {
    world().store().setInt(selectedMonsterIndex, index);
}

void MonsterTransformManager::SaveSelectedHumanIndex(int index) {
    world().store().setInt(selectedHumanIndex, index);
}

// With usePlayerPrefsForRoleSelection on, stored values replace the role and both forced indices.
// The Human branch chooses its human first, because SetHumanHandsActive and SetHumanIconInUi work
// on currentHuman(). Listeners of OnMonsterTransformed are called after the model and the
// intro-camera body have been handled.
void MonsterTransformManager::ApplyRoleForLevel(PlayerRole role, int levelIndex, int forcedMonsterIndex,
                                                int forcedHumanIndex) {
    eng::KeyValueStore& store = world().store();
    if (usePlayerPrefsForRoleSelection) {
        role = savedRole(store);
        // SafeMonsterIndex turns an unsaved -1 into 0, so with a filled list the index counts as
        // forced from here on and the level no longer matters.
        forcedMonsterIndex = SafeMonsterIndex(store.getInt(selectedMonsterIndex, -1));
        forcedHumanIndex = SafeHumanIndex(store.getInt(selectedHumanIndex, -1));
    }
    // Set before the body calls, because RefreshVisuals and SetHumanHandsActive choose what to
    // show from currentRole.
    currentRole = role;
    HideCutsceneBody();
    eng::logInfoF("Applying role: {}, levelIndex: {}, forcedMonsterIndex: {}, forcedHumanIndex: {}",
                  toString(role), levelIndex, forcedMonsterIndex, forcedHumanIndex);
    if (role == PlayerRole::Monster) {
        SetHumanHandsActive(false);
        DeactivateHuman();
        const int levelMonster = DetermineMonsterIndex(levelIndex, forcedMonsterIndex);
        // Read before TransformToMonster overwrites it. With five monsters, level 3, nothing
        // forced and 2 saved, levelMonster is 1 but 2 is worn; with 4 forced, 4 is worn. A saved
        // index outside the list gives way to levelMonster.
        const int saved = store.getInt(selectedMonsterIndex, -1);
        // The body chosen in the shop wins unless a valid index was forced.
        const int worn = forcedMonsterIndex < 0 && inRange(monsterList, saved) ? saved : levelMonster;
        // Negative only for an empty monsterList; the role is then Monster without a body, and no
        // event is raised.
        if (worn >= 0) {
            SetHumanHandsActive(false);
            TransformToMonster(worn);
            ShowCutsceneBodyForMonster(worn);
            if (!OnMonsterTransformed.empty()) {
                OnMonsterTransformed.raise(worn);
            }
        }
    } else {
        // For an empty humanList the resolved index is -1, which ActivateHuman takes as a request
        // to clear the human.
        ActivateHuman(ResolveHumanIndex(forcedHumanIndex));
        DeactivateCurrentMonster();
        SetHumanHandsActive(true);
        SetHumanIconInUi(false);
    }
    RefreshVisuals();
}

// ---------------------------------------------------------------- index rules

int MonsterTransformManager::SafeMonsterIndex(int i) const {
    if (monsterList.empty()) {
        return -1;
    }
    // With four monsters, 3 stays 3, while 9 and -1 both become 0.
    return inRange(monsterList, i) ? i : 0;
}

int MonsterTransformManager::SafeHumanIndex(int i) const {
    if (humanList.empty()) {
        return -1;
    }
    return inRange(humanList, i) ? i : 0;
}

// A forced index in range wins over the level. The empty test must come first, because the final
// modulo divides by the list size.
int MonsterTransformManager::DetermineMonsterIndex(int levelIndex, int forcedMonsterIndex) const {
    if (monsterList.empty()) {
        return -1;
    }
    if (inRange(monsterList, forcedMonsterIndex)) {
        return forcedMonsterIndex;
    }
    // Keeps the result from going negative: level -5 with two monsters would otherwise give (-6 /
    // 2) % 2 = -1. From level 1 on the list wraps, so with three monsters level 7 gives 3 % 3 = 0.
    if (levelIndex < 1) {
        return 0;
    }
    // The level's monster changes every second level: 0, 1, 2 -> 0; 3, 4 -> 1; ...
    return ((levelIndex - 1) / 2) % static_cast<int>(monsterList.size());
}

// Tries the forced index, then the saved one, then defaultHumanIndex; a value outside the list
// falls through to the next.
int MonsterTransformManager::ResolveHumanIndex(int forcedHumanIndex) const {
    if (inRange(humanList, forcedHumanIndex)) {
        return forcedHumanIndex;
    }
    const int saved = world().store().getInt(selectedHumanIndex, -1);
    if (inRange(humanList, saved)) {
        return saved;
    }
    // Must precede the clamp, whose upper bound would be -1 and so lie below its lower bound. With
    // three humans, a default of 7 becomes 2.
    if (humanList.empty()) {
        return -1;
    }
    return std::clamp(defaultHumanIndex, 0, static_cast<int>(humanList.size()) - 1);
}

// ---------------------------------------------------------------- monster body

void MonsterTransformManager::TransformToMonster(int monsterIndex) {
    // The range test stands before the teardown, so an invalid index leaves the current monster as
    // it was.
    ENG_FAIL_IF(!inRange(monsterList, monsterIndex), "MonsterTransformManager: Invalid monster index {}",
                monsterIndex);
    // Runs while currentMonsterIndex still names the old monster. It also turns the human hands
    // on, which is why they are switched off again further down.
    DeactivateCurrentMonster();
    currentMonsterIndex = monsterIndex;
    SaveSelectedMonsterIndex(monsterIndex);
    MonsterData& m = monsterList[static_cast<std::size_t>(monsterIndex)];
    // The index stays set without a model: the level still counts this monster as chosen.
    ENG_FAIL_IF(!m.monsterModel, "MonsterTransformManager: Monster model is null at index {}", monsterIndex);
    m.monsterModel->setActive(true);
    HideMonsterBodyParts(m, true);
    SetHumanHandsActive(false);
    if (showDebugLogs) {
        eng::logInfoF("Transformed to monster {}: {}", monsterIndex, m.monsterName);
    }
    // Leaves the model visible only if currentRole is Monster; in the Human role the refresh hides
    // it while the index stays set.
    RefreshVisuals();
}

// The sound cleanup and the resets run even when no monster is current, so callers need not check
// first.
void MonsterTransformManager::DeactivateCurrentMonster() {
    MonsterData* m = currentMonster();
    if (m && m->monsterModel) {
        HideMonsterBodyParts(*m, false);
        m->monsterModel->setActive(false);
        debugLog("Deactivated monster: " + m->monsterName);
    }
    // The routine goes before the sources, as it could otherwise start the clip again after
    // stop(). A stopped routine does not reach its own last lines, so its handle and queue flag
    // are cleared here.
    if (isRoutineRunning(attackAudioCoroutine)) {
        stopRoutine(attackAudioCoroutine);
    }
    attackAudioCoroutine = {};
    attackAudioQueued = false;
    if (attackAudioSource) {
        attackAudioSource->stop();
        attackAudioSource->setClip({});
    }
    if (runtimeAttackAudioSource && runtimeAttackAudioSource != attackAudioSource) {
        runtimeAttackAudioSource->stop();
        runtimeAttackAudioSource->setClip({});
    }
    // m still points at the old entry because the index is cleared below. A source on this
    // monster's model is let go, so GetAttackAudioSource looks one up again for the next body.
    if (m && runtimeAttackAudioSource && m->monsterModel &&
        &runtimeAttackAudioSource->gameObject() == m->monsterModel.get()) {
        runtimeAttackAudioSource.reset();
    }
    currentMonsterIndex = -1;
    // With this cleared, a trigger still held counts as a new attack in the next update().
    wasShooting = false;
    SetHumanHandsActive(true);
}

void MonsterTransformManager::HideMonsterBodyParts(const MonsterData& monster, bool hide) {
    for (const eng::Ref<eng::GameObject>& part : monster.bodyPartsToHide) {
        if (!part) {
            continue;
        }
        part->setActive(!hide);
        debugLog(std::string(hide ? "Hiding" : "Showing") + " body part: " + part->name());
    }
}

// Odd levels from 1 on wear the level's monster, the others none: with two or more monsters level
// 3 gives index 1, while level 4 gives -1. currentRole is left alone.
void MonsterTransformManager::TransformBasedOnLevel() {
    const int level = world().store().getInt(keys::Level, 0);
    int index = -1;
    if (level >= 1 && level % 2 == 1) {
        index = DetermineMonsterIndex(level, -1);
        TransformToMonster(index);
    } else {
        DeactivateCurrentMonster();
    }
    lastLevelMonsterIndex = index;
}

// A set index is not enough, since RefreshVisuals can hide the model while the index stays.
bool MonsterTransformManager::IsTransformed() const {
    const MonsterData* m = currentMonster();
    return m && m->monsterModel && m->monsterModel->activeSelf();
}

// ---------------------------------------------------------------- human body

void MonsterTransformManager::ActivateHuman(int humanIndex) {
    if (!inRange(humanList, humanIndex)) {
        DeactivateHuman();
        return;
    }
    if (HumanData* previous = currentHuman()) {
        setActiveIfSet(previous->humanModel, false);
    }
    currentHumanIndex = humanIndex;
    SaveSelectedHumanIndex(humanIndex);
    setActiveIfSet(humanList[static_cast<std::size_t>(humanIndex)].humanModel, true);
    RefreshVisuals();
}

// The model is hidden before the index is cleared, because afterwards currentHuman() returns null.
void MonsterTransformManager::DeactivateHuman() {
    if (HumanData* h = currentHuman()) {
        setActiveIfSet(h->humanModel, false);
    }
    currentHumanIndex = -1;
    RefreshVisuals();
}

// Keeps currentHumanIndex, so the next refresh in the Human role shows the model again.
// humanHandsRoot is not touched.
void MonsterTransformManager::TurnOffPlayersHands() {
    if (HumanData* h = currentHuman()) {
        setActiveIfSet(h->humanModel, false);
    }
}

// The role adds a side effect that does not depend on active: as a monster the HUD icon background
// goes off, and as a human the current human's intro-camera body does.
void MonsterTransformManager::SetHumanHandsActive(bool active) {
    setActiveIfSet(humanHandsRoot, active);
    HumanData* h = currentHuman();
    if (h) {
        setActiveIfSet(h->humanModel, active);
    }
    if (currentRole == PlayerRole::Monster) {
        setActiveIfSet(humanUiIconBG, false);
    } else if (h) {
        setActiveIfSet(h->cutsceneBody, false);
    }
}

// ---------------------------------------------------------------- visuals

void MonsterTransformManager::RefreshVisuals() {
    for (std::size_t i = 0; i < monsterList.size(); ++i) {
        // Role and index must both match, so at most one entry across the two lists is worn; -1
        // matches none.
        const bool worn = currentRole == PlayerRole::Monster && static_cast<int>(i) == currentMonsterIndex;
        setActiveIfSet(monsterList[i].monsterModel, worn);
    }
    for (std::size_t i = 0; i < humanList.size(); ++i) {
        const bool worn = currentRole == PlayerRole::Human && static_cast<int>(i) == currentHumanIndex;
        setActiveIfSet(humanList[i].humanModel, worn);
    }
    SetHumanHandsActive(currentRole == PlayerRole::Human);
    // The weapon camera comes back for the monster a moment later, paused or not. Owned, so a call still
    // pending when this component goes (a scene reload) never runs.
    world()
        .system<eng::TweenSystem>()
        .delayedCall(kWeaponCameraDelay,
                     [this] {
                         GameStat* level = GameStat::instance.get();
                         FPSPlayer* body = level ? level->PlayerScr.get() : nullptr;
                         CameraControl* cam = body ? body->CameraControlComponent.get() : nullptr;
                         // The role is tested when the call fires, so a switch to Human within the
                         // delay leaves the camera alone. Several refreshes queue several calls,
                         // which merely repeat the same activation.
                         if (cam && currentRole == PlayerRole::Monster) {
                             setActiveIfSet(cam->WeaponCamera, true);
                         }
                     })
        .setUpdate(true)
        .setOwner(eng::Ref<eng::Object>(this));
}

void MonsterTransformManager::EnforceVisualGuard() {
    HideCutsceneBody();
    if (currentRole == PlayerRole::Monster) {
        SetHumanHandsActive(false);
        if (!inRange(monsterList, currentMonsterIndex)) {
            // An index outside the list becomes 0, or -1 when the list is empty; in that case the
            // guard ends with no monster and the hands back on.
            const int safe = SafeMonsterIndex(currentMonsterIndex);
            if (safe < 0) {
                DeactivateCurrentMonster();
                return;
            }
            currentMonsterIndex = safe;
        }
        ShowCutsceneBodyForMonster(currentMonsterIndex);
        return;
    }
    SetHumanHandsActive(true);
    if (HumanData* h = currentHuman()) {
        setActiveIfSet(h->cutsceneBody, false);
    }
}

// ---------------------------------------------------------------- intro-camera bodies

void MonsterTransformManager::HideCutsceneBody() {
    for (MonsterData& m : monsterList) {
        setActiveIfSet(m.cutsceneBody, false);
    }
    for (HumanData& h : humanList) {
        setActiveIfSet(h.cutsceneBody, false);
    }
    setActiveIfSet(humanCutsceneBody, false);
    debugLog("All cutscene bodies hidden");
}

// An invalid index, such as the -1 of an empty list, falls back to the human body. A valid entry
// without a cutsceneBody shows none, because the hide has already run.
void MonsterTransformManager::ShowCutsceneBodyForMonster(int monsterIndex) {
    HideCutsceneBody();
    if (inRange(monsterList, monsterIndex)) {
        setActiveIfSet(monsterList[static_cast<std::size_t>(monsterIndex)].cutsceneBody, true);
        return;
    }
    showHumanCutsceneBody(false);
}

// The current human's own body is preferred, and the shared humanCutsceneBody stands in when there
// is none. announce affects only the log.
void MonsterTransformManager::showHumanCutsceneBody(bool announce) {
    HumanData* h = currentHuman();
    if (h && h->cutsceneBody) {
        h->cutsceneBody->setActive(true);
        return;
    }
    if (!humanCutsceneBody) {
        return;
    }
    humanCutsceneBody->setActive(true);
    if (announce) {
        debugLog("Showing human cutscene body");
    }
}

void MonsterTransformManager::ShowCutsceneBody() {
    showLevelCutsceneBody(true);
}

void MonsterTransformManager::ShowDeathCutsceneBody() {
    showLevelCutsceneBody(false);
}

// The stored level decides, not currentRole. Level 5 with four monsters gives (5 - 1) / 2 = 2 and
// shows entry 2's body, while level 6 takes the human path.
void MonsterTransformManager::showLevelCutsceneBody(bool announce) {
    // Odd levels from 1 on are monster levels; the human paths hide nothing first.
    const int level = world().store().getInt(keys::Level, 0);
    if (level >= 1 && level % 2 == 1) {
        ShowCutsceneBodyForMonster(DetermineMonsterIndex(level, -1));
        return;
    }
    showHumanCutsceneBody(announce);
}

// ---------------------------------------------------------------- HUD and key

void MonsterTransformManager::SetHumanIconInUi(bool crossed) {
    const HumanData* h = currentHuman();
    // Without a human, an icon or an image to show it on, the HUD stays as it was.
    if (!h || h->roleIcon.empty() || !humanUiIcon) {
        return;
    }
    setActiveIfSet(humanUiIconBG, true);
    humanUiIcon->gameObject().setActive(true);
    humanUiIcon->sprite = h->roleIcon;
    if (humanCrossIcon) {
        humanCrossIcon->gameObject().setActive(crossed);
    }
}

void MonsterTransformManager::SetHumanUiCrossIcon() {
    if (currentRole != PlayerRole::Human) {
        return;
    }
    SetHumanIconInUi(true);
}

void MonsterTransformManager::TurnOnCurrentHumansKey() {
    const HumanData* h = currentHuman();
    if (currentRole != PlayerRole::Human || !h || !h->humanKeyModel) {
        return;
    }
    eng::GameObject& key = *h->humanKeyModel;
    key.setActive(true);
    if (keyPrefab) {
        world().instantiate(keyPrefab, &key);
    }
    // Each receiver is optional: when its instance is absent the step is skipped, and the key
    // still appears and the store is still saved.
    if (CoinKeyUIManager* wallet = CoinKeyUIManager::instance.get()) {
        wallet->AddKeys(1);
    }
    if (QuellarySingleton* round = QuellarySingleton::instance.get()) {
        round->PlayKeyPickup();
    }
    if (LevelSceneContext* env = LevelSceneContext::instance.get()) {
        env->OpenDoorCollider();
    }
    // Comes last so that store changes made by the calls above are part of the save.
    world().store().save();
}
