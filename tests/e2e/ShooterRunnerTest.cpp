// The runner plays the CoverFire road: the player shoots the enemy in front dead, the kill is counted in the
// state file and the store, the next enemy is shown, and the enemies' bursts cost the player hit points.
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/ShooterScenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class ShooterRunner : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    void writeLevel(int level) {
        fs::remove(store);
        writeInts({{"Level", level}});
    }
    json play() { return playRoad({scenes::kCoverFireScene, "coverfire.txt", "10"}, GetParam()); }
};

TEST_P(ShooterRunner, TheCoverFireRoadKillsTheEnemyInFrontCountsItAndTheEnemiesShootBack) {
    for (int level : {0, 1, 2}) { // one level in each environment
        const std::string what = "level " + std::to_string(level);
        writeLevel(level);
        SCOPED_TRACE(what);
        const json s = play();
        EXPECT_EQ(s["activeScene"], scenes::kCoverFireScene) << what;

        const json counter = e2e::onlyComponent(s, "EnemyCounter");
        ASSERT_FALSE(counter.is_null()) << what;
        EXPECT_EQ(counter["KilledEnemies"], 1) << what;
        EXPECT_EQ(counter["TotalEnemies"], 4) << what;
        EXPECT_EQ(s["store"]["TotalKills"]["value"], 1) << what;

        int dead = 0;
        int standing = 0;
        for (const json* o : e2e::objectsWith(s, "CharacterDamage")) {
            const json& enemy = (*o)["components"]["CharacterDamage"];
            if (enemy["hitPoints"] <= 0.f) {
                ++dead;
                EXPECT_TRUE(enemy["ragdollActive"]) << what;
            } else {
                ++standing;
            }
        }
        EXPECT_EQ(dead, 1) << what;
        EXPECT_EQ(standing, 2) << what << ": the second enemy and the one the kill showed";

        const json player = e2e::onlyComponent(s, "FPSPlayer");
        ASSERT_FALSE(player.is_null()) << what;
        const float hp = player["hitPoints"];
        EXPECT_LT(hp, 100.f) << what << ": the enemies' shots hit";
        EXPECT_GT(hp, 0.f) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShooterRunner, e2e::roadSeeds());

} // namespace
