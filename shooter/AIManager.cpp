/*
 * Keeps the enemy templates in use and the spawn points per environment, and hands the points out
 * by environment index. On awake the table of environments is built first and then completed from
 * the children of root objects; on start an empty monster pool is filled from the pool in use.
 * Lookups fall back to shared lists when an environment has no points of its own. A delayed call
 * activates one enemy point.
 */
#include "shooter/AIManager.h"

#include "flow/LayersAndTags.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace {

const eng::StaticsReset kStaticsReset([] { AIManager::Instance.reset(); });

} // namespace

void AIManager::bindMethods(eng::MethodTable<AIManager>& t) {
    ENG_BIND(t, SpawnMethod);
    ENG_BIND(t, SpawnEnemy);
}

void AIManager::awake() {
    Instance = this;
    buildEnvironmentTable();
    fillPointsFromRoots();
}

void AIManager::buildEnvironmentTable() {
    if (!environmentSpawnConfigs.empty()) {
        return;
    }
    environmentSpawnConfigs = {
        {"Env 1", RootObjectOfEnemyPoints, EnemyPoints, {}},
        {"Env 2", {}, EnemyPoints2ndEnv, {}},
        {"Env 3", {}, EnemyPoints3rdEnv, PlayerPoints3rdEnv},
    };
}

// Points already listed win over a root; an environment with neither stays empty here, and its
// lookup then gives EnemyPoints.
void AIManager::fillPointsFromRoots() {
    for (std::size_t i = 0; i < environmentSpawnConfigs.size(); ++i) {
        AIEnvironmentSpawnConfig& env = environmentSpawnConfigs[i];
        if (!env.enemyPoints.empty()) {
            continue;
        }
        if (i == 0 && !env.enemyPointsRoot) {
            env.enemyPointsRoot = RootObjectOfEnemyPoints;
        }
        if (!env.enemyPointsRoot) {
            env.enemyPointsRoot = world().findWithTag(tags::EnemyPoint);
        }
        if (!env.enemyPointsRoot) {
            continue;
        }
        for (eng::GameObject* child : env.enemyPointsRoot->children()) {
            env.enemyPoints.emplace_back(child);
        }
    }
}

void AIManager::start() {
    // The copy has to exist before UseHumanEnemies(true) overwrites EnemiesObjects, or a later
    // switch back would find an empty pool and keep the humans.
    if (monsterEnemiesObjects.empty() && !EnemiesObjects.empty()) {
        monsterEnemiesObjects = EnemiesObjects;
    }
}

const AIEnvironmentSpawnConfig* AIManager::config(int envIndex) const {
    if (envIndex < 0 || envIndex >= static_cast<int>(environmentSpawnConfigs.size())) {
        return nullptr;
    }
    return &environmentSpawnConfigs[static_cast<std::size_t>(envIndex)];
}

std::vector<eng::Ref<eng::GameObject>> AIManager::GetEnemyPointsForEnvironment(int envIndex) const {
    const AIEnvironmentSpawnConfig* env = config(envIndex);
    return env && !env->enemyPoints.empty() ? env->enemyPoints : EnemyPoints;
}

// With the built table, indices 0 and 1 have no player points of their own, so they get
// PlayerPoints3rdEnv, as does an index such as -1 or 3.
std::vector<eng::Ref<eng::GameObject>> AIManager::GetPlayerSpawnPointsForEnvironment(int envIndex) const {
    const AIEnvironmentSpawnConfig* env = config(envIndex);
    return env && !env->playerSpawnPoints.empty() ? env->playerSpawnPoints : PlayerPoints3rdEnv;
}

void AIManager::UseHumanEnemies(bool useHumans) {
    const std::vector<eng::Template>& pool = useHumans ? humanEnemiesObjects : monsterEnemiesObjects;
    if (!pool.empty()) {
        EnemiesObjects = pool;
    }
}

void AIManager::SpawnEnemy() {
    invoke(&AIManager::SpawnMethod, kSpawnDelay);
}

// Always the first environment's points, whatever environment is loaded.
void AIManager::SpawnMethod() {
    for (const eng::Ref<eng::GameObject>& point : GetEnemyPointsForEnvironment(0)) {
        if (point) {
            point->setActive(true);
            return;
        }
    }
}
