// The runner plays the combat powers: the cover run (the player runs to the first cover, kills the enemy in
// front with the revolver and reloads, runs to the second cover on the HUD's button, and the air strike kills
// the rest that stand; automatic attack stays off throughout), a grenade thrown from the first cover, and a
// level started by the flamethrower retry.
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"
#include "scenes/ShooterScenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class CombatPowersRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    void writeStore(int level, int useFlamethrower) {
        fs::remove(store);
        writeInts({{"Level", level}, {"AutoShoot", 1}, {"UseFlamethrower", useFlamethrower}});
    }
    e2e::RunResult playRetry(const char* seconds) {
        return e2e::runRunner({"--scene", scenes::kGameplayScene, "--seconds", seconds, "--seed",
                               std::to_string(GetParam()), "--store", store.string(), "--state-out",
                               state.string()},
                              dir);
    }
    // A road of the "CoverFire" scene, played for `seconds`.
    e2e::RunResult play(const char* file = "coverrun.txt", const char* seconds = "17") {
        const fs::path road = e2e::sourceRoot() / "scenes" / "roads" / file;
        return e2e::runRunner({"--scene", scenes::kCoverFireScene, "--input", road.string(), "--seconds",
                               seconds, "--seed", std::to_string(GetParam()), "--store", store.string(),
                               "--state-out", state.string()},
                              dir);
    }
    // The state file of a road that played without an error or a warning.
    json playCleanly(const char* file, const char* seconds) {
        const e2e::RunResult r = play(file, seconds);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const json s = json::parse(e2e::readText(state));
        EXPECT_EQ(s["log"]["error"], 0) << r.err;
        EXPECT_EQ(s["log"]["warning"], 0) << r.err;
        return s;
    }
};

const json* component(const json& state, const char* name) {
    for (const json& o : state["objects"]) {
        if (o["components"].contains(name)) {
            return &o["components"][name];
        }
    }
    return nullptr;
}

// The last cover point, still standing: the second stands 6 m to its left and 1 m nearer.
const json* lastCover(const json& state) {
    for (const json& o : state["objects"]) {
        const std::string path = o["path"];
        if (path.ends_with("Cover Points/Cover Point 3")) {
            return &o["position"];
        }
    }
    return nullptr;
}

TEST_P(CombatPowersRoad, TheRunReachesTheSecondCoverTheRevolverAndTheAirStrikeKillThree) {
    for (int level : {0, 1, 2}) { // one level in each environment
        const std::string what = "level " + std::to_string(level);
        writeStore(level, 0);
        const e2e::RunResult r = play();
        ASSERT_EQ(r.exitCode, 0) << what << "\n" << r.err;
        const json s = json::parse(e2e::readText(state));
        EXPECT_EQ(s["log"]["error"], 0) << what << "\n" << r.err;
        EXPECT_EQ(s["log"]["warning"], 0) << what << "\n" << r.err;

        const json* run = component(s, "CoverFireController");
        ASSERT_NE(run, nullptr) << what;
        EXPECT_EQ((*run)["i"], 2) << what << ": two covers reached";
        EXPECT_EQ((*run)["pointsLeft"], 1) << what;
        EXPECT_FALSE((*run)["running"]) << what;
        const json* cover = lastCover(s);
        ASSERT_NE(cover, nullptr) << what;
        const json& at = s["player"]["position"];
        const double dx = double(at["x"]) - (double((*cover)["x"]) - 6.0);
        const double dz = double(at["z"]) - (double((*cover)["z"]) - 1.0);
        EXPECT_LT(std::hypot(dx, dz), 1.0) << what << ": at the second cover";

        const json* weapons = component(s, "PlayerWeapons");
        ASSERT_NE(weapons, nullptr) << what;
        EXPECT_EQ((*weapons)["weaponNumber"], 1) << what;
        EXPECT_EQ((*weapons)["bulletsLeft"], (*weapons)["bulletsPerClip"])
            << what << ": reloaded after four shots";
        const json* revolver = nullptr;
        for (const json& o : s["objects"]) {
            revolver = o["path"] == "FPS Weapons/Revolver" ? &o["components"]["WeaponBehavior"] : revolver;
        }
        ASSERT_NE(revolver, nullptr) << what;
        EXPECT_EQ((*revolver)["tracersEmitted"], 4) << what << ": a tracer and a shell per shot";
        EXPECT_EQ((*revolver)["shellsEjected"], 4) << what;

        const json* strike = component(s, "SpawnAirStrike");
        ASSERT_NE(strike, nullptr) << what;
        EXPECT_EQ((*strike)["freeUsesLeft"], 1) << what;
        const json* counter = component(s, "EnemyCounter");
        ASSERT_NE(counter, nullptr) << what;
        EXPECT_EQ((*counter)["KilledEnemies"], 3) << what << ": the revolver's and the strike's two";
        EXPECT_EQ(s["store"]["TotalKills"]["value"], 3) << what;
        EXPECT_EQ(s["store"]["AutoShoot"]["value"], 0) << what;
        EXPECT_FALSE((*component(s, "FPSPlayer"))["dead"]) << what;
    }
}

