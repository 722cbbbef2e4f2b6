// The shooter levels' roads through the runner, each over a table of seeds: a won "Sniper" level, and a
// burn kill in "CoverFire" through the flamethrower retry.
#include "scenes/ShooterScenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The seed parameter goes to playRoad as the run's seed, and the static helpers read the state
// JSON that comes back. The road names below are aliases of this one fixture, so each road gets a
// suite name of its own and can be instantiated over its own seeds.
class ShooterRoad : public e2e::RunnerScratch, public testing::WithParamInterface<unsigned> {
protected:
    // The state file of a road that played without an error or a warning.
    json play(const char* scene, const char* road, const char* seconds) {
        return playRoad({scene, road, seconds}, GetParam());
    }
    // Returns the first match in the state's object order. The reference points into s, so s must
    // outlive it.
    static const json& component(const json& s, const char* name) {
        for (const json& o : s["objects"]) {
            if (o["components"].contains(name)) {
                return o["components"][name];
            }
        }
        // Static, so the returned reference stays valid after a failed lookup.
        static const json none = json::object();
        // A fatal ASSERT needs a void function, so this records the failure and lets the test go
        // on.
        ADD_FAILURE() << "no " << name;
        return none;
    }
    // Matches the end of the path, not a whole name: a leading slash in pathEnd, as in "/Burn
    // Fire", demands a nested object with exactly that name.
    static int count(const json& s, const char* pathEnd) {
        int n = 0;
        for (const json& o : s["objects"]) {
            n += std::string(o["path"]).ends_with(pathEnd) ? 1 : 0;
        }
        return n;
    }
    // Goes by the component alone and ignores hit points, so a dead enemy that still has its AI is
    // counted too.
    static int enemies(const json& s) {
        int n = 0;
        for (const json& o : s["objects"]) {
            n += o["components"].contains("AI") ? 1 : 0;
        }
        return n;
    }
};

using SniperWinRoad = ShooterRoad;
using FlamerRetryBurnRoad = ShooterRoad;

TEST_P(SniperWinRoad, OneShotAndTheAirStrikeWinTheLevelWhichPaysOnce) {
    const json s = play(scenes::kSniperScene, "sniper.txt", "10");
    const json& weapons = component(s, "PlayerWeapons");
    EXPECT_EQ(weapons["weaponNumber"], 11) << "the level's own rifle";
    EXPECT_EQ(weapons["bulletsLeft"], int(weapons["bulletsPerClip"]) - 1) << "one shot";
    const json& counter = component(s, "EnemyCounter");
    EXPECT_EQ(counter["KilledEnemies"], 5);
    EXPECT_EQ(counter["TotalEnemies"], 5);
    EXPECT_TRUE(component(s, "EnemiesClearedWin")["won"]);
    EXPECT_EQ(count(s, "Win Panel"), 1) << "the result panel";
    const json& saved = s["store"];
    // Stops the test here because operator[] on a const json must not be given a missing key.
    ASSERT_TRUE(saved.contains("Score_Coins"));
    // Headshots may differ between seeds, and a missing key counts as zero. With two of them the
    // coins must be 5 * 50 + 25 * 2 = 300, so a second payout breaks the equality.
    const int headshots = saved.contains("TotalHeadshots") ? int(saved["TotalHeadshots"]["value"]) : 0;
    EXPECT_EQ(saved["Score_Coins"]["value"], 5 * 50 + 25 * headshots);
    EXPECT_EQ(saved["Diamond"]["value"], 10);
    EXPECT_EQ(saved["TotalKills"]["value"], 5);
    EXPECT_FALSE(component(s, "FPSPlayer")["dead"]);
}

TEST_P(FlamerRetryBurnRoad, TheRetrysFlameBurnsTheEnemyAhead) {
    // Must come before play, so that the run starts with the key set.
    writeInts({{"UseFlamethrower", 1}});
    const json s = play(scenes::kCoverFireScene, "coverburn.txt", "6");
    EXPECT_EQ(s["store"]["UseFlamethrower"]["value"], 0) << "the retry takes the key";
    EXPECT_EQ(component(s, "PlayerWeapons")["weaponNumber"], 16);
    EXPECT_TRUE(component(s, "FlamerScript")["flag"]);
    EXPECT_EQ(component(s, "EnemyCounter")["KilledEnemies"], 1);
    EXPECT_FALSE(s["store"].contains("TotalKills")) << "a burn counts in the level only";
    EXPECT_EQ(count(s, "/Burn Fire"), 1) << "the burned enemy's fire";
    EXPECT_EQ(enemies(s), 3) << "the level root showed the next enemy";
    EXPECT_FALSE(component(s, "FPSPlayer")["dead"]);
}

using FallenEnemiesRoad = ShooterRoad;

// The cover run to the end leaves four dead enemies: each lies on the ground in one piece, its head at its
// chest and its legs beside it.
TEST_P(FallenEnemiesRoad, EveryKilledEnemyLiesOnTheGroundInOnePiece) {
    const json s = play(scenes::kCoverFireScene, "coverclear.txt", "20");
    ASSERT_EQ(component(s, "EnemyCounter")["KilledEnemies"], 4);
    // Objects come in creation order: each enemy's head, then its chest and legs.
    std::vector<std::map<std::string, glm::vec3>> bodies;
    for (const json& o : s["objects"]) {
        const std::string path = o["path"];
        // "Enemy Point/A/Head" gives the part "Head"; a path without a slash gives an empty part
        // and is skipped.
        const auto cut = path.rfind('/');
        const std::string part = cut == std::string::npos ? "" : path.substr(cut + 1);
        if (!path.starts_with("Enemy Point/") || (part != "Head" && part != "Chest" && part != "Legs")) {
            continue;
        }
        // A head opens a new body and later parts join the last one, so a chest listed before its
        // head would land in the previous enemy's entry.
        if (part == "Head") {
            bodies.emplace_back();
        }
        // Calling back() on an empty vector is undefined, so a part ahead of the first head ends
        // the test.
        ASSERT_FALSE(bodies.empty()) << path;
        const json& at = o["position"];
        bodies.back()[part] = {float(at["x"]), float(at["y"]), float(at["z"])};
    }
    ASSERT_EQ(bodies.size(), 4u);
    for (const auto& parts : bodies) {
        // Three entries mean all three names are present, so the at() calls below cannot throw.
        ASSERT_EQ(parts.size(), 3u);
        for (const auto& [name, at] : parts) {
            EXPECT_LT(at.y, 0.4f) << name << " lies on the ground";
        }
        EXPECT_LT(glm::distance(parts.at("Head"), parts.at("Chest")), 0.8f);
        EXPECT_LT(glm::distance(parts.at("Legs"), parts.at("Chest")), 1.2f);
    }
}

// Range leaves out its end, so the seeds are 0 to 23. The u suffix matches the fixture's unsigned
// parameter.
INSTANTIATE_TEST_SUITE_P(Seeds, SniperWinRoad, testing::Range(0u, 24u));
INSTANTIATE_TEST_SUITE_P(Seeds, FallenEnemiesRoad, testing::Range(0u, 24u));
INSTANTIATE_TEST_SUITE_P(Seeds, FlamerRetryBurnRoad, testing::Range(0u, 24u));

} // namespace
