// The taser road through the runner: in the Human role the taser's fire button freezes the seeker that has
// just left its spawn, holds it still for 3 s of game time and lets it roam again afterwards, whatever the
// seed.
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr double kShot = 3.5;   // the road's click, after the 3 s countdown released the seeker
constexpr double kFreeze = 3.0; // the taser's default
// The roamer picks a random point 0.5 s after the thaw and every 3 s after; a pick too near is skipped, so
// the seeker is given three picks to set off.
constexpr double kRoamAgain = 7.0;

class TaserRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    // The seeker's object in the state file after `seconds` of the road, from a fresh store (level 0, Human).
    json seekerAfter(double seconds, std::string* out = nullptr) {
        std::filesystem::remove(store);
        const json s = playRoad({.scene = scenes::kGameplayScene,
                                 .road = "taser.txt",
                                 .seconds = std::to_string(seconds),
                                 .warningsAllowed = true},
                                GetParam(), out);
        const std::vector<const json*> seekers = e2e::objectsWith(s, "EnemyFreeze");
        if (!seekers.empty()) {
            return *seekers.front();
        }
        ADD_FAILURE() << "no seeker with a freeze in the state file";
        return json::object();
    }
    static float moved(const json& a, const json& b) {
        const json& p = a["position"];
        const json& q = b["position"];
        const double dx = p["x"].get<double>() - q["x"].get<double>();
        const double dz = p["z"].get<double>() - q["z"].get<double>();
        return static_cast<float>(std::sqrt(dx * dx + dz * dz));
    }
};

TEST_P(TaserRoad, AShotFreezesTheSeekerForThreeSeconds) {
    const json before = seekerAfter(kShot - 0.1);
    EXPECT_EQ(before["components"]["EnemyFreeze"]["frozen"], false);
    EXPECT_EQ(before["components"]["SimpleSeekerAI"]["holdsStill"], false) << "the countdown released it";

    std::string log;
    const json frozen = seekerAfter(kShot + 0.5, &log);
    EXPECT_NE(log.find("Freezing enemy: Butcher Seeker"), std::string::npos) << log;
    const json& freeze = frozen["components"]["EnemyFreeze"];
    EXPECT_EQ(freeze["frozen"], true);
    EXPECT_EQ(freeze["freezes"], 1);
    EXPECT_NEAR(freeze["thawAt"].get<double>(), kShot + kFreeze, 0.05);
    EXPECT_EQ(frozen["components"]["SimpleSeekerAI"]["isExternallyFrozen"], true);

    const json late = seekerAfter(kShot + kFreeze - 0.1);
    EXPECT_EQ(late["components"]["EnemyFreeze"]["frozen"], true);
    EXPECT_LT(moved(frozen, late), 1e-3f) << "held still while frozen";

    const json thawed = seekerAfter(kShot + kFreeze + 0.1);
    EXPECT_EQ(thawed["components"]["EnemyFreeze"]["frozen"], false);
    EXPECT_EQ(thawed["components"]["SimpleSeekerAI"]["isExternallyFrozen"], false);
    EXPECT_GT(moved(late, seekerAfter(kShot + kFreeze + kRoamAgain)), 0.5f) << "it roams again";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TaserRoad, e2e::roadSeeds());

} // namespace
