// The pace of a run changes nothing: the default road's start (the splash with the ad start-up and the first
// app-open load) played as fast as it goes and in real time gives the same log and the same state.
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class PaceRoad : public e2e::RunnerScratch, public testing::WithParamInterface<unsigned> {
protected:
    // Plays the road's first seconds in its own folder, with paths relative to it so the lines match.
    e2e::RunResult play(const fs::path& folder, bool realtime) {
        fs::create_directories(folder);
        std::vector<std::string> args = {
            "--input",     (e2e::sourceRoot() / "scenes/roads/default.txt").string(),
            "--services",  (e2e::sourceRoot() / "scenes/services/default.json").string(),
            "--seconds",   "2.5",
            "--seed",      std::to_string(GetParam()),
            "--store",     "store.db",
            "--state-out", "state.json"};
        if (realtime) {
            args.push_back("--realtime");
        }
        return e2e::runRunner(args, folder);
    }
    // The state without what may follow the host's pace.
    static json paceFree(const fs::path& folder) {
        json s = json::parse(e2e::readText(folder / "state.json"));
        s.erase("realTime");
        return s;
    }
};

TEST_P(PaceRoad, RealTimeAndFastRunsGiveTheSameLogAndState) {
    const e2e::RunResult fast = play(dir / "fast", false);
    const e2e::RunResult real = play(dir / "real", true);
    ASSERT_EQ(fast.exitCode, 0) << fast.err;
    ASSERT_EQ(real.exitCode, 0) << real.err;
    EXPECT_NE(fast.err.find("[info] FirstOpen AppOpen Ad"), std::string::npos) << fast.err;
    EXPECT_EQ(real.err, fast.err);
    EXPECT_EQ(real.out, fast.out);
    EXPECT_EQ(paceFree(dir / "real"), paceFree(dir / "fast"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, PaceRoad, testing::Values(0u, 16u, 45u));

} // namespace
