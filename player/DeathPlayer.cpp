/*
 * Runs each time the object is enabled: hides every listed body, then shows one from the list of
 * the saved role, chosen by the role manager's index or the stored one. In the Human role it then
 * tells the level to lose, if the level has already failed.
 */
#include "player/DeathPlayer.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"

#include <string_view>

namespace {

using Bodies = std::vector<eng::Ref<eng::GameObject>>;

// The worn character's index when the role manager has one, else the shop's saved choice; an index the list
// does not hold shows its first body.
void showBody(eng::World& world, const Bodies& bodies, int worn, std::string_view savedKey) {
    if (bodies.empty()) {
        return;
    }
    // Index 0 counts as worn; only a negative one reads the store. With three bodies an index of 5
    // falls back to body 0.
    int index = worn >= 0 ? worn : world.store().getInt(savedKey, 0);
    if (index < 0 || index >= static_cast<int>(bodies.size())) {
        index = 0;
    }
    setActiveIfSet(bodies[static_cast<std::size_t>(index)], true);
}

} // namespace

void DeathPlayer::onEnable() {
    // Both lists are cleared, so a body shown earlier for the other role does not stay.
    for (const Bodies* list : {&humanBodys, &deathCharacters}) {
        for (const eng::Ref<eng::GameObject>& body : *list) {
            setActiveIfSet(body, false);
        }
    }
    if (savedRole(world().store()) == PlayerRole::Monster) {
        showMonsterBody();
        return;
    }
    showHumanBody();
    runFailRoad();
}

void DeathPlayer::showMonsterBody() {
    MonsterTransformManager* roles = GameStat::roleManager();
    showBody(world(), deathCharacters, roles ? roles->currentMonsterIndex : -1, keys::SelectedMonsterIndex);
}

void DeathPlayer::showHumanBody() {
    MonsterTransformManager* roles = GameStat::roleManager();
    showBody(world(), humanBodys, roles ? roles->currentHumanIndex : -1, keys::SelectedHumanIndex);
}

void DeathPlayer::runFailRoad() {
    GameStat* level = GameStat::instance.get();
    if (!level || level->State != GameStat::GameState::Failed) {
        return;
    }
    level->ForceLose();
}
