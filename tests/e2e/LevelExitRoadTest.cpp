// The ways out of a won hide-mode level through the runner: no thanks, collect, and skip then the result
// panel's next each pay once and leave through one loading screen, which the player sees although the win
// switched the gameplay canvas off 4 s in.
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct ExitRoad {
    const char* name;
    std::vector<std::string> args; // scene, road and services
    const char* seconds;           // a few seconds after the choice
    const char* screen;            // the name of the loading screen the choice shows
    const char* other;
    int hideLevel; // the role's progress after the win: the menu starts a fresh store at -1
    bool resultPanel;
};

const ExitRoad kRoads[] = {
    {"NoThanks",
     {"--scene", scenes::kGameplayScene, "--input", "scenes/roads/win.txt"},
     "27",
     "Fake Loading Home",
     "Fake Loading Game",
     1,
     false},
    {"Collect",
     {"--input", "scenes/roads/collect.txt", "--services", "scenes/services/default.json"},
     "52",
     "Fake Loading Game",
     "Fake Loading Home",
     0,
     false},
    {"SkipThenNext",
     {"--scene", scenes::kGameplayScene, "--input", "scenes/roads/skip.txt"},
     "28",
     "Fake Loading Game",
     "Fake Loading Home",
     1,
     true},
};

class LevelExitRoad : public e2e::RunnerScratch,
                      public testing::WithParamInterface<std::tuple<std::size_t, unsigned>> {
protected:
    const ExitRoad& road() const { return kRoads[std::get<0>(GetParam())]; }
    json play() {
        std::vector<std::string> args = road().args;
        for (std::string& a : args) {
            if (a.rfind("scenes/", 0) == 0) {
                a = (e2e::sourceRoot() / a).string();
            }
        }
        args.insert(args.end(),
                    {"--seconds", road().seconds, "--seed", std::to_string(std::get<1>(GetParam())),
                     "--store", store.string(), "--state-out", state.string()});
        const e2e::RunResult r = e2e::runRunner(args, dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return json::parse(e2e::readText(state));
    }
    // The active object of that name, wherever it hangs.
    static const json* find(const json& s, const std::string& name) {
        for (const json& o : s["objects"]) {
            const std::string path = o["path"];
            if (path == name || (path.size() > name.size() && path.ends_with("/" + name))) {
                return &o;
            }
        }
        return nullptr;
    }
};

TEST_P(LevelExitRoad, TheChoiceShowsOneLoadingScreenThatIsDrawnAndPaysOnce) {
    const json s = play();
    EXPECT_EQ(s["log"]["error"], 0);
    EXPECT_EQ(s["log"]["warning"], 0);
    const json* screen = find(s, road().screen);
    ASSERT_NE(screen, nullptr) << road().screen << " is not shown";
    const json& loading = (*screen)["components"]["FakeLoadingScene"];
    EXPECT_EQ(loading["drawn"], true);
    EXPECT_GT(loading["fill"].get<double>(), 0.0);
    EXPECT_EQ(find(s, road().other), nullptr);
    EXPECT_EQ(find(s, "Win Panel") != nullptr, road().resultPanel);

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
    const json* scripts = find(s, "Scripts");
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
