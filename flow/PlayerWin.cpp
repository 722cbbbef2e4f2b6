/*
 * Shows the winner's body and camera by one of two paths. onEnable() goes by the level role and
 * does nothing without a role manager, while DeterminWinerOnPlayerRole() goes by the saved role.
 * Both take the body from humanIndex().
 */
#include "flow/PlayerWin.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"

int winBodyIndex(int currentIndex, int savedIndex, std::size_t bodyCount) {
    const int index = currentIndex >= 0 ? currentIndex : savedIndex;
    // The range check comes after the choice: with 3 bodies, (-1, 2) gives 2, but (5, 2) gives 0,
    // not the saved 2.
    return index >= 0 && index < static_cast<int>(bodyCount) ? index : 0;
}

void showWinBody(const std::vector<eng::Ref<eng::GameObject>>& bodies, int index) {
    if (index >= 0 && index < static_cast<int>(bodies.size())) {
        setActiveIfSet(bodies[static_cast<std::size_t>(index)], true);
    }
}

void hideAll(const std::vector<eng::Ref<eng::GameObject>>& objects) {
    for (const eng::Ref<eng::GameObject>& obj : objects) {
        setActiveIfSet(obj, false);
    }
}

void PlayerWin::bindMethods(eng::MethodTable<PlayerWin>& t) {
    ENG_BIND(t, DeterminWinerOnPlayerRole);
}

int PlayerWin::humanIndex() const {
    const MonsterTransformManager* roles = GameStat::roleManager();
    return winBodyIndex(roles ? roles->currentHumanIndex : -1,
                        world().store().getInt(keys::SelectedHumanIndex, 0), humanBodys.size());
}

void PlayerWin::onEnable() {
    const MonsterTransformManager* roles = GameStat::roleManager();
    if (!roles || roles->levelRole() != PlayerRole::Human) {
        return;
    }
    // Off first, so the camera stays off when there is no body to film.
    setActiveIfSet(humanWinCam, false);
    if (humanBodys.empty()) {
        return;
    }
    showWinBody(humanBodys, humanIndex());
    setActiveIfSet(humanWinCam, true);
}

void PlayerWin::DeterminWinerOnPlayerRole() {
    // Clears a body that onEnable() may have shown, so two never stand together.
    hideAll(humanBodys);
    if (savedRole(world().store()) == PlayerRole::Monster) {
        setActiveIfSet(humanWinCam, false);
        return;
    }
    setActiveIfSet(humanWinCam, true);
    showWinBody(humanBodys, humanIndex());
}
