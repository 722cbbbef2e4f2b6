/*
 * Stores a win for the next menu, whose start reads and clears the mode panel flag; without a
 * GameStat, role progress is skipped.
 */
#include "ui/LevelProgress.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"

namespace ui {

void recordLevelWon(eng::World& world) {
    eng::KeyValueStore& store = world.store();
    store.setInt(keys::ModePanel, 1);
    store.add(keys::Level, 1);
    if (GameStat* flow = GameStat::instance.get()) {
        flow->IncreaseHideAndSeekLevelAccordingToRole();
    }
}

} // namespace ui
