/*
 * Books a kill for three kinds of death by passing it to whichever of the spawner, level flow and
 * counter exist; each is looked up anew and skipped when absent.
 */
#include "shooter/EnemyKills.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "shooter/AIManager.h"
#include "shooter/CreateNewEnemyForPlayer.h"
#include "shooter/EnemyCounter.h"

namespace kills {

void enemyDied(eng::World& w) {
    if (AIManager* ai = AIManager::Instance.get()) {
        ai->SpawnEnemy();
    }
    if (GameStat* level = GameStat::instance.get()) {
        level->setTotalEnemies(level->TotalEnemies() - 1);
    }
    if (EnemyCounter* counter = EnemyCounter::ofLevel(w)) {
        counter->CountKill();
    } else {
        w.store().increment(keys::TotalKills, 0);
    }
}

void enemyBurned(eng::World& w) {
    if (EnemyCounter* counter = EnemyCounter::ofLevel(w)) {
        // Raised directly instead of through IncreaseEnemyCounter, which would also add to the
        // saved total.
        ++counter->KilledEnemies;
    }
    if (AIManager* manager = AIManager::Instance.get()) {
        manager->SpawnEnemy();
    }
    if (GameStat* level = GameStat::instance.get()) {
        if (!level->OnEnemyDie.empty()) {
            // Raised before the count goes down, so listeners still read a total that includes
            // this enemy.
            level->OnEnemyDie.raise();
        }
        level->setTotalEnemies(level->TotalEnemies() - 1);
    }
}

void agentDied(eng::World& w) {
    eng::GameObject* scripts = w.find(EnemyCounter::kLevelObject);
    if (auto* spawner = scripts ? scripts->getComponent<CreateNewEnemyForPlayer>() : nullptr) {
        spawner->InstantiateEnemy(0);
        // Makes the delayed InstantiateEnemy2 take a fresh Min from the first point, so its
        // distance test lets the replacement through.
        spawner->flag = true;
    }
    if (EnemyCounter* counter = EnemyCounter::ofLevel(w)) {
        counter->IncreaseEnemyCounter();
    } else {
        w.store().increment(keys::TotalKills, 0);
    }
}

} // namespace kills
