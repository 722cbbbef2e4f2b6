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

using e2e::component;
using nlohmann::json;

class RewardOffersRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    json play(double seconds) {
        writeInts({{"Level", 2}, {"PREF_ROLE", 0}, {"RevivalCount", 0}});
        return playRoad({scenes::kGameplayScene, "reward.txt", std::to_string(seconds), true}, GetParam());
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
