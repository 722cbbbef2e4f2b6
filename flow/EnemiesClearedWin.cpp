/*
 * Polls the level flow's enemy count and turns its fall to 0 into one win. start finds the flow or
 * switches the component off; update waits for a count above 0, then for 0 with the player up.
 */
#include "flow/EnemiesClearedWin.h"

#include "flow/GameStat.h"
#include "platform/core/StateWriter.h"
#include "platform/log/Log.h"
#include "player/FPSPlayer.h"

namespace {

// The level's state stays Failed after a revive, so what keeps the win back is the player being down now.
bool playerDown(const GameStat& flow) {
    // Anything under 1 hit point is down, so 0.5 holds the win back.
    const FPSPlayer* body = flow.PlayerScr.get();
    return body ? body->hitPoints < 1.f : flow.State == GameStat::GameState::Failed;
}

} // namespace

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
    // The count also starts at 0, so 0 wins only after a higher count was seen.
    if (flow->TotalEnemies() > 0) {
        counted_ = true;
        return;
    }
    if (!counted_ || flow->State == GameStat::GameState::Paused || playerDown(*flow)) {
        return;
    }
    won_ = true;
    flow->CelebrationFunction();
}

void EnemiesClearedWin::writeState(eng::StateWriter& out) const {
    out.write("won", won_);
}
