// The runner plays the gameplay road: a level starts from the store, loads its environment and the player
// walks it. Stores are fresh or written beforehand with the values the menu saves, odd ones included.
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using e2e::RunResult;
using nlohmann::json;

namespace {

class GameplayRunner : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    // The menu's two keys, saved the way the game saves its store; unset keys stay out of the file.
    void writeStore(std::optional<int> level, std::optional<int> role) {
        fs::remove(store);
        eng::Log::get().setStderr(false);
        eng::KeyValueStore kv;
        kv.open(store);
        if (level) {
            kv.setInt("Level", *level);
        }
        if (role) {
            kv.setInt("PREF_ROLE", *role);
        }
        ASSERT_TRUE(kv.save());
    }
    RunResult play(std::vector<std::string> args) {
        args.insert(args.end(), {"--seed", std::to_string(GetParam()), "--store", store.string(),
                                 "--state-out", state.string()});
        return e2e::runRunner(args, dir);
    }
    json readState() { return json::parse(e2e::readText(state)); }
};

fs::path road(const char* name) {
    return e2e::sourceRoot() / "scenes" / "roads" / name;
}

// Where the state says the player stands at the end.
glm::vec3 playerPosition(const json& state) {
    const json& p = state["player"]["position"];
    return {p["x"].get<float>(), p["y"].get<float>(), p["z"].get<float>()};
}

// How far the player ended from a spawn point, over the ground.
float walkedFrom(const json& state, glm::vec3 spawn) {
    const glm::vec3 end = playerPosition(state);
    return glm::distance(glm::vec2(end.x, end.z), glm::vec2(spawn.x, spawn.z));
}

struct Case {
    std::optional<int> level;
    std::optional<int> role;
    int env;     // environment index the level loads
    bool seeker; // spawned at the seeker's point
};

std::string describe(const Case& c) {
    return "Level " + (c.level ? std::to_string(*c.level) : "unset") + ", PREF_ROLE " +
           (c.role ? std::to_string(*c.role) : "unset");
}

// Every line the run logged at error level, and the lines that say an index went wrong.
std::vector<std::string> faultLines(const std::string& err) {
    std::vector<std::string> out;
    for (const std::string& line : e2e::lines(err)) {
        if (line.find("[error]") != std::string::npos || line.find("Invalid") != std::string::npos ||
            line.find("out of range") != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

TEST_P(GameplayRunner, TheGameplayRoadStartsALevelInEachEnvironmentAndThePlayerWalksIt) {
    const Case cases[] = {
        {std::nullopt, std::nullopt, 0, false}, // a fresh store: level 0, the hider
        {0, 0, 0, false},
        {1, 1, 1, true},
        {2, 0, 2, false},
        {5, 1, 2, true}, // level 5 takes the third environment
        {-1, 2, 0, false},
        {25, 2, 1, false},
        {-1, 1, 0, true},
    };
    for (const Case& c : cases) {
        const std::string what = describe(c);
        writeStore(c.level, c.role);
        RunResult r = play({"--scene", scenes::kGameplayScene, "--input", road("gameplay.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << what << "\n" << r.err;
        EXPECT_TRUE(faultLines(r.err).empty()) << what << "\n" << testing::PrintToString(faultLines(r.err));

        json s = readState();
        const scenes::EnvironmentLayout& env = scenes::environmentLayouts()[static_cast<std::size_t>(c.env)];
        EXPECT_EQ(s["activeScene"], scenes::kGameplayScene) << what;
        EXPECT_EQ(s["loadedScenes"], json::array({scenes::kGameplayScene, env.sceneName})) << what;
        EXPECT_EQ(s["log"]["error"], 0) << what;
        EXPECT_EQ(s["frames"], 600) << what;

        ASSERT_TRUE(s["player"].is_object()) << what << ": " << s["player"].dump();
        EXPECT_EQ(s["player"]["name"], "FPS Player") << what;
        const glm::vec3 end = playerPosition(s);
        const scenes::EnvironmentPlan plan = scenes::planOf(env);
        const glm::vec3 spawn = c.seeker ? plan.seekerSpawn : plan.hiderSpawn;
        EXPECT_GT(walkedFrom(s, spawn), 9.f)
            << what << ": from " << spawn.x << " " << spawn.z << " to " << end.x << " " << end.z;
        EXPECT_LT(std::abs(end.x), env.floorSize.x * 0.5f) << what << ": still on the floor";
        EXPECT_LT(std::abs(end.z), env.floorSize.y * 0.5f) << what;
        EXPECT_NEAR(end.y, spawn.y, 0.1f) << what << ": standing on it";
        // What the level start and the stray values left in the store.
        const json& kv = s["store"];
        EXPECT_EQ(kv["AutoShoot"]["value"], c.seeker ? 1 : 0) << what;
        if (c.level) {
            EXPECT_EQ(kv["Level"]["value"], *c.level) << what << ": the saved level is not rewritten";
        }
    }
}

// The store outlives the run: the next run starts the same level from it.
TEST_P(GameplayRunner, ASecondRunStartsFromTheStoreTheFirstSaved) {
    writeStore(4, 1);
    ASSERT_EQ(play({"--scene", scenes::kGameplayScene, "--frames", "3", "--quiet"}).exitCode, 0);
    RunResult r = play({"--scene", scenes::kGameplayScene, "--frames", "3", "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json s = readState();
    EXPECT_EQ(s["loadedScenes"], json::array({"Gameplay", "AmusementPark _Env 2nd"}));
    EXPECT_EQ(s["store"]["WeeklyCount"]["value"], 2) << "one per level start";
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameplayRunner, e2e::roadSeeds());

} // namespace
