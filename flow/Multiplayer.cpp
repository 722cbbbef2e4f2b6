// The squad match's life: the set-up before the first frame, the clock and the respawns.
#include "flow/Multiplayer.h"

#include "flow/MultiplayerLoading.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/NumberFormat.h"
#include "platform/math/Random.h"
#include "platform/ui/Text.h"
#include "shooter/AI.h"

#include <string>

void Multiplayer::bindMethods(eng::MethodTable<Multiplayer>& t) {
    ENG_BIND(t, DecreaseCounter);
    ENG_BIND(t, FailFunction);
    ENG_BIND(t, CreateNewEnemy);
    ENG_BIND(t, CreateNewPlayer);
}

// The level flow beside the match is switched off as soon as the match exists, so none of its
// before-the-first-frame steps runs, whichever order the components of "Scripts" start in.
void Multiplayer::awake() {
    if (isMultiplayer) {
        switchOffLevelFlow();
    }
}

void Multiplayer::start() {
    flag = true;
    if (isMultiplayer) {
        showMatchHud();
    }
    takeSpawnPoints(EnemiesPositionParent, EnemiesPosition, "EnemiesPositionParent");
    takeSpawnPoints(PlayerPositionParent, PlayerPosition, "PlayerPositionParent");
    if (!MultiplayerLoading::instance) {
        eng::logWarning("Multiplayer: no matchmaking screen is live; the bots keep their own names");
    }
    for (int k = 0; k < kFirstOpponents; ++k) {
        spawnBot(true, k);
    }
    for (int k = 0; k < kFirstTeammates; ++k) {
        spawnBot(false, k);
    }
    assignFoes();
    invoke(&Multiplayer::DecreaseCounter, kTick);
}

// "07:59" one second in, "00:05" five seconds before the end.
void Multiplayer::DecreaseCounter() {
    if (MatchTime > 0) {
        --MatchTime;
        invoke(&Multiplayer::DecreaseCounter, kTick);
    }
    min = MatchTime / 60;
    sec = MatchTime % 60;
    if (MatchTimeText) {
        MatchTimeText->text = eng::format::padded(min, 2) + ":" + eng::format::padded(sec, 2);
    }
}

void Multiplayer::CreateNewEnemy() {
    spawnBot(true, world().random().range(0, kOpponentSpawns));
    assignFoes();
}

void Multiplayer::CreateNewPlayer() {
    spawnBot(false, world().random().range(0, kTeammateSpawns));
    assignFoes();
}
