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
    // A road of the "CoverFire" scene, played for `seconds`, that logged no error nor warning.
    json play(const char* file = "coverrun.txt", const char* seconds = "17") {
        return playRoad({scenes::kCoverFireScene, file, seconds}, GetParam());
    }
};

TEST_P(CombatPowersRoad, TheRunReachesTheSecondCoverTheRevolverAndTheAirStrikeKillThree) {
    for (int level : {0, 1, 2}) { // one level in each environment
        const std::string what = "level " + std::to_string(level);
        writeStore(level, 0);
        SCOPED_TRACE(what);
        const json s = play();

        const json run = e2e::onlyComponent(s, "CoverFireController");
        ASSERT_FALSE(run.is_null()) << what;
        EXPECT_EQ(run["i"], 2) << what << ": two covers reached";
        EXPECT_EQ(run["pointsLeft"], 1) << what;
        EXPECT_FALSE(run["running"]) << what;
        // The last cover point, still standing: the second stands 6 m to its left and 1 m nearer.
        const json* last = e2e::findNamed(s, "Cover Points/Cover Point 3");
        ASSERT_NE(last, nullptr) << what;
        const json* cover = &(*last)["position"];
        const json& at = s["player"]["position"];
        const double dx = double(at["x"]) - (double((*cover)["x"]) - 6.0);
        const double dz = double(at["z"]) - (double((*cover)["z"]) - 1.0);
        EXPECT_LT(std::hypot(dx, dz), 1.0) << what << ": at the second cover";

        const json weapons = e2e::onlyComponent(s, "PlayerWeapons");
        ASSERT_FALSE(weapons.is_null()) << what;
        EXPECT_EQ(weapons["weaponNumber"], 1) << what;
        EXPECT_EQ(weapons["bulletsLeft"], weapons["bulletsPerClip"]) << what << ": reloaded after four shots";
        const json revolver = e2e::component(s, "FPS Weapons/Revolver", "WeaponBehavior");
        ASSERT_FALSE(revolver.is_null()) << what;
        EXPECT_EQ(revolver["tracersEmitted"], 4) << what << ": a tracer and a shell per shot";
        EXPECT_EQ(revolver["shellsEjected"], 4) << what;

        const json strike = e2e::onlyComponent(s, "SpawnAirStrike");
        ASSERT_FALSE(strike.is_null()) << what;
        EXPECT_EQ(strike["freeUsesLeft"], 1) << what;
        const json counter = e2e::onlyComponent(s, "EnemyCounter");
        ASSERT_FALSE(counter.is_null()) << what;
        EXPECT_EQ(counter["KilledEnemies"], 3) << what << ": the revolver's and the strike's two";
        EXPECT_EQ(s["store"]["TotalKills"]["value"], 3) << what;
        EXPECT_EQ(s["store"]["AutoShoot"]["value"], 0) << what;
        EXPECT_FALSE(e2e::onlyComponent(s, "FPSPlayer")["dead"]) << what;
    }
}

// The air strike's second free use kills the last enemy: the level is won and its result panel shows.
TEST_P(CombatPowersRoad, TheLastEnemysFallWinsTheCoverRun) {
    writeStore(0, 0);
    const json s = play("coverclear.txt", "20");
    const json counter = e2e::onlyComponent(s, "EnemyCounter");
    ASSERT_FALSE(counter.is_null());
    EXPECT_EQ(counter["KilledEnemies"], 4);
    const json win = e2e::onlyComponent(s, "EnemiesClearedWin");
    ASSERT_FALSE(win.is_null());
    EXPECT_TRUE(win["won"]);
    EXPECT_TRUE(e2e::shown(s, "GamePlay Canvas/Win Panel")) << "the result panel";
    const json& saved = s["store"];
    const int headshots = saved.contains("TotalHeadshots") ? int(saved["TotalHeadshots"]["value"]) : 0;
    EXPECT_EQ(saved["Score_Coins"]["value"], 4 * 50 + headshots * 25) << "the win pays once";
    EXPECT_EQ(saved["Diamond"]["value"], 10);
}

// A grenade thrown from the first cover goes off once and kills; the stock is one less.
TEST_P(CombatPowersRoad, AGrenadeFromTheCoverGoesOffOnceAndKills) {
    fs::remove(store);
    writeInts({{"Level", 0}, {"Total_Grenades", 3}});
    const json s = play("grenade.txt", "12");
    EXPECT_EQ(s["store"]["Total_Grenades"]["value"], 2);
    const json effects = e2e::onlyComponent(s, "WeaponEffects");
    ASSERT_FALSE(effects.is_null());
    EXPECT_EQ(effects["explosionsShown"], 1);
    const json counter = e2e::onlyComponent(s, "EnemyCounter");
    ASSERT_FALSE(counter.is_null());
    EXPECT_GE(counter["KilledEnemies"], 1) << "the blast kills the nearest enemy";
}

// The throw button at 6 s, Fire at 6.1 s: the throw leaves the hand about half a second later and its 2.2 s
// fuse runs from there, so the blast comes about 2.7 s after Fire.
TEST_P(CombatPowersRoad, TheGrenadeGoesOffAboutTwoPointSevenSecondsAfterFire) {
    const std::pair<const char*, int> moments[] = {{"8.6", 0}, {"9", 1}};
    for (const auto& [seconds, shown] : moments) {
        fs::remove(store);
        writeInts({{"Level", 0}, {"Total_Grenades", 3}});
        const json s = play("grenade.txt", seconds);
        const json effects = e2e::onlyComponent(s, "WeaponEffects");
        ASSERT_FALSE(effects.is_null());
        EXPECT_EQ(effects["explosionsShown"], shown) << seconds << " s";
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
        SCOPED_TRACE(m.seconds);
        const json s = playRoad({scenes::kGameplayScene, "", m.seconds, true}, GetParam());
        EXPECT_EQ(s["store"]["UseFlamethrower"]["value"], 0) << m.seconds;
        const json weapons = e2e::onlyComponent(s, "PlayerWeapons");
        ASSERT_FALSE(weapons.is_null()) << m.seconds;
        EXPECT_EQ(weapons["weaponNumber"], 16) << m.seconds;
        const json flamer = e2e::onlyComponent(s, "FlamerScript");
        ASSERT_FALSE(flamer.is_null()) << m.seconds;
        EXPECT_EQ(flamer["flag"], m.flaming) << m.seconds;
        EXPECT_EQ(flamer["a"], 18) << m.seconds << ": the melee weapon the loadout gave";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CombatPowersRoad, e2e::roadSeeds());

} // namespace
