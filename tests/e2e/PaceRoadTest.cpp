// The pace of a run changes nothing: the default road's start (the splash with the ad start-up, the first
// app-open ad shown and closed, and the focus gain that passes the app-open gap) played as fast as it goes
// and in real time gives the same log and the same state.
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class PaceRoad : public e2e::RunnerScratch, public testing::WithParamInterface<unsigned> {
protected:
    // The shipped services with the first app-open ad shown at once and every ad closing after half a second.
    void SetUp() override {
        RunnerScratch::SetUp();
        json services = json::parse(e2e::readText(e2e::sourceRoot() / "scenes/services/default.json"));
        services["remoteConfig"]["values"]["FirstAppOpen"] = true;
        services["ads"]["default"]["showSeconds"] = 0.5;
        std::ofstream(dir / "services.json") << services.dump();
    }
    // Plays the road's first seconds in its own folder, with paths relative to it so the lines match.
    e2e::RunResult play(const fs::path& folder, bool realtime) {
        fs::create_directories(folder);
        std::vector<std::string> args = {
            "--input",     (e2e::sourceRoot() / "scenes/roads/default.txt").string(),
            "--services",  (dir / "services.json").string(),
            "--seconds",   "3",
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
    const std::vector<std::string> lines = e2e::lines(fast.err);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[info] AppOpen AppLovin Show Call"), 2)
        << "the first app-open ad, then the focus gain after it closes\n"
        << fast.err;
    EXPECT_EQ(real.err, fast.err);
    EXPECT_EQ(real.out, fast.out);
    EXPECT_EQ(paceFree(dir / "real"), paceFree(dir / "fast"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, PaceRoad, testing::Values(0u, 16u, 45u));

} // namespace
