#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using e2e::EnvChange;
using e2e::RunResult;
using nlohmann::json;

namespace {

class Runner : public e2e::RunnerScratch {
protected:
    RunResult run(std::vector<std::string> args, const std::vector<EnvChange>& env = {}) {
        return e2e::runRunner(args, dir, env);
    }
    // A run that keeps its store and state in the scratch folder.
    RunResult runWithState(std::vector<std::string> args) {
        args.insert(args.end(), {"--store", store.string(), "--state-out", state.string()});
        return run(args);
    }
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    json readState() { return json::parse(e2e::readText(state)); }
};

json storeInt(int v) {
    return {{"kind", "int"}, {"value", v}};
}

TEST_F(Runner, DemoRoadRunsTenSecondsAndTheStateShowsTheStoreAfterTheRun) {
    const fs::path road = e2e::sourceRoot() / "scenes" / "roads" / "demo.txt";
    RunResult r = runWithState({"--scene", "Demo", "--input", road.string(), "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");

    json s = readState();
    EXPECT_EQ(s["frames"], 600);
    EXPECT_NEAR(s["gameTime"].get<double>(), 10.0, 1e-3);
    EXPECT_NEAR(s["realTime"].get<double>(), 10.0, 1e-3);
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_EQ(s["activeScene"], "Demo");
    EXPECT_EQ(s["loadedScenes"], json::array({"Demo"}));
    EXPECT_EQ(s["activeObjects"], 4);
    EXPECT_EQ(s["store"]["demo.presses"], storeInt(3)) << s["store"].dump();
    EXPECT_EQ(s["store"]["demo.clicks"], storeInt(1));
    EXPECT_EQ(s["store"]["demo.frames"], storeInt(600)) << "written on quit, before the state";
    EXPECT_EQ(s["log"]["warning"], 0);
    EXPECT_EQ(s["log"]["error"], 0);
}

TEST_F(Runner, TheStoreIsSavedAtTheEndAndReadByTheNextRun) {
    const fs::path road = write("road.txt", "at 0 click Canvas/PlayButton\nat 0.1 click Canvas/PlayButton\n");
    ASSERT_EQ(runWithState({"--scene", "Demo", "--input", road.string(), "--frames", "10"}).exitCode, 0);
    ASSERT_TRUE(fs::exists(store));

    RunResult r = runWithState({"--scene", "Demo", "--frames", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json s = readState();
    EXPECT_EQ(s["frames"], 0);
    EXPECT_EQ(s["store"]["demo.clicks"], storeInt(2)) << "kept on disk from the first run";
    EXPECT_EQ(s["store"]["demo.frames"], storeInt(0)) << "this run's quit wrote its own count";
}

TEST_F(Runner, PrintsASummaryUnlessQuiet) {
    RunResult loud = runWithState({"--scene", "Demo", "--frames", "3"});
    ASSERT_EQ(loud.exitCode, 0) << loud.err;
    EXPECT_EQ(loud.out, "quellary: 3 frames, game time 0.050 s, active scene 'Demo', 1 store keys in '" +
                            store.string() + "'\n");
    EXPECT_NE(loud.err.find("[info]"), std::string::npos) << "the engine log goes to stderr";

    RunResult quiet = runWithState({"--scene", "Demo", "--frames", "3", "--quiet"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
}

TEST_F(Runner, RunLengthComesFromSecondsOrFrames) {
    struct Case {
        std::vector<std::string> args;
        int frames;
    };
    const Case cases[] = {
        {{}, 600},
        {{"--seconds", "0.5"}, 30},
        {{"--seconds", "0.51"}, 31},
        {{"--frames", "7"}, 7},
        {{"--seconds", "0"}, 0},
    };
    for (const Case& c : cases) {
        RunResult r = runWithState(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readState()["frames"], c.frames) << testing::PrintToString(c.args);
    }
}

TEST_F(Runner, AScriptedQuitEndsTheRunWithExitZero) {
    const fs::path road = write("road.txt", "at 0.5 press Fire\nat 1 quit\nat 2 press Fire\n");
    RunResult r = runWithState({"--scene", "Demo", "--input", road.string(), "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json s = readState();
    EXPECT_EQ(s["frames"], 60);
    EXPECT_EQ(s["store"]["demo.presses"], storeInt(1));
    EXPECT_EQ(s["store"]["demo.frames"], storeInt(60));
}

TEST_F(Runner, AClickOnAPathWithNoButtonWarnsAndTheRunGoesOn) {
    const fs::path road = write("road.txt", "at 0 click Canvas/Nothing\nat 0.5 press Fire\n");
    RunResult r = runWithState({"--scene", "Demo", "--input", road.string(), "--seconds", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("no active button at 'Canvas/Nothing'"), std::string::npos) << r.err;
    json s = readState();
    EXPECT_EQ(s["log"]["warning"], 1);
    EXPECT_EQ(s["store"]["demo.presses"], storeInt(1));
}

TEST_F(Runner, SceneOptionStartsInTheNamedScene) {
    RunResult r = runWithState({"--scene", "Demo", "--frames", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readState()["activeScene"], "Demo");
}

TEST_F(Runner, ServicesFileMustBeReadableJson) {
    const fs::path good = write("services.json", "{\"ads\": {\"default\": {\"fill\": \"fail\"}}}");
    RunResult r = runWithState({"--services", good.string(), "--frames", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(Runner, BadArgumentsExitTwoWithOneLineAndRunNothing) {
    write("bad.json", "{\"ads\": ");
    write("file", "not a folder");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"extra"}, "extra"},
        {{"--frames", "3", "--seconds", "2"}, "excludes"},
        {{"--frames", "-1"}, "--frames must be 0 or more, got -1"},
        {{"--seconds", "-2"}, "--seconds must be 0 or more"},
        {{"--seconds", "soon"}, "--seconds"},
        {{"--seed", "x"}, "--seed"},
        {{"--input", (dir / "missing.txt").string()}, "cannot read input file"},
        {{"--input", dir.string()}, "it is a directory"},
        {{"--services", (dir / "missing.json").string()}, "cannot read services file"},
        {{"--services", (dir / "bad.json").string()}, "is not JSON"},
        {{"--scene", "Nowhere"}, "unknown scene 'Nowhere' (the build has: Splash, MainMenu, Gameplay, Demo"},
        {{"--store", (dir / "file" / "sub" / "store.db").string()}, "cannot make the store folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        if (c.says != "cannot make the store folder") {
            args.insert(args.end(), {"--store", store.string()});
        }
        RunResult r = run(args);
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(r.exitCode, 2) << what << ": " << r.err;
        ASSERT_EQ(e2e::lines(r.err).size(), 1u) << what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("quellary: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << what << ": " << r.err;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_FALSE(fs::exists(store)) << what << ": nothing ran";
    }
}

TEST_F(Runner, AMalformedScriptIsRejectedWithItsLineNumber) {
    const fs::path road = write("input.txt", "# road\nat 0.5 press Fire\nat 1 hold Jump\n");
    RunResult r = runWithState({"--input", road.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "quellary: " + road.string() + ":3: expected 'for' after hold BUTTON\n");
    EXPECT_FALSE(fs::exists(state)) << "rejected before the run";
}

TEST_F(Runner, TheStoreDefaultsToTheUsersDataFolder) {
    const fs::path home = dir / "home";
    const fs::path xdg = dir / "xdg";
    struct Case {
        std::vector<EnvChange> env;
        fs::path expected;
    };
    const Case cases[] = {
        {{{"HOME", home.string()}, {"XDG_DATA_HOME", xdg.string()}}, xdg / "quellary" / "store.db"},
        {{{"HOME", home.string()}, {"XDG_DATA_HOME", std::nullopt}}, home / ".local/share/quellary/store.db"},
        {{{"HOME", home.string()}, {"XDG_DATA_HOME", ""}}, home / ".local/share/quellary/store.db"},
        {{{"HOME", home.string()}, {"XDG_DATA_HOME", "relative/data"}},
         home / ".local/share/quellary/store.db"},
    };
    for (const Case& c : cases) {
        fs::remove_all(home);
        fs::remove_all(xdg);
        RunResult r = run({"--frames", "1", "--quiet"}, c.env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::exists(c.expected)) << c.expected;
    }

    RunResult none = run({"--frames", "1"}, {{"HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(e2e::lines(none.err).size(), 1u) << none.err;
    EXPECT_NE(none.err.find("pass --store FILE"), std::string::npos) << none.err;
}

TEST_F(Runner, RealtimeRunsFramesAtTheirPace) {
    const auto start = std::chrono::steady_clock::now();
    RunResult r = runWithState({"--realtime", "--frames", "15", "--quiet"});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(elapsed, std::chrono::milliseconds(240)) << "15 frames of 1/60 s";
    EXPECT_EQ(readState()["frames"], 15);
}

} // namespace
