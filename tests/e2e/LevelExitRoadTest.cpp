// The ways out of a won hide-mode level through the runner: no thanks, collect, and skip then the result
// panel's next each pay once and leave through one loading screen, which the player sees although the win
// switched the gameplay canvas off 4 s in.
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;

struct ExitRoad {
    const char* name;
    e2e::RoadRun run;   // played until a few seconds after the choice
    const char* screen; // the name of the loading screen the choice shows
    const char* other;
    int hideLevel; // the role's progress after the win: the menu starts a fresh store at -1
    bool resultPanel;
};

const ExitRoad kRoads[] = {
    {"NoThanks",
     {scenes::kGameplayScene, "win.txt", "27"},
     "Fake Loading Home",
     "Fake Loading Game",
     1,
     false},
    {"Collect",
     {"", "collect.txt", "52", false, "scenes/services/default.json"},
     "Fake Loading Game",
     "Fake Loading Home",
     0,
     false},
    {"SkipThenNext",
     {scenes::kGameplayScene, "skip.txt", "28"},
     "Fake Loading Game",
     "Fake Loading Home",
     1,
     true},
};

class LevelExitRoad : public e2e::RunnerScratch,
                      public testing::WithParamInterface<std::tuple<std::size_t, unsigned>> {
protected:
    const ExitRoad& road() const { return kRoads[std::get<0>(GetParam())]; }
    json play() { return playRoad(road().run, std::get<1>(GetParam())); }
};

TEST_P(LevelExitRoad, TheChoiceShowsOneLoadingScreenThatIsDrawnAndPaysOnce) {
    const json s = play();
    const json* screen = e2e::findNamed(s, road().screen);
    ASSERT_NE(screen, nullptr) << road().screen << " is not shown";
    const json& loading = (*screen)["components"]["FakeLoadingScene"];
    EXPECT_EQ(loading["drawn"], true);
    EXPECT_GT(loading["fill"].get<double>(), 0.0);
    EXPECT_EQ(e2e::findNamed(s, road().other), nullptr);
    EXPECT_EQ(e2e::findNamed(s, "Win Panel") != nullptr, road().resultPanel);

    const json& kv = s["store"];
    const auto saved = [&kv](const char* key) {
        return kv.contains(key) ? kv[key]["value"].get<int>() : -1000;
    };
    EXPECT_EQ(saved("Level"), 1);
    EXPECT_EQ(saved("HideLevel"), road().hideLevel) << "raised once";
    const int paid = saved("Score_Coins");
    EXPECT_GE(paid, 150) << "the base reward, or more through the gauge";
    EXPECT_EQ(paid % 150, 0);
    EXPECT_EQ(saved("Diamond"), 10);
    // The win leaves the level flow's state as it was.
    const json* scripts = e2e::findNamed(s, "Scripts");
    ASSERT_NE(scripts, nullptr);
    EXPECT_EQ((*scripts)["components"]["GameStat"]["State"], "Playing");
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelExitRoad,
                         testing::Combine(testing::Range<std::size_t>(0, std::size(kRoads)),
                                          e2e::roadSeeds(5)),
                         [](const testing::TestParamInfo<std::tuple<std::size_t, unsigned>>& p) {
                             return std::string(kRoads[std::get<0>(p.param)].name) + "Seed" +
                                    std::to_string(std::get<1>(p.param));
                         });

} // namespace
