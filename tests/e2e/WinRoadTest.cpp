// The runner plays the hider's winning road (also the default road) in the level scene: task zone, key, door,
// winning door, celebration, reward gauge and its no-thanks control; the saved store then holds the level's
// one payout and the role's progress.
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

class WinRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    void writeHideLevel(int value) { writeInts({{"HideLevel", value}}); }
    // Plays the winning road in the level scene for `seconds` and returns the whole state file.
    json playState(double seconds, bool warningsAllowed = true) {
        return playRoad({scenes::kGameplayScene, "win.txt", std::to_string(seconds), warningsAllowed},
                        GetParam());
    }
    // The same, clean of warnings too; returns the saved store.
    json play(int seconds) {
        const json s = playState(seconds, false);
        return s["store"];
    }
    static std::optional<int> value(const json& kv, const char* key) {
        if (!kv.contains(key)) {
            return std::nullopt;
        }
        return kv[key]["value"].get<int>();
    }
};

// The default road plays the winning road once the consent screen is answered and the menu's loading
// panel has opened the level, 23.05 s in.
TEST(WinRoadFile, TheDefaultRoadWinsTheLevelWithTheWinningRoadsMoves) {
    const auto actions = [](const char* name) {
        std::vector<std::pair<double, std::string>> out;
        std::istringstream in(e2e::readText(e2e::sourceRoot() / "scenes" / "roads" / name));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("at ", 0) != 0) {
                continue;
            }
            std::istringstream words(line.substr(3));
            double at = 0.0;
            std::string rest;
            words >> at;
            std::getline(words, rest);
            out.emplace_back(at, rest);
        }
        return out;
    };
    const auto level = actions("win.txt");
    auto road = actions("default.txt");
    std::erase_if(road, [](const auto& a) {
        return a.second.find("Menu Canvas/") != std::string::npos ||
               a.second.find("Consent Canvas/") != std::string::npos;
    });
    ASSERT_EQ(road.size(), level.size());
    for (std::size_t i = 0; i < level.size(); ++i) {
        EXPECT_NEAR(road[i].first, level[i].first + 23.05, 1e-9) << level[i].second;
        EXPECT_EQ(road[i].second, level[i].second);
    }
}

TEST_P(WinRoad, AFreshHiderWinsTheFirstLevelAndTakesTheBaseRewardOnce) {
    const json kv = play(27);
    EXPECT_EQ(value(kv, "Score_Coins"), 150) << "three enemies of level 0 at 50, paid once";
    EXPECT_EQ(value(kv, "Diamond"), 10);
    EXPECT_EQ(value(kv, "Level"), 1);
    EXPECT_EQ(value(kv, "HideLevel"), 1);
    EXPECT_EQ(value(kv, "SeekLevel"), std::nullopt) << "the other role's progress stays";
    EXPECT_EQ(value(kv, "ModePanel"), 1);
    EXPECT_EQ(value(kv, "Coins"), 6) << "three coins on the way, two each without the wallet display";
}

// Before the no-thanks click the level is won but nothing is paid; the menu's -1 of a first run becomes
// 0.
TEST_P(WinRoad, TheProgressOfAFirstRunStartsFromMinusOneAndOnlyTheClickPays) {
    writeHideLevel(-1);
    const json before = play(21);
    EXPECT_EQ(value(before, "Score_Coins"), std::nullopt);
    EXPECT_EQ(value(before, "Level"), std::nullopt);
    EXPECT_EQ(value(before, "HideLevel"), -1);

    std::filesystem::remove(store);
    writeHideLevel(-1);
    const json after = play(27);
    EXPECT_EQ(value(after, "HideLevel"), 0);
    EXPECT_EQ(value(after, "Score_Coins"), 150);
}

// On its way to the task zone the hider looks down and swings the knife: each swing leaves a scratch on
// the yard's floor.
TEST_P(WinRoad, TheKnifeScratchesTheFloorOnTheWay) {
    const json s = playState(10.0);
    const json fx = e2e::onlyComponent(s, "WeaponEffects");
    ASSERT_FALSE(fx.is_null());
    EXPECT_EQ(fx["shownMarks"], 2);
    EXPECT_EQ(fx["lastMarkOn"], "Dockyard Floor");
}

INSTANTIATE_TEST_SUITE_P(Seeds, WinRoad, e2e::roadSeeds());

} // namespace
