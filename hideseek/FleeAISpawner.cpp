#include "hideseek/FleeAISpawner.h"

#include "flow/GameStat.h"
#include "flow/LevelSceneContext.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/core/SceneRefs.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"

#include <algorithm>

namespace {

constexpr float kWarpReach = 2.f;
constexpr int kPrefabDraws = 10; // draws in all while the pick repeats the last template

} // namespace

// ---------------------------------------------------------------- spawning

void FleeAISpawner::SpawnForRole(PlayerRole role, eng::GameObject* player) {
    takeTaskInteractionPoints();
    Clear();
    // The previous NPCs are gone and will never report: a new count starts even when nothing is created.
    _aliveCount = 0;
    if (fleePrefabs.empty() || spawnPoints.empty()) {
        return;
    }
    const int n = role == PlayerRole::Human ? humanCount : monsterCount;
    for (int i = 0; i < n; ++i) {
        spawnOne(i, player);
    }
}

// The NPCs work at the interaction points of the level's tasks, not at the work points the level root gave.
void FleeAISpawner::takeTaskInteractionPoints() {
    const LevelSceneContext* ctx = LevelSceneContext::instance.get();
    if (!ctx || ctx->taskInteractionPoints.empty()) {
        return;
    }
    workPoints = ctx->taskInteractionPoints;
}

void FleeAISpawner::Clear() {
    for (const eng::Ref<eng::GameObject>& npc : _spawned) {
        if (npc) {
            world().destroy(*npc);
        }
    }
    _spawned.clear();
}

void FleeAISpawner::spawnOne(int i, eng::GameObject* player) {
    const std::size_t slot = static_cast<std::size_t>(i) % spawnPoints.size();
    const eng::GameObject* point = spawnPoints[slot].get();
    const glm::vec3 at = point ? point->transform().position() : glm::vec3(0.f);
    const glm::quat turn = point ? point->transform().rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);

    const int count = static_cast<int>(std::min<std::size_t>(fleePrefabs.size(), INT32_MAX));
    const int pick = RoomWorkNPC_AI::PickNoRepeat(world().random(), count, _lastPrefabIndex, kPrefabDraws);
    _lastPrefabIndex = pick;
    const eng::Template& tmpl = fleePrefabs[static_cast<std::size_t>(pick)];
    if (!tmpl) {
        eng::logWarningF("FleeAISpawner on '{}': NPC template {} is missing; NPC {} skipped", name(), pick,
                         i);
        return;
    }
    eng::GameObject& npc = world().instantiate(tmpl, at, turn);
    if (eng::NavAgent* agent = npc.getComponent<eng::NavAgent>()) {
        eng::NavHit hit;
        if (world().system<eng::NavMesh>().samplePosition(at, kWarpReach, hit)) {
            agent->warp(hit.position);
        }
    }
    _spawned.emplace_back(&npc);
    // Only an NPC can report its death: anything else in the count would hold the win back for good.
    if (RoomWorkNPC_AI* ai = npc.getComponent<RoomWorkNPC_AI>()) {
        ++_aliveCount;
        release(*ai, i, player);
    }
}

void FleeAISpawner::release(RoomWorkNPC_AI& ai, int i, eng::GameObject* player) {
    if (static_cast<std::size_t>(i) < npcIcons.size()) {
        ai.UiIconRef = npcIcons[static_cast<std::size_t>(i)];
        ai.Set_AI_UiIcon();
    }
    // A context without a room leaves the NPC the room it found when created.
    if (const LevelSceneContext* ctx = LevelSceneContext::instance.get(); ctx && ctx->fleeRoomVolume) {
        ai.roomVolume = ctx->fleeRoomVolume;
    }
    ai.workPoints = workPoints;
    ai.player = player;
    // A template made frozen has had its agent stopped by its creation step; the release starts it.
    const bool wasFrozen = ai.startFrozen;
    ai.startFrozen = false;
    if (wasFrozen) {
        ai.BeginAI();
    }
    ai.OnDead.add(*this, &FleeAISpawner::HandleFleeDead);
}

// ---------------------------------------------------------------- deaths and the win

void FleeAISpawner::HandleFleeDead(RoomWorkNPC_AI* ai) {
    (void)ai;
    // The win comes once, with the last death; a report with none left changes nothing.
    if (_aliveCount <= 0) {
        return;
    }
    --_aliveCount;
    if (_aliveCount > 0 || !savedRoleIsMonster()) {
        return;
    }
    callWin();
    if (QuellarySingleton* round = QuellarySingleton::instance.get()) {
        round->GameplayStarted = false;
    }
}

bool FleeAISpawner::savedRoleIsMonster() const {
    const GameStat* level = GameStat::instance.get();
    if (level && level->monsterTransformManager) {
        return level->monsterTransformManager->CurrentPlayerRoleFromPrefs() == PlayerRole::Monster;
    }
    return roleFromPrefs(world().store()) == PlayerRole::Monster;
}

void FleeAISpawner::callWin() {
    GameStat* level = GameStat::instance.get();
    if (!level || !level->monsterTransformManager ||
        level->monsterTransformManager->currentRole != PlayerRole::Monster) {
        return;
    }
    level->CelebrationFunction();
    if (!level->CelebrationPrefab.empty()) {
        eng::setActiveIfSet(level->CelebrationPrefab.front(), true);
    }
}
