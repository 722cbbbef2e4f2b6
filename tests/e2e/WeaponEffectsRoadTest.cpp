// The CoverFire road through the runner, as the weapon's effects show in the state file: a flash and a full
// muzzle light just after the road's first shot, and a tracer and a shell for every shot where the level
// has a tracer emitter and shells for the gun; the casings come to rest on the floor beside the player.
#include "scenes/ShooterScenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path road() {
    return e2e::sourceRoot() / "scenes" / "roads" / "coverfire.txt";
}

// Seconds of the road's first "press Fire" line.
double firstShotAt() {
    for (const std::string& line : e2e::lines(e2e::readText(road()))) {
        std::istringstream in(line);
        std::string at;
        double seconds = 0.0;
        std::string verb;
        std::string button;
        if (in >> at >> seconds >> verb >> button && at == "at" && verb == "press" && button == "Fire") {
            return seconds;
        }
    }
    return -1.0;
}

class WeaponEffectsRoad : public e2e::RunnerScratch {
protected:
    json play(const std::string& frames, const std::string& seed = "7") {
        const e2e::RunResult r =
            e2e::runRunner({"--scene", scenes::kCoverFireScene, "--input", road().string(), "--seed", seed,
                            "--store", store.string(), "--state-out", state.string(), "--frames", frames},
                           dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return json::parse(e2e::readText(state));
    }
};

const json* heldWeapon(const json& state) {
    for (const json& o : state["objects"]) {
        if (o["components"].contains("WeaponBehavior")) {
            return &o["components"]["WeaponBehavior"];
        }
    }
    return nullptr;
}

const json* inventory(const json& state) {
    for (const json& o : state["objects"]) {
        if (o["components"].contains("PlayerWeapons")) {
            return &o["components"]["PlayerWeapons"];
        }
    }
    return nullptr;
}

TEST_F(WeaponEffectsRoad, TheFirstShotFlashesAndLightsTheMuzzle) {
    const double shotAt = firstShotAt();
    ASSERT_GT(shotAt, 0.0) << "the road fires";
    const json s = play(std::to_string(std::lround(shotAt * 60.0) + 3));
    const json* weapon = heldWeapon(s);
    ASSERT_NE(weapon, nullptr);
    EXPECT_GT((*weapon)["muzzleFlashAlpha"], 0.2);
    EXPECT_LE((*weapon)["muzzleFlashAlpha"], 0.5);
    EXPECT_EQ((*weapon)["muzzleLightIntensity"], 8.0);
}

TEST_F(WeaponEffectsRoad, EveryShotOfTheRoadHasItsTracerAndShell) {
    const json s = play("600");
    const json* weapon = heldWeapon(s);
    const json* weapons = inventory(s);
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(weapons, nullptr);
    const int shots = (*weapons)["bulletsPerClip"].get<int>() - (*weapons)["bulletsLeft"].get<int>();
    ASSERT_GT(shots, 0);
    EXPECT_EQ((*weapon)["muzzleFlashAlpha"], 0.0) << "faded long ago";
    EXPECT_EQ((*weapon)["muzzleLightIntensity"], 0.0);
    // Without an emitter or a shell entry in the level there is nothing to hand them to.
    EXPECT_EQ((*weapon)["tracersEmitted"], (*weapon)["tracerEmitter"].get<bool>() ? shots : 0);
    EXPECT_EQ((*weapon)["shellsEjected"], (*weapon)["spawnShell"].get<bool>() ? shots : 0);
}

class CasingsOnTheRoad : public WeaponEffectsRoad, public testing::WithParamInterface<int> {};

// Half a second after the last shot every casing of the road is still out of the pool: each lies on the floor
// within a few metres of the player.
TEST_P(CasingsOnTheRoad, EveryCasingRestsOnTheFloorBesideThePlayer) {
    const json s = play("510", std::to_string(GetParam()));
    const json& player = s["player"]["position"];
    int casings = 0;
    for (const json& o : s["objects"]) {
        if (o["path"] != "Shell") {
            continue;
        }
        ++casings;
        const json& at = o["position"];
        const float dx = at["x"].get<float>() - player["x"].get<float>();
        const float dz = at["z"].get<float>() - player["z"].get<float>();
        EXPECT_NEAR(at["y"].get<float>(), 0.f, 0.05f) << "on the floor";
        EXPECT_LT(std::hypot(dx, dz), 3.f) << "beside the player";
    }
    const json* weapons = inventory(s);
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(casings, (*weapons)["bulletsPerClip"].get<int>() - (*weapons)["bulletsLeft"].get<int>());
}

INSTANTIATE_TEST_SUITE_P(Seeds, CasingsOnTheRoad, testing::Values(1, 7, 42, 1234, 99991));

} // namespace
