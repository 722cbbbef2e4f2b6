#include "shooter/EnemySpwanerMegaScript.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

// The level flow's own index when there is one (a stray saved "Level" was redrawn there), so the group
// matches the level root being played.
void EnemySpwanerMegaScript::start() {
    if (!parent) {
        eng::logWarningF("EnemySpwanerMegaScript on '{}': parent is not set; no enemy group is shown",
                         name());
        return;
    }
    const GameStat* level = GameStat::instance.get();
    const int index = level ? level->SelectedLevel : world().store().getInt(keys::Level, 0);
    const auto& groups = parent->children();
    for (eng::GameObject* group : groups) {
        group->setActive(false);
    }
    if (index < 0 || index >= static_cast<int>(groups.size())) {
        eng::logWarningF("EnemySpwanerMegaScript: no enemy group for level {} ({} groups); none is shown",
                         index, groups.size());
        return;
    }
    groups[static_cast<std::size_t>(index)]->setActive(true);
}
