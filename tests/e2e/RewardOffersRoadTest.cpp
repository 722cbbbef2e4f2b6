// The reward offers through the runner: on the fail screen's revive offer, the token offer grants two
// revive tokens, and one of them revives the player.
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;

class RewardOffersRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    json play(double seconds) {
        writeInts({{"Level", 2}, {"PREF_ROLE", 0}, {"RevivalCount", 0}});
        const e2e::RunResult r =
            e2e::runRunner({"--scene", scenes::kGameplayScene, "--input",
                            (e2e::sourceRoot() / "scenes" / "roads" / "reward.txt").string(), "--seconds",
                            std::to_string(seconds), "--seed", std::to_string(GetParam()), "--store",
                            store.string(), "--state-out", state.string()},
                           dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const json s = json::parse(e2e::readText(state));
        EXPECT_EQ(s["log"]["error"], 0) << r.err;
        return s;
    }
    static json component(const json& s, const std::string& path, const char* cls) {
        for (const json& o : s["objects"]) {
            if (o["path"] == path) {
                return o["components"][cls];
            }
        }
        return json();
    }
};

TEST_P(RewardOffersRoad, TheTokenOfferGrantsTwoTokensAndOneRevivesThePlayer) {
    const json s = play(15);
    const json offers = component(s, "GamePlay Canvas/Revive Offer", "RewardedVideoHandler");
    EXPECT_EQ(offers["lastGrant"], "HandleShowResultRevivalCount");
    EXPECT_EQ(offers["Loadingpanel"], false);
    EXPECT_EQ(s["store"]["RevivalCount"]["value"], 1) << "two granted, one spent";
    const json body = component(s, "FPS Player", "FPSPlayer");
    EXPECT_EQ(body["dead"], false);
    EXPECT_EQ(body["hitPoints"], 100.0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RewardOffersRoad, e2e::roadSeeds());

} // namespace
