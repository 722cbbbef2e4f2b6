/*
 * Watches the level flow's enemy count and ends the level in a win, a single time, when a count
 * that was above 0 drops to 0.
 */
#include "flow/EnemiesClearedWin.h"

#include "flow/GameStat.h"
#include "platform/core/StateWriter.h"
#include "platform/log/Log.h"

void EnemiesClearedWin::start() {
    if (!gs) {
        gs = getComponent<GameStat>();
    }
    if (!gs) {
        eng::logWarningF("EnemiesClearedWin on '{}': no GameStat; the level cannot be won by its kills",
                         name());
        setEnabled(false);
    }
}

void EnemiesClearedWin::update() {
    GameStat* flow = gs.get();
    if (won_ || !flow) {
        return;
    }
    if (flow->TotalEnemies() > 0) {
        counted_ = true;
        return;
    }
    // A count of 0 before any enemy was seen is no win. A level cleared outside Playing is not
    // lost: the next update in Playing still finds the 0.
    if (!counted_ || flow->State != GameStat::GameState::Playing) {
        return;
    }
    won_ = true;
    flow->CelebrationFunction();
}

void EnemiesClearedWin::writeState(eng::StateWriter& out) const {
    out.write("won", won_);
}
