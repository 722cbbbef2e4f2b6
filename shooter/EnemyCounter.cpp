/*
 * Keeps a level's kill tally and its countdown. start reads the enemy total from the level root
 * and the time from TimeForLevels, then schedules the first tick; each tick takes a second off,
 * writes the clock and schedules the next while time remains. Kills arrive through CountKill or
 * IncreaseEnemyCounter, which also raise the total kept in the store.
 */
#include "shooter/EnemyCounter.h"

#include "flow/GameStat.h"
#include "flow/LevelManager.h"
#include "flow/PrefKeys.h"
#include "platform/core/StateWriter.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kTick = 1.f;

const eng::StaticsReset kStaticsReset([] { EnemyCounter::Instance.reset(); });

std::string twoDigits(long long v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

} // namespace

void EnemyCounter::bindMethods(eng::MethodTable<EnemyCounter>& t) {
    ENG_BIND(t, DecreamentInTimer);
    ENG_BIND(t, IncreaseEnemyCounter);
}

// Looks the object up by name on each call and gives null when the object or its counter is
// absent, so callers must check.
EnemyCounter* EnemyCounter::ofLevel(const eng::World& w) {
    eng::GameObject* scripts = w.find(kLevelObject);
    return scripts ? scripts->getComponent<EnemyCounter>() : nullptr;
}

void EnemyCounter::awake() {
    Instance = this;
}

// The level index is the flow manager's (already clamped to its level roots).
void EnemyCounter::start() {
    const GameStat* gs = getComponent<GameStat>();
    if (!gs) {
        eng::logWarning(
            "EnemyCounter: no GameStat on its object; the level's enemy total and time stay unset");
    } else {
        const int level = gs->SelectedLevel;
        const auto index = static_cast<std::size_t>(level);
        // The bounds are tested before Levels is indexed; a bad index, an empty entry or a root
        // without a LevelManager all end in the warning below.
        const LevelManager* root = level >= 0 && index < gs->Levels.size() && gs->Levels[index]
                                       ? gs->Levels[index]->getComponent<LevelManager>()
                                       : nullptr;
        if (root) {
            TotalEnemies = root->TotalEnemies;
        } else {
            eng::logWarningF(
                "EnemyCounter: level {} has no level root with a LevelManager; TotalEnemies stays {}", level,
                TotalEnemies);
        }
        if (level >= 0 && index < TimeForLevels.size()) {
            RemainingTime = TimeForLevels[index];
        } else {
            eng::logWarningF(
                "EnemyCounter: no time for level {} (TimeForLevels has {}); the timer starts at {}", level,
                TimeForLevels.size(), RemainingTime);
        }
    }
    invoke(&EnemyCounter::DecreamentInTimer, kTick);
}

// Nothing ends the level when the time is up: the clock stops at "00:00" rather than count on below
// zero, and it stops where it stands once the level end switches the counter off.
void EnemyCounter::DecreamentInTimer() {
    // Returning without a new invoke ends the chain, since only start and a running tick schedule
    // one; enabling the counter again does not resume the clock.
    if (!enabled()) {
        return;
    }
    RemainingTime = std::max(RemainingTime - 1.f, 0.f);
    // From 125 the first tick leaves 124, which is 2 minutes and 4 seconds, shown as "02:04".
    minutes = std::floor(RemainingTime / 60.f);
    seconds = eng::math::roundToInt(std::fmod(RemainingTime, 60.f));
    min = (minutes < 10.f ? "0" : "") + std::to_string(static_cast<long long>(minutes));
    sec = twoDigits(seconds);
    if (TimerText) {
        TimerText->text = min + ":" + sec;
    }
    if (RemainingTime > 0.f) {
        invoke(&EnemyCounter::DecreamentInTimer, kTick);
    }
}

void EnemyCounter::IncreaseEnemyCounter() {
    ++KilledEnemies;
    world().store().increment(keys::TotalKills, 0);
}

void EnemyCounter::CountKill() {
    IncreaseEnemyCounter();
    if (!ProgressPointer) {
        return;
    }
    const auto& cues = ProgressPointer->children();
    if (cues.size() > 1) {
        // Off and then on, so that a cue still active from an earlier kill is activated afresh;
        // setting it active alone would change nothing.
        cues[1]->setActive(false);
        cues[1]->setActive(true);
    }
}

void EnemyCounter::writeState(eng::StateWriter& out) const {
    out.write("TotalEnemies", TotalEnemies);
    out.write("KilledEnemies", KilledEnemies);
    out.write("RemainingTime", RemainingTime);
}
