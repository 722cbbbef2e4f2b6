// The Monster's roads through the runner on the first level (the dockyard): the round that runs out
// before the room NPCs are caught.
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using e2e::onlyComponent;
using e2e::shown;
using nlohmann::json;

class MonsterRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    json play(const char* road, double seconds) {
        writeInts({{"Level", 0}, {"PREF_ROLE", 1}});
        return playRoad({scenes::kGameplayScene, road, std::to_string(seconds)}, GetParam());
    }
};

// Played past the round's end, the run stands still at 123 s of game time with play stopped and time
// locked; the level neither fails nor is won.
TEST_P(MonsterRoad, TheRoundRunsOutAndTheMonsterNeitherFailsNorWins) {
    const json s = play("monster-timeout.txt", 130.0);
    EXPECT_NEAR(s["gameTime"].get<double>(), 123.0, 0.05);
    EXPECT_EQ(s["timeScale"], 0.0);
    const json timer = onlyComponent(s, "GameplayTimerController");
    EXPECT_EQ(timer["roundRunning"], false);
    EXPECT_EQ(timer["timeLeft"], 0.0);
    EXPECT_EQ(timer["fiveSecondsLeft"], true) << "the Monster's last-seconds cue";
    const json round = onlyComponent(s, "QuellarySingleton");
    EXPECT_EQ(round["GameplayStarted"], false);
    EXPECT_EQ(round["timeLocked"], true);
    EXPECT_EQ(onlyComponent(s, "GameStat")["State"], "Playing");
    EXPECT_EQ(onlyComponent(s, "FPSPlayer")["dead"], false);
    EXPECT_FALSE(shown(s, "GamePlay Canvas/Fail Screen"));
    EXPECT_FALSE(shown(s, "Celebration/Win UI"));
    const json spawner = onlyComponent(s, "FleeAISpawner");
    EXPECT_GT(spawner["spawned"].get<int>(), 0);
    EXPECT_EQ(spawner["aliveCount"], spawner["spawned"]);
    EXPECT_EQ(s["store"]["Level"]["value"], 0);
    EXPECT_FALSE(s["store"].contains("SeekLevel"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonsterRoad, e2e::roadSeeds());

} // namespace
