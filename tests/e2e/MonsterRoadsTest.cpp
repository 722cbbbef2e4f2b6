// The Monster's roads through the runner on the first level (the dockyard): the round that runs out
// before the room NPCs are caught.
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;

class MonsterRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    json play(const char* road, double seconds) {
        writeInts({{"Level", 0}, {"PREF_ROLE", 1}});
        const e2e::RunResult r = e2e::runRunner(
            {"--scene", scenes::kGameplayScene, "--input",
             (e2e::sourceRoot() / "scenes" / "roads" / road).string(), "--seconds", std::to_string(seconds),
             "--seed", std::to_string(GetParam()), "--store", store.string(), "--state-out", state.string()},
            dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const json s = json::parse(e2e::readText(state));
        EXPECT_EQ(s["log"]["error"], 0);
        EXPECT_EQ(s["log"]["warning"], 0);
        return s;
    }
    // The state of the one active object's component `cls`; null when none or several report it.
    static json component(const json& s, const std::string& cls) {
        json found;
        int count = 0;
        for (const json& o : s["objects"]) {
            if (o["components"].contains(cls)) {
                found = o["components"][cls];
                ++count;
            }
        }
        return count == 1 ? found : json();
    }
    static bool shown(const json& s, const std::string& path) {
        for (const json& o : s["objects"]) {
            if (o["path"] == path) {
                return true;
            }
        }
        return false;
    }
};

// Played past the round's end, the run stands still at 123 s of game time with play stopped and time
// locked; the level neither fails nor is won.
TEST_P(MonsterRoad, TheRoundRunsOutAndTheMonsterNeitherFailsNorWins) {
    const json s = play("monster-timeout.txt", 130.0);
    EXPECT_NEAR(s["gameTime"].get<double>(), 123.0, 0.05);
    EXPECT_EQ(s["timeScale"], 0.0);
    const json timer = component(s, "GameplayTimerController");
    EXPECT_EQ(timer["roundRunning"], false);
    EXPECT_EQ(timer["timeLeft"], 0.0);
    EXPECT_EQ(timer["fiveSecondsLeft"], true) << "the Monster's last-seconds cue";
    const json round = component(s, "QuellarySingleton");
    EXPECT_EQ(round["GameplayStarted"], false);
    EXPECT_EQ(round["timeLocked"], true);
    EXPECT_EQ(component(s, "GameStat")["State"], "Playing");
    EXPECT_EQ(component(s, "FPSPlayer")["dead"], false);
    EXPECT_FALSE(shown(s, "GamePlay Canvas/Fail Screen"));
    EXPECT_FALSE(shown(s, "Celebration/Win UI"));
    const json spawner = component(s, "FleeAISpawner");
    EXPECT_GT(spawner["spawned"].get<int>(), 0);
    EXPECT_EQ(spawner["aliveCount"], spawner["spawned"]);
    EXPECT_EQ(s["store"]["Level"]["value"], 0);
    EXPECT_FALSE(s["store"].contains("SeekLevel"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonsterRoad, e2e::roadSeeds());

} // namespace
