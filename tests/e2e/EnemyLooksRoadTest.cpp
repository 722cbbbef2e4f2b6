// The runner plays the CoverFire road for 5 s: the enemies wear their skins and health bars, and a second
// after the player kills the nearer one its bar is gone and its soul is half-way up.
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/ShooterScenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;

namespace {

class EnemyLooksRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {};

TEST_P(EnemyLooksRoad, EnemiesShowSkinsAndBarsAndTheKilledOnesSoulRises) {
    eng::Log::get().setStderr(false);
    const json s = playRoad({scenes::kCoverFireScene, "coverfire.txt", "5"}, GetParam());

    // The checks below sit behind component tests and would pass on a scene without enemies, so
    // these tallies prove that each kind was met.
    int dead = 0;
    int standing = 0;
    int souls = 0;
    for (const json& o : s["objects"]) {
        const json& c = o["components"];
        // Souls are handled ahead of the CharacterDamage filter, so one counts even if its object
        // lacks that component.
        if (c.contains("EnemySoulEffect")) {
            ++souls;
            EXPECT_EQ(c["EnemySoulEffect"]["played"], 1);
            EXPECT_TRUE(c["EnemySoulEffect"]["ghostShown"]);
            // The rise is measured from the ghost's own start height: from 0.2 up to 1.2 gives
            // 1.0, the middle of the accepted range.
            const float risen = o["position"]["y"].get<float>() -
                                c["EnemySoulEffect"]["ghostStartPosition"]["y"].get<float>();
            EXPECT_GT(risen, 0.5f) << "a second into its two-second rise";
            EXPECT_LT(risen, 1.5f);
        }
        if (!c.contains("CharacterDamage")) {
            continue;
        }
        const std::string what = o["path"];
        ASSERT_TRUE(c.contains("EnemySkinByMaterial")) << what;
        // rfind from position 0 can match only at the start, so "Enemy Skin 2" gives 0 while a
        // name with the words further in gives npos.
        EXPECT_EQ(c["EnemySkinByMaterial"]["variant"].get<std::string>().rfind("Enemy Skin ", 0), 0u) << what;
        EXPECT_TRUE(c["EnemySkinByMaterial"]["sameOnAllRenderers"]) << what;
        ASSERT_TRUE(c.contains("EnemyHealthBar")) << what;
        const json& bar = c["EnemyHealthBar"];
        // A killing hit may take the points below zero, yet the bar's fill must then be exactly 0,
        // not negative.
        if (c["CharacterDamage"]["hitPoints"] <= 0.f) {
            ++dead;
            EXPECT_EQ(bar["fill"], 0.f) << what;
            EXPECT_FALSE(bar["barShown"]) << what;
        } else {
            ++standing;
            EXPECT_GT(bar["fill"], 0.f) << what;
            EXPECT_TRUE(bar["barShown"]) << what;
        }
    }
    EXPECT_EQ(dead, 1);
    EXPECT_EQ(standing, 2);
    EXPECT_EQ(souls, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EnemyLooksRoad, e2e::roadSeeds());

} // namespace
