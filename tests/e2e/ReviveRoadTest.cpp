// The level fail and its revive through the runner: the seeker strikes a Human who stays at the spawn, the
// fail screen opens, and the revive offer's token button brings the player back into the level.
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace {

using nlohmann::json;

class ReviveRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    void writeStore(int tokens) {
        // Level 2: the snow map, whose seeker waits within a few seconds' walk of the hider's spawn.
        writeInts({{"Level", 2}, {"PREF_ROLE", 0}, {"RevivalCount", tokens}});
    }
    json play(double seconds) {
        const e2e::RunResult r =
            e2e::runRunner({"--scene", scenes::kGameplayScene, "--input",
                            (e2e::sourceRoot() / "scenes" / "roads" / "revive.txt").string(), "--seconds",
                            std::to_string(seconds), "--seed", std::to_string(GetParam()), "--store",
                            store.string(), "--state-out", state.string()},
                           dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const json s = json::parse(e2e::readText(state));
        EXPECT_EQ(s["log"]["error"], 0) << r.err;
        return s;
    }
    static std::optional<json> object(const json& s, const std::string& path) {
        for (const json& o : s["objects"]) {
            if (o["path"] == path) {
                return o;
            }
        }
        return std::nullopt;
    }
    static json component(const json& s, const std::string& path, const char* cls) {
        const std::optional<json> o = object(s, path);
        return o ? (*o)["components"][cls] : json();
    }
};

TEST_P(ReviveRoad, TheSeekersStrikeOpensTheFailScreen) {
    writeStore(3);
    const json s = play(6.9);
    EXPECT_EQ(component(s, "FPS Player", "FPSPlayer")["dead"], true);
    EXPECT_EQ(component(s, "Scripts", "GameStat")["State"], "Failed");
    EXPECT_TRUE(object(s, "GamePlay Canvas/Fail Screen")) << "the fail screen is shown";
    EXPECT_FALSE(object(s, "GamePlay Canvas/Revive Screen"));
}

TEST_P(ReviveRoad, ATokenReviveFromTheFailScreenPlaysOn) {
    writeStore(3);
    const json s = play(15);
    const json body = component(s, "FPS Player", "FPSPlayer");
    EXPECT_EQ(body["dead"], false);
    EXPECT_EQ(body["hitPoints"], 100.0);
    EXPECT_FALSE(object(s, "GamePlay Canvas/Fail Screen")) << "the revive hides the fail screen";
    EXPECT_FALSE(object(s, "GamePlay Canvas/Revive Screen"));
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
    EXPECT_TRUE(object(s, "GamePlay Canvas/Fail Screen"));
    EXPECT_FALSE(object(s, "GamePlay Canvas/Revive Screen")) << "the countdown closed the offer";
    EXPECT_EQ(s["store"]["RevivalCount"]["value"], 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReviveRoad, e2e::roadSeeds());

} // namespace
