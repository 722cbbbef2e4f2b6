// The default road through the runner: the splash with the ad start-up, the menu, a level and back to the
// menu; and the services file the runner is given.
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using e2e::RunResult;
using nlohmann::json;

namespace {

// Plays whole sessions through the runner process and checks three results: the exit code, the
// state file and the lines written to the error output. play() adds the store and state paths to
// the arguments of each test, and readState() parses the file that run wrote, so it must come
// after a play() that succeeded. The ad calls leave their trace in the log, so they are checked by
// counting or searching lines there.
class MenuRoad : public e2e::RunnerScratch {
protected:
    RunResult play(std::vector<std::string> args) {
        // The arguments were taken by value, so the caller's list is unchanged.
        args.insert(args.end(), {"--store", store.string(), "--state-out", state.string()});
        return e2e::runRunner(args, dir);
    }
    json readState() { return json::parse(e2e::readText(state)); }
    static fs::path source(const char* path) { return e2e::sourceRoot() / path; }
};

// Counts whole lines at info level, so "Show Banner" does not match a longer line that merely
// contains it.
std::size_t countLines(const std::string& err, const std::string& line) {
    std::size_t n = 0;
    for (const std::string& l : e2e::lines(err)) {
        n += l == "[info] " + line ? 1 : 0;
    }
    return n;
}

// The default road over a table of seeds: the room NPCs' random walks never keep the hider from the door.
class DefaultRoad : public MenuRoad, public ::testing::WithParamInterface<unsigned> {};

TEST_P(DefaultRoad, GoesFromTheSplashThroughTheMenuToAWonLevelAndBack) {
    RunResult r = play({"--input", source("scenes/roads/default.txt").string(), "--services",
                        source("scenes/services/default.json").string(), "--seconds", "60", "--seed",
                        std::to_string(GetParam())});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json s = readState();
    EXPECT_EQ(s["activeScene"], "MainMenu");
    EXPECT_EQ(s["loadedScenes"], json::array({"MainMenu"}));
    EXPECT_EQ(s["log"]["error"], 0) << r.err;
    EXPECT_EQ(s["log"]["warning"], 0) << r.err;
    const json& kv = s["store"];
    EXPECT_EQ(kv["PREF_ROLE"]["value"], 0) << "the hide mode";
    EXPECT_EQ(kv["Level"]["value"], 1) << "the first level won";
    EXPECT_EQ(kv["HideLevel"]["value"], 0) << "the first run's -1, raised by the win";
    EXPECT_EQ(kv["SeekLevel"]["value"], -1);
    EXPECT_EQ(kv["Score_Coins"]["value"], 150) << "the base reward, paid once";
    EXPECT_EQ(kv["Diamond"]["value"], 10);
    EXPECT_EQ(kv["Coins"]["value"], 106) << "the first run's 100 and three coins on the way";
    EXPECT_EQ(kv["FirstTimeCoins"]["value"], 1);
    EXPECT_EQ(kv["WeeklyCount"]["value"], 1) << "one level started";

    // The ad start-up and the placements on the way, in the manager's own words.
    for (const char* line :
         {"Using remote configuration values.", "Fetched value for 'someKey': shipped default",
          "KQ >> Admob:Initialized", "KQ >> Admob consent is send"}) {
        EXPECT_EQ(countLines(r.err, line), 1u) << line;
    }
    EXPECT_EQ(countLines(r.err, "Show Banner"), 2u) << "each time the menu starts";
    // The level choice on the first network. The timed panel's request 32 s into the level (the shipped
    // remote delay of 30 s) comes while the menu loading screen's interstitial is up: one full-screen ad at a
    // time, so it is dropped.
    EXPECT_EQ(countLines(r.err, "KQ >> Admob:iad:WillDisplay"), 1u);
    EXPECT_EQ(countLines(r.err, "Inters AppLovin Will Display"), 2u) << "both loading screens at 85 %";
    EXPECT_EQ(countLines(r.err, "Ads_Manager: Inters AppLovin is not shown: a full-screen ad is on screen"),
              1u);
    EXPECT_EQ(countLines(r.err, "Inters AppLovin Not Loaded"), 0u);
    EXPECT_EQ(countLines(r.err, "Show MRec AppLovin"), 2u);
    EXPECT_EQ(countLines(r.err, "Hide MRec AppLovin"), 2u);

    // Each slot's own lines: what loaded at start, what showed, what closed and reloaded.
    struct SlotLine {
        const char* line;
        std::size_t times;
    };
    const SlotLine slotLines[] = {
        {"Banner ad loaded", 1},
        {"MRec ad loaded", 1},
        {"Show MRec on New Position", 2},
        {"Rewarded ad loaded", 1},
        {"KQ >> Admob: Rewarded Ad loaded.", 1},
        {"KQ >> Admob:Interstitial Ad open.", 1},
        {"Interstitial ad received a paid event. (currency: USD, value: 12300", 1},
        {"KQ >> Admob: Interstitial Ad closed.", 1},
        {"KQ >> Admob:Interstitial Ad loaded.", 2},
        {"Interstitial dismissed", 2},
        {"Interstitial loaded", 3},
    };
    for (const SlotLine& l : slotLines) {
        EXPECT_EQ(countLines(r.err, l.line), l.times) << l.line;
    }
    EXPECT_EQ(r.err.find("placeholder"), std::string::npos) << "ad unit ids are never logged";
}

INSTANTIATE_TEST_SUITE_P(Seeds, DefaultRoad, e2e::roadSeeds(50));

// The splash alone: no ads before the menu, whatever the services say.
TEST_F(MenuRoad, TheSplashShowsNoAdsAndOpensTheMenu) {
    // No input file is given, so the splash has to reach the menu by itself; 10.5 s ends just
    // after the menu opens.
    RunResult r = play({"--services", source("scenes/services/default.json").string(), "--seconds", "10.5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readState()["activeScene"], "MainMenu");
    EXPECT_EQ(r.err.find("Show MRec AppLovin"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Show Call"), std::string::npos) << r.err;
}

TEST_F(MenuRoad, AWrongServicesFileExitsTwoWithOneLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    // In order: text cut off before its value, a number too large for a double, a string where a
    // number belongs, and a key that differs from remoteConfig only in the case of one letter.
    const Case cases[] = {
        {"{\"ads\": ", "is not JSON"},
        {"{\"remoteConfig\": {\"delay\": 1e999}}", "out of range"},
        {"{\"remoteConfig\": {\"delay\": \"late\"}}", "remoteConfig.delay must be a number"},
        {"{\"remoteconfig\": {}}", "unknown field 'remoteconfig'"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "services.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the runner starts. Truncating keeps the tail of a longer earlier case out of the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        RunResult r = play({"--services", file.string(), "--frames", "1"});
        EXPECT_EQ(r.exitCode, 2) << c.text;
        ASSERT_EQ(e2e::lines(r.err).size(), 1u) << r.err;
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the program name and the file's path.
        EXPECT_EQ(r.err.rfind("quellary: services file '" + file.string() + "' ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

} // namespace
