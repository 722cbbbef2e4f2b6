// The runner plays the props road in the CoverFire scene: the shots set off the explosive barrel, whose blast
// breaks the crate beside it and drops the apple, and knock the training target over; the props out of the
// blast's reach stay as they were.
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/ShooterScenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class PropsRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    void writeLevel(int level) {
        fs::remove(store);
        writeInts({{"Level", level}});
    }
    json play() { return playRoad({scenes::kCoverFireScene, "props.txt", "12.5", true}, GetParam()); }
};

// The active prop of that name below the level's "Range Props".
const json* prop(const json& state, const std::string& name) {
    return e2e::findNamed(state, "Range Props/" + name);
}

TEST_P(PropsRoad, TheShotsSetOffTheBarrelWhoseBlastBreaksTheCrateAndDropsTheAppleThenFellTheTarget) {
    for (int level : {0, 1, 2}) { // one level in each environment
        const std::string what = "level " + std::to_string(level);
        writeLevel(level);
        SCOPED_TRACE(what);
        const json s = play();

        EXPECT_EQ(prop(s, "Explosive Barrel"), nullptr) << what << ": gone after its sound";
        bool dropped = false; // one pick-up shown in the holder left at the scene root
        for (const json& o : s["objects"]) {
            dropped = dropped || std::string(o["path"]).starts_with("Pickups/");
        }
        EXPECT_TRUE(dropped) << what;
        EXPECT_EQ(prop(s, "Crate"), nullptr) << what << ": broken, its splinters gone";
        const json* apple = prop(s, "Apple");
        ASSERT_NE(apple, nullptr) << what;
        EXPECT_TRUE((*apple)["components"]["AppleFall"]["falling"]) << what;

        const json* crate = prop(s, "Glass Crate");
        ASSERT_NE(crate, nullptr) << what << ": out of reach";
        EXPECT_FALSE((*crate)["components"]["BreakableObject"]["broken"]) << what;
        const json* mine = prop(s, "Mine");
        ASSERT_NE(mine, nullptr) << what;
        EXPECT_FALSE((*mine)["components"]["MineExplosion"]["detonated"]) << what;
        const json* target = prop(s, "Training Target");
        ASSERT_NE(target, nullptr) << what;
        const json& health = (*target)["components"]["TargetTrainingHealth"];
        EXPECT_TRUE(health["down"]) << what;
        EXPECT_EQ(health["HP"], -30.f) << what << ": four hits of 45";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PropsRoad, e2e::roadSeeds());

} // namespace
