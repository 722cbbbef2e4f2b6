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
    e2e::RunResult play() {
        const fs::path road = e2e::sourceRoot() / "scenes" / "roads" / "coverfire.txt";
        return e2e::runRunner({"--scene", scenes::kCoverFireScene, "--input", road.string(), "--seed",
                               std::to_string(GetParam()), "--store", store.string(), "--state-out",
                               state.string()},
                              dir);
    }
};

std::vector<const json*> withComponent(const json& state, const char* component) {
    std::vector<const json*> out;
    for (const json& o : state["objects"]) {
        if (o["components"].contains(component)) {
            out.push_back(&o["components"][component]);
        }
    }
    return out;
}

TEST_P(ShooterRunner, TheCoverFireRoadKillsTheEnemyInFrontCountsItAndTheEnemiesShootBack) {
    for (int level : {0, 1, 2}) { // one level in each environment
        const std::string what = "level " + std::to_string(level);
        writeLevel(level);
        const e2e::RunResult r = play();
        ASSERT_EQ(r.exitCode, 0) << what << "\n" << r.err;
        const json s = json::parse(e2e::readText(state));
        EXPECT_EQ(s["activeScene"], scenes::kCoverFireScene) << what;
        EXPECT_EQ(s["log"]["error"], 0) << what << "\n" << r.err;
        EXPECT_EQ(s["log"]["warning"], 0) << what << "\n" << r.err;

        const auto counters = withComponent(s, "EnemyCounter");
        ASSERT_EQ(counters.size(), 1u) << what;
        EXPECT_EQ((*counters[0])["KilledEnemies"], 1) << what;
        EXPECT_EQ((*counters[0])["TotalEnemies"], 4) << what;
        EXPECT_EQ(s["store"]["TotalKills"]["value"], 1) << what;

        int dead = 0;
        int standing = 0;
        for (const json* enemy : withComponent(s, "CharacterDamage")) {
            if ((*enemy)["hitPoints"] <= 0.f) {
                ++dead;
                EXPECT_TRUE((*enemy)["ragdollActive"]) << what;
            } else {
                ++standing;
            }
        }
        EXPECT_EQ(dead, 1) << what;
        EXPECT_EQ(standing, 2) << what << ": the second enemy and the one the kill showed";

        const auto player = withComponent(s, "FPSPlayer");
        ASSERT_EQ(player.size(), 1u) << what;
        const float hp = (*player[0])["hitPoints"];
        EXPECT_LT(hp, 100.f) << what << ": the enemies' shots hit";
        EXPECT_GT(hp, 0.f) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShooterRunner, e2e::roadSeeds());

} // namespace
