#include "hideseek/FleeAISpawner.h"

#include "flow/GameStat.h"
#include "flow/LevelSceneContext.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavPath.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace {

constexpr float kWarpReach = 2.f;
constexpr int kPrefabDraws = 10;    // draws in all while the pick repeats the last template
constexpr float kMinRadius = 0.05f; // an agent without a shape still takes some room
constexpr int kRings = 3;           // 6 + 12 + 18 places around a crowded creation point
// A place farther to walk than this share of its distance lies behind a wall.
constexpr float kDetourSlack = 1.5f;

float horizontalDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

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
            agent->warp(freePlaceNear(hit.position, turn));
        }
    }
    _spawned.emplace_back(&npc);
    // Only an NPC can report its death: anything else in the count would hold the win back for good.
    if (RoomWorkNPC_AI* ai = npc.getComponent<RoomWorkNPC_AI>()) {
        ++_aliveCount;
        release(*ai, i, player);
    }
}

// The crowd goes around standing agents but never pushes them apart, so NPCs made on one point would stand
// inside each other until they walk. The first NPC takes the point itself; later ones take the first mesh
// point on rings around it, two agent radii apart, that no NPC of this spawn stands near and that can be
// walked to from the point (not behind a wall).
glm::vec3 FleeAISpawner::freePlaceNear(glm::vec3 point, glm::quat turn) const {
    eng::NavMesh& mesh = world().system<eng::NavMesh>();
    const float spacing = 2.f * std::max(mesh.agentShape().radius, kMinRadius);
    const auto taken = [&](glm::vec3 p) {
        for (const eng::Ref<eng::GameObject>& other : _spawned) {
            if (other && horizontalDistance(other->transform().position(), p) < spacing) {
                return true;
            }
        }
        return false;
    };
    if (!taken(point)) {
        return point;
    }
    const glm::vec3 right = turn * glm::vec3(1.f, 0.f, 0.f);
    eng::NavPath path;
    for (int ring = 1; ring <= kRings; ++ring) {
        const int count = 6 * ring; // neighbours on a ring stand one spacing apart
        for (int k = 0; k < count; ++k) {
            const float angle = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(count);
            const glm::vec3 offset = glm::angleAxis(angle, glm::vec3(0.f, 1.f, 0.f)) * right;
            const glm::vec3 want = point + offset * (spacing * static_cast<float>(ring));
            eng::NavHit hit;
            if (!mesh.samplePosition(want, spacing * 0.5f, hit) || taken(hit.position)) {
                continue;
            }
            if (mesh.calculatePath(point, hit.position, path) &&
                path.status == eng::NavPathStatus::Complete &&
                path.length() < spacing * static_cast<float>(ring) * kDetourSlack) {
                return hit.position;
            }
        }
    }
    eng::logWarningF("FleeAISpawner on '{}': no free place near {}, {}, {}; NPCs share it", name(), point.x,
                     point.y, point.z);
    return point;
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
    // The creation step ran before the hand-over: it stopped the agent of a template made frozen, or began
    // a walk without work points and with the NPC's own body for a room (a pause on the spot). The release
    // begins the NPC again with what it was handed, so its first brain tick heads for a task point.
    ai.startFrozen = false;
    ai.state = RoomWorkNPC_AI::AIState::Idle;
    ai.BeginAI();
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
    return savedRole(world().store()) == PlayerRole::Monster;
}

void FleeAISpawner::callWin() {
    GameStat* level = GameStat::instance.get();
    const MonsterTransformManager* roles = GameStat::roleManager();
    if (!roles || roles->levelRole() != PlayerRole::Monster) {
        return;
    }
    level->CelebrationFunction();
    if (!level->CelebrationPrefab.empty()) {
        eng::setActiveIfSet(level->CelebrationPrefab.front(), true);
    }
}
