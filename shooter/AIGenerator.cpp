/*
 * Spawns at most one enemy and then destroys its own object. The spawn comes at start, or after
 * the camera's opening view if that is in use. The enemy's template is drawn from a pool chosen by
 * the player's role or the saved level, and its place comes from a waypoint assignment if there is
 * one, otherwise from a random enemy point of the current environment.
 */
#include "shooter/AIGenerator.h"

#include "flow/GameStat.h"
#include "flow/LevelManager.h"
#include "flow/PlayerRole.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/store/KeyValueStore.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "shooter/AI.h"
#include "shooter/AIManager.h"
#include "shooter/WaypointSpawnSystem.h"

#include <algorithm>

void AIGenerator::bindMethods(eng::MethodTable<AIGenerator>& t) {
    ENG_BIND(t, EnemyStarting);
}

// Called again at the spawn itself, so a manager that was not there at start can still be found;
// references already set are kept.
void AIGenerator::takeReferences() {
    if (!gameState) {
        gameState = GameStat::instance;
    }
    if (!aIManager) {
        aIManager = AIManager::Instance;
    }
}

void AIGenerator::start() {
    takeReferences();
    const CameraControl* cam =
        gameState && gameState->PlayerScr ? gameState->PlayerScr->CameraControlComponent.get() : nullptr;
    if (cam && cam->useStartingEnvViewCameraDelay) {
        invoke(&AIGenerator::EnemyStarting, cam->startingEnvViewCameraDelay);
        return;
    }
    EnemyStarting();
}

void AIGenerator::EnemyStarting() {
    takeReferences();
    const std::vector<eng::Template>* pool = currentPool();
    if (!gameState || !aIManager) {
        eng::logWarningF("AIGenerator '{}': no {}; no enemy is spawned", name(),
                         gameState ? "AIManager" : "GameStat");
    } else if (pool && !pool->empty()) {
        EnemyInEnvAccordingToEnv(world().random().range(0, static_cast<int>(pool->size())));
    }
    // Reached on success and failure alike, so a failed spawn is not tried again.
    world().destroy(gameObject());
}

// The level manager's role picks the pool; without one the saved level's parity does.
const std::vector<eng::Template>* AIGenerator::currentPool() const {
    const AIManager* ai = aIManager.get();
    if (!ai) {
        return nullptr;
    }
    const std::vector<eng::Template>* chosen = nullptr;
    const GameStat* gs = gameState.get();
    if (gs && gs->monsterTransformManager) {
        // The enemies are the opposite side: a monster player meets humans, other roles meet
        // monsters.
        chosen =
            gs->levelRole() == PlayerRole::Monster ? &ai->humanEnemiesObjects : &ai->monsterEnemiesObjects;
    } else {
        const int level = world().store().getInt(keys::Level, 0);
        // Level 3 is odd and gives the human pool; level 0, also the default when nothing is
        // saved, gives EnemiesObjects.
        chosen = level % 2 != 0 ? &ai->humanEnemiesObjects : &ai->EnemiesObjects;
    }
    // EnemiesObjects stands in for an empty pool, but may be empty too, so callers must still
    // check.
    return chosen->empty() ? &ai->EnemiesObjects : chosen;
}

void AIGenerator::EnemyInEnvAccordingToEnv(int enemyIndex) {
    const std::vector<eng::Template>* pool = currentPool();
    if (!pool || enemyIndex < 0 || enemyIndex >= static_cast<int>(pool->size())) {
        return;
    }
    const eng::Template& tmpl = (*pool)[static_cast<std::size_t>(enemyIndex)];
    WaypointSpawnSystem* registry = WaypointSpawnSystem::Instance();
    WaypointAssignment at;
    // Waypoint assignments come first; the enemy points below are used when none is left.
    if (registry && registry->HasAssignments() && registry->TryGetNextAssignment(at)) {
        eng::GameObject& enemy = world().instantiate(tmpl);
        enemy.transform().setPositionAndRotation(at.Position(), at.Rotation());
        if (AI* brain = enemy.getComponent<AI>(); brain && at.Group) {
            // These fields must be set before the brain's start(), which copies firstWaypoint and
            // keeps a start position that is not zero.
            brain->waypointGroup = at.Group;
            // The enemy already stands at its assigned waypoint, so it heads for the next: index 2
            // gives 3. An index past the end is wrapped by the patrol.
            brain->firstWaypoint = std::max(at.WaypointIndex + 1, 1);
            brain->startPosition = at.Position();
            brain->huntPlayer = false;
            brain->walkOnPatrol = true;
        }
        newEnemy = &enemy;
        return;
    }
    const int env = gameState ? gameState->CurrentEnvironmentIndex() : 0;
    std::vector<eng::Ref<eng::GameObject>> points = aIManager->GetEnemyPointsForEnvironment(env);
    // Environment 0 serves as the fallback for an environment without points of its own.
    if (points.empty()) {
        points = aIManager->GetEnemyPointsForEnvironment(0);
    }
    if (points.empty()) {
        eng::logWarningF("AIGenerator '{}': no enemy point for environment {}; no enemy is spawned", name(),
                         env);
        return;
    }
    const eng::Ref<eng::GameObject>& point =
        points[static_cast<std::size_t>(world().random().range(0, static_cast<int>(points.size())))];
    // An empty entry in the list ends the attempt without an enemy; no other point is drawn.
    if (!point) {
        return;
    }
    eng::GameObject& enemy = world().instantiate(tmpl);
    enemy.transform().setPositionAndRotation(point->transform().position(), point->transform().rotation());
    newEnemy = &enemy;
}
