// The level fail and its revive through the runner: the seeker strikes a Human who stays at the spawn, the
// fail screen opens, and the revive offer's token button brings the player back into the level.
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using e2e::component;
using nlohmann::json;

class ReviveRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    void writeStore(int tokens) {
        // Level 2: the snow map, whose seeker waits within a few seconds' walk of the hider's spawn.
        writeInts({{"Level", 2}, {"PREF_ROLE", 0}, {"RevivalCount", tokens}});
    }
    json play(double seconds) {
        return playRoad({scenes::kGameplayScene, "revive.txt", std::to_string(seconds), true}, GetParam());
    }
};

TEST_P(ReviveRoad, TheSeekersStrikeOpensTheFailScreen) {
    writeStore(3);
    const json s = play(6.9);
    EXPECT_EQ(component(s, "FPS Player", "FPSPlayer")["dead"], true);
    EXPECT_EQ(component(s, "Scripts", "GameStat")["State"], "Failed");
    EXPECT_TRUE(e2e::findObject(s, "GamePlay Canvas/Fail Screen")) << "the fail screen is shown";
    EXPECT_FALSE(e2e::findObject(s, "GamePlay Canvas/Revive Screen"));
}

TEST_P(ReviveRoad, ATokenReviveFromTheFailScreenPlaysOn) {
    writeStore(3);
    const json s = play(15);
    const json body = component(s, "FPS Player", "FPSPlayer");
    EXPECT_EQ(body["dead"], false);
    EXPECT_EQ(body["hitPoints"], 100.0);
    EXPECT_FALSE(e2e::findObject(s, "GamePlay Canvas/Fail Screen")) << "the revive hides the fail screen";
    EXPECT_FALSE(e2e::findObject(s, "GamePlay Canvas/Revive Screen"));
    EXPECT_EQ(component(s, "GamePlay Canvas/Revive Offer", "ReviveScript")["isReviveActive"], false);
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_EQ(s["store"]["RevivalCount"]["value"], 2) << "one token spent";
    // The level stays failed after a revive, as the level flow has it.
    EXPECT_EQ(component(s, "Scripts", "GameStat")["State"], "Failed");
}

// Without tokens the offer shows only the rewarded button, so the token click finds nothing to press and
// the countdown ends in the fail step: the player stays dead behind the fail screen.
TEST_P(ReviveRoad, WithoutTokensTheOfferRunsOutAndTheFailScreenStays) {
    writeStore(0);
    const json s = play(15);
    EXPECT_EQ(component(s, "FPS Player", "FPSPlayer")["dead"], true);
    EXPECT_TRUE(e2e::findObject(s, "GamePlay Canvas/Fail Screen"));
    EXPECT_FALSE(e2e::findObject(s, "GamePlay Canvas/Revive Screen")) << "the countdown closed the offer";
    EXPECT_EQ(s["store"]["RevivalCount"]["value"], 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReviveRoad, e2e::roadSeeds());

} // namespace
