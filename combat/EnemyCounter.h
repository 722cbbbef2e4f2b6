#pragma once

#include "flow/GameStat.h"
#include "flow/LevelManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

// The level's kill counter on "Scripts", beside the level flow manager. For now only the two counts the
// level end and the fail summary read; the countdown and the kill cue come with the enemy work.
class EnemyCounter : public eng::Component {
    ENG_CLASS(EnemyCounter, eng::Component)

    static inline eng::Ref<EnemyCounter> Instance;

    int TotalEnemies = 0; // enemies of the level
    int KilledEnemies = 0;

    void awake() override { Instance = this; }
    // The level's enemy total, from the root the level flow manager beside it activated.
    void start() override {
        const GameStat* flow = getComponent<GameStat>();
        if (const LevelManager* level = flow ? flow->activeLevelManager() : nullptr) {
            TotalEnemies = level->TotalEnemies;
        }
    }
};

inline const bool kEnemyCounterStaticsReset = [] {
    eng::Statics::onReset([] { EnemyCounter::Instance.reset(); });
    return true;
}();