// The air strike's second free use kills the last enemy: the level is won and its result panel shows.
TEST_P(CombatPowersRoad, TheLastEnemysFallWinsTheCoverRun) {
    writeStore(0, 0);
    const json s = playCleanly("coverclear.txt", "20");
    const json* counter = component(s, "EnemyCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ((*counter)["KilledEnemies"], 4);
    const json* win = component(s, "EnemiesClearedWin");
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE((*win)["won"]);
    bool panelShown = false;
    for (const json& o : s["objects"]) {
        panelShown = panelShown || std::string(o["path"]).ends_with("Win Panel");
    }
    EXPECT_TRUE(panelShown) << "the result panel";
    const json& saved = s["store"];
    const int headshots = saved.contains("TotalHeadshots") ? int(saved["TotalHeadshots"]["value"]) : 0;
    EXPECT_EQ(saved["Score_Coins"]["value"], 4 * 50 + headshots * 25) << "the win pays once";
    EXPECT_EQ(saved["Diamond"]["value"], 10);
}

// A grenade thrown from the first cover goes off once and kills; the stock is one less.
TEST_P(CombatPowersRoad, AGrenadeFromTheCoverGoesOffOnceAndKills) {
    fs::remove(store);
    writeInts({{"Level", 0}, {"Total_Grenades", 3}});
    const json s = playCleanly("grenade.txt", "12");
    EXPECT_EQ(s["store"]["Total_Grenades"]["value"], 2);
    const json* effects = component(s, "WeaponEffects");
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ((*effects)["explosionsShown"], 1);
    const json* counter = component(s, "EnemyCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_GE((*counter)["KilledEnemies"], 1) << "the blast kills the nearest enemy";
}

// The throw button at 6 s, Fire at 6.1 s: the throw leaves the hand about half a second later and its 2.2 s
// fuse runs from there, so the blast comes about 2.7 s after Fire.
TEST_P(CombatPowersRoad, TheGrenadeGoesOffAboutTwoPointSevenSecondsAfterFire) {
    const std::pair<const char*, int> moments[] = {{"8.6", 0}, {"9", 1}};
    for (const auto& [seconds, shown] : moments) {
        fs::remove(store);
        writeInts({{"Level", 0}, {"Total_Grenades", 3}});
        const json s = playCleanly("grenade.txt", seconds);
        const json* effects = component(s, "WeaponEffects");
        ASSERT_NE(effects, nullptr);
        EXPECT_EQ((*effects)["explosionsShown"], shown) << seconds << " s";
    }
}

// The retry's level starts on its melee loadout and takes up an endless flamethrower 1 s in, flaming 1.5
// s after that.
TEST_P(CombatPowersRoad, TheFlamethrowerRetryBurnsForTheRestOfTheLevel) {
    struct Moment {
        const char* seconds;
        bool flaming;
    };
    for (const Moment m : {Moment{"2.4", false}, Moment{"6", true}}) {
        writeStore(0, 1);
        const e2e::RunResult r = playRetry(m.seconds);
        ASSERT_EQ(r.exitCode, 0) << m.seconds << "\n" << r.err;
        const json s = json::parse(e2e::readText(state));
        EXPECT_EQ(s["log"]["error"], 0) << m.seconds << "\n" << r.err;
        EXPECT_EQ(s["store"]["UseFlamethrower"]["value"], 0) << m.seconds;
        const json* weapons = component(s, "PlayerWeapons");
        ASSERT_NE(weapons, nullptr) << m.seconds;
        EXPECT_EQ((*weapons)["weaponNumber"], 16) << m.seconds;
        const json* flamer = component(s, "FlamerScript");
        ASSERT_NE(flamer, nullptr) << m.seconds;
        EXPECT_EQ((*flamer)["flag"], m.flaming) << m.seconds;
        EXPECT_EQ((*flamer)["a"], 18) << m.seconds << ": the melee weapon the loadout gave";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CombatPowersRoad, e2e::roadSeeds());

} // namespace
