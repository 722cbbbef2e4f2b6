// The menu's Free Coins offer through the runner while the second ad network is still starting: the first
// network's rewarded ad serves each request and each pays its 50 coins once.
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using nlohmann::json;

class MenuRewardRoad : public e2e::RunnerScratch, public testing::WithParamInterface<int> {};

// The seed is the test's parameter, so the same payments are checked under three seeds, 1, 7 and
// 2024, each in its own scratch folder with a new store.
TEST_P(MenuRewardRoad, BeforeTheSecondNetworkStartsEachFreeCoinsAdPaysOnce) {
    json services = json::parse(e2e::readText(e2e::sourceRoot() / "scenes" / "services" / "default.json"));
    // The delay is longer than the 29 seconds played below, so the second network stays out of the
    // whole run and both requests fall to the first one.
    services["ads"]["secondNetwork"]["initDelay"] = 30;
    std::ofstream(dir / "services.json") << services.dump();
    // The run opens on the splash, so the first click waits until the menu is up.
    std::ofstream(dir / "coins.txt") << "at 11 click Menu Canvas/Main Menu Panel/Free Coins Button\n"
                                        "at 20 click Menu Canvas/Main Menu Panel/Free Coins Button\n";
    const e2e::RunResult r =
        e2e::runRunner({"--input", (dir / "coins.txt").string(), "--services",
                        (dir / "services.json").string(), "--seconds", "29", "--seed",
                        std::to_string(GetParam()), "--store", store.string(), "--state-out", state.string()},
                       dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json s = json::parse(e2e::readText(state));
    EXPECT_EQ(s["log"]["error"], 0) << r.err;
    EXPECT_EQ(s["log"]["warning"], 0) << r.err;
    // Two ads at 50 coins make 100: a request that is not served would leave 50, and one paid
    // twice would give 150.
    EXPECT_EQ(s["store"]["Score_Coins"]["value"], 100) << r.err;
    EXPECT_EQ(r.err.find("InitSuccess"), std::string::npos) << "the second network has not started yet";
    EXPECT_EQ(r.err.find("Load Reward AppLovin"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Seeds, MenuRewardRoad, testing::Values(1, 7, 2024));

} // namespace
