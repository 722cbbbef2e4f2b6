/*
 * When the fail panel starts, gathers the level's kills, headshots and coins, lets GameStat fill
 * the six count and reward labels, then shows the returned total and adds it to the stored score
 * coins.
 */
#include "ui/FailReward.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "shooter/EnemyCounter.h"

#include <string>

void FailReward::start() {
    const EnemyCounter* counter = EnemyCounter::ofLevel(world());
    const GameStat* flow = GameStat::instance.get();
    // Without a counter or flow manager its figures count as 0, and the lines are still written.
    const int kills = counter ? counter->KilledEnemies : 0;
    const int headshots = flow ? flow->TotalNumberOfHeadshots : 0;
    const int coins = flow ? flow->TotalNumberOfCoinsPickedUp : 0;
    const int total =
        GameStat::writeRewardLines({EnemiesKilledCountText, EnemiesKilledRewardText, HeadshotCountText,
                                    HeadshotRewardText, CoinCountText, CoinRewardText},
                                   kills, headshots, coins);
    if (TotalRewardText) {
        TotalRewardText->text = std::to_string(total);
    }
    world().store().add(keys::ScoreCoins, total);
}
